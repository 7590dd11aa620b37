#include "platform/imaging/jpeg/jpegcoefficientrect.h"

#include "platform/imaging/jpeg/jpegerrors.h"
#include "platform/imaging/jpeg/jpegscansource.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zv::jpeg {

namespace {

constexpr int kMaxComponents = 4;

} // namespace

void useScale(jpeg_decompress_struct& cinfo, unsigned scaleNumerator)
{
    cinfo.scale_num = scaleNumerator;
    cinfo.scale_denom = 8;
    if (scaleNumerator < 8) {
        cinfo.dct_method = JDCT_IFAST;
        cinfo.do_fancy_upsampling = FALSE;
        cinfo.do_block_smoothing = FALSE;
    }
    jpeg_calc_output_dimensions(&cinfo);
}

QImage freshImage(QSize size)
{
    const size_t bytes = size_t(size.width()) * 4 * size_t(size.height());
    ZeroedArray<uchar> memory;
    if (size.isEmpty() || !memory.allocate(bytes))
        return {};
    struct Pages
    {
        uchar* data;
        size_t bytes;
    };
    auto* pages = new Pages{memory.release(), bytes};
    return QImage(
        pages->data, size.width(), size.height(), qsizetype(size.width()) * 4, QImage::Format_RGB32,
        [](void* info) {
            auto* p = static_cast<Pages*>(info);
            ::munmap(p->data, p->bytes);
            delete p;
        },
        pages);
}

struct CoefficientRect::State
{
    // Reads the picture's header: its form, sampling and size.
    jpeg_decompress_struct holder{};
    ErrorManager holderErr;
    bool created = false;
    ScanSource source{};
    // The blocks of each component in fresh pages, row by row, and the start of each row.
    // Not libjpeg's own arrays: its memory comes from malloc, whose arena keeps tens of
    // megabytes resident after they are freed, one arena for each thread that read.
    ZeroedArray<JCOEF> blocks[kMaxComponents];
    std::vector<JBLOCKROW> rows[kMaxComponents];
    QRect mcus;
    McuLayout layout;
    QSize pixels; // the kept MCUs' picture, cut at the picture's edge
    QString reason;

    ~State()
    {
        if (created)
            jpeg_destroy_decompress(&holder);
    }
};

namespace {

using Step = CoefficientRect::Step;

// The colour spaces whose coefficients are read here: YCbCr, grey, and the inks of a print
// file (CMYK, or YCCK: CMYK whose first three inks are held as YCbCr).
bool readsForm(const jpeg_decompress_struct& cinfo)
{
    switch (cinfo.jpeg_color_space) {
    case JCS_YCbCr:
        return cinfo.num_components == 3;
    case JCS_GRAYSCALE:
        return cinfo.num_components == 1;
    case JCS_CMYK:
    case JCS_YCCK:
        return cinfo.num_components == 4;
    default:
        return false;
    }
}

// libjpeg reads the header, to tell the form as it does (the colour space among it), and
// makes the arrays. Free of objects with destructors: the error jump skips them.
Step runPrepare(jpeg_decompress_struct& cinfo, ErrorManager& err, ScanSource& source, ScanBytes& bytes,
                const std::function<QRect(const McuLayout&)>& mcusFor, QRect* mcus, McuLayout* layout)
{
    volatile bool headerRead = false;
    if (setjmp(err.jump))
        return headerRead ? Step::Failed : Step::NotThisForm;
    jpeg_create_decompress(&cinfo);
    useScanSource(cinfo, source, bytes);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return Step::NotThisForm;
    if (!cinfo.progressive_mode || cinfo.arith_code || cinfo.data_precision != 8 || !readsForm(cinfo))
        return Step::NotThisForm;
    headerRead = true;
    const int mcuWidth = 8 * cinfo.max_h_samp_factor;
    const int mcuHeight = 8 * cinfo.max_v_samp_factor;
    const int wide = int((cinfo.image_width + JDIMENSION(mcuWidth) - 1) / JDIMENSION(mcuWidth));
    const int high = int((cinfo.image_height + JDIMENSION(mcuHeight) - 1) / JDIMENSION(mcuHeight));
    layout->picture = QSize(int(cinfo.image_width), int(cinfo.image_height));
    layout->mcuSize = QSize(mcuWidth, mcuHeight);
    layout->mcuCount = QSize(wide, high);
    layout->blocksPerMcu = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        layout->blocksPerMcu += cinfo.comp_info[c].h_samp_factor * cinfo.comp_info[c].v_samp_factor;
    const QRect cut = mcusFor(*layout).intersected(QRect(0, 0, wide, high));
    if (cut.isEmpty())
        return Step::Failed;
    *mcus = cut;
    return Step::Done;
}

// The encoder's access to a whole-picture array of blocks, for the kept ones: their rows
// where they are. Any other array is its memory manager's own.
struct RectArrays
{
    JBLOCKARRAY rows[kMaxComponents] = {};
    JBLOCKARRAY (*own)(j_common_ptr, jvirt_barray_ptr, JDIMENSION, JDIMENSION, boolean) = nullptr;
};

JBLOCKARRAY accessKept(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION startRow, JDIMENSION rows,
                       boolean writable)
{
    auto* kept = static_cast<RectArrays*>(cinfo->client_data);
    for (JBLOCKARRAY& held : kept->rows) {
        if (array == reinterpret_cast<jvirt_barray_ptr>(&held))
            return held + startRow;
    }
    return kept->own(cinfo, array, startRow, rows, writable);
}

// Where the kept blocks are encoded: pages of their own, grown without a copy and given back
// whole, as malloc's growing buffer would not be.
struct PagesDestination
{
    static constexpr size_t kFirstBytes = size_t(1) << 20;

