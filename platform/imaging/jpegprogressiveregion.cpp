// A rectangle of a progressive JPEG at full size in memory that grows with the rectangle, not
// with the picture. libjpeg decodes such a file only by holding every coefficient of the whole
// picture (600 MB for 14000 x 14000), even when asked for a part. Here every scan is read
// (jpegscans.h) keeping the whole coefficients only of the blocks under the rectangle, with one
// MCU around it for the upsampling of the chroma; of the other blocks only which coefficients
// are nonzero, which the refining scans need to parse. The kept coefficients then go to libjpeg
// as a small single-scan JPEG of the same tables and sampling, which it decodes to the same
// pixels as the whole picture's (the inverse DCT, upsampling and colour conversion are its own).

#include "platform/imaging/jpegerrors.h"
#include "platform/imaging/jpegscans.h"
#include "platform/imaging/regionreaders.h"

#include <QFile>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zv::region {

namespace {

using jpeg::ErrorManager;
using jpeg::installErrors;
using jpeg::kRgb32Space;
using jpeg::ScanComponent;
using jpeg::ScanFrame;
using jpeg::ScanOutcome;

// The MCUs whose blocks are kept: those under the rectangle and one around them, which the
// upsampling of a subsampled chroma reaches into.
struct Window
{
    int left = 0, top = 0, right = 0, bottom = 0; // in MCUs, right and bottom past the last
    int mcuWidth = 8, mcuHeight = 8;              // in pixels
    int width = 0, height = 0;                    // of its picture: cut at the picture's edge
};

enum class Step { Done, NotThisForm, Failed };

constexpr int kMaxComponents = 3;

// libjpeg reads the header, to tell the form as it does (colour space among it); the kept
// coefficients are arrays of its own, which its encoder takes as they are.
Step prepare(jpeg_decompress_struct& cinfo, ErrorManager& err, const uint8_t* data, size_t size, QRect region,
             Window* window, jvirt_barray_ptr arrays[kMaxComponents], JBLOCKARRAY rows[kMaxComponents])
{
    volatile bool headerRead = false;
    if (setjmp(err.jump))
        return headerRead ? Step::Failed : Step::NotThisForm;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return Step::NotThisForm;
    const bool colour = cinfo.jpeg_color_space == JCS_YCbCr && cinfo.num_components == 3;
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE && cinfo.num_components == 1;
    if (!cinfo.progressive_mode || cinfo.arith_code || cinfo.data_precision != 8 || !(colour || grey))
        return Step::NotThisForm;
    headerRead = true;
    Window w;
    w.mcuWidth = 8 * cinfo.max_h_samp_factor;
    w.mcuHeight = 8 * cinfo.max_v_samp_factor;
    const int mcusWide = int((cinfo.image_width + JDIMENSION(w.mcuWidth) - 1) / JDIMENSION(w.mcuWidth));
    const int mcusHigh = int((cinfo.image_height + JDIMENSION(w.mcuHeight) - 1) / JDIMENSION(w.mcuHeight));
    w.left = std::max(0, region.left() / w.mcuWidth - 1);
    w.top = std::max(0, region.top() / w.mcuHeight - 1);
    w.right = std::min(mcusWide, region.right() / w.mcuWidth + 2);
    w.bottom = std::min(mcusHigh, region.bottom() / w.mcuHeight + 2);
    w.width = std::min((w.right - w.left) * w.mcuWidth, int(cinfo.image_width) - w.left * w.mcuWidth);
    w.height = std::min((w.bottom - w.top) * w.mcuHeight, int(cinfo.image_height) - w.top * w.mcuHeight);
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& info = cinfo.comp_info[c];
        const auto high = JDIMENSION((w.bottom - w.top) * info.v_samp_factor);
        arrays[c] = (*cinfo.mem->request_virt_barray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, TRUE,
                                                      JDIMENSION((w.right - w.left) * info.h_samp_factor), high, high);
    }
    (*cinfo.mem->realize_virt_arrays)(reinterpret_cast<j_common_ptr>(&cinfo));
    for (int c = 0; c < cinfo.num_components; ++c) {
        const auto high = JDIMENSION((w.bottom - w.top) * cinfo.comp_info[c].v_samp_factor);
        rows[c] = (*cinfo.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&cinfo), arrays[c], 0, high, TRUE);
    }
    *window = w;
    return Step::Done;
}

