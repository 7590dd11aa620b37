#include "platform/imaging/bmpreduced.h"

#include "platform/imaging/bmpheader.h"
#include "platform/imaging/boxreduce.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace zv::bmp {

namespace {

// The Windows header (40 bytes and its later, longer forms); the OS/2 ones are left to Qt.
constexpr quint32 kInfoHeaderSize = 40;
// Rows are read in bands of about this many bytes.
constexpr qint64 kBandBytes = qint64(4) << 20;

// One stored row as 8-bit RGBA.
void expandRow(const uchar* in, int width, int bits, const std::vector<QRgb>& palette, uint8_t* out)
{
    auto put = [&out](QRgb c) {
        out[0] = uint8_t(qRed(c));
        out[1] = uint8_t(qGreen(c));
        out[2] = uint8_t(qBlue(c));
        out[3] = 255;
        out += 4;
    };
    auto colour = [&palette](int index) {
        return index < int(palette.size()) ? palette[size_t(index)] : qRgb(0, 0, 0);
    };
    switch (bits) {
    case 32:
    case 24: {
        const int step = bits / 8;
        for (int x = 0; x < width; ++x, in += step) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
            out += 4;
        }
        break;
    }
    case 8:
        for (int x = 0; x < width; ++x)
            put(colour(in[x]));
        break;
    case 4:
        for (int x = 0; x < width; ++x)
            put(colour((in[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F));
        break;
    case 1:
        for (int x = 0; x < width; ++x)
            put(colour((in[x / 8] >> (7 - x % 8)) & 1));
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

ImageLoad decodeReduced(QIODevice* device, int factor)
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
    const int width = size.width(), height = size.height();
    const qint64 stride = (qint64(width) * bits + 31) / 32 * 4;
    if (device->size() - qint64(header->dataOffset) < stride * height)
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
    BoxReducer reducer(width, height, std::max(1, factor));
    if (!reducer.ok())
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("no memory for the picture"), size);
    const int bandRows = int(std::clamp<qint64>(kBandBytes / stride, 1, height));
    std::vector<uint8_t> rgba(size_t(width) * 4);
    QByteArray band;
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        // The band's rows as the file keeps them: a bottom-up file holds them in reverse.
        const int firstStored = header->topDown ? top : height - top - rows;
        if (!device->seek(qint64(header->dataOffset) + qint64(firstStored) * stride))
            return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture cannot be read"), size);
        band = device->read(stride * rows);
        if (band.size() != stride * rows)
            return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
        for (int i = 0; i < rows; ++i) {
            const int stored = header->topDown ? i : rows - 1 - i;
            expandRow(reinterpret_cast<const uchar*>(band.constData()) + qint64(stored) * stride, width, bits, palette,
                      rgba.data());
            reducer.addRow(rgba.data(), BoxReducer::Alpha::Straight);
        }
    }
    device->seek(0);
    ImageLoad load;
    load.fullSize = size;
    load.image = reducer.take();
    return load;
}

} // namespace zv::bmp