    jpeg_destination_mgr pub{};
    JOCTET* data = nullptr;
    size_t capacity = 0;

    PagesDestination()
    {
        pub.init_destination = [](j_compress_ptr cinfo) {
            auto* d = reinterpret_cast<PagesDestination*>(cinfo->dest);
            void* memory = ::mmap(nullptr, kFirstBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (memory == MAP_FAILED)
                ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
            d->data = static_cast<JOCTET*>(memory);
            d->capacity = kFirstBytes;
            d->pub.next_output_byte = d->data;
            d->pub.free_in_buffer = d->capacity;
        };
        pub.empty_output_buffer = [](j_compress_ptr cinfo) -> boolean {
            auto* d = reinterpret_cast<PagesDestination*>(cinfo->dest);
            void* memory = ::mremap(d->data, d->capacity, d->capacity * 2, MREMAP_MAYMOVE);
            if (memory == MAP_FAILED)
                ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 1);
            d->data = static_cast<JOCTET*>(memory);
            d->pub.next_output_byte = d->data + d->capacity;
            d->pub.free_in_buffer = d->capacity;
            d->capacity *= 2;
            return TRUE;
        };
        pub.term_destination = [](j_compress_ptr) {};
    }
    ~PagesDestination()
    {
        if (data)
            ::munmap(data, capacity);
    }
    PagesDestination(const PagesDestination&) = delete;
    PagesDestination& operator=(const PagesDestination&) = delete;

