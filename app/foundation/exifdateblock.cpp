#include "app/foundation/exifdateblock.h"

#include "platform/exif/exifdatewriter.h"
#include "platform/exif/exifreader.h"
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
} // namespace

QByteArray withExifDateBlock(const QByteArray& jpeg, const QDateTime& date)
{
    // No JPEG, a damaged leading APP0, or an Exif block already there (the date writer
    // rewrites its date): nothing to add.
    const auto place = exif::locateExifBlock(jpeg);
    if (!place || place->found)
        return jpeg;
    const qsizetype at = place->segment;
    // An APP0 that runs past the data or does not end where a marker starts gives no sound
    // place for the block, and another APP1 there would hide it: the copy is left as it is
    // rather than made worse.
    if (at + 2 > jpeg.size() || uchar(jpeg[at]) != 0xFF || uchar(jpeg[at + 1]) == 0xE1)
        return jpeg;
    // The entry holds the date's 19 characters: a date without that form (none at all, or a
    // year beyond four digits) would leave it pointing past its block, so none is added.
    const QByteArray text = date.isValid() && date.date().year() >= 1 && date.date().year() <= 9999
                                ? date.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1()
                                : QByteArray();
    if (text.size() != 19)
        return jpeg;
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
    tiff.append(text);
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