// The kept blocks as a JPEG of one scan with the picture's tables and sampling, in memory.
Step encodeKept(jpeg_compress_struct& out, ErrorManager& err, const ScanFrame& frame, const Window& w,
                jvirt_barray_ptr arrays[kMaxComponents], unsigned char** bytes, unsigned long* size)
{
    if (setjmp(err.jump))
        return Step::Failed;
    jpeg_create_compress(&out);
    jpeg_mem_dest(&out, bytes, size);
    const bool colour = frame.components.size() == 3;
    out.image_width = JDIMENSION(w.width);
    out.image_height = JDIMENSION(w.height);
    out.input_components = int(frame.components.size());
    out.in_color_space = colour ? JCS_YCbCr : JCS_GRAYSCALE;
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
    jpeg_write_coefficients(&out, arrays);
    jpeg_finish_compress(&out);
    return Step::Done;
}

// That JPEG decoded by libjpeg, the rectangle (at `at` in it) cut from its rows.
Step decodeKept(jpeg_decompress_struct& in, ErrorManager& err, const unsigned char* bytes, unsigned long size,
                QPoint at, QImage* image)
{
    if (setjmp(err.jump))
        return Step::Failed;
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, bytes, size);
    if (jpeg_read_header(&in, TRUE) != JPEG_HEADER_OK)
        return Step::Failed;
    in.out_color_space = kRgb32Space;
    jpeg_start_decompress(&in);
    JSAMPARRAY row = (*in.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&in), JPOOL_IMAGE, in.output_width * 4, 1);
    const int last = at.y() + image->height();
    while (int(in.output_scanline) < last) {
        const int y = int(in.output_scanline);
        if (jpeg_read_scanlines(&in, row, 1) != 1)
            return Step::Failed;
        if (y >= at.y())
            std::memcpy(image->scanLine(y - at.y()), row[0] + size_t(at.x()) * 4, size_t(image->width()) * 4);
    }
    return Step::Done;
}

// A read-only mapping of the file whose pages are given back once read: the scans are read
// front to back once, and a file of 100 MB would otherwise stay resident to the end.
class MappedFile
{
public:
    explicit MappedFile(QFile& file) : m_file(file), m_data(file.map(0, file.size())), m_size(size_t(file.size())) {}
    ~MappedFile()
    {
        if (m_data)
            m_file.unmap(m_data);
    }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }

    void release(size_t upTo)
    {
        static const size_t page = size_t(::sysconf(_SC_PAGESIZE));
        constexpr size_t kStep = size_t(8) << 20;
        const size_t end = std::min(upTo, m_size) / page * page;
        if (end < m_released + kStep)
            return;
        ::madvise(m_data + m_released, end - m_released, MADV_DONTNEED);
        m_released = end;
    }

private:
    QFile& m_file;
    uchar* m_data;
    size_t m_size;
    size_t m_released = 0;
};

// A picture in fresh zeroed pages, huge where the system gives them: a 4096 x 4096 rectangle
// is 64 MB, which page by page costs more in faults than in its decoding.
QImage freshImage(QSize size)
{
    const size_t bytes = size_t(size.width()) * 4 * size_t(size.height());
    jpeg::ZeroedArray<uchar> memory;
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

QString libjpegReason(const ErrorManager& err)
{
    return err.message[0] ? QString::fromLatin1(err.message) : QStringLiteral("libjpeg failed");
}

} // namespace

