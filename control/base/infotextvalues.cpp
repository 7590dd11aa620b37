/*
 * Splits CP932 file bytes into lines, both as decoded text and as raw bytes with the same breaks,
 * and keeps a value's read bytes when encoding its line again would give other bytes. Lines are
 * scanned for values by a marker and commas, and value texts are converted to numbers, booleans
 * and dates. A reader scans a line with scanList and hands the result to takeList with Takes from
 * into or intoDate; each Take converts its text and stores it in its field only on success.
 */
#include "control/base/infotextvalues.h"

#include "control/base/readtexts.h"
#include "platform/text/cp932.h"
#include "platform/text/datevalue.h"
#include "platform/text/rounding.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvi::infotext {

QStringList splitLines(const QByteArray& bytes)
{
    // The whole buffer is decoded first, so the breaks are found among characters. Example:
    // "a\r\nb\rc" gives "a", "b" and "c"; "a\r\n" gives only "a"; empty bytes give no lines.
    const QString text = zv::fromCp932(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QList<QByteArray> splitLineBytes(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '\r')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

namespace {

// The byte where each character of the CP932 bytes' text begins, and their end, as
// fromCp932 reads them: a pair that is one character, else a byte alone (a damaged byte
// becomes U+FFFD on its own and the next byte starts afresh). Nothing when the bytes do not
// read as `text`.
std::optional<QList<qsizetype>> characterStarts(const QByteArray& bytes, const QString& text)
{
    QList<qsizetype> starts;
    starts.reserve(text.size() + 1);
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (starts.size() >= text.size())
            return std::nullopt;
        // A two-byte window that decodes to a single character is one character; otherwise the
        // byte stands alone, so two ASCII bytes, which decode to two characters, advance one byte.
        const qsizetype length = at + 1 < bytes.size() && zv::fromCp932(bytes.mid(at, 2)).size() == 1 ? 2 : 1;
        if (zv::fromCp932(bytes.mid(at, length)) != text.at(starts.size()))
            return std::nullopt;
        starts.append(at);
        at += length;
    }
    if (starts.size() != text.size())
        return std::nullopt;
    // The end offset lets starts[at + value.size()] give the end of a value that reaches the
    // line's end.
    starts.append(bytes.size());
    return starts;
}

} // namespace

void keepReadBytes(ReadTexts& read, const QString& value, const QString& line, const QByteArray& lineBytes)
{
    // Nothing is kept for an empty value, or when encoding the line gives back exactly its bytes,
    // since encoding the value then gives the same bytes.
    if (value.isEmpty() || zv::toCp932(line) == lineBytes)
        return;
    const std::optional<QList<qsizetype>> starts = characterStarts(lineBytes, line);
    if (!starts)
        return;
    // Each occurrence is tried, overlapping ones included, since the value's characters may also
    // stand earlier in the line; the first whose byte slice decodes back to the value is kept.
    for (qsizetype at = line.indexOf(value); at >= 0; at = line.indexOf(value, at + 1)) {
        const qsizetype start = starts->at(at);
        const QByteArray bytes = lineBytes.mid(start, starts->at(at + value.size()) - start);
        if (zv::fromCp932(bytes) == value) {
            read.keep(value, bytes);
            return;
        }
    }
}

QString valueAfter(const QString& line, QChar marker)
{
    const qsizetype at = line.indexOf(marker);
    return at < 0 ? line : line.mid(at + 1);
}

ListValues scanList(const QString& line, QChar marker)
{
    // mark starts at -1, so before any marker a value begins at the line's start. Example with
    // '=': "A=1,B=2,C=3" gives atCommas "1", "2" and last "3"; "A=1,2" gives atCommas "1" and last
    // "1,2", since a value runs back to the last marker.
    ListValues out;
    qsizetype mark = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == marker)
            mark = i;
        else if (c == QLatin1Char(','))
            out.atCommas.append(line.mid(mark + 1, i - mark - 1));
    }
    out.last = line.mid(mark + 1);
    return out;
}

namespace {
std::optional<double> toNumber(const QString& text)
{
    // Accepts an optional sign, digits with an optional fraction or a fraction alone, and an
    // optional exponent; separators and words are rejected, and the C locale reads the point.
    // Example: " 1.5e3 " gives 1500.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t.startsWith(QLatin1Char('+')) ? t.mid(1) : t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}
} // namespace

std::optional<int16_t> toInt16(const QString& text)
{
    const auto v = toNumber(text);
    return v ? zv::roundToInt16(*v) : std::nullopt;
}

std::optional<int32_t> toInt32(const QString& text)
{
    const auto v = toNumber(text);
    return v ? zv::roundToInt32(*v) : std::nullopt;
}

std::optional<float> toSingle(const QString& text)
{
    const auto v = toNumber(text);
    // A value beyond the float range, such as 1e39, is refused rather than becoming infinity.
    if (!v || std::fabs(*v) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*v);
}

std::optional<bool> toBool(const QString& text)
{
    // The words are checked before numbers: " true " gives true, "0.0" false and "-2" true.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const auto v = toNumber(t);
    if (!v)
        return std::nullopt;
    return *v != 0;
}

std::optional<double> toDate(const QString& text)
{
    return zv::parseDateValueText(text);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

namespace {
template <typename T, typename Convert> Take storeInto(T& field, Convert convert)
{
    // The field is captured by reference and assigned only when the text converts, so a failing
    // text leaves its earlier value.
    return [&field, convert](const QString& text) {
        const auto v = convert(text);
        if (!v)
            return false;
        field = *v;
        return true;
    };
}
} // namespace

Take into(QString& field)
{
    return [&field](const QString& text) {
        field = text;
        return true;
    };
}

Take into(int16_t& field)
{
    return storeInto(field, toInt16);
}

Take into(int32_t& field)
{
    return storeInto(field, toInt32);
}

Take into(float& field)
{
    return storeInto(field, toSingle);
}

Take into(bool& field)
{
    return storeInto(field, toBool);
}

Take intoDate(double& field)
{
    return storeInto(field, toDate);
}

bool takeList(const ListValues& values, const QList<Take>& atCommas, ExtraCommas extra, const Take& last)
{
    // Example with two atCommas Takes and four comma values: Ignored stops after the second;
    // RepeatLast sends the third and fourth to the second Take. With no atCommas Takes every comma
    // value is skipped.
    for (qsizetype i = 0; i < values.atCommas.size(); ++i) {
        if (i >= atCommas.size() && (extra == ExtraCommas::Ignored || atCommas.isEmpty()))
            break;
        if (!atCommas.at(std::min(i, atCommas.size() - 1))(values.atCommas.at(i)))
            return false;
    }
    return last(values.last);
}

} // namespace orvi::infotext
