/*
 * Checks the rule helpers behind the settings dialogs without opening them. These are
 * PrintMargins::ask run against scripted input and message boxes, the scale lines TestPrintSheet
 * lays out in twips, and the SettingsRules functions that parse, clamp, format and place values.
 * Each test calls the helpers directly and compares the results with fixed numbers and texts,
 * mostly from a table of cases in a loop.
 */
#include "app/mainwindow/shell/printmargins.h"
#include "app/mainwindow/shell/settingsrules.h"
#include "app/mainwindow/shell/testprintsheet.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zv;

// --- Printer margins -------------------------------------------------------------------

struct MarginCase
{
    // A label printed with every failure to name the case.
    const char* what;
    QStringList answers;            // typed in turn (after the last, the box is cancelled)
    QList<MsgResult> confirmations; // answers to the over-100 question
    // The expected return of PrintMargins::ask: true only when new margins were kept.
    bool changed;
    // Expected margins afterwards; {} is the default-constructed value, which holds the starting
    // 3, 3, 3, 3, so a refused or cancelled case expects them unchanged.
    PaperMargins result;
    QStringList messages; // the messages shown, in order
    QStringList defaults; // the proposed answer of each input box
};

// A value-parameterised suite; each MarginCase becomes one test.
class MarginAnswers : public ::testing::TestWithParam<MarginCase>
{
};

TEST_P(MarginAnswers, AreCheckedBeforeAllFourAreKept)
{
    // The queue order matters. Inputs come first, then the empty input that stands for a cancelled
    // box, then the answers to any over-100 question; the fake hands them out in that order as ask
    // shows its boxes.
    const MarginCase& c = GetParam();
    for (const QString& a : c.answers)
        test::prompt().queueInput(a);
    test::prompt().queueInput(QString()); // then the user gives up
    for (MsgResult r : c.confirmations)
        test::prompt().queueAnswer(r);
    PaperMargins m; // 3, 3, 3, 3
    QList<bool> refreshed;
    // The callback records each refresh with its flag; in every case it must run exactly twice,
    // first with true and then with false.
    EXPECT_EQ(PrintMargins::ask(m, [&](bool covered) { refreshed.append(covered); }), c.changed) << c.what;
    EXPECT_EQ(m, c.result) << c.what;
    QStringList messages, defaults;
    // Shown entries are split: input boxes give the proposed default texts and must all carry the
    // margin title, and the other boxes give the messages.
    for (const ScriptedPrompt::Shown& s : test::prompt().shown()) {
        if (s.isInput) {
            defaults.append(s.defaultText);
            EXPECT_EQ(s.title, QStringLiteral("プリンターの余白設定"));
        } else {
            messages.append(s.text);
        }
    }
    EXPECT_EQ(messages, c.messages) << c.what;
    // Only the first c.defaults.size() proposals are compared, so an empty list leaves them
    // unchecked.
    EXPECT_EQ(defaults.mid(0, c.defaults.size()), c.defaults) << c.what;
    EXPECT_EQ(refreshed, (QList<bool>{true, false})) << c.what;
}

// The question asked when any value exceeds 100 mm; exactly 100 asks nothing.
const QString kOver = QStringLiteral("マージンが 100 mm を超えていますがよろしいですか？");

