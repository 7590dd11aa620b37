#include "platform/controls/monthcalendar.h"

#include "platform/text/datevalue.h"

#include <QPalette>

#include <cmath>

namespace zv {

const QDate MonthCalendar::kMinDate(1753, 1, 1);
const QDate MonthCalendar::kMaxDate(9999, 12, 31);

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    setDateRange(kMinDate, kMaxDate);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The days of the months before and after are drawn in the disabled text colour; the
    // style's pale grey can hardly be read on the white, so a darker one.
    QPalette days = palette();
    days.setColor(QPalette::Disabled, QPalette::Text, QColor(118, 118, 118));
    setPalette(days);
    connect(this, &QCalendarWidget::clicked, this, [this](QDate date) {
        emit dateClick(joinDateValue(date, 0));
        emit click();
    });
}

double MonthCalendar::value() const
{
    return joinDateValue(selectedDate(), 0);
}

void MonthCalendar::setValue(double dateValue)
{
    if (!std::isfinite(dateValue))
        return;
    QDate day;
    if (dateValue < minValue())
        day = kMinDate;
    else if (dateValue >= maxValue() + 1)
        day = kMaxDate;
    else if (const auto parts = splitDateValue(dateValue))
        day = parts->date;
    if (day.isValid()) {
        setSelectedDate(day);
        setCurrentPage(day.year(), day.month());
    }
}

double MonthCalendar::minValue() const
{
    return joinDateValue(kMinDate, 0);
}

double MonthCalendar::maxValue() const
{
    return joinDateValue(kMaxDate, 0);
}

} // namespace zv
