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
    return std::max(boxSinkBytes(size, factor, false), boxSinkBytes(size, factor, true)) + rows + 3 * kBufferBytes;
}

namespace {

// A GIF up to its first image's colour table: the screen, its colour table, the transparent
// index of a graphic control before the image, and the image's place.
struct Head
{
    uchar screen[13] = {};
    QSize size; // the screen's; a side of 0 takes the first image's edge, as decoders do
    std::vector<QRgb> global;
    int transparent = -1;
    uchar image[9] = {};
    int left = 0, top = 0, width = 0, height = 0;
};

// Reads the head from the file's start; a failure, or nothing when it is read. An empty
// picture (a screen of 0 x 0 and an empty image) fails with BadArgument and is left to the
// reader of whole pictures.
std::optional<ImageLoad> readHead(QIODevice* device, DeviceBytes& bytes, Head& head)
{
    if (!device->seek(0))
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture cannot be read"));
    uchar* screen = head.screen;
    if (!bytes.read(screen, 13) || (std::memcmp(screen, "GIF87a", 6) != 0 && std::memcmp(screen, "GIF89a", 6) != 0))
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("damaged GIF header"));
    QSize size(qFromLittleEndian<quint16>(screen + 6), qFromLittleEndian<quint16>(screen + 8));
    bool ok = true;
    head.global = readTable(bytes, screen[10], ok);
    uchar* image = head.image;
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
            head.transparent = (control[1] & 1) ? control[4] : -1;
            if (control[5] != 0 && !bytes.skipSubBlocks())
                return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
        } else if (label < 0 || !bytes.skipSubBlocks()) {
            return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
        }
    }
    head.left = qFromLittleEndian<quint16>(image);
    head.top = qFromLittleEndian<quint16>(image + 2);
    head.width = qFromLittleEndian<quint16>(image + 4);
    head.height = qFromLittleEndian<quint16>(image + 6);
    head.size = QSize(size.width() > 0 ? size.width() : head.left + head.width,
                      size.height() > 0 ? size.height() : head.top + head.height);
    // An empty image on a screen of some size shows the screen alone (its background), as the
    // whole picture's reader shows it: read here so that a huge screen is reduced as it is made.
    if (head.width == 0 || head.height == 0)
        head.width = head.height = 0; // no row of it either
    if (head.size.isEmpty())
        return ImageLoad::failure(ImageStatus::BadArgument, QStringLiteral("a GIF with an empty picture is read whole"),
                                  head.size);
    return std::nullopt;
}