// Case names are built from the index because the descriptions hold spaces, which test names may
// not. In the halves-to-even row, 3.5 rounds to 4, 2.5 to 2, 0.4 to 0 and 14.6 to 15. A refused
// over-100 answer proposes the typed values as 150, 3, 3, 3, unlike the first proposal 3 ,3 ,3 ,3.
// After a confirmed 150 the remaining values are still checked, so the x still fails.
INSTANTIATE_TEST_SUITE_P(
    PrintMargins, MarginAnswers,
    ::testing::Values(
        MarginCase{"plain", {"3,3,3,14"}, {}, true, {3, 3, 3, 14}, {}, {"3 ,3 ,3 ,3"}},
        MarginCase{"the proposed form with blanks", {"3 ,3 ,3 ,14"}, {}, true, {3, 3, 3, 14}, {}, {}},
        MarginCase{"a trailing comma adds no value", {"3,3,3,14,"}, {}, true, {3, 3, 3, 14}, {}, {}},
        MarginCase{
            "five values", {"3,3,3,3,3"}, {}, false, {}, {"入力形式が合っていません。"}, {"3 ,3 ,3 ,3", "3 ,3 ,3 ,3"}},
        MarginCase{"three values", {"3,3,3"}, {}, false, {}, {"入力形式が合っていません。"}, {}},
        MarginCase{"not a number", {"3,x,3,3"}, {}, false, {}, {"数値を入力してください。"}, {}},
        MarginCase{"an empty value", {"3,,3,3"}, {}, false, {}, {"数値を入力してください。"}, {}},
        MarginCase{"negative", {"3,-1,3,3"}, {}, false, {}, {"負の数値は入力しないでください。"}, {}},
        MarginCase{"then fixed",
                   {"3,-1,3,3", "4,4,4,4"},
                   {},
                   true,
                   {4, 4, 4, 4},
                   {"負の数値は入力しないでください。"},
                   {"3 ,3 ,3 ,3", "3 ,3 ,3 ,3"}},
        MarginCase{"100 is no question", {"100,3,3,3"}, {}, true, {100, 3, 3, 3}, {}, {}},
        MarginCase{"over 100 confirmed, the rest still checked",
                   {"150,3,x,3"},
                   {MsgResult::OK},
                   false,
                   {},
                   {kOver, "数値を入力してください。"},
                   {}},
        MarginCase{"over 100 confirmed", {"150,3,3,3"}, {MsgResult::OK}, true, {150, 3, 3, 3}, {kOver}, {}},
        MarginCase{"over 100 refused proposes the typed values",
                   {"150,3,3,3"},
                   {MsgResult::Cancel},
                   false,
                   {},
                   {kOver},
                   {"3 ,3 ,3 ,3", "150, 3, 3, 3"}},
        MarginCase{"halves to even", {"3.5,2.5,0.4,14.6"}, {}, true, {4, 2, 0, 15}, {}, {}},
        MarginCase{"cancel", {}, {}, false, {}, {}, {"3 ,3 ,3 ,3"}}),
    [](const ::testing::TestParamInfo<MarginCase>& info) { return "case" + std::to_string(info.index); });

