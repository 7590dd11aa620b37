/*
 * Tests the take-date shift rules and the shift dialog built on them. The rule tests call pure
 * functions on text boxes and date values; the dialog tests build frmTakeDateShift with an index
 * date and a last-used mode name. They drive it inside execWith, find widgets by name and index
 * with child, and queue answers on the shared test::prompt(), which also records every question
 * shown. The tests then read DateChangeMode, DateShiftDelta and NewIndexDate after the dialog
 * closes.
 */
#include "app/picturetools/info/frmTakeDateShift.h"
#include "app/picturetools/info/takedateshiftrules.h"
#include "platform/controls/monthcalendar.h"
#include "platform/controls/updown.h"
#include "platform/text/datevalue.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

using namespace zv;
using zv::test::child;
using zv::test::execWith;

namespace {

// Builds a date value from a calendar date plus milliseconds since midnight, so dv(2005, 3, 10) is
// the start of that day; the tests treat differences between such values as days.
double dv(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return joinDateValue(QDate(y, mo, d), QTime(h, mi, s).msecsSinceStartOfDay());
}

// Sends both press and release at a point inside the widget, so a handler runs whether it reacts
// to press or to release; the button argument lets a test click with the right button.
void press(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(w, button, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseRelease(w, button, Qt::NoModifier, QPoint(4, 4));
}

} // namespace

// Matching of the last mode name ignores case, as "modifieddate" and "shifttime" show; empty,
// unknown and misspelled names fall back to option 0.
TEST(TakeDateShiftRules, PreselectedMode)
{
    const struct
    {
        const char* last;
        int option;
    } rows[] = {{"", 0}, {"other", 0}, {"ExifHeadder", 0}, {"modifieddate", 1}, {"ShiftDate", 2}, {"shifttime", 3}};
    for (const auto& r : rows)
        EXPECT_EQ(TakeDateShiftRules::optionOf(QString::fromLatin1(r.last)), r.option) << r.last;
}

// Each row gives the sign, day, hour, minute and second boxes; "-", 1 day, 02:30 gives -(1 +
// 2.5/24) days. Hours above 23 are accepted, so 25 hours is 25/24. A negative day count, an empty
// box or non-digits give no value.
TEST(TakeDateShiftRules, TimeShiftFromBoxes)
{
    const struct
    {
        const char *sign, *days, *h, *m, *s;
        bool valid;
        double shift;
    } rows[] = {
        {"-", "0001", "02", "30", "00", true, -(1 + 2.5 / 24)},
        {"+", "0003", "00", "00", "00", true, 3},
        {"-", "0000", "00", "00", "00", true, 0},
        {"+", "0000", "25", "00", "00", true, 25.0 / 24},
        {"+", "-3", "00", "00", "00", false, 0},
        {"+", "0000", "", "00", "00", false, 0},
        {"+", "abc", "00", "00", "00", false, 0},
    };
    for (const auto& r : rows) {
        const auto t =
            TakeDateShiftRules::timeShift(QString::fromLatin1(r.sign), QString::fromLatin1(r.days),
                                          QString::fromLatin1(r.h), QString::fromLatin1(r.m), QString::fromLatin1(r.s));
        // Asserting here stops an invalid row before the empty result is dereferenced below.
        ASSERT_EQ(t.has_value(), r.valid) << r.days << " " << r.h;
        if (r.valid)
            EXPECT_NEAR(*t, r.shift, 1e-12) << r.days;
    }
}

TEST(TakeDateShiftRules, DatesHeldInTheCalendar)
{
    // A date before 1753/01/01 clamps to that day at midnight, dropping its time; an in-range date
    // passes unchanged.
    EXPECT_EQ(TakeDateShiftRules::clampToCalendar(dv(1700, 5, 5, 10)), dv(1753, 1, 1));
    EXPECT_EQ(TakeDateShiftRules::clampToCalendar(dv(2005, 3, 4, 10, 20, 30)), dv(2005, 3, 4, 10, 20, 30));
    // The hour up at 23:30 carries into the next day; down at the first second stays.
    EXPECT_EQ(dateValueText(TakeDateShiftRules::stepTime(dv(2005, 12, 31, 23, 30), 0, +1)),
              dateValueText(dv(2006, 1, 1, 0, 30)));
    // Field 2 steps seconds: one second back from midnight on March 1, 2005 lands on February 28
    // at 23:59:59.
    EXPECT_EQ(dateValueText(TakeDateShiftRules::stepTime(dv(2005, 3, 1, 0, 0, 0), 2, -1)),
              dateValueText(dv(2005, 2, 28, 23, 59, 59)));
    // Stepping down at the calendar's first day stays there.
    EXPECT_EQ(TakeDateShiftRules::stepTime(dv(1753, 1, 1), 1, -1), dv(1753, 1, 1));
    // withDay takes the day of its second argument and keeps the time of its first.
    EXPECT_EQ(TakeDateShiftRules::withDay(dv(2005, 3, 4, 10, 20, 30), dv(2005, 3, 10)), dv(2005, 3, 10, 10, 20, 30));
}

TEST(TakeDateShiftRules, Texts)
{
    const QStringList world = TakeDateShiftRules::worldTimeText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(world.size(), 15);
    EXPECT_EQ(world[1], QString(26, QChar(0xFF0D)));
    EXPECT_EQ(world[2], QStringLiteral("ハワイ：  時差 : -19(-19)"));
    EXPECT_EQ(world[14], QStringLiteral("ニュージーランド､フィージー：  時差 : 3(3)"));
    // A negative shift appears after a blank line with its minus sign.
    EXPECT_TRUE(TakeDateShiftRules::timeShiftQuestion(-1.5).contains(QStringLiteral("\r\n\r\n  -")));
    EXPECT_TRUE(TakeDateShiftRules::helpText(2).contains(QStringLiteral("　1753/01/01～9999/12/31\r\nです。")));
}

// The mode chosen at opening sizes the window and shows its frame.
TEST(TakeDateShiftDialog, OpensOnTheLastMode)
{
    // An empty last mode preselects option 0, while "shifttime" selects option 3, shows Frame2,
    // hides Frame1 and makes the window taller.
    frmTakeDateShift shortOne(dv(2005, 3, 4), QString());
    EXPECT_TRUE(child<QRadioButton>(shortOne, "Option1", 0)->isChecked());
    frmTakeDateShift timeOne(dv(2005, 3, 4), QStringLiteral("shifttime"));
    EXPECT_TRUE(child<QRadioButton>(timeOne, "Option1", 3)->isChecked());
    EXPECT_TRUE(child<QFrame>(timeOne, "Frame2")->isVisibleTo(&timeOne));
    EXPECT_FALSE(child<QFrame>(timeOne, "Frame1")->isVisibleTo(&timeOne));
    EXPECT_GT(timeOne.height(), shortOne.height());
}

// For options 0 and 1, a right-button press on Command1 closes the dialog without asking. The
// preset delta of 7 stays as it was.
TEST(TakeDateShiftDialog, ExifAndFileModesCloseAtOnce)
{
    for (int option : {0, 1}) {
        frmTakeDateShift dialog(dv(2005, 3, 4), QString());
        dialog.setDateShiftDelta(7);
        execWith(dialog, [&] {
            child<QRadioButton>(dialog, "Option1", option)->setChecked(true);
            press(child<QPushButton>(dialog, "Command1", 0), Qt::RightButton);
        });
        EXPECT_EQ(dialog.DateChangeMode(), TakeDateShiftRules::mode(option));
        EXPECT_EQ(dialog.DateShiftDelta(), 7);
    }
}

// A day clicked in the calendar moves the index date; after OK the shift is the difference.
TEST(TakeDateShiftDialog, ShiftDateByCalendarDay)
{
    // The clicked day replaces only the day, so the 10:20:30 time survives and the label shows the
    // new date.
    frmTakeDateShift dialog(dv(2005, 3, 4, 10, 20, 30), QStringLiteral("ShiftDate"));
    execWith(dialog, [&] {
        emit child<MonthCalendar>(dialog, "MonthView1")->dateClick(dv(2005, 3, 10));
        EXPECT_EQ(dialog.NewIndexDate(), dv(2005, 3, 10, 10, 20, 30));
        EXPECT_TRUE(child<QLabel>(dialog, "Label5", 1)->text().endsWith(QStringLiteral("2005/03/10 10:20:30")));
        // The hour up at 23:30 moves the calendar to the next day.
        test::prompt().queueAnswer(MsgResult::OK);
        press(child<QPushButton>(dialog, "Command1", 0));
    });
    // Accepting asks once, with default button 2; the delta is 10 - 4 = 6 days.
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("日付変更シフト"));
    EXPECT_EQ(test::prompt().shown()[0].defaultButton, 2);
    EXPECT_EQ(dialog.DateChangeMode(), QStringLiteral("ShiftDate"));
    EXPECT_NEAR(dialog.DateShiftDelta(), 6, 1e-9);
}

