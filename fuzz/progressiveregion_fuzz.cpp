// Feeds arbitrary bytes to the readers of a progressive JPEG's scans: a rectangle at full size
// (every scan read, the rectangle's blocks kept, then libjpeg), at the picture's corners, inside
// and whole; the picture in bands (one MCU row a band) at full size and at a quarter; and the
// eighth from the DC values. A success always carries the rectangle's pixels in the one
// format, and where libjpeg decodes the whole file without a warning those pixels are its own.
#include "fuzz/samepixels.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/imaging/jpeg/jpegcoefficientrect.h"
#include "platform/imaging/jpeg/jpegeighth.h"
#include "platform/imaging/jpeg/jpegerrors.h"
#include "platform/imaging/jpeg/jpegprogressivebands.h"
#include "platform/imaging/regionreaders.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace zv;

namespace {

// Larger pictures are legal but slow to read; the fuzzer looks for faults, not for them.
constexpr qint64 kMaxFuzzPixels = 4'000'000;

// libjpeg's decode of the whole file at scaleNumerator / 8 with the settings of our decodes,
// without the smoothing of blocks whose coefficients a file left incomplete (the scan readers'
// pixels are those of the coefficients as they are); nothing unless it read without a warning.
bool runLibjpeg(jpeg_decompress_struct& cinfo, jpeg::ErrorManager& err, QByteArrayView bytes, unsigned scale,
                QImage* out)
{
    if (setjmp(err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !cinfo.progressive_mode)
        return false;
    cinfo.out_color_space = jpeg::kRgb32Space;
    jpeg::useScale(cinfo, scale);
    cinfo.do_block_smoothing = FALSE;
    *out = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (out->isNull())
        return false;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->scanLine(int(cinfo.output_scanline));
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&cinfo);
    return cinfo.err->num_warnings == 0;
}

QImage libjpegWhole(QByteArrayView bytes, unsigned scale)
{
    jpeg_decompress_struct cinfo{};
    jpeg::ErrorManager err;
    jpeg::installErrors(cinfo, err);
    // Every warning counted (the program's own handler notes only data that ends early).
    err.pub.emit_message = [](j_common_ptr common, int level) {
        if (level < 0)
            ++common->err->num_warnings;
    };
    QImage image;
    const bool clean = runLibjpeg(cinfo, err, bytes, scale, &image);
    jpeg_destroy_decompress(&cinfo);
    return clean ? image : QImage();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)jpeg::decodeProgressiveEighth(bytes);

    QByteArray copy = bytes.toByteArray();
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<QSize> picture = jpeg::headerSize(&buffer);
    if (!picture || picture->isEmpty() || qint64(picture->width()) * picture->height() > kMaxFuzzPixels)
        return 0;
    const QImage whole = libjpegWhole(bytes, 8);
    for (const unsigned scale : {8u, 2u}) {
        const std::optional<ImageLoad> bands = jpeg::decodeProgressiveInBands(bytes, scale, 1);
        if (!bands || !bands->ok())
            continue;
        const QSize scaled((picture->width() * int(scale) + 7) / 8, (picture->height() * int(scale) + 7) / 8);
        if (bands->image.size() != scaled || bands->image.format() != QImage::Format_RGB32)
            __builtin_trap();
        const QImage reference = scale == 8 ? whole : libjpegWhole(bytes, scale);
        if (!reference.isNull() && !fuzz::samePixels(reference, bands->image))
            __builtin_trap(); // the bands are libjpeg's pixels
    }

    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.jpg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(copy) != copy.size())
        return 0;
    file.close();
    const int w = picture->width();
    const int h = picture->height();
    for (const QRect rect : {QRect(0, 0, w, h), QRect(w - 1, h - 1, 1, 1), QRect(w / 3, h / 4, w / 2 + 1, h / 3 + 1)}) {
        const std::optional<ImageLoad> load = region::readProgressiveJpegRegion(path, rect, *picture);
        if (!load || !load->ok())
            continue;
        if (load->image.size() != rect.size() || load->image.format() != QImage::Format_RGB32)
            __builtin_trap();
        if (!whole.isNull() && !fuzz::samePixels(whole.copy(rect), load->image))
            __builtin_trap(); // the rectangle is the whole decode's, cut
    }
    return 0;
}