    size_t size() const { return data ? capacity - pub.free_in_buffer : 0; }
};

// The kept blocks as a JPEG of one scan with the picture's tables and sampling, in memory.
Step encodeAsOneScan(jpeg_compress_struct& out, ErrorManager& err, const ScanFrame& frame, J_COLOR_SPACE space,
                     QSize pixels, RectArrays& arrays, PagesDestination& destination)
{
    if (setjmp(err.jump))
        return Step::Failed;
    jpeg_create_compress(&out);
    arrays.own = out.mem->access_virt_barray;
    out.mem->access_virt_barray = accessKept;
    out.client_data = &arrays;
    out.dest = &destination.pub;
    out.image_width = JDIMENSION(pixels.width());
    out.image_height = JDIMENSION(pixels.height());
    out.input_components = int(frame.components.size());
    out.in_color_space = space;
    jpeg_set_defaults(&out);
    jpeg_set_colorspace(&out, out.in_color_space);
    for (int c = 0; c < out.num_components; ++c) {
        const ScanComponent& from = frame.components[size_t(c)];
        jpeg_component_info& to = out.comp_info[c];
        to.h_samp_factor = from.h;
        to.v_samp_factor = from.v;
        to.quant_tbl_no = c;
        JQUANT_TBL* table = jpeg_alloc_quant_table(reinterpret_cast<j_common_ptr>(&out));
        std::copy(from.quant.begin(), from.quant.end(), table->quantval);
        out.quant_tbl_ptrs[c] = table;
    }
    jvirt_barray_ptr handles[kMaxComponents] = {};
    for (int c = 0; c < kMaxComponents; ++c)
        handles[c] = reinterpret_cast<jvirt_barray_ptr>(&arrays.rows[c]);
    jpeg_write_coefficients(&out, handles);
    jpeg_finish_compress(&out);
    return Step::Done;
}

// That JPEG decoded by libjpeg at the scale, the part `from` of its rows into `into` at `to`.
// Inks come as CMYK and are turned into colours as the whole decode turns them, inverted
// where the picture's own file (not the one-scan copy, which always has the marker) had an
// Adobe marker.
Step decodeOneScan(jpeg_decompress_struct& in, ErrorManager& err, const unsigned char* bytes, unsigned long size,
                   unsigned scaleNumerator, QRect from, QImage* into, QPoint to, bool inks, bool invertedInks)
{
    if (setjmp(err.jump))
        return Step::Failed;
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, bytes, size);
    if (jpeg_read_header(&in, TRUE) != JPEG_HEADER_OK)
        return Step::Failed;
    in.out_color_space = inks ? JCS_CMYK : kRgb32Space;
    useScale(in, scaleNumerator);
    if (from.right() >= int(in.output_width) || from.bottom() >= int(in.output_height))
        return Step::Failed;
    jpeg_start_decompress(&in);
    JSAMPARRAY row = (*in.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&in), JPOOL_IMAGE, in.output_width * 4, 1);
    while (int(in.output_scanline) <= from.bottom()) {
        const int y = int(in.output_scanline);
        if (jpeg_read_scanlines(&in, row, 1) != 1)
            return Step::Failed;
        if (y < from.top())
            continue;
        uchar* line = into->scanLine(to.y() + y - from.top()) + size_t(to.x()) * 4;
        std::memcpy(line, row[0] + size_t(from.x()) * 4, size_t(from.width()) * 4);
        if (inks)
            cmykToRgb(reinterpret_cast<QRgb*>(line), JDIMENSION(from.width()), invertedInks);
    }
    return Step::Done;
}

} // namespace

CoefficientRect::CoefficientRect() : m(std::make_unique<State>()) {}

CoefficientRect::~CoefficientRect() = default;

CoefficientRect::Step CoefficientRect::prepare(ScanBytes& bytes, const std::function<QRect(const McuLayout&)>& mcusFor)
{
    if (m->created)
        return Step::Failed;
    installErrors(m->holder, m->holderErr);
    m->created = true; // destroying a holder that was never created is safe: it has no memory

    Step step = runPrepare(m->holder, m->holderErr, m->source, bytes, mcusFor, &m->mcus, &m->layout);
    for (int c = 0; step == Step::Done && c < m->holder.num_components; ++c) {
        const jpeg_component_info& info = m->holder.comp_info[c];
        const size_t wide = size_t(m->mcus.width()) * size_t(info.h_samp_factor);
        const size_t down = size_t(m->mcus.height()) * size_t(info.v_samp_factor);
        if (!m->blocks[c].allocate(wide * down * DCTSIZE2)) {
            step = Step::Failed;
            break;
        }
        m->rows[c].resize(down);
        for (size_t r = 0; r < down; ++r)
            m->rows[c][r] = reinterpret_cast<JBLOCKROW>(&m->blocks[c][r * wide * DCTSIZE2]);
    }
    if (step == Step::Failed)
        m->reason = m->holderErr.message[0] ? QString::fromLatin1(m->holderErr.message)
                                            : QStringLiteral("no memory for the picture's blocks");
    if (step == Step::Done) {
        const QSize mcu = m->layout.mcuSize;
        m->pixels =
            QSize(std::min(m->mcus.width() * mcu.width(), m->layout.picture.width() - m->mcus.left() * mcu.width()),
                  std::min(m->mcus.height() * mcu.height(), m->layout.picture.height() - m->mcus.top() * mcu.height()));
    }
    return step;
}

