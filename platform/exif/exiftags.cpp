// The camera windows' reading of Exif data: every directory they show walked in a fixed
// order, each value turned into the text they display. The TIFF data is the Exif segment's
// payload as findExifPayload gives it; every offset is checked against its size.
#include "platform/exif/exifreader.h"

#include "platform/text/cp932.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace zv::exif {

namespace {

constexpr int kMaxEntries = 600;       // a directory with more is taken as damaged
constexpr int kMaxElements = 1024;     // elements of one number value written before " ----"
constexpr int kMaxUndefined = 24;      // bytes of an UNDEFINED value written before " ----"
constexpr qint64 kSegmentRead = 65536; // the largest segment (16-bit length) and then some

uint8_t byteOr0(QByteArrayView bytes, int64_t position)
{
    if (position < 0 || position >= bytes.size())
        return 0;
    return static_cast<uint8_t>(bytes[qsizetype(position)]);
}

uint64_t compose(bool intelOrder, int64_t position, int width, QByteArrayView bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
        const int64_t at = intelOrder ? position + width - 1 - i : position + i;
        value = value << 8 | byteOr0(bytes, at);
    }
    return value;
}

// A number as the runtime writes it by default: at most `digits` significant digits, in
// exponent form ("1.234568E+07") from 10^digits on. Only whole numbers come here.
QString defaultNumberText(double value, int digits)
{
    if (value == 0)
        return QStringLiteral("0");
    const QString scientific = QString::number(value, 'e', digits - 1); // "1.234568e+07"
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    const int exponent = scientific.mid(e + 1).toInt();
    if (exponent < digits)
        return QString::number(value, 'f', 0);
    QString mantissa = scientific.left(e);
    if (mantissa.contains(QLatin1Char('.'))) {
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1);
    }
    return mantissa + QStringLiteral("E+") + QStringLiteral("%1").arg(exponent, 2, 10, QLatin1Char('0'));
}

struct Walker
{
    QByteArrayView tiff;
    bool intel = false;
    TagTextStyle style = TagTextStyle::Window;
    ExifTagLists& out;

    int64_t size() const { return tiff.size(); }
    uint16_t u16(int64_t at) const { return uint16_t(compose(intel, at, 2, tiff)); }
    int32_t s32(int64_t at) const { return readTiffLong(intel, at, tiff); }

    QString separator() const { return style == TagTextStyle::Table ? QStringLiteral(",\r\n") : QStringLiteral(","); }

    // The text of a value whose bytes start at `at` (already known to lie in the data).
    QString valueText(uint16_t type, int64_t count, int64_t at) const
    {
        const QString sep = separator();
        // Numbers always write their first element, whatever the count says.
        const int64_t shown = std::clamp<int64_t>(count, 1, kMaxElements);
        const QString more = count > shown ? QStringLiteral(" ----") : QString();
        QStringList parts;
        switch (type) {
        case 1:
            for (int64_t k = 0; k < shown; ++k)
                parts << QString::number(byteOr0(tiff, at + k));
            return parts.join(sep) + more;
        case 2: {
            QByteArray text = tiff.sliced(qsizetype(at), qsizetype(count)).toByteArray();
            const qsizetype zero = text.indexOf('\0');
            if (zero >= 0)
                text.truncate(zero);
            return fromCp932(text);
        }
        case 3:
            for (int64_t k = 0; k < shown; ++k)
                parts << QString::number(u16(at + 2 * k));
            return parts.join(sep) + more;
        case 4:
        case 9:
            for (int64_t k = 0; k < shown; ++k)
                parts << QString::number(s32(at + 4 * k));
            return parts.join(sep) + more;
        case 5:
        case 10:
            for (int64_t k = 0; k < shown; ++k)
                parts << QString::number(s32(at + 8 * k)) + QLatin1Char('/') + QString::number(s32(at + 8 * k + 4));
            return parts.join(sep) + more;
        case 7:
            return undefinedText(count, at);
        case 8:
            for (int64_t k = 0; k < shown; ++k)
                parts << QString::number(readTiffSShort(intel, at + 2 * k, tiff));
            return parts.join(sep) + more;
        case 11:
            for (int64_t k = 0; k < shown; ++k)
                parts << defaultNumberText(double(float(s32(at + 4 * k))), 7);
            return parts.join(sep) + more;
        case 12:
            for (int64_t k = 0; k < shown; ++k)
                parts << defaultNumberText(double(int64_t(compose(intel, at + 8 * k, 8, tiff))), 15);
            return parts.join(sep) + more;
        default:
            return QStringLiteral("Unnown ValueType  ValueType = %1, Count(i) = %2").arg(type).arg(count);
        }
    }

