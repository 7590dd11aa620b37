// Feeds arbitrary bytes to the picture readers: our own BMP, GIF, PNG, TIFF and icon header and data checks,
// then, for pictures small enough to decode quickly, the whole load from memory (libjpeg with
// and without reduction, the readers that reduce row by row, Qt's readers behind our checks)
// and rectangles at full resolution through the row readers, which where both read are the
// whole decode's pixels. Metafiles stop at their input check: drawing them is the helper's
// business.
#include "fuzz/samepixels.h"
#include "platform/imaging/bmpheader.h"
#include "platform/imaging/bmpreduced.h"
#include "platform/imaging/gifheader.h"
#include "platform/imaging/gifreduced.h"
#include "platform/imaging/icoentry.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/pngheader.h"
#include "platform/imaging/pngreduced.h"
#include "platform/imaging/tiffheader.h"
#include "platform/imaging/tiffreduced.h"
#include "platform/imaging/wmfheader.h"

#include <QBuffer>
#include <QImageReader>

#include <cstddef>
#include <cstdint>

using namespace zv;

namespace {

// Larger pictures are legal but slow to decode; the fuzzer looks for faults, not for them.
constexpr qint64 kMaxFuzzPixels = 4'000'000;

bool smallEnough(QSize size)
{
    return size.isValid() && qint64(size.width()) * size.height() <= kMaxFuzzPixels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ImageType type = sniffImageType(bytes.first(std::min<qsizetype>(bytes.size(), 64)));
    std::optional<QSize> claimed;
    switch (type) {
    case ImageType::Wmf:
        (void)wmf::checkInput(bytes);
        return 0;
    case ImageType::Unknown:
        (void)loadImageData(bytes);
        return 0;
    case ImageType::Bmp:
        if (const auto header = bmp::readHeader(bytes.first(std::min<qsizetype>(bytes.size(), bmp::kHeaderBytes)))) {
            (void)bmp::uncompressedBytes(*header);
            (void)bmp::dataCoversHeader(bytes, *header);
            claimed = header->size();
        }
        break;
    case ImageType::Gif:
        (void)gif::firstImageComplete(bytes);
        claimed = gif::pictureSize(bytes);
        break;
    case ImageType::Jpeg:
        // The decoder refuses a header that its data cannot cover, before allocating.
        claimed = QSize(1, 1);
        break;
    case ImageType::Ico:
    case ImageType::Cur:
        // An icon's PNG picture has that PNG's size; a bitmap entry is at most 256 x 256.
        if (const ImageInfo info = readImageInfoData(bytes); info.ok())
            claimed = info.size;
        break;
    default: {
        QByteArray copy = bytes.toByteArray();
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        // Our own checks of the compressed data, before Qt's reader; they leave the device
        // where it stood.
        if (type == ImageType::Png)
            (void)png::dataCoversHeader(&buffer);
        if (type == ImageType::Tiff)
            (void)tiff::dataCoversHeader(&buffer);
        if (buffer.pos() != 0)
            __builtin_trap();
        claimed = QImageReader(&buffer).size();
        break;
    }
    }
    if (!claimed || !smallEnough(*claimed))
        return 0;
    // Whole, and reduced (by the decoders or row by row) for a thumbnail and for a tiny size
    // that a small picture is reduced for too.
    ImageLoad whole;
    for (const QSize wanted : {QSize(), QSize(160, 120), QSize(8, 6)}) {
        ImageLoad load = loadImageData(bytes, wanted);
        if (load.ok() && (load.image.isNull() || load.image.format() != QImage::Format_RGB32))
            __builtin_trap(); // a success always carries a picture in the one format
        if (!wanted.isValid())
            whole = std::move(load);
    }
    // Rectangles of the picture through the row readers: a corner, part of a row, one pixel.
    RowReader reader = nullptr;
    switch (type) {
    case ImageType::Png:
        reader = png::readPixels;
        break;
    case ImageType::Tiff:
        reader = tiff::readPixels;
        break;
    case ImageType::Gif:
        reader = gif::readPixels;
        break;
    case ImageType::Bmp:
        reader = bmp::readPixels;
        break;
    case ImageType::Ico:
    case ImageType::Cur:
        reader = ico::readPixels;
        break;
    default:
        return 0;
    }
    const int w = claimed->width(), h = claimed->height();
    for (const QRect rect :
         {QRect(w / 2, h / 2, w - w / 2, h - h / 2), QRect(0, h / 3, w / 2 + 1, 1), QRect(w - 1, 0, 1, 1)}) {
        QByteArray copy = bytes.toByteArray();
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        const ImageLoad load = reader(&buffer, regionSinks(rect));
        if (!load.ok())
            continue;
        if (load.image.size() != rect.size() || load.image.format() != QImage::Format_RGB32)
            __builtin_trap(); // a rectangle read is the rectangle asked
        // Where the whole decode reads the same picture too, the rectangle is its pixels.
        if (whole.ok() && whole.image.size() == *claimed && !fuzz::samePixels(whole.image.copy(rect), load.image))
            __builtin_trap();
    }
    return 0;
}
