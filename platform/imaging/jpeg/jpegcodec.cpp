#include "platform/imaging/jpeg/jpegcodec.h"

#include "platform/imaging/jpeg/jpegcoefficientrect.h"
#include "platform/imaging/jpeg/jpegeighth.h"
#include "platform/imaging/jpeg/jpegerrors.h"
#include "platform/imaging/jpeg/jpegprogressivebands.h"
#include "platform/imaging/jpeg/jpegscans.h"
#include "platform/imaging/jpeg/jpegscansource.h"
#include "platform/threads/workprogress.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace zv::jpeg {

namespace {

// The scale numerator over 8 for the decoder: the smallest of 1, 2, 4, 8 whose result still
// covers the wanted size.
unsigned scaleNumerator(unsigned width, unsigned height, QSize minimumSize)
{
    if (!minimumSize.isValid() || minimumSize.isEmpty())
        return 8;
    for (unsigned num : {1u, 2u, 4u}) {
        const unsigned w = (width * num + 7) / 8;
        const unsigned h = (height * num + 7) / 8;
        if (int(w) >= minimumSize.width() && int(h) >= minimumSize.height())
            return num;
    }
    return 8;
}

enum class Step {
    Done,
    Failed,
    TooLarge,
    TooShort,
    MultipleScans,
    Outside,
    Eighth,
    Bands,
    TooManyScans,
    TooMuchMemory
};

// What libjpeg holds of a file of several scans: every coefficient of every block.
qint64 coefficientBytes(const jpeg_decompress_struct& cinfo)
{
    qint64 blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        blocks += qint64(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
    return blocks * DCTSIZE2 * qint64(sizeof(JCOEF));
}

// Whether the file is long enough for its size. With Huffman coding every 8 x 8 block of every
// component costs at least one bit in the first scan that carries it, so a file shorter than
// that is cut; a progressive decoder would otherwise allocate the coefficients of the whole
// picture (gigabytes for a header claiming 65000 x 3076) before it found the data missing.
// Arithmetic coding can code a block in less than a bit and is not checked here.
bool dataCanCoverBlocks(const jpeg_decompress_struct& cinfo, qsizetype fileBytes)
{
    if (cinfo.arith_code)
        return true;
    qint64 blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        blocks += qint64(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
    return blocks / 8 <= fileBytes;
}

// The output settings every decode uses: 32-bit pixels (CMYK for a CMYK file, converted
// afterwards), the DCT scale for minimumSize, and the fast settings at a reduced scale.
// Answers whether the samples come as CMYK.
bool setOutput(jpeg_decompress_struct& cinfo, QSize minimumSize)
{
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : kRgb32Space;
    useScale(cinfo, scaleNumerator(cinfo.image_width, cinfo.image_height, minimumSize));
    // The pixels of the coefficients as the file has them, at every scale and on every road:
    // a progressive file whose scans stop short of full precision is not smoothed here either,
    // as the rectangles and bands read from its coefficients cannot be (libjpeg decodes them as
    // complete), and the 100 % view would differ from the fitted one by several levels.
    cinfo.do_block_smoothing = FALSE;
    return cmyk;
}

// The header read from a source already set, and the checks before any pixel memory. Runs
// inside a routine that set the error jump.
Step checkedHeader(jpeg_decompress_struct& cinfo, qint64 fileBytes, QSize* fullSize)
{
    // A header the data cuts (its missing bytes read as end markers) is no header.
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || reinterpret_cast<ErrorManager*>(cinfo.err)->truncated)
        return Step::Failed;
    *fullSize = QSize(int(std::min<JDIMENSION>(cinfo.image_width, INT32_MAX)),
                      int(std::min<JDIMENSION>(cinfo.image_height, INT32_MAX)));
    if (!imageSizeAllowed(cinfo.image_width, cinfo.image_height))
        return Step::TooLarge;
    if (!dataCanCoverBlocks(cinfo, fileBytes))
        return Step::TooShort;
    return Step::Done;
}

// The libjpeg part of reading the header from the scan reader's source. Free of objects with
// destructors.
Step runHeaderFrom(jpeg_decompress_struct& cinfo, ErrorManager& err, ScanSource& src, ScanBytes& bytes, QSize* fullSize)
{
    if (setjmp(err.jump))
        return Step::Failed;
    jpeg_create_decompress(&cinfo);
    useScanSource(cinfo, src, bytes);
    return checkedHeader(cinfo, qint64(bytes.size()), fullSize);
}

// libjpeg's passes over the file and its rows, told to the work's progress, with the blocks
// of the scans added up as they begin.
struct PassMonitor
{
    jpeg_progress_mgr pub{};
    int scan = 0;
    qint64 blockPasses = 0;
};

void reportPasses(j_common_ptr cinfo)
{
    auto* monitor = reinterpret_cast<PassMonitor*>(cinfo->progress);
    // A backstop for a file whose scans were walked before its decode: libjpeg's passes are
    // stopped past the budget.
    if (cinfo->is_decompressor) {
        const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number != monitor->scan && d->comps_in_scan > 0) {
            monitor->scan = d->input_scan_number;
            const jpeg_component_info* first = d->cur_comp_info[0];
            monitor->blockPasses += d->comps_in_scan == 1
                                        ? qint64(first->width_in_blocks) * first->height_in_blocks
                                        : qint64(d->MCUs_per_row) * d->MCU_rows_in_scan * d->blocks_in_MCU;
            if (monitor->blockPasses > kMaxBlockPasses) {
                auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
                err->tooManyScans = true;
                std::longjmp(err->jump, 1);
            }
        }
    }
    const jpeg_progress_mgr* p = cinfo->progress;
    if (p->total_passes <= 0 || p->pass_limit <= 0)
        return;
    const double pass = double(p->completed_passes) + double(p->pass_counter) / double(p->pass_limit);
    reportRows(qint64(pass * 1000.0), qint64(p->total_passes) * 1000);
}

// Whether a progressive decode's scans gave every coefficient of every component to its last
// bit (libjpeg notes the lowest bit given of each, -1 for none).
bool everyCoefficientWhole(const jpeg_decompress_struct& cinfo)
{
    if (!cinfo.progressive_mode || !cinfo.coef_bits)
        return false;
    for (int c = 0; c < cinfo.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (cinfo.coef_bits[c][k] != 0)
                return false;
    return true;
}

// After the last row, the data up to the end-of-image marker, as every road reads it: data the
// decoder never took before a marker (a unit's codes damaged) is corrupt only there. A failure
// there (another scan where none can follow) is damage after the picture. Runs after the
// rows, with a jump of its own.
void readToEnd(jpeg_decompress_struct& cinfo, ErrorManager& err)
{
    if (setjmp(err.jump)) {
        err.corrupt = err.corrupt || !err.truncated;
        return;
    }
    while (!jpeg_input_complete(&cinfo)) {
        const int read = jpeg_consume_input(&cinfo);
        if (read == JPEG_SUSPENDED || read == JPEG_REACHED_EOI)
            break;
    }
}

// The libjpeg part of decode(), free of objects with destructors so that the error jump is safe.
Step runDecode(jpeg_decompress_struct& cinfo, ErrorManager& err, ScanSource& src, ScanBytes& bytes, QSize minimumSize,
               QImage* out, QSize* fullSize, PassMonitor* progress, bool ownScanReaders, bool* incomplete)
{
    const Step header = runHeaderFrom(cinfo, err, src, bytes, fullSize);
    if (header != Step::Done)
        return header;
    const bool multipleScans = jpeg_has_multiple_scans(&cinfo);
    bool everyComponentScanned = false;
    if (multipleScans) {
        // Walked from the markers before any decoding: each scan costs a pass over its blocks,
        // and a file whose scans cost too much is refused on every road at once. A file cut
        // inside a marker segment ends before it, where the scan reader stops too.
        ScanBytes walked = bytes.twin();
        const ScanWalk walk = walkScans(walked);
        if (walk.blockPasses > kMaxBlockPasses)
            return Step::TooManyScans;
        if (walk.endsEarly)
            limitScanSource(src, walk.cleanEnd);
        everyComponentScanned = walk.everyComponentScanned;
    }
    if (setjmp(err.jump))
        return Step::Failed;
    const bool cmyk = setOutput(cinfo, minimumSize);
    // The decoder's create cleared the structure, so the monitor is set after the header.
    cinfo.progress = &progress->pub;
    // A progressive file in a form the scan reader reads is not given to libjpeg where libjpeg
    // would hold more coefficients than kMaxProgressiveCoefficientBytes: it is read in bands
    // (jpegprogressivebands.h); its eighth, one pixel a block, is read from the DC
    // coefficients alone (jpegeighth.h), except for inks (CMYK), whose eighth is libjpeg's.
    // Both give libjpeg's pixels.
    const bool colourOrGrey = (cinfo.jpeg_color_space == JCS_YCbCr && cinfo.num_components == 3) ||
                              (cinfo.jpeg_color_space == JCS_GRAYSCALE && cinfo.num_components == 1);
    if (ownScanReaders && cinfo.progressive_mode && !cinfo.arith_code && cinfo.data_precision == 8 &&
        (colourOrGrey || (cmyk && cinfo.num_components == 4))) {
        if (cinfo.scale_num == 1 && colourOrGrey)
            return Step::Eighth;
        if (coefficientBytes(cinfo) > kMaxProgressiveCoefficientBytes)
            return Step::Bands;
    }
    // Any other file of several scans libjpeg reads holding every coefficient of the picture
    // (an arithmetic-coded one may claim gigabytes in a few hundred bytes): past the bound it
    // is refused before they are allocated.
    if (multipleScans && coefficientBytes(cinfo) > kMaxProgressiveCoefficientBytes)
        return Step::TooMuchMemory;

    *out = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (out->isNull())
        return Step::TooLarge;
    jpeg_start_decompress(&cinfo);
    const bool invertedCmyk = cmyk && cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->scanLine(int(cinfo.output_scanline));
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            return Step::Failed;
        if (cmyk)
            cmykToRgb(reinterpret_cast<QRgb*>(row), cinfo.output_width, invertedCmyk);
    }
    // Data that ends early leaves the rest of its scan empty (grey, as libjpeg fills it): the
    // picture shows what decoded. A file of one scan whose last unit was read whole lacks only
    // its end marker, and so does a progressive one whose scans gave every coefficient of every
    // component to its last bit, and one of several scans not progressive (a scan for each
    // component) whose every component had its scan, each read to its last unit.
    const bool scansWhole = cinfo.progressive_mode ? everyCoefficientWhole(cinfo) : everyComponentScanned;
    *incomplete = err.truncated && (err.hitMarker || (multipleScans && !scansWhole));
    readToEnd(cinfo, err);
    return Step::Done;
}

// Why a decode stopped.
ImageResult failureOf(Step step, const ErrorManager& err, QSize fullSize)
{
    if (step == Step::TooLarge)
        return ImageResult::failure(
            ImageStatus::TooLarge,
            QStringLiteral("JPEG of %1 x %2 pixels is too large").arg(fullSize.width()).arg(fullSize.height()));
    if (step == Step::TooShort)
        return ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("JPEG data is too short for its size"));
    if (step == Step::TooManyScans || err.tooManyScans)
        return ImageResult::failure(ImageStatus::TooLarge, tooManyScans());
    if (step == Step::TooMuchMemory)
        return ImageResult::failure(ImageStatus::TooLarge, tooMuchMemory());
    const QString why = err.truncated ? endsEarly() : QString::fromLatin1(err.message);
    return ImageResult::failure(ImageStatus::NotAPicture, why);
}

