#pragma once
// Builds small Exif JPEGs byte by byte for the reader's tests: a TIFF structure with IFD0,
// an Exif directory holding DateTimeOriginal and optionally IFD1 with a thumbnail, wrapped in
// an APP1 segment that may follow an APP0 segment of any length. Also reads the camera
// samples under ZV_TESTDATA.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cstdint>

namespace zv::test {

class TiffBuilder
{
public:
    explicit TiffBuilder(bool bigEndian) : m_big(bigEndian) {}

    void put16(QByteArray& out, uint16_t v) const
    {
        char b[2];
        m_big ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        out.append(b, 2);
    }
    void put32(QByteArray& out, uint32_t v) const
    {
        char b[4];
        m_big ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        out.append(b, 4);
    }
    void entry(QByteArray& out, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) const
    {
        put16(out, tag);
        put16(out, type);
        put32(out, count);
        put32(out, value);
    }

    // Layout: header(8) | IFD0 at 8: 1 entry (Exif pointer), next = IFD1 or 0 |
    // Exif IFD: 1 entry (DateTimeOriginal) | date text | IFD1: 2 entries | thumbnail bytes.
    QByteArray tiff(const QByteArray& dateText, const QByteArray& thumbnail = {}) const
    {
        QByteArray t = m_big ? QByteArray("MM\0\x2a", 4) : QByteArray("II\x2a\0", 4);
        put32(t, 8);
        const uint32_t ifd0 = 8, exifIfd = ifd0 + 18, text = exifIfd + 18;
        const uint32_t ifd1 = text + uint32_t(dateText.size()) + 1;
        const uint32_t thumb = ifd1 + 30;
        put16(t, 1);
        entry(t, 0x8769, 4, 1, exifIfd);
        put32(t, thumbnail.isEmpty() ? 0 : ifd1);
        put16(t, 1);
        entry(t, 0x9003, 2, uint32_t(dateText.size()) + 1, text);
        put32(t, 0);
        t += dateText;
        t += '\0';
        if (!thumbnail.isEmpty()) {
            put16(t, 2);
            entry(t, 0x0201, 4, 1, thumb);
            entry(t, 0x0202, 4, 1, uint32_t(thumbnail.size()));
            put32(t, 0);
            t += thumbnail;
        }
        return t;
    }

private:
    bool m_big;
};

inline QByteArray segment(uint8_t marker, const QByteArray& payload)
{
    QByteArray s("\xFF", 1);
    s += char(marker);
    const uint16_t length = uint16_t(payload.size() + 2);
    s += char(length >> 8);
    s += char(length & 0xFF);
    return s + payload;
}

inline QByteArray exifApp1(const QByteArray& tiff)
{
    return segment(0xE1, QByteArray("Exif\0\0", 6) + tiff);
}

// An APP0 segment of payloadSize bytes: "JFIF" and its zero, then filler.
inline QByteArray app0(int payloadSize)
{
    return segment(0xE0, QByteArray("JFIF\0", 5) + QByteArray(payloadSize - 5, '\1'));
}

// SOI, the given segments, then a minimal end of image.
inline QByteArray jpegOf(const QByteArray& segments)
{
    return QByteArray("\xFF\xD8", 2) + segments + QByteArray("\xFF\xD9", 2);
}

// The bytes of a sample file, named relative to ZV_TESTDATA; a failed read fails the test.
inline QByteArray sample(const QString& relative)
{
    QFile file(qEnvironmentVariable("ZV_TESTDATA") + QLatin1Char('/') + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return file.readAll();
}

} // namespace zv::test
