#include "platform/imaging/bmpreduced.h"

#include "platform/imaging/bmpheader.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace zv::bmp {

namespace {

// The Windows header (40 bytes and its later, longer forms); the OS/2 ones are left to Qt.
constexpr quint32 kInfoHeaderSize = 40;
// Rows are read in bands of about this many bytes.
constexpr qint64 kBandBytes = qint64(4) << 20;

// `count` pixels of a stored row, the first `skip` pixels into `in`, as finished pixels. An
// index beyond the palette is black, or white in a two-colour picture, as a picture decoded
// whole shows it.
void expandPixels(const uchar* in, int skip, int count, int bits, const std::vector<QRgb>& palette, QRgb* out)
{
    const auto colour = [&palette, bits](int index) {
        if (index < int(palette.size()))
            return palette[size_t(index)];
        return bits == 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    };
    switch (bits) {
    case 32:
    case 24: {
        const int step = bits / 8;
        in += size_t(skip) * step;
        for (int x = 0; x < count; ++x, in += step)
            out[x] = qRgb(in[2], in[1], in[0]);
        break;
    }
    case 8:
        for (int x = 0; x < count; ++x)
            out[x] = colour(in[skip + x]);
        break;
    case 4:
        for (int x = skip; x < skip + count; ++x)
            *out++ = colour((in[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
        break;
    case 1:
        for (int x = skip; x < skip + count; ++x)
            *out++ = colour((in[x / 8] >> (7 - x % 8)) & 1);
        break;
    }
}

} // namespace

qint64 reducedPeakBytes(QSize size, int factor)
{
    const qint64 stride = (qint64(size.width()) * 32 + 31) / 32 * 4;
    const qint64 band = std::max(stride, kBandBytes / stride * stride);
    return BoxReducer::bytesFor(size.width(), size.height(), factor) + band + qint64(size.width()) * 4;
}

ImageLoad readPixels(QIODevice* device, const SinkMaker& makeSink)
{
    if (!device->seek(0))
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture cannot be read"));
    const QByteArray head = device->peek(54);
    const auto header = readHeader(head);
    if (!header)
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("damaged BMP header"));
    const QSize size = header->size();
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    const quint32 infoSize = qFromLittleEndian<quint32>(p + 14);
    const int bits = header->bitsPerPixel;
    // A 32-bit picture with a longer header may carry alpha: Qt's reader tells it.
    if (infoSize < kInfoHeaderSize || header->compression != 0 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && !(bits == 32 && infoSize == kInfoHeaderSize)))
        return ImageLoad::failure(ImageStatus::BadArgument, QStringLiteral("this BMP form is read whole"), size);
    if (head.size() < 14 + qsizetype(kInfoHeaderSize))
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("damaged BMP header"), size);
    if (!imageSizeAllowed(header->width, header->height))
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("picture is too large"), size);
    std::vector<QRgb> palette;
    if (bits <= 8) {
        const quint32 used = qFromLittleEndian<quint32>(p + 46);
        const int colours = used == 0 || used > (1u << bits) ? 1 << bits : int(used);
        if (!device->seek(qint64(14) + infoSize))
            return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
        const QByteArray table = device->read(qint64(colours) * 4);
        if (table.size() < colours * 4)
            return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
        for (int i = 0; i < colours; ++i) {
            const auto* e = reinterpret_cast<const uchar*>(table.constData()) + i * 4;
            palette.push_back(qRgb(e[2], e[1], e[0]));
        }
    }
    // Pixel data said to start inside the header or the colour table starts after them, as
    // for a picture decoded whole (Qt's reader never reads back).
    const qint64 dataStart = std::max<qint64>(header->dataOffset, 14 + qint64(infoSize) + qint64(palette.size()) * 4);
    const int width = size.width(), height = size.height();
    const qint64 stride = (qint64(width) * bits + 31) / 32 * 4;
    if (device->size() - dataStart < stride * height)
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
    const std::unique_ptr<PixelSink> sink = makeSink(size, true);
    if (std::optional<ImageLoad> refused = sinkRefusal(sink.get(), size))
        return *refused;
    const QRect want = sink->wanted();
    // The bytes of a row that hold the wanted columns, and the pixels of them before the first.
    const qint64 firstByte = qint64(want.left()) * bits / 8;
    const qint64 spanBytes = (qint64(want.right() + 1) * bits + 7) / 8 - firstByte;
    const int skip = want.left() - int(firstByte * 8 / bits);
    const bool wholeRows = want.width() == width;
    // Whole rows are read a band at a time; parts of rows one at a time, straight from their place.
    const int bandRows = wholeRows ? int(std::clamp<qint64>(kBandBytes / stride, 1, want.height())) : 1;
    const qint64 rowBytes = wholeRows ? stride : spanBytes;
    std::vector<QRgb> pixels(size_t(want.width()));
    QByteArray band;
    for (int top = want.top(); top <= want.bottom(); top += bandRows) {
        const int rows = std::min(bandRows, want.bottom() + 1 - top);
        // The band's rows as the file keeps them: a bottom-up file holds them in reverse.
        const int firstStored = header->topDown ? top : height - top - rows;
        if (!device->seek(dataStart + qint64(firstStored) * stride + (wholeRows ? 0 : firstByte)))
            return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture cannot be read"), size);
        band = device->read(wholeRows ? stride * rows : spanBytes);
        if (band.size() != (wholeRows ? stride * rows : spanBytes))
            return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
        for (int i = 0; i < rows; ++i) {
            const int stored = header->topDown ? i : rows - 1 - i;
            const auto* row = reinterpret_cast<const uchar*>(band.constData()) + qint64(stored) * rowBytes;
            expandPixels(row, skip, want.width(), bits, palette, pixels.data());
            sink->addPixels(top + i, want.left(), 1, pixels.data(), want.width());
        }
    }
    device->seek(0);
    return loadFromSink(*sink, size);
}

ImageLoad decodeReduced(QIODevice* device, int factor)
{
    return readPixels(device, boxSinks(std::max(1, factor)));
}

} // namespace zv::bmp