std::optional<ImageLoad> readProgressiveJpegRegion(const QString& path, QRect region, QSize fullSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ImageLoad::failure(ImageStatus::FileMissing, QStringLiteral("not a readable file"), fullSize);
    MappedFile mapped(file);
    if (!mapped.data() || mapped.size() < 4)
        return std::nullopt;

    jpeg_decompress_struct holder{};
    ErrorManager holderErr;
    installErrors(holder, holderErr);
    Window window;
    jvirt_barray_ptr arrays[kMaxComponents] = {};
    JBLOCKARRAY rows[kMaxComponents] = {};
    const Step prepared = prepare(holder, holderErr, mapped.data(), mapped.size(), region, &window, arrays, rows);
    if (prepared != Step::Done || QSize(int(holder.image_width), int(holder.image_height)) != fullSize) {
        jpeg_destroy_decompress(&holder);
        if (prepared == Step::Failed)
            return ImageLoad::failure(ImageStatus::TooLarge, libjpegReason(holderErr), fullSize);
        return std::nullopt;
    }

    jpeg::ScanHooks hooks;
    hooks.frameRead = [&](ScanFrame& frame) {
        if (frame.width != fullSize.width() || frame.height != fullSize.height() ||
            int(frame.components.size()) != holder.num_components)
            return false;
        for (size_t c = 0; c < frame.components.size(); ++c) {
            ScanComponent& component = frame.components[c];
            const jpeg_component_info& info = holder.comp_info[c];
            if (component.h != info.h_samp_factor || component.v != info.v_samp_factor)
                return false;
            component.kept =
                QRect(window.left * component.h, window.top * component.v, (window.right - window.left) * component.h,
                      (window.bottom - window.top) * component.v);
            component.keptRows.resize(size_t(component.kept.height()));
            for (int r = 0; r < component.kept.height(); ++r)
                component.keptRows[size_t(r)] = reinterpret_cast<int16_t*>(rows[c][r]);
        }
        return true;
    };
    hooks.consumed = [&mapped](size_t upTo) { mapped.release(upTo); };
    ScanFrame frame;
    const ScanOutcome outcome = jpeg::readScans(mapped.data(), mapped.size(), hooks, frame);
    for (ScanComponent& component : frame.components)
        component.nonzero.reset();
    if (outcome != ScanOutcome::Read) {
        jpeg_destroy_decompress(&holder);
        if (outcome == ScanOutcome::NotThisForm)
            return std::nullopt;
        if (outcome == ScanOutcome::NoMemory)
            return ImageLoad::failure(ImageStatus::TooLarge,
                                      QStringLiteral("not enough memory for the picture's scans"), fullSize);
        return ImageLoad::failure(ImageStatus::NotAPicture,
                                  outcome == ScanOutcome::Truncated ? QStringLiteral("JPEG data ends early")
                                                                    : QStringLiteral("JPEG data is damaged"),
                                  fullSize);
    }

    jpeg_compress_struct encoder{};
    ErrorManager encoderErr;
    installErrors(encoder, encoderErr);
    unsigned char* kept = nullptr;
    unsigned long keptSize = 0;
    const Step encoded = encodeKept(encoder, encoderErr, frame, window, arrays, &kept, &keptSize);
    jpeg_destroy_compress(&encoder);
    jpeg_destroy_decompress(&holder);
    if (encoded != Step::Done) {
        std::free(kept);
        return ImageLoad::failure(ImageStatus::NotAPicture, libjpegReason(encoderErr), fullSize);
    }

    ImageLoad load;
    load.fullSize = fullSize;
    load.image = freshImage(region.size());
    if (load.image.isNull()) {
        std::free(kept);
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("no memory for the rectangle"), fullSize);
    }
    jpeg_decompress_struct decoder{};
    ErrorManager decoderErr;
    installErrors(decoder, decoderErr);
    const QPoint at(region.left() - window.left * window.mcuWidth, region.top() - window.top * window.mcuHeight);
    const Step decoded = decodeKept(decoder, decoderErr, kept, keptSize, at, &load.image);
    jpeg_destroy_decompress(&decoder);
    std::free(kept);
    if (decoded != Step::Done)
        return ImageLoad::failure(ImageStatus::NotAPicture, libjpegReason(decoderErr), fullSize);
    return load;
}

} // namespace zv::region