// A libjpeg source reading a device in blocks; at its end a fake end-of-image marker, as
// libjpeg asks of a source whose data runs out.
struct DeviceSource
{
    jpeg_source_mgr pub;
    QIODevice* device;
    JOCTET buffer[4096];
};

boolean fillFromDevice(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<DeviceSource*>(cinfo->src);
    const qint64 n = src->device->read(reinterpret_cast<char*>(src->buffer), qint64(sizeof src->buffer));
    if (n <= 0) {
        // As libjpeg's own sources do: the warning marks the picture as cut short.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = JOCTET(0xFF);
        src->buffer[1] = JOCTET(JPEG_EOI);
        src->pub.bytes_in_buffer = 2;
    } else {
        src->pub.bytes_in_buffer = size_t(n);
    }
    src->pub.next_input_byte = src->buffer;
    return TRUE;
}

void skipOnDevice(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<DeviceSource*>(cinfo->src);
    while (count > long(src->pub.bytes_in_buffer)) {
        count -= long(src->pub.bytes_in_buffer);
        fillFromDevice(cinfo);
    }
    if (count > 0) {
        src->pub.next_input_byte += count;
        src->pub.bytes_in_buffer -= size_t(count);
    }
}

void useDeviceSource(jpeg_decompress_struct& cinfo, DeviceSource& src)
{
    src.pub.init_source = [](j_decompress_ptr) {};
    src.pub.fill_input_buffer = fillFromDevice;
    src.pub.skip_input_data = skipOnDevice;
    src.pub.resync_to_restart = jpeg_resync_to_restart;
    src.pub.term_source = [](j_decompress_ptr) {};
    src.pub.bytes_in_buffer = 0;
    src.pub.next_input_byte = nullptr;
    cinfo.src = &src.pub;
}