// The first picture through the sink.
ImageLoad readFirstPicture(QIODevice* device, const SinkMaker& makeSink)
{
    DeviceBytes bytes(device);
    Head head;
    if (std::optional<ImageLoad> failed = readHead(device, bytes, head))
        return *failed;
    const uchar* screen = head.screen;
    const uchar* image = head.image;
    const QSize size = head.size;
    const std::vector<QRgb>& global = head.global;
    const int transparent = head.transparent;
    const int left = head.left, top = head.top, width = head.width, height = head.height;
    if (!imageSizeAllowed(size.width(), size.height()))
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("picture is too large"), size);
    bool ok = true;
    const std::vector<QRgb> local = readTable(bytes, image[8], ok);
    const std::vector<QRgb>& table = (image[8] & 0x80) ? local : global;
    const bool interlaced = image[8] & 0x40;
    const int minBits = bytes.next();
    if (!ok || minBits < 0)
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);

    // Each value as a finished pixel: one beyond the table white, the transparent one laid on
    // white. The screen around the image: transparent where the picture has a transparent
    // colour, else the background colour of the screen's table (white when it has none such,
    // black without a table).
    const QRgb white = qRgb(255, 255, 255);
    std::array<QRgb, 256> colours{};
    for (int i = 0; i < 256; ++i)
        colours[size_t(i)] = i == transparent || i >= int(table.size()) ? white : table[size_t(i)];
    if (table.empty()) {
        // An image without any colour table gives its values no colours. The whole picture's
        // reader shows them black up to and with the colour count that the screen's packed
        // field names for its absent table, white past it, and all white where the picture has
        // a transparent colour; so is it shown on every road.
        const int blackUpTo = transparent >= 0 ? -1 : 2 << (screen[10] & 7);
        for (int i = 0; i <= std::min(blackUpTo, 255); ++i)
            colours[size_t(i)] = qRgb(0, 0, 0);
    }
    const int backgroundIndex = screen[11];
    const QRgb background = transparent >= 0                       ? white
                            : global.empty()                       ? qRgb(0, 0, 0)
                            : backgroundIndex < int(global.size()) ? global[size_t(backgroundIndex)]
                                                                   : white;

    const std::unique_ptr<PixelSink> sink = makeSink(size, !interlaced);
    if (std::optional<ImageLoad> refused = sinkRefusal(sink.get(), size))
        return *refused;
    const QRect want = sink->wanted();
    std::vector<QRgb> pixels(size_t(want.width()));
    const auto emitBackground = [&](int from, int to) { // rows [from, to) of the screen, no part of the image
        std::fill(pixels.begin(), pixels.end(), background);
        for (int y = std::max(from, want.top()); y < std::min(to, want.bottom() + 1); ++y)
            sink->addPixels(y, want.left(), 1, pixels.data(), want.width());
    };
    emitBackground(0, top);
    if (interlaced) // rows in any order: the ones below the image first too
        emitBackground(top + height, size.height());
    // The image's rows (their values) placed on the screen's wanted columns.
    std::vector<uint8_t> values(static_cast<size_t>(width));
    // Of a row cut short, the values from `valid` on are missing.
    const auto emitImageRow = [&](int n, int valid) {
        const int y = top + (interlaced ? interlacedRow(n, height) : n);
        if (y < want.top() || y > want.bottom())
            return;
        for (int x = want.left(); x <= want.right(); ++x)
            pixels[size_t(x - want.left())] = x < left || x - left >= width ? background
                                              : x - left < valid            ? colours[values[size_t(x - left)]]
                                                                            : kMissingPixel;
        sink->addPixels(y, want.left(), 1, pixels.data(), want.width());
    };
    // Rows in order are placed up to the last wanted one, but decoded up to the last on the
    // screen, so that a part of the picture is told incomplete exactly where the whole is.
    const int rowsNeeded =
        interlaced ? height : std::clamp(std::min(want.bottom() + 1, size.height()) - top, 0, height);
    const int rowsShown = interlaced ? height : std::clamp(size.height() - top, 0, height);
    const qint64 needed = qint64(width) * rowsShown;
    int x = 0, stored = 0;
    DeviceBlocks blocks(bytes);
    const qint64 produced = needed == 0 ? 0 : decodeLzw(minBits, blocks, needed, [&](const uint8_t* string, int n) {
        for (int i = 0; i < n && stored < rowsNeeded; ++i) {
            values[size_t(x)] = string[i];
            if (++x < width)
                continue;
            emitImageRow(stored, width);
            x = 0;
            ++stored;
        }
    });
    // Data that ends (or breaks, where decoders stop) before the last needed value: what
    // decoded shows, the rest plainly; nothing decoded is no picture.
    QString incomplete;
    if (produced < needed) {
        if (produced == 0)
            return ImageLoad::failure(ImageStatus::NotAPicture, dataEndsEarly(), size);
        for (int valid = x; stored < rowsNeeded; ++stored, valid = 0)
            emitImageRow(stored, valid);
        incomplete = dataEndsEarly();
    }
    if (!interlaced)
        emitBackground(top + height, size.height());
    device->seek(0);
    ImageLoad load = loadFromSink(*sink, size);
    if (load.ok())
        load.incomplete = incomplete;
    return load;
}

} // namespace

ImageLoad readPixels(QIODevice* device, const SinkMaker& makeSink)
{
    return readFirstPicture(device, makeSink);
}

ImageLoad decodeReduced(QIODevice* device, int factor)
{
    return readFirstPicture(device, boxSinks(std::max(1, factor)));
}

bool dataCoversHeader(QIODevice* device)
{
    DeviceBytes bytes(device);
    Head head;
    bool covers = false;
    if (!readHead(device, bytes, head)) {
        bool ok = true;
        (void)readTable(bytes, head.image[8], ok);
        const int codeSize = ok ? bytes.next() : -1;
        qint64 data = 0;
        for (int length = codeSize >= 0 ? bytes.next() : -1; length > 0; length = bytes.next())
            for (int i = 0; i < length && bytes.next() >= 0; ++i)
                ++data;
        constexpr qint64 kMostValuesPerByte = kMaxCodes * 8 / 3;
        covers = (data + 2) * kMostValuesPerByte >= qint64(head.width) * head.height;
    }
    device->seek(0);
    return covers;
}

std::optional<QSize> rowReadSize(QIODevice* device)
{
    DeviceBytes bytes(device);
    Head head;
    const bool read = !readHead(device, bytes, head);
    device->seek(0);
    if (!read)
        return std::nullopt;
    return head.size;
}

} // namespace zv::gif