    QString undefinedText(int64_t count, int64_t at) const
    {
        auto hex = [&](int64_t k) {
            return QStringLiteral("%1").arg(byteOr0(tiff, at + k), 2, 16, QLatin1Char('0')).toUpper();
        };
        QString text;
        if (count <= 4) {
            for (int64_t k = 0; k < count; ++k)
                text += (k ? QStringLiteral(" ") : QString()) + hex(k);
            return text;
        }
        const QString group = style == TagTextStyle::Table ? QStringLiteral(" -") : QStringLiteral("-");
        const int64_t shown = std::min<int64_t>(count, kMaxUndefined);
        for (int64_t k = 0; k < shown; ++k) {
            if (k > 0)
                text += k % 8 == 0 ? group : QStringLiteral(" ");
            text += hex(k);
        }
        if (count > kMaxUndefined)
            text += QStringLiteral(" ----");
        return text;
    }

    // Bytes of one element of a type that has a text; 0 for any other type.
    static int textUnit(uint16_t type)
    {
        switch (type) {
        case 1:
        case 2:
        case 7:
            return 1;
        case 3:
        case 8:
            return 2;
        case 4:
        case 9:
        case 11:
            return 4;
        case 5:
        case 10:
        case 12:
            return 8;
        default:
            return 0;
        }
    }

    enum class Which { Ifd0, Exif, Interop, Ifd1 };

    // Walks the directory at p into its list. Pointers found are handed out; false when the
    // directory breaks a limit.
    bool walk(int64_t p, Which which, IfdList& list, int64_t& pointer, int64_t& next)
    {
        if (p < 0 || p + 2 > size())
            return false;
        const int n = u16(p);
        if (n > kMaxEntries)
            return false;
        list = {};
        for (int i = 0; i < n; ++i) {
            const int64_t e = p + 2 + 12 * int64_t(i);
            if (e + 12 > size())
                return false;
            const uint16_t tagNo = u16(e);
            const uint16_t type = u16(e + 2);
            const int64_t count = s32(e + 4);
            list.tags << tagNo;
            list.values << QString();
            if (count < 0 || count > size())
                continue;
            const int unit = textUnit(type);
            int64_t at = e + 8;
            if (unit > 0 && (count * unit > 4 || type == 5 || type == 10 || type == 12)) {
                at = s32(e + 8);
                if (at < 0 || at + count * unit > size())
                    continue;
            }
            const QString text = valueText(type, count, at);
            list.values.last() = text;
            if (!entryFound(which, tagNo, type, count, at, text, pointer))
                return false;
        }
        if (which == Which::Ifd0) {
            const int64_t link = p + 2 + 12 * int64_t(n);
            next = s32(link);
        }
        return true;
    }