// The same as runHeaderFrom, from a device read as the decoder goes.
Step runHeaderFromDevice(jpeg_decompress_struct& cinfo, ErrorManager& err, DeviceSource& src, QSize* fullSize)
{
    if (setjmp(err.jump))
        return Step::Failed;
    jpeg_create_decompress(&cinfo);
    useDeviceSource(cinfo, src);
    return checkedHeader(cinfo, src.device->size() - src.device->pos(), fullSize);
}

bool runHeader(jpeg_decompress_struct& cinfo, ErrorManager& err, DeviceSource& src, Header* header)
{
    if (setjmp(err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    useDeviceSource(cinfo, src);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    header->size = QSize(int(std::min<JDIMENSION>(cinfo.image_width, INT32_MAX)),
                         int(std::min<JDIMENSION>(cinfo.image_height, INT32_MAX)));
    header->multipleScans = jpeg_has_multiple_scans(&cinfo);
    header->scanReaderReads =
        cinfo.progressive_mode && !cinfo.arith_code && cinfo.data_precision == 8 &&
        ((cinfo.jpeg_color_space == JCS_YCbCr && cinfo.num_components == 3) ||
         (cinfo.jpeg_color_space == JCS_GRAYSCALE && cinfo.num_components == 1) ||
         ((cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) && cinfo.num_components == 4));
    header->coefficientBytes = coefficientBytes(cinfo);
    return true;
}

} // namespace

std::optional<Header> readHeader(QIODevice* device, QString* why)
{
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    installErrors(cinfo, err);
    DeviceSource src{};
    src.device = device;
    Header header;
    const bool ok = runHeader(cinfo, err, src, &header);
    jpeg_destroy_decompress(&cinfo);
    if (ok && !header.size.isEmpty())
        return header;
    if (why)
        *why = err.truncated    ? endsEarly()
               : err.message[0] ? QString::fromLatin1(err.message)
                                : QStringLiteral("damaged JPEG header");
    return std::nullopt;
}

std::optional<QSize> headerSize(QIODevice* device, QString* why)
{
    const std::optional<Header> header = readHeader(device, why);
    return header ? std::optional<QSize>(header->size) : std::nullopt;
}

QSize decodedSize(QSize fullSize, QSize minimumSize)
{
    if (fullSize.isEmpty())
        return {};
    const unsigned num = scaleNumerator(unsigned(fullSize.width()), unsigned(fullSize.height()), minimumSize);
    return QSize(int((qint64(fullSize.width()) * num + 7) / 8), int((qint64(fullSize.height()) * num + 7) / 8));
}

bool looksLikeJpeg(QByteArrayView bytes)
{
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

int qualityFromFactor(int factor)
{
    const double q = std::nearbyint(100.0 - (double(factor) - 2.0) / 2.53);
    return int(std::clamp(q, 1.0, 100.0));
}

ImageLoad decode(QByteArrayView bytes, QSize minimumSize)
{
    ScanBytes source(reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size()));
    return decode(source, minimumSize);
}

ImageLoad decode(ScanBytes& bytes, QSize minimumSize)
{
    ImageLoad load;
    size_t head = 0;
    const uint8_t* start = bytes.view(0, 3, &head);
    if (!start || !looksLikeJpeg(QByteArrayView(start, qsizetype(std::min<size_t>(head, 3))))) {
        load.result = ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("not a JPEG file"));
        return load;
    }
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    installErrors(cinfo, err);
    QImage image;
    QSize fullSize;
    ScanSource src{};
    PassMonitor passes;
    passes.pub.progress_monitor = reportPasses;
    bool incomplete = false;
    Step step = runDecode(cinfo, err, src, bytes, minimumSize, &image, &fullSize, &passes, true, &incomplete);
    jpeg_destroy_decompress(&cinfo);
    ErrorManager again;
    const ErrorManager* why = &err;
    if (step == Step::Eighth || step == Step::Bands) {
        const unsigned scale = scaleNumerator(unsigned(fullSize.width()), unsigned(fullSize.height()), minimumSize);
        std::optional<ImageLoad> own =
            step == Step::Eighth ? decodeProgressiveEighth(bytes) : decodeProgressiveInBands(bytes, scale);
        if (own) {
            if (!own->fullSize.isValid() || own->fullSize.isEmpty())
                own->fullSize = fullSize;
            return *own;
        }
        // A form the scan reader leaves (or, for the eighth, anything unexpected in it):
        // libjpeg reads it, or says what is wrong with it.
        jpeg_decompress_struct second{};
        installErrors(second, again);
        ScanSource source{};
        PassMonitor secondPasses;
        secondPasses.pub.progress_monitor = reportPasses;
        step =
            runDecode(second, again, source, bytes, minimumSize, &image, &fullSize, &secondPasses, false, &incomplete);
        jpeg_destroy_decompress(&second);
        why = &again;
    }
    load.fullSize = fullSize;
    if (step == Step::Done) {
        load.image = std::move(image);
        if (why->corrupt)
            load.incomplete = dataDamaged();
        else if (incomplete)
            load.incomplete = endsEarly();
    } else {
        load.result = failureOf(step, *why, fullSize);
    }
    return load;
}