TEST(PrintMargins, ThePromptNamesTheCurrentMargins)
{
    // The prompt quotes the margins passed in, and the proposed answer puts a space before each
    // comma: 3 ,4 ,5 ,14.
    const QString text = PrintMargins::prompt({3, 4, 5, 14});
    EXPECT_TRUE(text.contains(QStringLiteral("現在の設定値は 3, 4, 5, 14 (mm)です。"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("(標準的な値は 3, 3, 3, 14、または 3, 3, 3, 3です。)")));
    EXPECT_EQ(PrintMargins::defaultAnswer({3, 4, 5, 14}), QStringLiteral("3 ,4 ,5 ,14"));
}

// --- Test sheet --------------------------------------------------------------------------

TEST(TestPrintSheet, TheSixScalesHaveTheirTicksLabelsAndEnds)
{
    // Coordinates are twips at 56.67 per millimetre, so the A4 page is 11900 by 16830, that is 210
    // by 297 mm.
    const std::vector<TestSheetScale> s = TestPrintSheet::scales();
    ASSERT_EQ(s.size(), 6u);
    struct Expect
    {
        size_t ticks, labels;
        TestSheetLine base;
        QString first, last;
    };
    // The line across at y 2833 (50 mm) has 211 ticks for 0 to 210 mm and a label every 10 mm, 0
    // to 21; the line down at x 2833 has 298 ticks and labels 0 to 29. The left, right and top
    // edge diagonals each move 10 mm (567 twips) in from the edge over 100 mm (5667) with 101
    // ticks labelled 0.0 to 10.0. The bottom diagonal moves 20 mm over 200 mm with 201 ticks.
    const Expect e[] = {
        {211, 22, {0, 2833, 11900, 2833}, "0", "21"},   {298, 30, {2833, 0, 2833, 16830}, "0", "29"},
        {101, 11, {0, 2267, 567, 7934}, "0.0", "10.0"}, {101, 11, {11900, 2267, 11333, 7934}, "0.0", "10.0"},
        {101, 11, {2267, 0, 7934, 567}, "0.0", "10.0"}, {201, 21, {283, 16830, 11616, 15697}, "0.0", "20.0"}};
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(s[k].ticks.size(), e[k].ticks) << k;
        EXPECT_EQ(s[k].labels.size(), e[k].labels) << k;
        EXPECT_EQ(s[k].base, e[k].base) << k;
        EXPECT_EQ(s[k].labels.front().text, e[k].first) << k;
        EXPECT_EQ(s[k].labels.back().text, e[k].last) << k;
        // Each scale's ticks run from its base line's start to its end.
        EXPECT_EQ(s[k].ticks.front().x1, e[k].base.x1) << k;
        EXPECT_EQ(s[k].ticks.front().y1, e[k].base.y1) << k;
        // The last tick may be a twip off the base's end, from rounding 56.67 twips per
        // millimetre.
        EXPECT_NEAR(s[k].ticks.back().x1, e[k].base.x2, 1) << k;
        EXPECT_NEAR(s[k].ticks.back().y1, e[k].base.y2, 1) << k;
    }
    // Across the page: 1 mm is 56.67 twips; ticks of three lengths, long ones labelled.
    EXPECT_EQ(s[0].ticks[1], (TestSheetLine{57, 2833, 57, 2890}));
    EXPECT_EQ(s[0].ticks[5], (TestSheetLine{283, 2833, 283, 2946}));
    EXPECT_EQ(s[0].ticks[10], (TestSheetLine{567, 2833, 567, 3003}));
    EXPECT_EQ(s[0].labels[1].x, 567);
    EXPECT_EQ(s[0].labels[1].anchor, 9);
    EXPECT_EQ(s[1].labels[1].anchor, 5);
    // Edge scales: the label sits 360 twips inside the tick's point.
    EXPECT_EQ(s[2].labels[1].x, s[2].ticks[10].x1 + 360);
    EXPECT_EQ(s[2].labels[1].anchor, 2);
    EXPECT_EQ(s[3].labels[1].x, s[3].ticks[10].x1 - 360);
    EXPECT_EQ(s[4].labels[1].y, s[4].ticks[10].y1 + 360);
    EXPECT_EQ(s[4].labels[1].anchor, 7);
    EXPECT_EQ(s[5].labels[1].y, s[5].ticks[10].y1 - 360);
    // The bottom diagonal's ticks point upward, toward smaller y, 120 and 240 twips long.
    EXPECT_EQ(s[5].ticks[1].y2, s[5].ticks[1].y1 - 120);
    EXPECT_EQ(s[5].ticks[5].y2, s[5].ticks[5].y1 - 240);
}

// --- Settings rules ----------------------------------------------------------------------

