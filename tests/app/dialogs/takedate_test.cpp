/*
 * Checks capture-date input. TakeDateRules parses typed dates in Western and Japanese-era forms,
 * writes era text with a weekday, moves a date by a calendar pick or a time step within bounds,
 * and builds the help and date texts. frmTakeDateInput wires these rules to an edit box, a
 * calendar, up-down controls and buttons. Dates travel as double values built by dv through
 * joinDateValue. TakeDateInputValue stays the value passed in unless OK accepts a parsed or
 * unchanged date.
 */
#include "app/dialogs/frmTakeDateInput.h"
#include "app/dialogs/takedaterules.h"
#include "platform/controls/monthcalendar.h"
#include "platform/controls/updown.h"
#include "platform/text/datevalue.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zv;
using zv::test::child;
using zv::test::execWith;

namespace {

// Joins calendar parts with the time of day given as milliseconds since midnight.
double dv(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return joinDateValue(QDate(y, mo, d), QTime(h, mi, s).msecsSinceStartOfDay());
}

} // namespace

// One parse case; when valid is false, the remaining fields are zero and never read.
struct ParseRow
{
    const char* text;
    bool valid;
    int y, mo, d, h, mi, s;
};

class TakeDateParseTable : public ::testing::TestWithParam<ParseRow>
{
};

TEST_P(TakeDateParseTable, TypedText)
{
    const ParseRow& r = GetParam();
    // Compared as formatted text rather than raw doubles, so values that format alike count as
    // equal.
    const auto v = TakeDateRules::parse(QString::fromUtf8(r.text));
    ASSERT_EQ(v.has_value(), r.valid) << r.text;
    if (r.valid)
        EXPECT_EQ(dateValueText(*v), dateValueText(dv(r.y, r.mo, r.d, r.h, r.mi, r.s))) << r.text;
}

// Covers Western dates, unpadded months, era names in kanji and as single letters, kanji unit
// separators, and rejects month 13, a word and empty text.
INSTANTIATE_TEST_SUITE_P(Forms, TakeDateParseTable,
                         ::testing::Values(ParseRow{"2003/04/15 10:12:15", true, 2003, 4, 15, 10, 12, 15},
                                           ParseRow{"2003/4/15", true, 2003, 4, 15, 0, 0, 0},
                                           ParseRow{"H15/4/15 10:12:15", true, 2003, 4, 15, 10, 12, 15},
                                           ParseRow{"平成15/4/15 10:12:15", true, 2003, 4, 15, 10, 12, 15},
                                           ParseRow{"平成15年4月15日 10時12分15秒", true, 2003, 4, 15, 10, 12, 15},
                                           ParseRow{"大正3年4月15日 10時12分15秒", true, 1914, 4, 15, 10, 12, 15},
                                           ParseRow{"T3/4/15 10:12:15", true, 1914, 4, 15, 10, 12, 15},
                                           ParseRow{"明治3/4/15 10:12:15", true, 1870, 4, 15, 10, 12, 15},
                                           ParseRow{"M3/4/15 10:12:15", true, 1870, 4, 15, 10, 12, 15},
                                           ParseRow{"S3/4/15 10:12:15", true, 1928, 4, 15, 10, 12, 15},
                                           ParseRow{"昭和3/4/15 10:12:15", true, 1928, 4, 15, 10, 12, 15},
                                           ParseRow{"令和2/5/1 8:00:00", true, 2020, 5, 1, 8, 0, 0},
                                           ParseRow{"R2/5/1", true, 2020, 5, 1, 0, 0, 0}, ParseRow{"2003/13/01", false},
                                           ParseRow{"きのう", false}, ParseRow{"", false}));

TEST(TakeDateRules, EraTextWithWeekday)
{
    EXPECT_EQ(TakeDateRules::eraText(dv(2003, 4, 15, 10, 12, 15)), QStringLiteral("平成15年4月15日(火) 10時12分15秒"));
    // The era year restarts at 1, and time fields are zero-padded to two digits.
    EXPECT_EQ(TakeDateRules::eraText(dv(2019, 5, 1, 0, 0, 5)), QStringLiteral("令和1年5月1日(水) 00時00分05秒"));
    // 7 January 1989 is still named by the earlier era, as year 64.
    EXPECT_EQ(TakeDateRules::eraText(dv(1989, 1, 7)), QStringLiteral("昭和64年1月7日(土) 00時00分00秒"));
}

TEST(TakeDateRules, CalendarDayKeepsTheTimeAndShiftsCrossMidnight)
{
    // pickDay keeps the old time of day: 15 April 10:12:15 picked on 20 April gives 20 April
    // 10:12:15.
    EXPECT_EQ(*TakeDateRules::pickDay(dv(2003, 4, 15, 10, 12, 15), dv(2003, 4, 20)), dv(2003, 4, 20, 10, 12, 15));
    const double min = dv(1753, 1, 1), max = dv(9999, 12, 31);
    // Shifts cross midnight both ways: 00:30 minus an hour is 23:30 the day before, and 23:59:59
    // plus a second is midnight, printed without a time.
    EXPECT_EQ(dateValueText(TakeDateRules::shift(dv(2003, 4, 15, 0, 30), TakeDateRules::Unit::Hours, -1, min, max)),
              QStringLiteral("2003/04/14 23:30:00"));
    EXPECT_EQ(
        dateValueText(TakeDateRules::shift(dv(2003, 4, 15, 23, 59, 59), TakeDateRules::Unit::Seconds, 1, min, max)),
        QStringLiteral("2003/04/16"));
    // A step past min or max clamps to that bound.
    EXPECT_EQ(TakeDateRules::shift(dv(1753, 1, 1, 0, 0, 0), TakeDateRules::Unit::Minutes, -1, min, max), min);
    EXPECT_EQ(TakeDateRules::shift(dv(9999, 12, 31, 23, 30), TakeDateRules::Unit::Hours, 1, min, max), max);
}

