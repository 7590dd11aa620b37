/*
 * Turns the date dialog's inputs into platform date values and texts. Parsing goes to the shared
 * date parser. The caption and help list the file date, and the camera date only when it differs.
 * The calendar and the up-down buttons edit the working date through pickDay and shift, which
 * split a value into a calendar day and milliseconds of the day and join them back. A value that
 * cannot be split leaves shift's input as it is and gives pickDay nothing.
 */
#include "app/dialogs/takedaterules.h"

#include "app/foundation/formatting.h"
#include "platform/text/datevalue.h"

#include <QDate>

#include <cmath>

namespace zv {

namespace {

// Seconds since day 0 with the milliseconds dropped, so the limits compare to the whole second:
// day 2 at 01:00:00.5 gives 2*86400 + 3600 = 176400. A value that cannot be split counts as 0.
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
    // The caption counts from 1, so picture 0 shows as 1.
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
    return FormatPictureDate(value, 1, 1, 1, 1);
}

std::optional<double> TakeDateRules::pickDay(double working, double calendarDay)
{
    const auto time = splitDateValue(working);
    const auto day = splitDateValue(calendarDay);
    if (!time || !day)
        return std::nullopt;
    // Only the calendar value's day is used; the working date's time of day replaces any time it
    // carries.
    return joinDateValue(day->date, time->msecsOfDay);
}

double TakeDateRules::shift(double working, Unit unit, int direction, double minimum, double maximum)
{
    const auto parts = splitDateValue(working);
    if (!parts)
        return working;
    const qint64 unitMs = unit == Unit::Hours ? 3'600'000 : unit == Unit::Minutes ? 60'000 : 1'000;
    // Adding to UTC midnight lets a step cross days without daylight-saving gaps: 23:59:30 plus
    // one minute gives 00:00:30 of the next day. A direction of 0 counts as up.
    const QDateTime moved =
        QDateTime(parts->date, QTime(0, 0), Qt::UTC).addMSecs(parts->msecsOfDay + (direction >= 0 ? unitMs : -unitMs));
    const qint64 seconds =
        QDate(1899, 12, 30).daysTo(moved.date()) * 86400 + moved.time().msecsSinceStartOfDay() / 1000;
    // Past either limit, the limit itself comes back with its own time of day, not the working
    // date stopped short.
    if (seconds < wholeSeconds(minimum))
        return minimum;
    if (seconds > wholeSeconds(maximum))
        return maximum;
    return joinDateValue(moved.date(), moved.time().msecsSinceStartOfDay());
}

} // namespace zv
