#pragma once
// Builds Exif JPEGs with any directories and entries for the tag-list and camera tests:
// IFD0, the Exif directory, the interoperability directory and IFD1 are laid out one after
// the other behind the TIFF header, their pointers and the IFD1 link filled in, and every
// value longer than 4 bytes placed in a data area behind them.

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <cstdint>
#include <optional>

namespace zv::test {

struct TagEntry
{
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    QByteArray data;                    // the value's bytes as stored
    std::optional<uint32_t> valueField; // a value field to write as it is (a bad offset)
};

class ExifBuilder
{
public:
    explicit ExifBuilder(bool bigEndian = false) : big(bigEndian) {}

    bool big;
    QList<TagEntry> ifd0, exif, interop, ifd1;
    bool exifPointer = true; // IFD0 points to the Exif directory when it has entries
    bool interopPointer = true;
    uint32_t ifd0Offset = 8;

    QByteArray u16(uint16_t v) const
    {
        char b[2];
        big ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        return QByteArray(b, 2);
    }
    QByteArray u32(uint32_t v) const
    {
        char b[4];
        big ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        return QByteArray(b, 4);
    }

    static TagEntry ascii(uint16_t tag, const QByteArray& text)
    {
        return {tag, 2, uint32_t(text.size() + 1), text + '\0', {}};
    }
    TagEntry rational(uint16_t tag, uint32_t num, uint32_t den, uint16_t type = 5) const
    {
        return {tag, type, 1, u32(num) + u32(den), {}};
    }
    TagEntry shorts(uint16_t tag, const QList<uint16_t>& values) const
    {
        QByteArray d;
        for (uint16_t v : values)
            d += u16(v);
        return {tag, 3, uint32_t(values.size()), d, {}};
    }
    TagEntry longs(uint16_t tag, const QList<uint32_t>& values, uint16_t type = 4) const
    {
        QByteArray d;
        for (uint32_t v : values)
            d += u32(v);
        return {tag, type, uint32_t(values.size()), d, {}};
    }
    static TagEntry undefined(uint16_t tag, const QByteArray& bytes)
    {
        return {tag, 7, uint32_t(bytes.size()), bytes, {}};
    }

    // The TIFF structure.
    QByteArray tiff() const
    {
        QList<TagEntry> d0 = ifd0, dx = exif;
        if (exifPointer && !exif.isEmpty())
            d0 << TagEntry{0x8769, 4, 1, QByteArray(4, '\0'), {}};
        if (interopPointer && !interop.isEmpty())
            dx << TagEntry{0xA005, 4, 1, QByteArray(4, '\0'), {}};
        const QList<QList<TagEntry>*> dirs{&d0, &dx, const_cast<QList<TagEntry>*>(&interop),
                                           const_cast<QList<TagEntry>*>(&ifd1)};
        uint32_t at[4] = {};
        uint32_t next = ifd0Offset;
        for (int k = 0; k < 4; ++k) {
            at[k] = dirs[k]->isEmpty() && k > 0 ? 0 : next;
            if (at[k])
                next += 2 + 12 * uint32_t(dirs[k]->size()) + 4;
        }
        if (!d0.isEmpty() && exifPointer && !exif.isEmpty())
            d0.last().data = u32(at[1]);
        if (interopPointer && !interop.isEmpty())
            dx.last().data = u32(at[2]);
        uint32_t data = next;
        QByteArray dirBytes, dataBytes;
        for (int k = 0; k < 4; ++k) {
            if (!at[k])
                continue;
            dirBytes += u16(uint16_t(dirs[k]->size()));
            for (const TagEntry& e : *dirs[k]) {
                dirBytes += u16(e.tag) + u16(e.type) + u32(e.count);
                if (e.valueField) {
                    dirBytes += u32(*e.valueField);
                } else if (e.data.size() <= 4 && !(e.type == 5 || e.type == 10 || e.type == 12)) {
                    dirBytes += e.data + QByteArray(4 - e.data.size(), '\0');
                } else {
                    dirBytes += u32(data);
                    dataBytes += e.data;
                    data += uint32_t(e.data.size());
                }
            }
            dirBytes += u32(k == 0 && !ifd1.isEmpty() ? at[3] : 0);
        }
        QByteArray t = big ? QByteArray("MM\0\x2a", 4) : QByteArray("II\x2a\0", 4);
        t += u32(ifd0Offset);
        t += QByteArray(int(ifd0Offset) - 8, '\0');
        return t + dirBytes + dataBytes;
    }

    // SOI, an APP0 of app0Payload bytes when asked, the Exif APP1, a tiny end.
    QByteArray jpeg(int app0Payload = 0) const
    {
        QByteArray out("\xFF\xD8", 2);
        if (app0Payload > 0)
            out += segment(0xE0, QByteArray("JFIF\0", 5) + QByteArray(app0Payload - 5, '\1'));
        out += segment(0xE1, QByteArray("Exif\0\0", 6) + tiff());
        return out + QByteArray("\xFF\xD9", 2);
    }

    // A real JPEG's bytes (from the image writer) with this Exif data as their first segment.
    QByteArray intoJpeg(const QByteArray& image) const
    {
        return image.left(2) + segment(0xE1, QByteArray("Exif\0\0", 6) + tiff()) + image.mid(2);
    }

    static QByteArray segment(uint8_t marker, const QByteArray& payload)
    {
        QByteArray s("\xFF", 1);
        s += char(marker);
        const uint16_t length = uint16_t(payload.size() + 2);
        s += char(length >> 8);
        s += char(length & 0xFF);
        return s + payload;
    }
};

} // namespace zv::test