    // What an entry steers: the directory pointers, the camera texts, the maker note.
    bool entryFound(Which which, uint16_t tagNo, uint16_t type, int64_t count, int64_t at, const QString& text,
                    int64_t& pointer)
    {
        if (which == Which::Ifd0) {
            if (tagNo == tag::ExifIfdPointer)
                return numberOf(text, pointer);
            // The camera texts are texts: a make stored as numbers names no maker (and its
            // numbers read differently in each text style).
            if (tagNo == 271 && type == 2)
                out.make = text;
            else if (tagNo == 272 && type == 2)
                out.model = text;
            else if (tagNo == 305 && type == 2)
                out.software = text;
        } else if (which == Which::Exif) {
            if (tagNo == tag::InteropIfdPointer)
                return numberOf(text, pointer);
            if (tagNo == 37500 && type == 7 && count >= 1) {
                out.makerNote = tiff.sliced(qsizetype(at), qsizetype(count)).toByteArray();
                out.makerNoteOffset = at;
                out.intelOrder = intel;
            }
        }
        return true;
    }

    static bool numberOf(const QString& text, int64_t& value)
    {
        bool ok = false;
        value = text.toLongLong(&ok);
        if (ok)
            return true;
        const double d = text.toDouble(&ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > 4294967295.0)
            return false;
        value = int64_t(std::llround(d));
        return true;
    }
};

} // namespace

int32_t readTiffLong(bool intelOrder, int64_t position, QByteArrayView bytes)
{
    return int32_t(uint32_t(compose(intelOrder, position, 4, bytes)));
}

int32_t readTiffSShort(bool intelOrder, int64_t position, QByteArrayView bytes)
{
    return int16_t(uint16_t(compose(intelOrder, position, 2, bytes)));
}

uint16_t readTiffShort(bool intelOrder, int64_t position, QByteArrayView bytes)
{
    return uint16_t(compose(intelOrder, position, 2, bytes));
}

QString IfdList::value(uint16_t tagNo) const
{
    const qsizetype i = tags.indexOf(tagNo);
    return i >= 0 && i < values.size() ? values[i] : QString();
}

bool ExifReader::parseExifTags(QByteArrayView jpeg, ExifTagLists& out, TagTextStyle style)
{
    out = {};
    const QByteArray payload = findExifPayload(jpeg, JpegLayout::FirstOrAfterApp0);
    if (payload.size() < 8)
        return false;
    const Qt::CaseSensitivity cs = style == TagTextStyle::Table ? Qt::CaseSensitive : Qt::CaseInsensitive;
    Walker w{payload, QLatin1String(payload.first(2)).compare(QLatin1String("II"), cs) == 0, style, out};
    if (w.u16(2) != 42)
        return false;
    const int64_t ifd0 = w.s32(4);
    if (ifd0 < 8 || ifd0 > 16)
        return false;

    int64_t exifPointer = 0, interopPointer = 0, ifd1 = 0, unused = 0;
    if (!w.walk(ifd0, Walker::Which::Ifd0, out.ifd0, exifPointer, ifd1))
        return false;
    if (exifPointer == 0)
        return true;
    if (!w.walk(exifPointer, Walker::Which::Exif, out.exif, interopPointer, unused))
        return false;
    if (interopPointer == 0)
        return true;
    if (!w.walk(interopPointer, Walker::Which::Interop, out.interop, unused, unused))
        return false;
    if (ifd1 == 0)
        return true;
    return w.walk(ifd1, Walker::Which::Ifd1, out.ifd1, unused, unused);
}

bool ExifReader::ReadExifTags(const QString& path, ExifTagLists& out, TagTextStyle style)
{
    out = {};
    // Only a regular file: opening a named pipe would wait for a writer.
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.read(12);
    qint64 wanted = 12 + kSegmentRead;
    // After an APP0 the Exif segment starts behind it.
    if (bytes.size() >= 6 && uint8_t(bytes[2]) == 0xFF && uint8_t(bytes[3]) == 0xE0)
        wanted += 2 + (uint8_t(bytes[4]) << 8 | uint8_t(bytes[5]));
    bytes += file.read(wanted - bytes.size());
    return parseExifTags(bytes, out, style);
}

} // namespace zv::exif