ImageLoad decodeFile(QFile& file, QSize minimumSize)
{
    const ScanBytes::Stamp before = ScanBytes::stampOf(file.handle());
    if (before.size < 0)
        return ImageLoad::failure(ImageStatus::FileMissing, QStringLiteral("not a readable file"));
    ScanBytes bytes(file.handle(), size_t(before.size));
    ImageLoad load = decode(bytes, minimumSize);
    if (bytes.shortened() || ScanBytes::stampOf(file.handle()) != before)
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("the file changed while it was read"),
                                  load.fullSize);
    return load;
}

QString tooMuchMemory()
{
    return QStringLiteral("the JPEG's form is decoded holding every coefficient, more than %1 MB for this picture")
        .arg(kMaxProgressiveCoefficientBytes >> 20);
}

namespace {

struct CompressErrors
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void compressErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<CompressErrors*>(cinfo->err)->jump, 1);
}

bool runEncode(jpeg_compress_struct& cinfo, CompressErrors& err, const QImage& image, int quality,
               unsigned char** buffer, unsigned long* size)
{
    if (setjmp(err.jump))
        return false;
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    setWriteDefaults(cinfo, image.width(), image.height(), quality);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uchar*>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
        reportRows(cinfo.next_scanline, cinfo.image_height);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

std::optional<QByteArray> encode(const QImage& image, int quality)
{
    if (image.isNull())
        return std::nullopt;
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    jpeg_compress_struct cinfo{};
    CompressErrors err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = compressErrorExit;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = runEncode(cinfo, err, rgb, std::clamp(quality, 1, 100), &buffer, &size);
    jpeg_destroy_compress(&cinfo);
    std::optional<QByteArray> bytes;
    if (ok && buffer)
        bytes = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

namespace {

// Columns read beyond the kept ones on each side, where the picture has them: at least one
// iMCU at any scale, so that the smoothing of the colour samples at the kept edges sees the
// same neighbours as in a whole decode.
constexpr int kCropMargin = 32;

// The libjpeg part of BandReader::open after the header. Free of objects with destructors.
Step runStartBands(jpeg_decompress_struct& cinfo, ErrorManager& err, QSize minimumSize, QRect keep, bool* cmyk,
                   JDIMENSION* xoffset, JDIMENSION* width)
{
    if (setjmp(err.jump))
        return Step::Failed;
    *cmyk = setOutput(cinfo, minimumSize);
    if (!QRect(0, 0, int(cinfo.output_width), int(cinfo.output_height)).contains(keep) || keep.isEmpty())
        return Step::Outside;
    jpeg_start_decompress(&cinfo);
    const int left = std::max(0, keep.left() - kCropMargin);
    const int right = std::min(int(cinfo.output_width), keep.right() + 1 + kCropMargin);
    *xoffset = JDIMENSION(left);
    *width = JDIMENSION(right - left);
    if (*width < cinfo.output_width)
        jpeg_crop_scanline(&cinfo, xoffset, width);
    if (keep.top() > 0 && jpeg_skip_scanlines(&cinfo, JDIMENSION(keep.top())) != JDIMENSION(keep.top()))
        return Step::Failed;
    return Step::Done;
}

Step runReadRow(jpeg_decompress_struct& cinfo, ErrorManager& err, JSAMPROW row)
{
    if (setjmp(err.jump))
        return Step::Failed;
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
        return Step::Failed;
    return Step::Done;
}

// The rows after those read, passed over but the last, which is decoded into `row`. Passed over
// a few rows of blocks at a time: once the data shows itself corrupt the rest is not needed.
Step runReadRest(jpeg_decompress_struct& cinfo, ErrorManager& err, JSAMPROW row)
{
    if (setjmp(err.jump))
        return Step::Failed;
    const JDIMENSION step = JDIMENSION(cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size) * 32;
    while (!err.corrupt && cinfo.output_height - cinfo.output_scanline > 1) {
        const JDIMENSION skip = std::min(step, cinfo.output_height - cinfo.output_scanline - 1);
        if (jpeg_skip_scanlines(&cinfo, skip) != skip)
            return Step::Failed;
    }
    if (err.corrupt)
        return Step::Done;
    if (cinfo.output_scanline < cinfo.output_height && jpeg_read_scanlines(&cinfo, &row, 1) != 1)
        return Step::Failed;
    return Step::Done;
}

} // namespace

struct BandReader::State
{
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    bool created = false;
    bool cmyk = false;
    bool invertedCmyk = false;
    QRect keep;
    int cut = 0;                      // decoded columns before the kept ones
    JDIMENSION width = 0;             // decoded columns a row
    std::vector<uchar> row;           // a decoded row when more than the kept columns are decoded
    DeviceSource source{};            // when reading from a device
    std::unique_ptr<ScanBytes> bytes; // when reading bytes in memory
    ScanSource bytesSource{};
    int next = 0;
    ImageResult failed = ImageResult::success();
};

BandReader::BandReader() : m(std::make_unique<State>()) {}

BandReader::~BandReader()
{
    if (m->created)
        jpeg_destroy_decompress(&m->cinfo);
}

ImageResult BandReader::open(QByteArrayView bytes, QSize minimumSize, QRect keep)
{
    if (m->created)
        return ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("the reader is open already"));
    if (!looksLikeJpeg(bytes))
        return m->failed = ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("not a JPEG file"));
    installErrors(m->cinfo, m->err);
    m->created = true;
    QSize fullSize;
    m->bytes = std::make_unique<ScanBytes>(reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size()));
    const Step step = runHeaderFrom(m->cinfo, m->err, m->bytesSource, *m->bytes, &fullSize);
    return start(int(step), fullSize, minimumSize, keep);
}