const McuLayout& CoefficientRect::layout() const
{
    return m->layout;
}

QRect CoefficientRect::mcus() const
{
    return m->mcus;
}

QSize CoefficientRect::keptPixels() const
{
    return m->pixels;
}

bool CoefficientRect::keepIn(ScanFrame& frame) const
{
    const jpeg_decompress_struct& holder = m->holder;
    if (frame.width != int(holder.image_width) || frame.height != int(holder.image_height) ||
        int(frame.components.size()) != holder.num_components)
        return false;
    for (size_t c = 0; c < frame.components.size(); ++c) {
        ScanComponent& component = frame.components[c];
        const jpeg_component_info& info = holder.comp_info[c];
        if (component.h != info.h_samp_factor || component.v != info.v_samp_factor)
            return false;
        component.wholeBlocks = QRect(m->mcus.left() * component.h, m->mcus.top() * component.v,
                                      m->mcus.width() * component.h, m->mcus.height() * component.v);
        component.wholeRows.resize(size_t(component.wholeBlocks.height()));
        for (int r = 0; r < component.wholeBlocks.height(); ++r)
            component.wholeRows[size_t(r)] = reinterpret_cast<int16_t*>(m->rows[c][size_t(r)]);
    }
    return true;
}

CoefficientRect::Step CoefficientRect::decode(const ScanFrame& frame, unsigned scaleNumerator, QRect from, QImage& into,
                                              QPoint to)
{
    jpeg_compress_struct encoder{};
    ErrorManager encoderErr;
    installErrors(encoder, encoderErr);
    // A progressive picture may hold coefficients that the one-scan form cannot carry (an AC
    // value of more than 10 bits, a DC value whose difference needs more than 11): libjpeg
    // reads them, its encoder writes them as codes its decoder then misreads. Such a picture
    // is refused here, not shown wrong.
    for (int c = 0; c < m->holder.num_components && c < kMaxComponents; ++c) {
        const size_t count =
            m->rows[c].size() * size_t(m->mcus.width()) * size_t(m->holder.comp_info[c].h_samp_factor) * DCTSIZE2;
        for (size_t i = 0; i < count; ++i) {
            const int v = m->blocks[c][i];
            if (i % DCTSIZE2 == 0 ? (v < -1024 || v > 1023) : (v < -1023 || v > 1023)) {
                m->reason = QStringLiteral("JPEG data is damaged: a coefficient out of range");
                return Step::Failed;
            }
        }
    }
    PagesDestination kept;
    RectArrays arrays;
    for (int c = 0; c < kMaxComponents; ++c)
        arrays.rows[c] = m->rows[c].data();
    const J_COLOR_SPACE space = m->holder.jpeg_color_space;
    const bool inks = space == JCS_CMYK || space == JCS_YCCK;
    Step step = encodeAsOneScan(encoder, encoderErr, frame, space, m->pixels, arrays, kept);
    jpeg_destroy_compress(&encoder);
    if (step != Step::Done) {
        m->reason = QString::fromLatin1(encoderErr.message);
        return step;
    }
    jpeg_decompress_struct decoder{};
    ErrorManager decoderErr;
    installErrors(decoder, decoderErr);
    step = decodeOneScan(decoder, decoderErr, kept.data, kept.size(), scaleNumerator, from, &into, to, inks,
                         inks && m->holder.saw_Adobe_marker);
    jpeg_destroy_decompress(&decoder);
    if (step != Step::Done)
        m->reason = decoderErr.message[0] ? QString::fromLatin1(decoderErr.message)
                                          : QStringLiteral("the kept blocks do not cover the part asked");
    return step;
}

QString CoefficientRect::reason() const
{
    return m->reason;
}

} // namespace zv::jpeg
