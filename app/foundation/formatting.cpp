/*
 * Builds display texts: number lists as ranges, colours as HTML, HTML font sizes, and picture
 * dates in western or Japanese-era form. It also checks whether a text file with a given name can
 * be written. Every function is stateless. Long range texts are cut by cut, which appends ", ･･･".
 */
#include "app/foundation/formatting.h"

#include "app/foundation/pathhelpers.h"
#include "platform/text/datevalue.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace zv {

namespace {

const QString kCut = QStringLiteral(", ･･･");

QString cut(const QString& text, int maxLength)
{
    // The marker is added after maxLength characters are kept, so a cut text is longer than
    // maxLength.
    return text.size() > maxLength ? text.left(maxLength) + kCut : text;
}

QString two(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

QString weekdayChar(const QDate& date)
{
    static const char16_t days[] = u"月火水木金土日";
    // Qt numbers Monday as 1, so the characters run from Monday to Sunday.
    return QString(QChar(days[date.dayOfWeek() - 1]));
}

} // namespace

// Numbers are shown one-based and are expected in ascending order. A repeated number is printed
// again.
QString FormatNumberRanges(const QList<int16_t>& numbers, int maxLength)
{
    if (numbers.isEmpty())
        return {};
    QString text = QString::number(numbers[0] + 1);
    int previous = numbers[0];
    bool open = false;
    for (qsizetype i = 1; i < numbers.size(); ++i) {
        const int n = numbers[i];
        // Trace {0,1,2,5,7,8}: "1", "1-", then "1-3, 6", "1-3, 6, 8", "1-3, 6, 8-", and finally
        // "1-9" becomes "1-3, 6, 8-9" once the open range is closed.
        const bool follows = n == previous + 1;
        if (!follows && open) {
            text += QString::number(previous + 1) + QStringLiteral(", ") + QString::number(n + 1);
            open = false;
        } else if (follows && !open) {
            text += QLatin1Char('-');
            open = true;
        } else if (!follows) {
            text += QStringLiteral(", ") + QString::number(n + 1);
        }
        previous = n;
    }
    if (open)
        text += QString::number(previous + 1);
    // A maxLength of 0 or below means no cutting.
    return maxLength > 0 ? cut(text, maxLength) : text;
}

QString FormatNumberRangesSpaced(const QList<int16_t>& flags, int maxLength)
{
    // Here only 0 means the default of 600; a negative value means no cutting.
    if (maxLength == 0)
        maxLength = 600;
    QString text;
    int start = -1;
    const int count = int(flags.size());
    for (int i = 0; i < count; ++i) {
        // -1 marks a selected position and 0 an unselected one. Any other value neither starts nor
        // ends a run. For example, {-1,-1,-1,0,-1,0} gives "1 - 3, 5".
        if (flags[i] == -1 && start < 0) {
            start = i;
            text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(i + 1);
        } else if (flags[i] == 0 && start >= 0) {
            // A run of one position shows only its start number.
            if (i > start + 1)
                text += QStringLiteral(" - ") + QString::number(i);
            start = -1;
        }
    }
    if (start >= 0 && count > start + 1)
        text += QStringLiteral(" - ") + QString::number(count);
    return maxLength > 0 ? cut(text, maxLength) : text;
}

QString ColorToHtml(int32_t color)
{
    // The lowest byte of the value becomes the first pair. For example, 255 gives "0000FF", then
    // "#FF0000".
    QString hex = QString::number(uint32_t(color), 16).toUpper();
    while (hex.size() < 6)
        hex.prepend(QLatin1Char('0'));
    return QLatin1Char('#') + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2);
}

int PointToHtmlFontSize(int points)
{
    // 10 points gives 2, 14 gives 4 and 8 gives 1. Sizes below 8 give 0 or less.
    if (points <= 14)
        return int(std::floor(points / 2.0)) - 3;
    if (points <= 17)
        return 4;
    if (points <= 23)
        return 5;
    if (points <= 35)
        return 6;
    return 7;
}

bool CanWriteTextFileName(const QString& dataFolder, const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dataFolder.isEmpty())
        return false;
    // The test is whether the name itself can be a file: a folder part in front of it
    // plays no part, and the probe always lies directly in the data folder.
    const QString renamed = fileName.left(dot + 1) + QStringLiteral("txt");
    // "pics/IMG.JPG" becomes "IMG.txt", which is probed directly in the data folder.
    const QString name = renamed.mid(renamed.lastIndexOf(QLatin1Char('/')) + 1);
    return WriteSignatureProbe(dataFolder, name);
}

bool japaneseEra(const QDate& date, JapaneseEra& era)
{
    // The first day of each era, newest first.
    static const struct
    {
        const char16_t* name;
        int y, m, d;
    } eras[] = {
        {u"令和", 2019, 5, 1},  {u"平成", 1989, 1, 8}, {u"昭和", 1926, 12, 25},
        {u"大正", 1912, 7, 30}, {u"明治", 1868, 1, 1},
    };
    // The first era whose start is on or before the date wins. A date in 2020 gives 令和 year 2, and
    // dates before 1868 give false.
    for (const auto& e : eras) {
        if (date >= QDate(e.y, e.m, e.d)) {
            era.name = QString::fromUtf16(e.name);
            era.year = date.year() - e.y + 1;
            return true;
        }
    }
    return false;
}

QString FormatPictureDate(double date, int dateWanted, int timeWanted, int style, int weekdayWanted)
{
    // Styles other than 0 and 1 give an empty text.
    if (style != 0 && style != 1)
        return {};
    const auto parts = splitDateValue(date);
    // A date value that splitDateValue cannot split gives an empty text.
    if (!parts)
        return {};
    const QDate d = parts->date;
    const QTime t = QTime::fromMSecsSinceStartOfDay(parts->msecsOfDay);
    // The weekday appears only when weekdayWanted is 1, as one character in parentheses.
    const QString week = weekdayWanted == 1 ? QLatin1Char('(') + weekdayChar(d) + QLatin1Char(')') : QString();
    QString dateText;
    QString timeText;
    if (style == 0) {
        // Style 0 gives yyyy/MM/dd plus the weekday, and a zero-padded HH:mm:ss time.
        dateText = QString::number(d.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('/') + two(d.month()) +
                   QLatin1Char('/') + two(d.day()) + week;
        timeText = two(t.hour()) + QLatin1Char(':') + two(t.minute()) + QLatin1Char(':') + two(t.second());
    } else {
        JapaneseEra era;
        // Dates before the oldest era fall back to the plain western year.
        const QString year = japaneseEra(d, era) ? era.name + QString::number(era.year) : QString::number(d.year());
        dateText = year + QStringLiteral("年") + QString::number(d.month()) + QStringLiteral("月") +
                   QString::number(d.day()) + QStringLiteral("日") + week;
        timeText = two(t.hour()) + QStringLiteral("時") + two(t.minute()) + QStringLiteral("分") + two(t.second()) +
                   QStringLiteral("秒");
    }
    if (dateWanted == 1 && timeWanted == 1)
        return dateText + QLatin1Char(' ') + timeText;
    if (dateWanted == 1)
        return dateText;
    // In style 1, a time shown alone gets a leading space.
    if (timeWanted == 1)
        return style == 1 ? QLatin1Char(' ') + timeText : timeText;
    // When neither date nor time is wanted, the result is empty.
    return {};
}

} // namespace zv
