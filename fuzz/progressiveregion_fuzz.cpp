// Feeds arbitrary bytes to the readers of a progressive JPEG's scans: a rectangle at full size
// (every scan read, the rectangle's blocks kept, then libjpeg), at the picture's corners, inside
// and whole, and the eighth from the DC values. A success always carries the rectangle's pixels
// in the one format.
#include "platform/imaging/jpegcodec.h"
#include "platform/imaging/jpegdc.h"
#include "platform/imaging/regionreaders.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace zv;

namespace {

// Larger pictures are legal but slow to read; the fuzzer looks for faults, not for them.
constexpr qint64 kMaxFuzzPixels = 4'000'000;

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
        if (load && load->ok() && (load->image.size() != rect.size() || load->image.format() != QImage::Format_RGB32))
            __builtin_trap();
    }
    return 0;
}
