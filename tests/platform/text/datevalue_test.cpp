/*
 * Checks how day values (whole days from day 0, which is 1899/12/30, plus a fraction of a day for
 * the time) convert to and from text and local QDateTime. One table pins the fixed written form
 * and reads it back. A second table lists the looser forms the parser also accepts. Other tests
 * cover refused texts, very long fields, and values outside the years 100 to 9999.
 */
#include "platform/text/datevalue.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zv;

// One row of the round-trip table; `why` also becomes the test's name through the generator below.
struct DateCase
{
    const char* why;
    double value;
    const char* text;
};

class DateText : public ::testing::TestWithParam<DateCase>
{
};

// Any text that is written must parse back to its value. The 1e-9 day tolerance (about 86
// microseconds) absorbs floating error from turning seconds back into a fraction.
TEST_P(DateText, WritesTheFixedFormAndReadsItBack)
{
    const DateCase& c = GetParam();
    EXPECT_EQ(dateValueText(c.value), QString::fromUtf8(c.text));
    const auto back = parseDateValueText(QString::fromUtf8(c.text));
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(*back, c.value, 1e-9);
}

// A value with no fraction is written as a date only, and day 0 is written as a time only. The
// hour has no leading zero (0.25 gives "6:00:00"). For a negative value the integer part picks the
// day and the fraction is the time on it, so -1.25 is day -1 (1899/12/29) at 6:00, not 12/28 at
// 18:00. Years are padded to four digits ("0100").
INSTANTIATE_TEST_SUITE_P(
    Table, DateText,
    ::testing::Values(DateCase{"base day at midnight", 0.0, "0:00:00"},
                      DateCase{"time on the base day", 0.5, "12:00:00"},
                      DateCase{"date at midnight", 38113.0, "2004/05/06"},
                      DateCase{"date and time", 38113.0 + (12 * 3600 + 34 * 60 + 56) / 86400.0, "2004/05/06 12:34:56"},
                      DateCase{"single-digit hour", 38113.25, "2004/05/06 6:00:00"},
                      DateCase{"day before the base day", -1.25, "1899/12/29 6:00:00"},
                      DateCase{"day after the base day", 1.0, "1899/12/31"},
                      DateCase{"leap day", 36950.0, "2001/02/28"}, DateCase{"year 9999", 2958465.0, "9999/12/31"},
                      DateCase{"year 100", -657434.0, "0100/01/01"}),
    [](const auto& info) {
        // Parameter names may hold only letters, digits and underscores, so every other character
        // becomes '_': "year 9999" gives "year_9999".
        std::string name = info.param.why;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

struct ParseCase
{
    const char* text;
    double value;
};

class DateParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(DateParse, AcceptsTheFormsAJapaneseWindowsWrote)
{
    const auto v = parseDateValueText(QString::fromUtf8(GetParam().text));
    ASSERT_TRUE(v.has_value()) << GetParam().text;
    EXPECT_NEAR(*v, GetParam().value, 1e-9) << GetParam().text;
}

// 12:34 is 45240 seconds, so 45240 / 86400 ≈ 0.5236 of a day on 2004/05/06 (day 38113).
constexpr double kNoon34 = 38113.0 + (12 * 3600 + 34 * 60) / 86400.0;
// The Heisei year 16 ("平成16年", "H16") and the two-digit year "04" both read as 2004. On the
// 12-hour clock, "午後 0:34" is 12:34 and "午前 12:00:00" is midnight. A time with no date falls on
// day 0.
INSTANTIATE_TEST_SUITE_P(Table, DateParse,
                         ::testing::Values(ParseCase{"2004/5/6", 38113}, ParseCase{"04/05/06", 38113},
                                           ParseCase{"2004-05-06", 38113}, ParseCase{"2004年5月6日", 38113},
                                           ParseCase{"平成16年5月6日", 38113}, ParseCase{"H16/05/06", 38113},
                                           ParseCase{"2004/05/06 12:34", kNoon34},
                                           ParseCase{"2004/05/06 午後 0:34:00", kNoon34},
                                           ParseCase{"2004/05/06 12:34:00 PM", kNoon34},
                                           ParseCase{"2004年5月6日 12時34分", kNoon34},
                                           ParseCase{"  2004/05/06  ", 38113}, ParseCase{"午前 12:00:00", 0}));

// Each text breaks one rule: a month or day out of range, hour 25 or minute 60, a lone number,
// trailing text, a year below 100, an hour above 12 after 午後, or an unknown era letter.
TEST(DateParse, RefusesTextsThatAreNoDate)
{
    for (const char* bad : {"", "abc", "2004/13/01", "2004/02/30", "25:00:00", "12", "12:60", "2004/05/06 x",
                            "0099/01/01", "午後 13:00:00", "Q16/05/06"})
        EXPECT_FALSE(parseDateValueText(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(DateParse, ALongFieldIsNoDateAndReturnsAtOnce)
{
    // A damaged information file can hold a date field of any length: blanks between a date
    // and a time were once tried one by one, copying the text each time.
    const QString blanks(160 * 1024, u' ');
    // The cases are a date and time split by 160K blanks, 160K digits, and a date repeated 15000
    // times. Only the refusal is checked here; the time taken is not measured.
    for (const QString& text : {QStringLiteral("2004/05/06") + blanks + QStringLiteral("12:34:56"),
                                QString(160 * 1024, u'1'), QStringLiteral("2004/05/06 ").repeated(15000)})
        EXPECT_FALSE(parseDateValueText(text).has_value());
    // Leading and trailing blanks do not count against the length of the date itself.
    EXPECT_EQ(parseDateValueText(blanks + QStringLiteral("2004/05/06") + blanks), 38113.0);
    // A few blanks between the date and the time, as hand-edited files have them, still parse.
    EXPECT_NEAR(*parseDateValueText(QStringLiteral("2004/05/06") + QString(20, u' ') + QStringLiteral("12:34")),
                kNoon34, 1e-9);
}

// Conversion uses local time. The value from a QDateTime must give back an equal QDateTime,
// including the negative-day case -1.25.
TEST(DateValue, ConvertsToAndFromLocalDateTime)
{
    const QDateTime dt(QDate(2004, 5, 6), QTime(12, 34, 56), Qt::LocalTime);
    const double v = dateValueFromDateTime(dt);
    EXPECT_NEAR(v, 38113.0 + (12 * 3600 + 34 * 60 + 56) / 86400.0, 1e-9);
    EXPECT_EQ(dateTimeFromValue(v), dt);
    EXPECT_EQ(dateTimeFromValue(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::LocalTime));
    EXPECT_EQ(dateValueFromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::LocalTime)), -1.25);
    // A fraction that rounds up to the next midnight belongs to the next day.
    EXPECT_EQ(dateTimeFromValue(38113.9999999999), QDateTime(QDate(2004, 5, 7), QTime(0, 0), Qt::LocalTime));
}

TEST(DateValue, ValuesWithoutADateGiveNothing)
{
    // NaN, infinity, one day past 9999/12/31 (2958465) and one day before 0100/01/01 (-657434)
    // give an invalid QDateTime and empty text.
    for (double bad : {std::nan(""), HUGE_VAL, 2958466.0, -657435.0}) {
        EXPECT_FALSE(dateTimeFromValue(bad).isValid());
        EXPECT_TRUE(dateValueText(bad).isEmpty());
    }
}
