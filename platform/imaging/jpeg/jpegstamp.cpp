#include "platform/imaging/jpeg/jpegstamp.h"

#include "platform/imaging/littleendian.h"

namespace zv {

namespace {

// "II*\0", IFD0 without entries pointing at IFD1, which names the stamp (compression 6 =
// JPEG, its offset and length), then the stamp itself.
QByteArray exifWithStamp(const QByteArray& stamp)
{
    QByteArray tiff("II*\0", 4);
    le::put32(tiff, 8);
    le::put16(tiff, 0);  // IFD0: no entries
    le::put32(tiff, 14); // next IFD
    constexpr quint32 kIfd1Size = 2 + 3 * 12 + 4;
    const quint32 stampAt = 14 + kIfd1Size;
    le::put16(tiff, 3);
    auto entry = [&](quint16 tag, quint16 type, quint32 value) {
        le::put16(tiff, tag);
        le::put16(tiff, type);
        le::put32(tiff, 1);
        if (type == 3) { // SHORT: left-justified in the value field
            le::put16(tiff, quint16(value));
            le::put16(tiff, 0);
        } else {
            le::put32(tiff, value);
        }
    };
    entry(0x0103, 3, 6);
    entry(0x0201, 4, stampAt);
    entry(0x0202, 4, quint32(stamp.size()));
    le::put32(tiff, 0);
    tiff.append(stamp);
    return QByteArray("Exif\0\0", 6) + tiff;
}

} // namespace

QByteArray jpegWithStamp(const QByteArray& jpeg, const QByteArray& stamp)
{
    const auto byte = [&](qsizetype i) { return quint8(jpeg.at(i)); };
    if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8 || stamp.isEmpty())
        return {};
    const QByteArray payload = exifWithStamp(stamp);
    if (payload.size() + 2 > 0xFFFF)
        return {};
    qsizetype at = 2;
    if (byte(2) == 0xFF && byte(3) == 0xE0 && jpeg.size() >= 6) { // keep JFIF's header first
        const qsizetype length = (byte(4) << 8) | byte(5);
        if (at + 2 + length > jpeg.size())
            return {};
        at += 2 + length;
    }
    QByteArray segment;
    segment.append(char(0xFF));
    segment.append(char(0xE1));
    const int length = int(payload.size()) + 2;
    segment.append(char(length >> 8));
    segment.append(char(length & 0xFF));
    segment.append(payload);
    QByteArray out = jpeg.left(at);
    out.append(segment);
    out.append(jpeg.mid(at));
    return out;
}

} // namespace zv