ImageResult BandReader::open(QIODevice* device, QSize minimumSize, QRect keep)
{
    if (m->created)
        return ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("the reader is open already"));
    installErrors(m->cinfo, m->err);
    m->created = true;
    m->source.device = device;
    QSize fullSize;
    const Step step = runHeaderFromDevice(m->cinfo, m->err, m->source, &fullSize);
    return start(int(step), fullSize, minimumSize, keep);
}

ImageResult BandReader::start(int headerStep, QSize fullSize, QSize minimumSize, QRect keep)
{
    Step step = Step(headerStep);
    if (step == Step::Done && jpeg_has_multiple_scans(&m->cinfo))
        step = Step::MultipleScans;
    JDIMENSION xoffset = 0;
    if (step == Step::Done)
        step = runStartBands(m->cinfo, m->err, minimumSize, keep, &m->cmyk, &xoffset, &m->width);
    if (step == Step::MultipleScans)
        return m->failed = ImageResult::failure(ImageStatus::BadArgument,
                                                QStringLiteral("a JPEG of several scans is not read in bands"));
    if (step == Step::Outside)
        return m->failed = ImageResult::failure(ImageStatus::BadArgument,
                                                QStringLiteral("the rectangle lies outside the picture"));
    if (step != Step::Done)
        return m->failed = failureOf(step, m->err, fullSize);
    m->invertedCmyk = m->cmyk && m->cinfo.saw_Adobe_marker;
    m->keep = keep;
    m->cut = keep.left() - int(xoffset);
    if (m->cut != 0 || int(m->width) != keep.width())
        m->row.resize(size_t(m->width) * 4);
    return ImageResult::success();
}

