#include "platform/imaging/gifreduced.h"

#include "platform/imaging/boxreduce.h"
#include "platform/imaging/giflzw.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace zv::gif {

namespace {

constexpr qint64 kBufferBytes = qint64(1) << 16;

// The file's bytes in order, read in pieces.
class DeviceBytes
{
public:
    explicit DeviceBytes(QIODevice* device) : m_device(device) {}

    // The next byte; -1 at the end.
    int next()
    {
        if (m_at == m_buffer.size()) {
            m_buffer = m_device->read(kBufferBytes);
            m_at = 0;
            if (m_buffer.isEmpty())
                return -1;
        }
        return uchar(m_buffer[m_at++]);
    }

    // `n` bytes into `out`; false when the file ends first.
    bool read(uchar* out, qint64 n)
    {
        for (qint64 i = 0; i < n; ++i) {
            const int b = next();
            if (b < 0)
                return false;
            out[i] = uchar(b);
        }
        return true;
    }

    // Skips sub-blocks up to and with their terminator; false when the file ends first.
    bool skipSubBlocks()
    {
        for (;;) {
            const int length = next();
            if (length < 0)
                return false;
            if (length == 0)
                return true;
            for (int i = 0; i < length; ++i)
                if (next() < 0)
                    return false;
        }
    }

private:
    QIODevice* m_device;
    QByteArray m_buffer;
    qsizetype m_at = 0;
};

// The data bytes of an image's sub-blocks as they stream in.
class DeviceBlocks
{
public:
    explicit DeviceBlocks(DeviceBytes& bytes) : m_bytes(bytes) {}

    int next()
    {
        while (m_left == 0) {
            const int length = m_bytes.next();
            if (length <= 0)
                return -1;
            m_left = length;
        }
        --m_left;
        return m_bytes.next();
    }

private:
    DeviceBytes& m_bytes;
    int m_left = 0;
};

std::vector<QRgb> readTable(DeviceBytes& bytes, uchar packed, bool& ok)
{
    std::vector<QRgb> table;
    if (!(packed & 0x80))
        return table;
    const int colours = 2 << (packed & 7);
    table.reserve(size_t(colours));
    for (int i = 0; i < colours && ok; ++i) {
        uchar rgb[3];
        ok = bytes.read(rgb, 3);
        table.push_back(qRgb(rgb[0], rgb[1], rgb[2]));
    }
    return table;
}

// The picture row that the n-th stored row of an interlaced image is.
int interlacedRow(int n, int height)
{
    const int pass1 = (height + 7) / 8;
    if (n < pass1)
        return n * 8;
    n -= pass1;
    const int pass2 = (height + 3) / 8;
    if (n < pass2)
        return 4 + n * 8;
    n -= pass2;
    const int pass3 = (height + 1) / 4;
    if (n < pass3)
        return 2 + n * 4;
    n -= pass3;
    return 1 + n * 2;
}

} // namespace

qint64 reducedPeakBytes(QSize size, int factor)
{
    const qint64 rows = qint64(size.width()) * 5;
    return std::max(BoxAccumulator::bytesFor(size.width(), size.height(), factor),
                    BoxReducer::bytesFor(size.width(), size.height(), factor)) +
           rows + 3 * kBufferBytes;
}

ImageLoad decodeReduced(QIODevice* device, int factor)
{
    if (!device->seek(0))
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture cannot be read"));
    DeviceBytes bytes(device);
    uchar screen[13];
    if (!bytes.read(screen, 13) || (std::memcmp(screen, "GIF87a", 6) != 0 && std::memcmp(screen, "GIF89a", 6) != 0))
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("damaged GIF header"));
    QSize size(qFromLittleEndian<quint16>(screen + 6), qFromLittleEndian<quint16>(screen + 8));
    bool ok = true;
    const std::vector<QRgb> global = readTable(bytes, screen[10], ok);
    int transparent = -1;
    uchar image[9] = {};
    for (;;) {
        const int introducer = bytes.next();
        if (!ok || introducer < 0)
            return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
        if (introducer == 0x2c) {
            if (!bytes.read(image, 9))
                return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
            break;
        }
        if (introducer != 0x21)
            return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("damaged GIF"), size);
        const int label = bytes.next();
        if (label == 0xf9) { // graphic control: the transparent index
            uchar control[6];
            if (!bytes.read(control, 6))
                return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
            transparent = (control[1] & 1) ? control[4] : -1;
            if (control[5] != 0 && !bytes.skipSubBlocks())
                return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
        } else if (label < 0 || !bytes.skipSubBlocks()) {
            return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
        }
    }
    const int left = qFromLittleEndian<quint16>(image), top = qFromLittleEndian<quint16>(image + 2);
    const int width = qFromLittleEndian<quint16>(image + 4), height = qFromLittleEndian<quint16>(image + 6);
    // A screen side of 0 takes the first image's edge, as decoders do.
    size = QSize(size.width() > 0 ? size.width() : left + width, size.height() > 0 ? size.height() : top + height);
    if (left != 0 || top != 0 || width != size.width() || height != size.height() || width <= 0 || height <= 0)
        return ImageLoad::failure(ImageStatus::BadArgument,
                                  QStringLiteral("a GIF whose picture leaves screen is read whole"), size);
    if (!imageSizeAllowed(width, height))
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("picture is too large"), size);
    const std::vector<QRgb> local = readTable(bytes, image[8], ok);
    const std::vector<QRgb>& table = (image[8] & 0x80) ? local : global;
    const bool interlaced = image[8] & 0x40;
    const int minBits = bytes.next();
    if (!ok || minBits < 0)
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);

    // Each value as 8-bit RGBA; a transparent one of alpha 0 is laid on white by the boxes.
    std::array<uint8_t, 256 * 4> colours{};
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < int(table.size()) ? table[size_t(i)] : qRgb(0, 0, 0);
        colours[size_t(i) * 4] = uint8_t(qRed(c));
        colours[size_t(i) * 4 + 1] = uint8_t(qGreen(c));
        colours[size_t(i) * 4 + 2] = uint8_t(qBlue(c));
        colours[size_t(i) * 4 + 3] = i == transparent ? 0 : 255;
    }
    std::optional<BoxReducer> reducer;
    std::optional<BoxAccumulator> accumulator;
    if (interlaced)
        accumulator.emplace(width, height, factor);
    else
        reducer.emplace(width, height, factor);
    if (interlaced ? !accumulator->ok() : !reducer->ok())
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("no memory for the picture"), size);
    std::vector<uint8_t> row(size_t(width) * 4);
    int x = 0, stored = 0;
    DeviceBlocks blocks(bytes);
    const qint64 pixels = qint64(width) * height;
    const qint64 produced = decodeLzw(minBits, blocks, pixels, [&](const uint8_t* values, int n) {
        for (int i = 0; i < n && stored < height; ++i) {
            std::memcpy(&row[size_t(x) * 4], &colours[size_t(values[i]) * 4], 4);
            if (++x < width)
                continue;
            if (interlaced)
                accumulator->addPixels(interlacedRow(stored, height), 0, 1, row.data(), width);
            else
                reducer->addRow(row.data(), BoxReducer::Alpha::Straight);
            x = 0;
            ++stored;
        }
    });
    device->seek(0);
    if (produced < pixels)
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
    ImageLoad load;
    load.fullSize = size;
    load.image = interlaced ? accumulator->take() : reducer->take();
    if (load.image.isNull())
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("no memory for the picture"), size);
    return load;
}

} // namespace zv::gif