// Stepping UpDown index 4 adds an hour, which carries 23:30 into March 5 and moves the calendar
// with it; pressing Command2 afterwards restores the original index date.
TEST(TakeDateShiftDialog, HourStepFollowsIntoNextDay)
{
    frmTakeDateShift dialog(dv(2005, 3, 4, 23, 30), QStringLiteral("ShiftDate"));
    child<UpDown>(dialog, "UpDown1", 4)->stepUp();
    EXPECT_EQ(dateValueText(dialog.NewIndexDate()), QStringLiteral("2005/03/05 0:30:00"));
    EXPECT_EQ(child<MonthCalendar>(dialog, "MonthView1")->value(), dv(2005, 3, 5));
    press(child<QPushButton>(dialog, "Command2"));
    EXPECT_EQ(dialog.NewIndexDate(), dv(2005, 3, 4, 23, 30));
}

// An index date before the calendar starts at its first day, so an unchanged date already
// asks; a cancelled question keeps the dialog open, and the close box returns nothing.
TEST(TakeDateShiftDialog, EarlyIndexDateAsksAndCancelReturnsNothing)
{
    // The constructor clamps 1700 to 1753/01/01 and drops the 12:00 time, so the unchanged date
    // already differs and asks.
    frmTakeDateShift dialog(dv(1700, 1, 1, 12), QStringLiteral("ShiftDate"));
    EXPECT_EQ(dialog.NewIndexDate(), dv(1753, 1, 1));
    execWith(dialog, [&] {
        test::prompt().queueAnswer(MsgResult::Cancel);
        press(child<QPushButton>(dialog, "Command1", 0));
        EXPECT_TRUE(dialog.isVisible());
        dialog.close();
    });
    EXPECT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(dialog.DateChangeMode().isEmpty());
}

