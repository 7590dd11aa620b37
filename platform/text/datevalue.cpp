/*
 * Converts between the information files' date value and QDate or QDateTime, and writes and reads
 * its fixed text form. splitDateValue and joinDateValue do the arithmetic, and every other
 * function goes through them. The text parser tries a bare time, then a bare date, then a date and
 * time split at a blank or just after 日. parseDatePart and parseTimePart return nothing on any
 * mismatch, so each candidate split costs only a failed match.
 */
#include "platform/text/datevalue.h"

#include <QRegularExpression>

#include <cmath>

namespace zv {

namespace {

constexpr qint64 kMsPerDay = 86'400'000;
const QDate kBaseDay(1899, 12, 30);
constexpr double kFirstValue = -657434.0; // 100-01-01
// The end is exclusive: a value just below it may round up to 10000-01-01, which the year check in
// splitDateValue rejects.
constexpr double kEndValue = 2958466.0;   // 10000-01-01
// The longest real date text ("平成16年12月31日 午後 11時59分59秒") is 26 characters; a longer
// field is no date, and the limit keeps every parse short whatever a file holds.
constexpr qsizetype kMaxDateTextLength = 64;

// An era: its kanji name, its Latin initial, and the Gregorian year of its first year.
struct Era
{
    const char16_t* name;
    char16_t letter;
    int firstYear;
};
// The Japanese eras a Japanese Windows could write, newest first.
constexpr Era kEras[] = {
    {u"令和", u'R', 2019}, {u"平成", u'H', 1989}, {u"昭和", u'S', 1926}, {u"大正", u'T', 1912}, {u"明治", u'M', 1868},
};

// Two-digit years as Windows read them: 00-29 are 2000-2029, 30-99 are 1930-1999.
int fullYear(const QString& digits)
{
    const int y = digits.toInt();
    if (digits.size() > 2)
        return y;
    // "04" gives 2004 and "45" gives 1945; three or four digits are kept as typed, so "045" is
    // year 45 and is later rejected.
    return y < 30 ? 2000 + y : 1900 + y;
}

std::optional<QDate> parseDatePart(QStringView text)
{
    // The separator is captured and must repeat through \2, so "2004/05-06" does not match.
    static const QRegularExpression numeric(QStringLiteral(R"(^(\d{1,4})([/\-.])(\d{1,2})\2(\d{1,2})$)"));
    static const QRegularExpression kanji(QStringLiteral(R"(^(\d{1,4})年(\d{1,2})月(\d{1,2})日$)"));
    static const QRegularExpression era(QStringLiteral(
        R"(^(\p{Han}{2}|[A-Za-z])\s*(\d{1,2}|元)(?:年(\d{1,2})月(\d{1,2})日|[/\-.](\d{1,2})[/\-.](\d{1,2}))$)"));
    int y = 0, m = 0, d = 0;
    if (auto n = numeric.match(text); n.hasMatch()) {
        y = fullYear(n.captured(1));
        m = n.captured(3).toInt();
        d = n.captured(4).toInt();
    } else if (auto k = kanji.match(text); k.hasMatch()) {
        y = fullYear(k.captured(1));
        m = k.captured(2).toInt();
        d = k.captured(3).toInt();
    } else if (auto e = era.match(text); e.hasMatch()) {
        const QString name = e.captured(1);
        const Era* found = nullptr;
        for (const Era& candidate : kEras) {
            const bool byName = name == QString::fromUtf16(candidate.name);
            // A single letter matches in either case, so "h16/5/6" reads as 平成.
            const bool byLetter = name.size() == 1 && name.at(0).toUpper() == QChar(candidate.letter);
            if (byName || byLetter)
                found = &candidate;
        }
        if (!found)
            return std::nullopt;
        const QString n = e.captured(2);
        // 元 is year 1; 平成16 gives 1989 + 16 - 1 = 2004.
        y = found->firstYear + (n == QStringLiteral("元") ? 1 : n.toInt()) - 1;
        m = (e.hasCaptured(3) ? e.captured(3) : e.captured(5)).toInt();
        d = (e.hasCaptured(4) ? e.captured(4) : e.captured(6)).toInt();
    } else {
        return std::nullopt;
    }
    const QDate date(y, m, d);
    // QDate rejects dates such as 2004/2/30; years below 100 fall outside the valid range.
    if (!date.isValid() || y < 100)
        return std::nullopt;
    return date;
}

std::optional<int> parseTimePart(QStringView text)
{
    static const QRegularExpression clock(
        QStringLiteral(
            R"(^(午前|午後|AM|PM)?\s*(\d{1,2})(?::(\d{1,2})(?::(\d{1,2}))?|時(?:(\d{1,2})分(?:(\d{1,2})秒)?)?)\s*(午前|午後|AM|PM)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = clock.match(text);
    // A mark on both sides, as in "午後 1:00 PM", is refused.
    if (!m.hasMatch() || (m.hasCaptured(1) && m.hasCaptured(7)))
        return std::nullopt;
    // "12" alone is no time; it needs minutes or the kanji hour mark.
    if (!m.hasCaptured(3) && !text.contains(u'時'))
        return std::nullopt;
    int h = m.captured(2).toInt();
    const int min = (m.hasCaptured(3) ? m.captured(3) : m.captured(5)).toInt();
    const int sec = (m.hasCaptured(4) ? m.captured(4) : m.captured(6)).toInt();
    const QString ampm = (m.hasCaptured(1) ? m.captured(1) : m.captured(7)).toUpper();
    if (!ampm.isEmpty()) {
        if (h < 0 || h > 12)
            return std::nullopt;
        const bool pm = ampm == QStringLiteral("午後") || ampm == QStringLiteral("PM");
        // 午後 0:34 gives 12:34, AM 12:00 gives 0:00, and PM 12:00 stays 12:00.
        h = (h % 12) + (pm ? 12 : 0);
    }
    if (h > 23 || min > 59 || sec > 59)
        return std::nullopt;
    return ((h * 60 + min) * 60 + sec) * 1000;
}

} // namespace

std::optional<DateParts> splitDateValue(double value)
{
    if (!std::isfinite(value) || value < kFirstValue || value >= kEndValue)
        return std::nullopt;
    const double whole = std::trunc(value);
    // The fraction always adds time of day, even for a negative value. For -1.25, whole is -1 and
    // ms is a quarter day, giving 1899-12-29 06:00.
    qint64 ms = std::llround(std::fabs(value - whole) * double(kMsPerDay));
    QDate date = kBaseDay.addDays(qint64(whole));
    if (ms >= kMsPerDay) { // rounding reached the next midnight
        ms = 0;
        date = date.addDays(1);
    }
    // Catches a value near the end whose rounding reached 10000-01-01.
    if (date.year() > 9999)
        return std::nullopt;
    return DateParts{date, int(ms)};
}

double joinDateValue(const QDate& date, int msecsOfDay)
{
    const double days = double(kBaseDay.daysTo(date));
    const double fraction = double(msecsOfDay) / double(kMsPerDay);
    // This mirrors the fabs in splitDateValue. 1899-12-29 06:00 gives -1 - 0.25 = -1.25, while the
    // base day itself (days 0) adds its fraction.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime dateTimeFromValue(double value)
{
    const auto parts = splitDateValue(value);
    if (!parts)
        return {};
    return QDateTime(parts->date, QTime::fromMSecsSinceStartOfDay(parts->msecsOfDay), Qt::LocalTime);
}

double dateValueFromDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const QDateTime local = dateTime.toLocalTime();
    return joinDateValue(local.date(), local.time().msecsSinceStartOfDay());
}

QString dateValueText(double value)
{
    auto parts = splitDateValue(value);
    if (!parts)
        return {};
    // The text shows whole seconds; a half second rounds up as the date display did.
    int seconds = int((parts->msecsOfDay + 500) / 1000);
    QDate date = parts->date;
    // For example, 23:59:59.6 rounds to 86400 seconds and becomes the next day at 0:00:00, shown
    // as the date alone.
    if (seconds >= 86400) {
        seconds = 0;
        date = date.addDays(1);
    }
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(seconds / 3600)
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // The value 0 and any time-only value print as a bare time.
    if (date == kBaseDay)
        return time;
    const QString day = date.toString(QStringLiteral("yyyy/MM/dd"));
    return seconds == 0 ? day : day + QLatin1Char(' ') + time;
}

std::optional<double> parseDateValueText(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty() || t.size() > kMaxDateTextLength)
        return std::nullopt;
    // A time needs ":" or 時 and a date needs a separator or 年, so the two tries never accept the
    // same text.
    if (auto time = parseTimePart(t))
        return joinDateValue(kBaseDay, *time);
    if (auto date = parseDatePart(t))
        return joinDateValue(*date, 0);
    // A date, blanks, then a time: try the start of each run of blanks as the split point.
    for (qsizetype i = 1; i < t.size(); ++i) {
        // Only the first blank of a run is tried; the trimmed rest holds the time.
        if (!t.at(i).isSpace() || t.at(i - 1).isSpace())
            continue;
        auto date = parseDatePart(t.first(i));
        auto time = date ? parseTimePart(t.sliced(i).trimmed()) : std::nullopt;
        if (date && time)
            return joinDateValue(*date, *time);
    }
    // Japanese forms may join date and time without a blank ("2004年5月6日12時34分").
    if (const qsizetype k = t.indexOf(u'日'); k > 0) {
        auto date = parseDatePart(t.first(k + 1));
        auto time = date ? parseTimePart(t.sliced(k + 1).trimmed()) : std::nullopt;
        if (date && time)
            return joinDateValue(*date, *time);
    }
    return std::nullopt;
}

} // namespace zv
