#include "tests/platform/imaging/imagefixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

namespace zv::test {

namespace {

void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

QImage pixels(const QList<QList<QRgb>>& rows)
{
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            image.setPixel(x, y, rows[y][x] | 0xff000000u);
    return image;
}

QList<QList<QRgb>> rowsOf(const QImage& image)
{
    QList<QList<QRgb>> rows;
    for (int y = 0; y < image.height(); ++y) {
        QList<QRgb> row;
        for (int x = 0; x < image.width(); ++x)
            row.append(image.pixel(x, y) | 0xff000000u);
        rows.append(row);
    }
    return rows;
}

QByteArray encodedByQt(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

QByteArray tinyWmf(int width, int height, quint32 colorref)
{
    QByteArray records;
    auto record = [&records](quint16 function, const QList<quint16>& params) {
        put32(records, quint32(3 + params.size()));
        put16(records, function);
        for (quint16 p : params)
            put16(records, p);
    };
    record(0x020B, {0, 0});                                                      // META_SETWINDOWORG y, x
    record(0x020C, {quint16(height), quint16(width)});                           // META_SETWINDOWEXT h, w
    record(0x02FC, {0, quint16(colorref & 0xffff), quint16(colorref >> 16), 0}); // META_CREATEBRUSHINDIRECT
    record(0x012D, {0});                                                         // META_SELECTOBJECT 0
    record(0x041B, {quint16(height), quint16(width), 0, 0});                     // META_RECTANGLE b, r, t, l
    record(0x0000, {});                                                          // META_EOF

    QByteArray out;
    put32(out, 0x9AC6CDD7); // placeable key
    put16(out, 0);          // handle
    put16(out, 0);          // bounding box: left, top, right, bottom
    put16(out, 0);
    put16(out, quint16(width));
    put16(out, quint16(height));
    put16(out, 96); // units per inch
    put32(out, 0);  // reserved
    quint16 checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= qFromLittleEndian<quint16>(out.constData() + i);
    put16(out, checksum);

    put16(out, 1);      // in memory
    put16(out, 9);      // header words
    put16(out, 0x0300); // version
    put32(out, quint32(9 + records.size() / 2));
    put16(out, 1); // objects
    put32(out, 7); // largest record in words
    put16(out, 0);
    out.append(records);
    return out;
}

QByteArray cursorFromIcon(const QByteArray& ico)
{
    QByteArray cur = ico;
    qToLittleEndian<quint16>(2, cur.data() + 2);
    const int count = qFromLittleEndian<quint16>(cur.constData() + 4);
    for (int i = 0; i < count; ++i) {
        char* entry = cur.data() + 6 + i * 16;
        qToLittleEndian<quint16>(0, entry + 4); // hot spot x
        qToLittleEndian<quint16>(0, entry + 6); // hot spot y
    }
    return cur;
}

QByteArray jpegWithExifThumbnail(const QByteArray& mainJpeg, const QByteArray& thumbnail)
{
    // TIFF header, IFD0 without entries, IFD1 with the thumbnail's offset and length.
    QByteArray tiff("II*\0", 4);
    put32(tiff, 8);
    put16(tiff, 0);
    put32(tiff, 14); // next IFD: IFD1
    put16(tiff, 2);
    const quint32 thumbOffset = 14 + 2 + 2 * 12 + 4;
    put16(tiff, 0x0201);
    put16(tiff, 4);
    put32(tiff, 1);
    put32(tiff, thumbOffset);
    put16(tiff, 0x0202);
    put16(tiff, 4);
    put32(tiff, 1);
    put32(tiff, quint32(thumbnail.size()));
    put32(tiff, 0);
    tiff.append(thumbnail);

    QByteArray app1("\xFF\xE1", 2);
    const int length = 2 + 6 + int(tiff.size());
    app1.append(char(length >> 8));
    app1.append(char(length & 0xff));
    app1.append(QByteArray("Exif\0\0", 6));
    app1.append(tiff);
    return mainJpeg.left(2) + app1 + mainJpeg.mid(2);
}

QByteArray jpegClaimingSize(const QByteArray& jpeg, int width, int height)
{
    QByteArray out = jpeg;
    for (int i = 2; i + 9 < out.size(); ++i) {
        const uchar m = uchar(out[i + 1]);
        if (uchar(out[i]) == 0xFF && (m == 0xC0 || m == 0xC2)) {
            qToBigEndian<quint16>(quint16(height), out.data() + i + 5);
            qToBigEndian<quint16>(quint16(width), out.data() + i + 7);
            break;
        }
    }
    return out;
}

QByteArray pngHeaderClaiming(quint32 width, quint32 height)
{
    QByteArray chunk("IHDR");
    char be[4];
    qToBigEndian(width, be);
    chunk.append(be, 4);
    qToBigEndian(height, be);
    chunk.append(be, 4);
    chunk.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    quint32 crc = 0xffffffffu;
    for (char c : chunk) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    qToBigEndian(quint32(13), be);
    out.append(be, 4);
    out.append(chunk);
    qToBigEndian(crc, be);
    out.append(be, 4);
    // An empty IDAT and the IEND chunk, so that a reader finds the header complete.
    out.append(QByteArray("\0\0\0\0IDAT\x35\xaf\x06\x1e\0\0\0\0IEND\xae\x42\x60\x82", 24));
    return out;
}

QByteArray bmpHeaderClaiming(qint32 width, qint32 height)
{
    QByteArray out("BM", 2);
    put32(out, 54);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, quint32(width));
    put32(out, quint32(height));
    put16(out, 1);
    put16(out, 24);
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    return out;
}

} // namespace zv::test
