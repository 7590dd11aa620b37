#pragma once
// The month calendar: picks a day between 1753-01-01 and 9999-12-31. Its value is the
// platform date value of the day (midnight); values outside the range are moved to its
// nearest end, and a time of day is dropped. A day clicked sends dateClick with its value
// and then click. UI thread.

#include <QCalendarWidget>

namespace zv {

class MonthCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    static const QDate kMinDate;
    static const QDate kMaxDate;

    explicit MonthCalendar(QWidget* parent = nullptr);

    double value() const;
    void setValue(double dateValue);
    // The ends of the range as date values (the first and the last day, midnight).
    double minValue() const;
    double maxValue() const;

signals:
    void dateClick(double dateValue);
    void click();
};

} // namespace zv
