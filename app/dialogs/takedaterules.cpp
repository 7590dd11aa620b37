#include "app/dialogs/takedaterules.h"

#include "platform/text/datevalue.h"

#include <QDate>

#include <cmath>

namespace zv {

namespace {

struct Era
{
    const char16_t* name;
    QDate first;
};

// The Japanese eras from their first day, newest first.
const Era kEras[] = {{u"令和", QDate(2019, 5, 1)},
                     {u"平成", QDate(1989, 1, 8)},
                     {u"昭和", QDate(1926, 12, 25)},
                     {u"大正", QDate(1912, 7, 30)},
                     {u"明治", QDate(1868, 1, 25)}};

const char16_t* const kWeekdays[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};

qint64 wholeSeconds(double value)
{
    const auto parts = splitDateValue(value);
    if (!parts)
        return 0;
    return QDate(1899, 12, 30).daysTo(parts->date) * 86400 + parts->msecsOfDay / 1000;
}

} // namespace

std::optional<double> TakeDateRules::parse(const QString& text)
{
    return parseDateValueText(text);
}

QString TakeDateRules::caption(int focusPicNo)
{
    return QStringLiteral("撮影日時入力　写真番号 : ") + QString::number(focusPicNo + 1);
}

QString TakeDateRules::datesText(double fileDate, double exifDate)
{
    QString text = QStringLiteral("\n　ファイル変更日時 : ") + dateValueText(fileDate) + QStringLiteral("\n");
    if (cameraDiffers(fileDate, exifDate))
        text += QStringLiteral("\n　　カメラ撮影日時 : ") + dateValueText(exifDate) + QStringLiteral("\n");
    return text;
}

QString TakeDateRules::helpText(double fileDate, double exifDate)
{
    QString text = QStringLiteral("日付を入力して下さい。\n\n　ファイル変更日時 : ") + dateValueText(fileDate);
    if (cameraDiffers(fileDate, exifDate))
        text += QStringLiteral("\n　　カメラ撮影日時 : ") + dateValueText(exifDate);
    text += QStringLiteral("\n\n年号で入力する場合には、\n\n"
                           "　明治3/4/15 10:12:15、または　M3/4/15 10:12:15\n"
                           "　大正3年4月15日 10時12分15秒、または　T3/4/15 10:12:15\n"
                           "　昭和3/4/15 10:12:15、または　S3/4/15 10:12:15\n"
                           "　平成3/4/15 10:12:15、または　H3/4/15 10:12:15\n\n"
                           "の様に入力して下さい。");
    return text;
}

QString TakeDateRules::eraText(double value)
{
    const auto parts = splitDateValue(value);
    if (!parts)
        return {};
    const QDate d = parts->date;
    QString era;
    int year = d.year();
    for (const Era& e : kEras) {
        if (d >= e.first) {
            era = QString::fromUtf16(e.name);
            year = d.year() - e.first.year() + 1;
            break;
        }
    }
    const int secs = parts->msecsOfDay / 1000;
    return QStringLiteral("%1%2年%3月%4日(%5) %6時%7分%8秒")
        .arg(era)
        .arg(year)
        .arg(d.month())
        .arg(d.day())
        .arg(QString::fromUtf16(kWeekdays[d.dayOfWeek() - 1]))
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

std::optional<double> TakeDateRules::pickDay(double working, double calendarDay)
{
    const auto time = splitDateValue(working);
    const auto day = splitDateValue(calendarDay);
    if (!time || !day)
        return std::nullopt;
    return joinDateValue(day->date, time->msecsOfDay);
}

double TakeDateRules::shift(double working, Unit unit, int direction, double minimum, double maximum)
{
    const auto parts = splitDateValue(working);
    if (!parts)
        return working;
    const qint64 unitMs = unit == Unit::Hours ? 3'600'000 : unit == Unit::Minutes ? 60'000 : 1'000;
    const QDateTime moved =
        QDateTime(parts->date, QTime(0, 0), Qt::UTC).addMSecs(parts->msecsOfDay + (direction >= 0 ? unitMs : -unitMs));
    const qint64 seconds =
        QDate(1899, 12, 30).daysTo(moved.date()) * 86400 + moved.time().msecsSinceStartOfDay() / 1000;
    if (seconds < wholeSeconds(minimum))
        return minimum;
    if (seconds > wholeSeconds(maximum))
        return maximum;
    return joinDateValue(moved.date(), moved.time().msecsSinceStartOfDay());
}

} // namespace zv