TEST(TakeDateShiftDialog, TimeDifference)
{
    // signClicks toggles Label2 to "-". A nonzero shift asks, a zero shift closes without asking,
    // and an empty hour box neither asks nor closes, so Command1 index 1 closes with an empty mode
    // and the preset delta.
    struct Case
    {
        int signClicks;
        const char *days, *h, *m;
        bool asks;
        const char* mode;
        double delta;
    } cases[] = {{1, "0001", "02", "30", true, "ShiftTime", -(1 + 2.5 / 24)},
                 {1, "0000", "00", "00", false, "ShiftTime", 0},
                 {0, "0000", "", "00", false, "", 99}};
    for (const Case& c : cases) {
        // Cleared for each case because the expected question count is per case.
        test::prompt().clear();
        frmTakeDateShift dialog(dv(2005, 3, 4), QStringLiteral("ShiftTime"));
        // Preset to 99 so the final check shows whether the dialog wrote a delta.
        dialog.setDateShiftDelta(99);
        execWith(dialog, [&] {
            for (int i = 0; i < c.signClicks; ++i)
                press(child<QLabel>(dialog, "Label2", 0));
            child<QLineEdit>(dialog, "Text1", 0)->setText(QString::fromLatin1(c.days));
            child<QLineEdit>(dialog, "Text1", 1)->setText(QString::fromLatin1(c.h));
            child<QLineEdit>(dialog, "Text1", 2)->setText(QString::fromLatin1(c.m));
            test::prompt().queueAnswer(MsgResult::OK);
            // Enter on the focused button does nothing.
            child<QPushButton>(dialog, "Command1", 0)->setFocus();
            QTest::keyClick(child<QPushButton>(dialog, "Command1", 0), Qt::Key_Return);
            EXPECT_TRUE(dialog.isVisible());
            // If the input was rejected and the dialog stayed open, Command1 index 1 closes it.
            press(child<QPushButton>(dialog, "Command1", 0));
            if (dialog.isVisible())
                press(child<QPushButton>(dialog, "Command1", 1));
        });
        EXPECT_EQ(test::prompt().shown().size(), c.asks ? 1 : 0) << c.days << c.h;
        EXPECT_EQ(dialog.DateChangeMode(), QString::fromLatin1(c.mode));
        EXPECT_NEAR(dialog.DateShiftDelta(), c.delta, 1e-12);
    }
}

TEST(TakeDateShiftDialog, SignLabelToggles)
{
    frmTakeDateShift dialog(dv(2005, 3, 4), QStringLiteral("ShiftTime"));
    auto* sign = child<QLabel>(dialog, "Label2", 0);
    // The first press shows "-" and the second returns to "+".
    press(sign);
    EXPECT_EQ(sign->text(), QStringLiteral("-"));
    press(sign);
    EXPECT_EQ(sign->text(), QStringLiteral("+"));
}
