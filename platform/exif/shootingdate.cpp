#include "platform/exif/shootingdate.h"

#include "platform/exif/exifreader.h"

#include <QRegularExpression>

namespace zv::exif {

namespace {

// The control addressed the TIFF buffer with 16-bit signed indexes: nothing beyond this
// offset is ever read for the shooting date.
constexpr qsizetype kLastReadableOffset = 32767;
constexpr int kMaxDateTextLength = 101;

// The first entry with the tag in the directory at offset; its 4-byte value field.
std::optional<uint32_t> firstValueField(const ExifReader& reader, uint32_t offset, uint16_t tagNo)
{
    for (const Entry& entry : reader.entriesAt(offset)) {
        if (entry.tag == tagNo)
            return entry.valueField;
    }
    return std::nullopt;
}

} // namespace

QByteArray shootingDateText(QByteArrayView jpeg)
{
    QByteArray tiff = findExifPayload(jpeg, JpegLayout::FirstOrAfterApp0);
    if (tiff.size() > kLastReadableOffset + 1)
        tiff.truncate(kLastReadableOffset + 1);
    const ExifReader reader = ExifReader::fromTiff(tiff);
    if (!reader.isValid())
        return {};
    const auto ifd0 = reader.read32(4);
    if (!ifd0)
        return {};
    const auto exifIfd = firstValueField(reader, *ifd0, tag::ExifIfdPointer);
    if (!exifIfd || *exifIfd == 0)
        return {};
    const auto textOffset = firstValueField(reader, *exifIfd, tag::DateTimeOriginal);
    if (!textOffset || *textOffset == 0 || *textOffset >= uint64_t(reader.tiff().size()))
        return {};
    // Type and count of the entry are not trusted: the text runs to a zero byte, and must
    // end inside the buffer.
    const QByteArray rest = reader.tiff().mid(qsizetype(*textOffset), kMaxDateTextLength);
    const qsizetype zero = rest.indexOf('\0');
    if (zero >= 0)
        return rest.left(zero);
    if (rest.size() < kMaxDateTextLength)
        return {};
    return rest;
}

std::optional<QDateTime> parseShootingDate(const QByteArray& text)
{
    // The year, month and day end at the first three separators (":" or " "); what follows
    // the third separator (the blank and the time) is kept as it stands.
    QByteArray rebuilt;
    qsizetype start = 0;
    int separators = 0;
    for (qsizetype i = 0; i < text.size() && separators < 3; ++i) {
        if (text[i] != ':' && text[i] != ' ')
            continue;
        if (separators > 0)
            rebuilt += '/';
        rebuilt += text.mid(start, i - start);
        start = i + 1;
        if (++separators == 3)
            rebuilt += text.mid(i);
    }
    if (separators < 3)
        return std::nullopt;
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2}) (\\d{1,2}):(\\d{1,2}):(\\d{1,2})$"));
    const auto match = form.match(QString::fromLatin1(rebuilt));
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

} // namespace zv::exif
