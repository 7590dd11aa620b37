#pragma once
// The date value of the information files: a double counting days from 1899-12-30
// 00:00, the fraction being the time of day. A negative value counts whole days back
// from the base day while its fraction still adds the time of day (-1.25 is
// 1899-12-29 06:00). Valid dates run from 100-01-01 to 9999-12-31.
//
// Its text form is fixed to the Japanese one: "yyyy/MM/dd H:mm:ss", the time left out at
// midnight and the date left out on the base day ("0:00:00" for the value 0).

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace zv {

// The calendar date and the milliseconds since midnight of a date value; nothing when
// the value is not finite or outside the valid range.
struct DateParts
{
    QDate date;
    int msecsOfDay = 0;
};
std::optional<DateParts> splitDateValue(double value);
double joinDateValue(const QDate& date, int msecsOfDay);

// Local wall-clock time. An invalid QDateTime for a value without a date.
QDateTime dateTimeFromValue(double value);
// The value of a local date and time (converted to local time first); 0 for an invalid one.
double dateValueFromDateTime(const QDateTime& dateTime);

// The fixed Japanese text of a value, to the second; empty for a value without a date.
QString dateValueText(double value);

// Reads what dateValueText writes and the forms a Japanese Windows wrote: a date
// ("2004/05/06", "2004/5/6", "04/5/6", "2004-05-06", "2004年5月6日", era forms such as
// "平成16年5月6日" or "H16/5/6"), a time ("12:34:56", "12:34", "午後 0:34:56", "PM 12:34:56",
// "12時34分56秒"), or a date followed by a time. Nothing when the text is none of these.
std::optional<double> parseDateValueText(const QString& text);

} // namespace zv
