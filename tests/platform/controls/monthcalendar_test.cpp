/*
 * Tests that the month calendar clamps any value into its 1753/01/01 to 9999/12/31 range, keeps
 * whole days only, shows the month of the chosen day, and sends dateClick before click when a day
 * is clicked.
 */
#include "platform/controls/monthcalendar.h"

#include "platform/text/datevalue.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(MonthCalendar, ValuesStayInsideTheRangeAsWholeDays)
{
    MonthCalendar calendar;
    EXPECT_EQ(calendar.minimumDate(), QDate(1753, 1, 1));
    EXPECT_EQ(calendar.maximumDate(), QDate(9999, 12, 31));
    // The lowest value is the lowest date joined with a time of 0, so it is midnight.
    EXPECT_DOUBLE_EQ(calendar.minValue(), joinDateValue(QDate(1753, 1, 1), 0));

    struct Case
    {
        double in;
        QDate want;
    };
    // Traced: 1600/01/01 and 1752/12/31 23:00 both rise to 1753/01/01, 1e9 falls to 9999/12/31,
    // the noon on 2004/05/06 loses its hours, and the value 0 lands on 1899/12/30.
    const Case cases[] = {
        {joinDateValue(QDate(2004, 5, 6), 12 * 3600 * 1000), QDate(2004, 5, 6)}, // time dropped
        {joinDateValue(QDate(1600, 1, 1), 0), QDate(1753, 1, 1)},
        {joinDateValue(QDate(1752, 12, 31), 23 * 3600 * 1000), QDate(1753, 1, 1)},
        {joinDateValue(QDate(9999, 12, 31), 23 * 3600 * 1000), QDate(9999, 12, 31)},
        {1e9, QDate(9999, 12, 31)},
        {0, QDate(1899, 12, 30)},
    };
    for (const Case& c : cases) {
        calendar.setValue(c.in);
        EXPECT_EQ(calendar.selectedDate(), c.want) << c.in;
        // Whatever time went in, value() reads back the chosen day at a time of 0.
        EXPECT_DOUBLE_EQ(calendar.value(), joinDateValue(c.want, 0));
        EXPECT_EQ(calendar.yearShown(), c.want.year());
        EXPECT_EQ(calendar.monthShown(), c.want.month());
    }
}

TEST(MonthCalendar, ClickedDaySendsDateClickThenClick)
{
    MonthCalendar calendar;
    QStringList events;
    QObject::connect(&calendar, &MonthCalendar::dateClick, [&](double v) { events << "date " + dateValueText(v); });
    QObject::connect(&calendar, &MonthCalendar::click, [&] { events << "click"; });
    // Emitting the inherited clicked signal stands in for a user's click; 2008/02/29 also checks a
    // leap day and the year/month/day text.
    emit calendar.clicked(QDate(2008, 2, 29));
    EXPECT_EQ(events, (QStringList{"date 2008/02/29", "click"}));
}

} // namespace
} // namespace zv
