#include "platform/imaging/pngheader.h"

#include <QtEndian>

#include <algorithm>
#include <bit>

namespace zv::png {

namespace {

constexpr qint64 kSignatureBytes = 8;
// Chunks read before giving up; a sound file has a few dozen.
constexpr int kMaxChunks = 1 << 20;

// Bytes at `offset`, fewer at the end of the device.
QByteArray readAt(QIODevice* device, qint64 offset, qint64 length)
{
    if (!device->seek(offset))
        return {};
    return device->read(length);
}

// The eight bytes that head a chunk, read a block of the file at a time: a seek and a read a
// chunk made a file of many small chunks cost seconds.
class ChunkHeads
{
public:
    explicit ChunkHeads(QIODevice* device) : m_device(device) {}

    // The chunk's length and type at `offset`; fewer than eight bytes at the end of the file.
    QByteArray at(qint64 offset)
    {
        if (offset < m_from || offset + 8 > m_from + m_block.size()) {
            m_block = readAt(m_device, offset, kBlockBytes);
            m_from = offset;
        }
        return m_block.mid(offset - m_from, 8);
    }

private:
    static constexpr qint64 kBlockBytes = 64 * 1024;
    QIODevice* m_device;
    QByteArray m_block;
    qint64 m_from = 0;
};

int channels(int colourType)
{
    switch (colourType) {
    case 0:
        return 1; // grey
    case 2:
        return 3; // RGB
    case 3:
        return 1; // palette index
    case 4:
        return 2; // grey and alpha
    case 6:
        return 4; // RGBA
    default:
        return 0;
    }
}

bool depthAllowed(int colourType, int depth)
{
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

} // namespace

std::optional<Header> readHeader(QIODevice* device)
{
    const qint64 start = device->pos();
    const qint64 fileSize = device->size();
    const QByteArray head = readAt(device, 0, kSignatureBytes + 8 + 13);
    std::optional<Header> result;
    if (head.size() == kSignatureBytes + 8 + 13 && head.startsWith("\x89PNG\r\n\x1a\n") &&
        qFromBigEndian<quint32>(head.constData() + 8) == 13 && head.mid(12, 4) == "IHDR") {
        const char* ihdr = head.constData() + 16;
        const quint32 width = qFromBigEndian<quint32>(ihdr);
        const quint32 height = qFromBigEndian<quint32>(ihdr + 4);
        Header h;
        h.bitDepth = uchar(ihdr[8]);
        h.colourType = uchar(ihdr[9]);
        h.interlaced = ihdr[12] != 0;
        if (width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX &&
            depthAllowed(h.colourType, h.bitDepth)) {
            h.size = QSize(int(width), int(height));
            // Walk the chunks: length, type, data, CRC. Data running past the end counts as far
            // as it is there.
            qint64 at = kSignatureBytes;
            ChunkHeads heads(device);
            int n = 0;
            for (; n < kMaxChunks && at + 8 <= fileSize; ++n) {
                const QByteArray chunk = heads.at(at);
                if (chunk.size() < 8)
                    break;
                const quint32 length = qFromBigEndian<quint32>(chunk.constData());
                if (length > quint32(INT32_MAX))
                    break;
                const QByteArray type = chunk.mid(4, 4);
                if (type == "IDAT" || idatShaped(type))
                    h.idatBytes += std::min<qint64>(length, fileSize - (at + 8));
                if (type == "tRNS")
                    h.transparencyChunk = true;
                if (type == "IEND")
                    break;
                at += 12 + qint64(length);
            }
            // A walk that stopped at its bound proves nothing of the rest: it may all be data.
            if (n == kMaxChunks && at < fileSize)
                h.idatBytes += fileSize - at;
            result = h;
        }
    }
    device->seek(start);
    return result;
}

bool idatShaped(QByteArrayView type)
{
    int bits = 0;
    for (int i = 0; i < 4 && i < type.size(); ++i)
        bits += std::popcount(unsigned(quint8(type[i]) ^ quint8("IDAT"[i])));
    return type.size() == 4 && bits == 1;
}

qint64 minimumInflatedBytes(const Header& header)
{
    const qint64 width = header.size.width();
    const qint64 height = header.size.height();
    const qint64 bitsPerPixel = qint64(channels(header.colourType)) * header.bitDepth;
    // At most 2^31 rows of at most 2^31 * 64 bits: the product is kept below 2^62 by
    // counting in bytes per row first and saturating.
    const qint64 rowBytes = (width * bitsPerPixel + 7) / 8;
    if (header.interlaced) {
        // The passes' rows hold every pixel once; their filter bytes are not counted.
        const qint64 bits = width * bitsPerPixel;
        return height > (INT64_MAX / 8) / std::max<qint64>(bits, 1) ? INT64_MAX / 8 : bits * height / 8;
    }
    return height > INT64_MAX / 2 / (rowBytes + 1) ? INT64_MAX / 2 : height * (rowBytes + 1);
}

qint64 inflatedBytes(const Header& header)
{
    const qint64 width = header.size.width();
    const qint64 height = header.size.height();
    const qint64 bitsPerPixel = qint64(channels(header.colourType)) * header.bitDepth;
    const auto rows = [&](qint64 cols, qint64 count) {
        return cols > 0 ? count * ((cols * bitsPerPixel + 7) / 8 + 1) : 0;
    };
    if (!header.interlaced)
        return rows(width, height);
    // Each pass's first row and column and its steps.
    struct Pass
    {
        int row, col, rowStep, colStep;
    };
    constexpr Pass kPasses[] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
    qint64 bytes = 0;
    for (const Pass& p : kPasses) {
        const qint64 cols = (width - p.col + p.colStep - 1) / p.colStep;
        const qint64 count = (height - p.row + p.rowStep - 1) / p.rowStep;
        if (count > 0)
            bytes += rows(cols, count);
    }
    return bytes;
}

bool dataCoversHeader(QIODevice* device)
{
    const std::optional<Header> header = readHeader(device);
    if (!header)
        return false;
    // A few bytes of slack for the zlib wrapper and the blocks' own headers.
    return (header->idatBytes + 16) * kDeflateRatio >= minimumInflatedBytes(*header);
}

WithoutTextChunks::WithoutTextChunks(QIODevice* source) : m_source(source)
{
    const qint64 fileSize = source->size();
    const auto keep = [this](qint64 from, qint64 length) {
        if (length <= 0)
            return;
        if (!m_pieces.empty() && m_pieces.back().from + m_pieces.back().length == from)
            m_pieces.back().length += length;
        else
            m_pieces.push_back({m_size, from, length});
        m_size += length;
    };
    qint64 at = std::min(kSignatureBytes, fileSize);
    keep(0, at);
    if (readAt(source, 0, kSignatureBytes).startsWith("\x89PNG\r\n\x1a\n")) {
        ChunkHeads heads(source);
        for (int n = 0; n < kMaxChunks && at + 8 <= fileSize; ++n) {
            const QByteArray chunk = heads.at(at);
            if (chunk.size() < 8)
                break;
            const quint32 length = qFromBigEndian<quint32>(chunk.constData());
            if (length > quint32(INT32_MAX) || at + 12 + qint64(length) > fileSize)
                break;
            const QByteArray type = chunk.mid(4, 4);
            if (type != "tEXt" && type != "zTXt" && type != "iTXt")
                keep(at, 12 + qint64(length));
            at += 12 + qint64(length);
            if (type == "IEND")
                break;
        }
    }
    keep(at, fileSize - at);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 WithoutTextChunks::readData(char* data, qint64 maxSize)
{
    qint64 done = 0;
    qint64 at = pos();
    // The piece holding `at`: the last that starts at or before it.
    auto piece = std::upper_bound(m_pieces.begin(), m_pieces.end(), at,
                                  [](qint64 value, const Piece& p) { return value < p.at; });
    if (piece == m_pieces.begin())
        return at >= m_size ? 0 : -1;
    for (--piece; done < maxSize && piece != m_pieces.end(); ++piece) {
        const qint64 offset = at - piece->at;
        const qint64 n = std::min(maxSize - done, piece->length - offset);
        if (n <= 0)
            continue;
        if (!m_source->seek(piece->from + offset))
            return done > 0 ? done : -1;
        const qint64 got = m_source->read(data + done, n);
        if (got <= 0)
            return done > 0 ? done : -1;
        done += got;
        at += got;
        if (got < n)
            break;
    }
    return done;
}

} // namespace zv::png