TEST(SettingsRules, OverScanListAndParsing)
{
    // Eleven entries from 1 to 1.5 in steps of 0.05, written without trailing zeros; 1.2 is index
    // 4 after 1, 1.05, 1.1 and 1.15, and 1.33 has no index.
    const QStringList entries = SettingsRules::overScanEntries();
    EXPECT_EQ(entries.size(), 11);
    EXPECT_EQ(entries.first(), QStringLiteral("1"));
    EXPECT_EQ(entries[1], QStringLiteral("1.05"));
    EXPECT_EQ(entries[2], QStringLiteral("1.1"));
    EXPECT_EQ(entries.last(), QStringLiteral("1.5"));
    EXPECT_EQ(SettingsRules::overScanIndex(entries, 1.2f), 4);
    EXPECT_EQ(SettingsRules::overScanIndex(entries, 1.33f), -1);
    EXPECT_EQ(SettingsRules::numberText(1.33f), QStringLiteral("1.33"));
    const struct
    {
        const char* typed;
        float stored;
    } cases[] = {{"1.25", 1.25f}, {"1.6", 1.2f}, {"abc", 1.2f}, {"", 1.2f}, {"0.9", 1.2f}, {"1.5", 1.5f}, {"1", 1.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(SettingsRules::parseOverScan(QString::fromUtf8(c.typed), 1.2f), c.stored) << c.typed;
}

TEST(SettingsRules, ColourTableEntries)
{
    // Ten entries; a colour absent from the table maps to the last, index 9, as 0x808080 does, and
    // the button-face colour is entry 0. sampleBackground gives white for the button-face colour
    // and the button face for 0xFF.
    EXPECT_EQ(SettingsRules::colourTable().size(), 10);
    EXPECT_EQ(SettingsRules::colourTable()[4].text, QStringLiteral("黄 "));
    EXPECT_EQ(SettingsRules::colourIndex(0xFF), 2);
    EXPECT_EQ(SettingsRules::colourIndex(0xFFFFFF), 8);
    EXPECT_EQ(SettingsRules::colourIndex(kButtonFaceColor), 0);
    EXPECT_EQ(SettingsRules::colourIndex(0x808080), 9);
    EXPECT_EQ(SettingsRules::sampleBackground(kButtonFaceColor), 0xFFFFFF);
    EXPECT_EQ(SettingsRules::sampleBackground(0xFF), kButtonFaceColor);
}

TEST(SettingsRules, StockLimitsAreClampedWithTheirMessages)
{
    const struct
    {
        int n;
        double value;
        const char* message;
    } capacities[] = {
        {4000, 5000, "ストック数が規定の最小値以下なにっていますので、5000に変更されます。"},
        {12000, 10000, "ストック数が規定の最大値以上なにっていますので、10,000に変更されます。"},
        {7000, 7000, ""},
        {5000, 5000, ""},
        {10000, 10000, ""},
    };
    // Capacity is clamped to 5000 to 10000 with both ends allowed and an empty message when
    // nothing changed; the maximum's message writes 10,000 with a separator, the minimum's writes
    // 5000 without.
    for (const auto& c : capacities) {
        const ClampedValue v = SettingsRules::clampStockCapacity(c.n);
        EXPECT_EQ(v.value, c.value) << c.n;
        EXPECT_EQ(v.message, QString::fromUtf8(c.message)) << c.n;
    }
    const double def = 1300000000.0;
    const struct
    {
        double bytes;
        double value;
        const char* message;
    } sizes[] = {
        {200e6, 300e6, "ストック容量が規定の最小値以下なにっていますので、300 MB に変更されます。"},
        {3000e6, 2600e6, "ストック容量が規定の最大値以上なにっていますので、2,600 MB に変更されます。"},
        {2600e6, 2600e6, ""},
        {300e6, 300e6, ""},
    };
    for (const auto& c : sizes) {
        // Sizes in bytes are clamped to 300e6 to 2600e6; the second argument is the initial size
        // named in the range text.
        const ClampedValue v = SettingsRules::clampStockSize(c.bytes, def);
        EXPECT_EQ(v.value, c.value) << c.bytes;
        EXPECT_EQ(v.message, QString::fromUtf8(c.message)) << c.bytes;
    }
    const QStringList entries = SettingsRules::stockSizeEntries(def);
    EXPECT_EQ(entries.first(), QStringLiteral("300"));
    EXPECT_EQ(entries.last(), QStringLiteral("2,600"));
    // Steps of 100 MB: (2600 − 300) / 100 + 1 gives 24 entries, the first and last shown as 300
    // and 2,600.
    EXPECT_EQ(entries.size(), 24);
    EXPECT_EQ(SettingsRules::stockSizeRangeText(def),
              QStringLiteral("設定範囲は 300 MB ～ 2,600 MB です。\n初期値 : 1,300 MB"));
}

TEST(SettingsRules, StockTotalsAndTypedNumbers)
{
    // 9,999,999 is still written in grouped bytes, while 12345678 becomes 12.3 MB, millions of
    // bytes with one decimal.
    EXPECT_EQ(SettingsRules::stockTotalText(0), QStringLiteral("0 B"));
    EXPECT_EQ(SettingsRules::stockTotalText(9999999), QStringLiteral("9,999,999 B"));
    EXPECT_EQ(SettingsRules::stockTotalText(12345678), QStringLiteral("12.3 MB"));
    // wholeNumber drops thousands separators; 40000 is refused although it is a number.
    EXPECT_EQ(SettingsRules::wholeNumber(QStringLiteral("5,000")), 5000);
    EXPECT_EQ(SettingsRules::wholeNumber(QStringLiteral("40000")), std::nullopt);
    EXPECT_EQ(SettingsRules::wholeNumber(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(SettingsRules::sizePair(QStringLiteral("640,480")), (QPair<int, int>(640, 480)));
    // The last comma separates width from height, so 1,280,1024 is 1280 by 1024; a missing height
    // or an x gives nothing.
    EXPECT_EQ(SettingsRules::sizePair(QStringLiteral("1,280,1024")), (QPair<int, int>(1280, 1024)));
    EXPECT_EQ(SettingsRules::sizePair(QStringLiteral("640x480")), std::nullopt);
    EXPECT_EQ(SettingsRules::sizePair(QStringLiteral("640,")), std::nullopt);
}

TEST(SettingsRules, ALoweredLimitTrimsOnlyByMoreThan100000Bytes)
{
    const struct
    {
        // A trim is needed only when the limit drops by more than 100,000 bytes and the total is
        // above the new limit; the rows probe each boundary.
        double oldLimit, newLimit, total;
        bool trims;
    } cases[] = {
        {500e6, 500e6 - 100000, 600e6, false}, // lowered by exactly 100,000
        {500e6, 500e6 - 100001, 600e6, true},  // by 100,001, the total above the new limit
        {500e6, 400e6, 400e6, false},          // the total at the new limit
        {500e6, 400e6, 300e6, false},          // the total below it
        {400e6, 500e6, 900e6, false},          // raised
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsRules::stockTrimNeeded(c.oldLimit, c.newLimit, c.total), c.trims)
            << c.oldLimit << " " << c.newLimit << " " << c.total;
}

TEST(SettingsRules, TheFirstStartSizeFollowsTheWorkArea)
{
    // A 1920 by 1040 pixel work area at 15 twips a pixel is 28800 by 15600 twips. The width
    // becomes 23550 and the height keeps the area's proportion, 15600 × 23550 / 28800 = 12756.25.
    // The left edge takes 70 % of the spare width, (28800 − 23550) × 0.7 = 3675.
    const WindowPlace p = SettingsRules::formSizeReset(QRectF(0, 0, 1920 * 15, 1040 * 15), 15);
    EXPECT_DOUBLE_EQ(p.width, 23550);
    EXPECT_DOUBLE_EQ(p.height, 1040 * 15 * 23550.0 / (1920 * 15));
    EXPECT_DOUBLE_EQ(p.left, (1920 * 15 - 23550) * 0.7);
}

TEST(SettingsRules, FittingIntoTheWorkAreaAppliesTheFirstRuleOnly)
{
    // The work area spans x 0 to 1000 and y 30 to 730. A window out on the left or right is moved
    // only horizontally; only a window within range horizontally, or wider than the area, is moved
    // vertically. For example, 800 + 400 overruns 1000 and moves to 600, and 600 + 300 overruns
    // 730 and moves to 430.
    const QRect work(0, 30, 1000, 700);
    const struct
    {
        const char* what;
        QRect window;
        QPoint to;
    } cases[] = {
        {"left and above: only horizontally", QRect(-50, 0, 400, 300), QPoint(0, 0)},
        {"right edge out", QRect(800, 100, 400, 300), QPoint(600, 100)},
        {"above", QRect(10, 0, 400, 300), QPoint(10, 30)},
        {"below", QRect(10, 600, 400, 300), QPoint(10, 430)},
        {"wider than the area: vertical rules", QRect(-50, 0, 1200, 300), QPoint(-50, 30)},
        {"inside", QRect(10, 40, 400, 300), QPoint(10, 40)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsRules::fitIntoWorkArea(c.window, work), c.to) << c.what;
}