TEST(TakeDateRules, CameraLineOnlyWhenTheDatesDiffer)
{
    const double file = dv(2003, 4, 15, 10, 12, 15);
    // Equal file and camera dates give only the file line, and helpText then leaves out camera
    // text. A different camera date appends the camera line.
    EXPECT_EQ(TakeDateRules::datesText(file, file), QStringLiteral("\n　ファイル変更日時 : 2003/04/15 10:12:15\n"));
    EXPECT_FALSE(TakeDateRules::helpText(file, file).contains(QStringLiteral("カメラ")));
    EXPECT_TRUE(
        TakeDateRules::datesText(file, dv(2003, 4, 14)).endsWith(QStringLiteral("　　カメラ撮影日時 : 2003/04/14\n")));
}

namespace {

void press(QWidget* w)
{
    // Presses without releasing; the Command1 buttons respond to this press, as the tests below
    // rely on.
    QTest::mousePress(w, Qt::LeftButton);
}

} // namespace

TEST(frmTakeDateInput, CancelReturnsTheDatePassedInAfterAnyEditing)
{
    const double current = dv(2003, 4, 15, 10, 12, 15);
    // The last argument 4 appears in the title as photo number 5. The edits below change the
    // working date, yet Cancel (Command1 button 1) returns current unchanged.
    frmTakeDateInput dlg(current, dv(2003, 4, 16, 9, 0, 0), dv(2003, 4, 14, 8, 0, 0), 4);
    execWith(dlg, [&] {
        child<QPushButton>(dlg, "Command2", 1)->click();
        child<UpDown>(dlg, "UpDown1", 4)->stepUp();
        child<MonthCalendar>(dlg, "MonthView1")->setValue(dv(2003, 5, 1));
        emit child<MonthCalendar>(dlg, "MonthView1")->dateClick(dv(2003, 5, 1));
        press(child<QPushButton>(dlg, "Command1", 1));
    });
    EXPECT_EQ(dlg.TakeDateInputValue(), current);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("撮影日時入力　写真番号 : 5"));
    // workingDate keeps the edits even though Cancel discarded them.
    EXPECT_EQ(dateValueText(dlg.workingDate()), QStringLiteral("2003/05/01 10:00:00"));
    // Command2 button 2 is shown here, where the three dates differ, and hidden in the next test,
    // where they are equal.
    EXPECT_TRUE(child<QPushButton>(dlg, "Command2", 2)->isVisibleTo(&dlg));
}

TEST(frmTakeDateInput, OkTakesTheTypedTextAndRefusesNonsense)
{
    const double current = dv(2003, 4, 15, 10, 12, 15);
    frmTakeDateInput dlg(current, current, current, 0);
    execWith(dlg, [&] {
        EXPECT_EQ(child<QLineEdit>(dlg, "Text1")->text(), QStringLiteral("2003/04/15 10:12:15"));
        EXPECT_EQ(child<QLabel>(dlg, "Label4")->text(), QStringLiteral("平成15年4月15日(火) 10時12分15秒"));
        // Unparsable text on OK shows one format message and keeps the dialog open; the valid era
        // date typed next is then accepted.
        child<QLineEdit>(dlg, "Text1")->setText(QStringLiteral("ABC"));
        press(child<QPushButton>(dlg, "Command1", 0));
        EXPECT_TRUE(dlg.isVisible());
        child<QLineEdit>(dlg, "Text1")->setText(QStringLiteral("H16/1/2 3:04:05"));
        press(child<QPushButton>(dlg, "Command1", 0));
    });
    EXPECT_EQ(dateValueText(dlg.TakeDateInputValue()), QStringLiteral("2004/01/02 3:04:05"));
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].text, QStringLiteral("日時の入力形式が合っていません。"));
    EXPECT_FALSE(child<QPushButton>(dlg, "Command2", 2)->isVisibleTo(&dlg));
}

TEST(frmTakeDateInput, UnchangedOkReturnsTheShownDateAndHelpNamesTheEras)
{
    // If date values count in days, 0.3/86400 is 0.3 seconds. OK without an edit returns the value
    // cut to the whole second shown.
    const double current = dv(2003, 4, 15, 10, 12, 15) + 0.3 / 86400; // a fraction of a second
    frmTakeDateInput dlg(current, current, current, 0);
    execWith(dlg, [&] {
        // Command1 button 2 opens help as one message, titled like the dialog and listing era
        // examples.
        press(child<QPushButton>(dlg, "Command1", 2));
        QTest::keyClick(child<QPushButton>(dlg, "Command1", 0), Qt::Key_Space);
        EXPECT_TRUE(dlg.isVisible()) << "the keyboard does not press these buttons";
        press(child<QPushButton>(dlg, "Command1", 0));
    });
    EXPECT_EQ(dlg.TakeDateInputValue(), dv(2003, 4, 15, 10, 12, 15));
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].title, dlg.windowTitle());
    EXPECT_TRUE(
        zv::test::prompt().shown()[0].text.contains(QStringLiteral("　平成3/4/15 10:12:15、または　H3/4/15 10:12:15")));
}
