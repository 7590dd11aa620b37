#include "platform/exif/exifdatewriter.h"

#include "platform/exif/exifreader.h"
#include "platform/exif/shootingdate.h"
#include "platform/fs/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zv::exif {

namespace {

// Exif 2.3, 4.6.5: DateTimeOriginal is "YYYY:MM:DD HH:MM:SS" and a NUL.
constexpr qsizetype kDateLength = 19;
constexpr qsizetype kMaxDateTextLength = 101;

struct TiffSpan
{
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The TIFF data of the Exif block where the album looks for it; clipped to the bytes present.
std::optional<TiffSpan> locateTiff(QByteArrayView jpeg)
{
    const auto place = locateExifBlock(jpeg);
    if (!place || !place->found || place->tiffEnd - place->tiffBegin < 8)
        return std::nullopt;
    return TiffSpan{place->tiffBegin, place->tiffEnd};
}

std::optional<uint32_t> firstValueField(const ExifReader& reader, uint32_t ifdOffset, uint16_t tagNo)
{
    for (const Entry& entry : reader.entriesAt(ifdOffset)) {
        if (entry.tag == tagNo)
            return entry.valueField;
    }
    return std::nullopt;
}

struct DateValue
{
    qsizetype position = 0; // in the file
    QDateTime date;
};

std::optional<DateValue> findDateValue(QByteArrayView jpeg)
{
    const auto span = locateTiff(jpeg);
    if (!span)
        return std::nullopt;
    const ExifReader reader = ExifReader::fromTiff(jpeg.sliced(span->begin, span->end - span->begin));
    if (!reader.isValid())
        return std::nullopt;
    const auto ifd0 = reader.read32(4);
    if (!ifd0)
        return std::nullopt;
    const auto exifIfd = firstValueField(reader, *ifd0, tag::ExifIfdPointer);
    if (!exifIfd || *exifIfd == 0)
        return std::nullopt;
    const auto textOffset = firstValueField(reader, *exifIfd, tag::DateTimeOriginal);
    if (!textOffset || *textOffset >= uint64_t(reader.tiff().size()))
        return std::nullopt;
    // The entry's type and count are not trusted: the text runs to its NUL, which must lie
    // inside the segment.
    const QByteArray rest = reader.tiff().mid(qsizetype(*textOffset), kMaxDateTextLength);
    const qsizetype zero = rest.indexOf('\0');
    const QByteArray text = zero >= 0 ? rest.left(zero) : QByteArray();
    // Only a value of the full form is overwritten: a shorter text that still reads as a
    // date ("2004:5:6 1:2:3") has fewer than 19 bytes, and writing 19 would run over
    // whatever follows it.
    if (text.size() != kDateLength)
        return std::nullopt;
    const auto date = parseShootingDate(text);
    if (!date)
        return std::nullopt;
    return DateValue{span->begin + qsizetype(*textOffset), *date};
}

QDateTime toWholeSeconds(const QDateTime& date)
{
    const QTime t = date.time();
    return QDateTime(date.date(), QTime(t.hour(), t.minute(), t.second()));
}

} // namespace

std::optional<qsizetype> dateTimeOriginalPosition(QByteArrayView jpeg)
{
    const auto value = findDateValue(jpeg);
    if (!value)
        return std::nullopt;
    return value->position;
}

DateWriteResult rewriteDateTimeOriginal(QByteArray& jpeg, const QDateTime& date)
{
    if (!date.isValid() || date.date().year() < 1 || date.date().year() > 9999)
        return DateWriteResult::NotWritten;
    const auto value = findDateValue(jpeg);
    if (!value)
        return DateWriteResult::NotWritten;
    const QDateTime wanted = toWholeSeconds(date);
    if (value->date == wanted)
        return DateWriteResult::AlreadyEqual;
    const QByteArray text = wanted.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
    if (text.size() != kDateLength)
        return DateWriteResult::NotWritten;
    jpeg.replace(value->position, kDateLength, text);
    return DateWriteResult::Written;
}

DateWriteResult writeExifTakeDate(const QString& path, const QDateTime& date)
{
    const QFileInfo info(path);
    // The owner's write permission is what "read-only" means here; a replacing rename
    // would otherwise get past it.
    if (!info.isFile() || !(info.permissions() & QFileDevice::WriteOwner))
        return DateWriteResult::NotWritten;
    QFile in(path);
    if (!openRegularFile(in))
        return DateWriteResult::NotWritten;
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError || bytes.size() != in.size())
        return DateWriteResult::NotWritten;
    in.close();
    const DateWriteResult result = rewriteDateTimeOriginal(bytes, date);
    if (result != DateWriteResult::Written)
        return result;
    QSaveFile out(info.canonicalFilePath());
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return DateWriteResult::NotWritten;
    return DateWriteResult::Written;
}

} // namespace zv::exif