ImageResult BandReader::read(QImage& band, int row, int count)
{
    if (!m->failed.ok())
        return m->failed;
    if (!m->created || band.format() != QImage::Format_RGB32 || band.width() != m->keep.width() || row < 0 ||
        count < 0 || row + count > band.height() || m->next + count > m->keep.height())
        return ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("no such rows to read"));
    for (int r = row; r < row + count; ++r) {
        uchar* into = band.scanLine(r);
        const Step step = runReadRow(m->cinfo, m->err, m->row.empty() ? into : m->row.data());
        if (step != Step::Done)
            return m->failed = failureOf(step, m->err, m->keep.size());
        if (!m->row.empty())
            std::memcpy(into, m->row.data() + size_t(m->cut) * 4, size_t(m->keep.width()) * 4);
        if (m->cmyk)
            cmykToRgb(reinterpret_cast<QRgb*>(into), JDIMENSION(m->keep.width()), m->invertedCmyk);
        ++m->next;
        reportRows(r - row + 1, count);
    }
    return ImageResult::success();
}

int BandReader::rowsRead() const
{
    return m->next;
}

bool BandReader::incomplete() const
{
    // A file of one scan: its data ran out before a row read so far (not only its end marker).
    return m->err.truncated && m->err.hitMarker;
}

ImageResult BandReader::pictureNote(QString* note)
{
    if (!m->failed.ok() || !m->created)
        return m->created ? m->failed : ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("not open"));
    if (!m->err.corrupt && !incomplete()) {
        std::vector<uchar> row(size_t(m->width) * 4);
        // Data that fails past the kept rows fails the picture, as a whole decode does.
        if (runReadRest(m->cinfo, m->err, row.data()) != Step::Done)
            return m->failed = failureOf(Step::Failed, m->err, m->keep.size());
        if (!m->err.corrupt)
            readToEnd(m->cinfo, m->err);
    }
    m->failed = ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("no such rows to read"));
    *note = m->err.corrupt ? dataDamaged() : incomplete() ? endsEarly() : QString();
    return ImageResult::success();
}

} // namespace zv::jpeg
