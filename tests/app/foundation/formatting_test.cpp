/*
 * Checks the text formatters against fixed tables of inputs and expected strings: number ranges in
 * compact and spaced forms, HTML colours and font sizes, the probe for a writable text-file name,
 * and picture dates in the slash style and the era style. Each table is run in a loop that streams
 * the case into the failure message, so a failing row names itself.
 */
#include "app/foundation/formatting.h"

#include "platform/text/datevalue.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTime>

using namespace zv;

// Zero-based numbers are shown one-based, runs collapse into ranges: {0,1,2,4,6,7} becomes 1-3, 5,
// 7-8, and even a run of two such as {0,1} becomes "1-2". A limit of 0 means no cut.
TEST(Formatting, NumberRanges)
{
    const struct
    {
        QList<int16_t> numbers;
        const char* text;
    } cases[] = {
        {{0, 1, 2, 4, 6, 7}, "1-3, 5, 7-8"}, {{3, 4}, "4-5"}, {{4}, "5"}, {{0, 2}, "1, 3"}, {{0, 1}, "1-2"}, {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumberRanges(c.numbers, 0), QString::fromUtf8(c.text)) << c.text;
    // Sixty even numbers 0..118 give isolated values 1, 3, 5…; the limit of 80 cuts the text at 80
    // characters and appends ", ･･･", 5 more, for 85.
    QList<int16_t> many;
    for (int16_t i = 0; i < 120; i += 2)
        many.append(i);
    const QString cut = FormatNumberRanges(many, 80);
    EXPECT_EQ(cut.size(), 80 + 5);
    EXPECT_TRUE(cut.endsWith(QStringLiteral(", ･･･")));
    EXPECT_TRUE(cut.startsWith(QStringLiteral("1, 3, 5")));
}

TEST(Formatting, SpacedRangesOfFlags)
{
    // The flags are -1 for set and 0 for clear; set positions are shown one-based with spaced
    // dashes.
    const int16_t T = -1, F = 0;
    const struct
    {
        QList<int16_t> flags;
        const char* text;
    } cases[] = {
        {{T, T, T, F, T, F, T, T}, "1 - 3, 5, 7 - 8"},
        {{F, F, F}, ""},
        {QList<int16_t>(10, T), "1 - 10"},
        {{F, F, T, T, F}, "3 - 4"},
        {{F, F, F, T}, "4"},
        {{T, 5, T}, "1 - 3"}, // an entry that is neither flag changes nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumberRangesSpaced(c.flags, 0), QString::fromUtf8(c.text)) << c.text;
    // 400 alternating flags set every odd position 1, 3, …, 399, so no ranges form; the test pins
    // the text at 605 characters.
    QList<int16_t> alternate;
    for (int i = 0; i < 400; ++i)
        alternate.append(i % 2 ? F : T);
    const QString text = FormatNumberRangesSpaced(alternate, 0);
    EXPECT_EQ(text.size(), 605);
}

TEST(Formatting, HtmlColoursAndFontSizes)
{
    // The colour's low byte becomes the first HTML pair and the high byte the last: 0xEFCDAB gives
    // #ABCDEF, 255 gives #FF0000.
    EXPECT_EQ(ColorToHtml(0), QStringLiteral("#000000"));
    EXPECT_EQ(ColorToHtml(0xFFFFFF), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(ColorToHtml(0xFF0000), QStringLiteral("#0000FF"));
    EXPECT_EQ(ColorToHtml(255), QStringLiteral("#FF0000"));
    EXPECT_EQ(ColorToHtml(0xEFCDAB), QStringLiteral("#ABCDEF"));
    // A value with the top bit set still yields a colour, #000080 here.
    EXPECT_EQ(ColorToHtml(int32_t(0x8000000F)), QStringLiteral("#000080"));
    // Points map to HTML sizes in bands: 12 and 13 give 3, 14 to 17 give 4, 36 and above give 7, 6
    // gives 0 and 4 gives -1.
    const int expected[][2] = {{8, 1},  {10, 2}, {12, 3}, {13, 3}, {14, 4}, {15, 4}, {16, 4},
                               {17, 4}, {18, 5}, {24, 6}, {36, 7}, {72, 7}, {6, 0},  {4, -1}};
    for (const auto& e : expected)
        EXPECT_EQ(PointToHtmlFontSize(e[0]), e[1]) << e[0];
}

// A name without an extension, or with ?, * or : in it, is refused; a name in another folder is
// judged by its name too. A name whose .txt counterpart already exists is refused, as mine.jpg is
// by mine.txt.
TEST(Formatting, TextFileNameTestLeavesNothingAndKeepsExistingFiles)
{
    const QString data = test::tempDir();
    EXPECT_FALSE(CanWriteTextFileName(data, QStringLiteral("abc")));
    EXPECT_TRUE(CanWriteTextFileName(data, QStringLiteral("photo.jpg")));
    EXPECT_FALSE(CanWriteTextFileName(data, QStringLiteral("ph?to.jpg")));
    EXPECT_FALSE(CanWriteTextFileName(data, QStringLiteral("ph*to.jpg")));
    EXPECT_TRUE(CanWriteTextFileName(data, QStringLiteral("/elsewhere/photo.jpg")));
    EXPECT_FALSE(CanWriteTextFileName(data, QStringLiteral("/elsewhere/a:b.jpg")));
    test::writeFile(data + QStringLiteral("/mine.txt"), "keep");
    EXPECT_FALSE(CanWriteTextFileName(data, QStringLiteral("mine.jpg")));
    // The existing file keeps its content, and only it remains, hidden files included in the
    // count, so the probe leaves no file behind.
    EXPECT_EQ(test::readFile(data + QStringLiteral("/mine.txt")), QByteArray("keep"));
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(Formatting, PictureDatesInBothStyles)
{
    // One date and time, 15 April 2003 at 10:12:05, shared by every case below.
    const double d = joinDateValue(QDate(2003, 4, 15), QTime(10, 12, 5).msecsSinceStartOfDay());
    const struct
    {
        int style, date, time, week;
        const char* text;
    } cases[] = {
        {0, 1, 1, 1, "2003/04/15(火) 10:12:05"},
        {0, 1, 0, 0, "2003/04/15"},
        {0, 0, 1, 0, "10:12:05"},
        {1, 1, 0, 1, "平成15年4月15日(火)"},
        {1, 0, 1, 0, " 10時12分05秒"},
        {1, 1, 1, 0, "平成15年4月15日 10時12分05秒"},
        {0, 0, 0, 1, ""},
        {2, 1, 1, 1, ""},
        {0, -1, 2, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPictureDate(d, c.date, c.time, c.style, c.week), QString::fromUtf8(c.text)) << c.text;
}

// Each pair is the last day of one era and the first of the next, where the year restarts at 1;
// the time part is 0 and only the date is formatted.
TEST(Formatting, EraBoundaries)
{
    const struct
    {
        QDate date;
        const char* text;
    } cases[] = {
        {QDate(2019, 4, 30), "平成31年4月30日"},   {QDate(2019, 5, 1), "令和1年5月1日"},
        {QDate(1989, 1, 7), "昭和64年1月7日"},     {QDate(1989, 1, 8), "平成1年1月8日"},
        {QDate(1926, 12, 24), "大正15年12月24日"}, {QDate(1926, 12, 25), "昭和1年12月25日"},
        {QDate(1912, 7, 29), "明治45年7月29日"},   {QDate(1912, 7, 30), "大正1年7月30日"},
        {QDate(1868, 1, 1), "明治1年1月1日"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPictureDate(joinDateValue(c.date, 0), 1, 0, 1, 0), QString::fromUtf8(c.text)) << c.text;
}
