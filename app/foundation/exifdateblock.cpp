#include "app/foundation/exifdateblock.h"

#include "platform/exif/exifdatewriter.h"
#include "platform/fs/safewrite.h"

#include <QFile>

namespace zv {

namespace {
void put16(QByteArray& b, int v)
{
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}
void put32(QByteArray& b, quint32 v)
{
    put16(b, int(v >> 16));
    put16(b, int(v & 0xFFFF));
}
int segmentLength(const QByteArray& b, qsizetype at)
{
    return (uchar(b[at + 2]) << 8) | uchar(b[at + 3]);
}
} // namespace

QByteArray withExifDateBlock(const QByteArray& jpeg, const QDateTime& date)
{
    if (jpeg.size() < 4 || uchar(jpeg[0]) != 0xFF || uchar(jpeg[1]) != 0xD8)
        return jpeg;
    qsizetype at = 2;
    if (uchar(jpeg[at]) == 0xFF && uchar(jpeg[at + 1]) == 0xE1)
        return jpeg;
    if (uchar(jpeg[at]) == 0xFF && uchar(jpeg[at + 1]) == 0xE0) {
        if (jpeg.size() < at + 4)
            return jpeg;
        // A damaged APP0 (a length below its own two bytes, or one that runs past the data
        // or does not end where a marker starts) gives no sound place for the block: the
        // copy is left as it is rather than made worse by a block put inside the segment.
        const int length = segmentLength(jpeg, at);
        if (length < 2)
            return jpeg;
        at += 2 + length;
        if (at + 2 > jpeg.size() || uchar(jpeg[at]) != 0xFF)
            return jpeg;
        if (uchar(jpeg[at + 1]) == 0xE1)
            return jpeg;
    }
    // TIFF, big-endian: IFD0 with the Exif IFD pointer, the Exif IFD with DateTimeOriginal.
    QByteArray tiff("MM");
    put16(tiff, 42);
    put32(tiff, 8);
    put16(tiff, 1);      // IFD0: one entry
    put16(tiff, 0x8769); // Exif IFD pointer
    put16(tiff, 4);      // LONG
    put32(tiff, 1);
    put32(tiff, 26);
    put32(tiff, 0);      // no next IFD
    put16(tiff, 1);      // Exif IFD: one entry
    put16(tiff, 0x9003); // DateTimeOriginal
    put16(tiff, 2);      // ASCII
    put32(tiff, 20);
    put32(tiff, 44);
    put32(tiff, 0);
    tiff.append(date.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1());
    tiff.append('\0');
    QByteArray segment;
    segment.append(char(0xFF));
    segment.append(char(0xE1));
    put16(segment, int(2 + 6 + tiff.size()));
    segment.append("Exif\0\0", 6);
    segment.append(tiff);
    QByteArray out = jpeg.left(at);
    out.append(segment);
    out.append(jpeg.mid(at));
    return out;
}

bool WriteCopyTakeDate(const QString& path, const QDateTime& date)
{
    if (exif::writeExifTakeDate(path, date) != exif::DateWriteResult::NotWritten)
        return true;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    in.close();
    const QByteArray withBlock = withExifDateBlock(bytes, date);
    if (withBlock.size() == bytes.size())
        return false;
    if (!writeFileAtomically(path, withBlock))
        return false;
    return exif::writeExifTakeDate(path, date) != exif::DateWriteResult::NotWritten;
}

} // namespace zv
