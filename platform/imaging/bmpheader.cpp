#include "platform/imaging/bmpheader.h"

#include <QtEndian>

#include <climits>
#include <limits>

namespace zv::bmp {

namespace {

constexpr quint32 kCoreHeaderSize = 12; // OS/2 1.x header: 16-bit sizes, never compressed
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;
// Beyond every picture size allowed; keeps the byte arithmetic far from overflow.
constexpr qint64 kMaxSide = qint64(1) << 24;

// Walks a run-length stream as a decoder would place its pixels and tells whether it reaches
// the last row. An end-of-picture mark before the last row leaves rows that no data covers.
bool runLengthCoversRows(QByteArrayView data, qint64 height, bool fourBit)
{
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    const qsizetype n = data.size();
    qint64 row = 0;
    qsizetype at = 0;
    while (at + 2 <= n && row < height) {
        const uchar count = p[at];
        const uchar code = p[at + 1];
        at += 2;
        if (count > 0)
            continue;    // a run of count pixels of one value
        if (code == 0) { // end of row
            ++row;
        } else if (code == 1) { // end of picture
            return row >= height - 1;
        } else if (code == 2) { // move right and down
            if (at + 2 > n)
                return false;
            row += p[at + 1];
            at += 2;
        } else { // code pixels given one by one, padded to a 16-bit boundary
            const qsizetype bytes = fourBit ? (code + 1) / 2 : code;
            at += bytes + (bytes & 1);
        }
    }
    return row >= height - 1 && at <= n;
}

} // namespace

QSize Header::size() const
{
    return QSize(int(std::min<qint64>(width, INT_MAX)), int(std::min<qint64>(height, INT_MAX)));
}

std::optional<Header> readHeader(QByteArrayView head)
{
    if (head.size() < 26 || head[0] != 'B' || head[1] != 'M')
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(head.data());
    Header h;
    h.dataOffset = qFromLittleEndian<quint32>(p + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(p + 14);
    if (infoSize == kCoreHeaderSize) {
        h.width = qFromLittleEndian<quint16>(p + 18);
        h.height = qFromLittleEndian<quint16>(p + 20);
        h.bitsPerPixel = qFromLittleEndian<quint16>(p + 24);
        return h;
    }
    if (infoSize < 16 || head.size() < kHeaderBytes)
        return std::nullopt;
    h.width = qFromLittleEndian<qint32>(p + 18);
    const qint64 height = qFromLittleEndian<qint32>(p + 22);
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    h.bitsPerPixel = qFromLittleEndian<quint16>(p + 28);
    // The shortest OS/2 2.x header ends before the compression word: never compressed.
    h.compression = infoSize >= 20 ? qFromLittleEndian<quint32>(p + 30) : 0;
    return h;
}

std::optional<qint64> uncompressedBytes(const Header& header)
{
    if (header.compression != 0 && header.compression != 3 && header.compression != 6)
        return std::nullopt;
    if (header.width > kMaxSide || header.height > kMaxSide || header.bitsPerPixel > 64)
        return std::numeric_limits<qint64>::max(); // more than any file holds
    return ((header.width * header.bitsPerPixel + 31) / 32) * 4 * header.height;
}

bool dataCoversHeader(QByteArrayView file, const Header& header)
{
    if (header.width <= 0 || header.height <= 0 || header.dataOffset > quint64(file.size()))
        return false;
    const QByteArrayView data = file.sliced(header.dataOffset);
    if (const auto bytes = uncompressedBytes(header))
        return *bytes > 0 && data.size() >= *bytes;
    switch (header.compression) {
    case kRle8:
        return runLengthCoversRows(data, header.height, false);
    case kRle4:
        return runLengthCoversRows(data, header.height, true);
    default:
        return true;
    }
}

} // namespace zv::bmp
