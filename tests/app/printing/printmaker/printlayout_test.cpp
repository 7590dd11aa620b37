/*
 * Tests of the print layout routines: how many cells fit along one side, the printable area of the
 * paper, the cells and sheets laid out for a print list, the size picked for borderless paper, and
 * the parsing of a typed size. Each layout test builds its own Fixture and calls
 * ComputePrintableArea before LayoutPrintPages. Warnings shown by these routines are read back
 * through test::prompt().
 */
#include "app/printing/printmaker/printlayout.h"

#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// A fresh Fixture per test starts paper, condition and layout from their defaults. The default
// paper gives a 204 by 291 area, the A4 sheet less 3 mm on each side.
struct Fixture
{
    PrintTables tables;
    PrintCondition cond;
    PrinterPaper paper;
    PrintLayout layout;
    std::unique_ptr<PrintList> list = std::make_unique<PrintList>();

    Fixture()
    {
        tables.InitPrintSizeTable();
        tables.InitPaperSizeTable();
    }
    // Replaces the list's contents: PrintN ends equal to the number of values given. PrintCopies
    // slots past them keep their old values.
    void entries(std::initializer_list<int> copies)
    {
        list->PrintN = 0;
        for (int c : copies)
            list->PrintCopies[size_t(list->PrintN++)] = c;
    }
};

} // namespace

TEST(PrintLayout, FitCountsOfOneSide)
{
    // The case comments give the division behind each count. For example, 204 with 127 gives
    // Int(202 / 133) = 1, but 132 with 127 still fits one cell because a lone cell is measured
    // without spaces, Int(132 / 131), while 130 fits none.
    struct Case
    {
        double a, l, space, cut;
        bool borderless;
        int expected;
    } cases[] = {
        {204, 127, 2, 2, false, 1},                             // Int(202 / 133)
        {291, 89, 2, 2, false, 3},                              // Int(289 / 95)
        {202, 89, 2, 2, false, 2},  {130, 127, 2, 2, false, 0}, // a single cell without spaces does not fit either
        {132, 127, 2, 2, false, 1},                             // Int(132 / 131) without spaces
        {127, 127, 0, 0, true, 1},  {254, 127, 2, 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.l);
        EXPECT_EQ(FitCount(c.a, c.l, c.space, c.cut, c.borderless), c.expected);
    }
}

TEST(PrintLayout, A4AreaAndTheLSizeLyingTurned)
{
    Fixture f;
    ASSERT_TRUE(ComputePrintableArea(f.layout, f.paper, f.tables, f.cond));
    EXPECT_EQ(f.layout.PrintAreaWidth, 204);
    EXPECT_EQ(f.layout.PrintAreaHeight, 291);
    EXPECT_EQ(f.tables.PrintSizes[5].PerPage, 4);
    EXPECT_EQ(f.tables.PrintSizes[11].Width, 204.0f);
    EXPECT_EQ(f.tables.PrintSizes[11].PerPage, 1);
    f.entries({1, 1, 1, 1});
    ASSERT_TRUE(LayoutPrintPages(f.layout, f.paper, f.tables, f.cond, *f.list));
    EXPECT_TRUE(f.layout.CellTurned);
    EXPECT_EQ(f.layout.CellXN, 2);
    EXPECT_EQ(f.layout.CellYN, 2);
    const double mm = kTwipsPerMm;
    EXPECT_NEAR(f.layout.CellW / mm, 93, 1e-4);
    EXPECT_NEAR(f.layout.CellH / mm, 131, 1e-4);
    // Each next cell begins 2 mm after the last one ends: 5 + 93 + 2 = 100 across and 5 + 131 + 2
    // = 138 down.
    EXPECT_NEAR(f.layout.CellL(0, 0) / mm, 5, 1e-4);
    EXPECT_NEAR(f.layout.CellL(0, 1) / mm, 100, 1e-4);
    EXPECT_NEAR(f.layout.CellT(1, 0) / mm, 138, 1e-4);
    EXPECT_EQ(f.layout.SheetN, 1);

    // Uneven margins, upright and lying.
    f.paper.PaperMarginLeft = 5;
    f.paper.PaperMarginRight = 4;
    f.paper.PaperMarginBottom = 6;
    ASSERT_TRUE(ComputePrintableArea(f.layout, f.paper, f.tables, f.cond));
    EXPECT_EQ(
        QList<int>({f.layout.PrintAreaLeft, f.layout.PrintAreaTop, f.layout.PrintAreaWidth, f.layout.PrintAreaHeight}),
        QList<int>({5, 3, 201, 288}));
    // Lying, width and height swap, and the left and top offsets swap with them: 3 and 5.
    f.paper.PaperOrientation = 1;
    ASSERT_TRUE(ComputePrintableArea(f.layout, f.paper, f.tables, f.cond));
    EXPECT_EQ(
        QList<int>({f.layout.PrintAreaLeft, f.layout.PrintAreaTop, f.layout.PrintAreaWidth, f.layout.PrintAreaHeight}),
        QList<int>({3, 5, 288, 201}));
}

TEST(PrintLayout, TheTwentyMillimetreRuleWarnsOnceAfterAUsableArea)
{
    Fixture f;
    // Paper 25 mm wide leaves 19 mm after the margins, under the 20 mm limit.
    f.paper.PaperSizecx = 26; // 20 mm with 3 mm margins: usable
    ASSERT_TRUE(ComputePrintableArea(f.layout, f.paper, f.tables, f.cond));
    EXPECT_TRUE(f.layout.AreaOK);
    f.paper.PaperSizecx = 25;
    // Cleared first, so the later check proves that the refusing call sets it.
    f.layout.LayoutChanged = false;
    EXPECT_FALSE(ComputePrintableArea(f.layout, f.paper, f.tables, f.cond));
    EXPECT_FALSE(f.layout.AreaOK);
    EXPECT_TRUE(f.layout.LayoutChanged);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("印刷可能範囲不適当"));
    EXPECT_FALSE(ComputePrintableArea(f.layout, f.paper, f.tables, f.cond));
    EXPECT_EQ(test::prompt().shown().size(), 1) << "refused again without a second message";
}

TEST(PrintLayout, SheetsCopiesAndTheirCells)
{
    Fixture f;
    ComputePrintableArea(f.layout, f.paper, f.tables, f.cond);
    // Ten single copies at four per sheet need three sheets, and eight need two.
    f.entries({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    ASSERT_TRUE(LayoutPrintPages(f.layout, f.paper, f.tables, f.cond, *f.list));
    EXPECT_EQ(f.layout.SheetN, 3);
    EXPECT_EQ(f.layout.TotalCopies, 10);
    f.entries({1, 1, 1, 1, 1, 1, 1, 1});
    LayoutPrintPages(f.layout, f.paper, f.tables, f.cond, *f.list);
    EXPECT_EQ(f.layout.SheetN, 2);
    // Three copies continue on the next sheet when one is full.
    f.entries({2, 1, 3});
    LayoutPrintPages(f.layout, f.paper, f.tables, f.cond, *f.list);
    EXPECT_EQ(f.layout.SheetN, 2);
    // SheetCell gives the entry a cell prints: entry 0 takes two cells, entry 1 one, and entry 2's
    // three copies overflow onto the second sheet.
    const int cells[] = {f.layout.SheetCell(0, 0, 0), f.layout.SheetCell(0, 0, 1), f.layout.SheetCell(0, 1, 0),
                         f.layout.SheetCell(0, 1, 1), f.layout.SheetCell(1, 0, 0), f.layout.SheetCell(1, 0, 1)};
    EXPECT_EQ(QList<int>(std::begin(cells), std::end(cells)), QList<int>({0, 0, 1, 2, 2, 2}));
    // 300 entries of 300 copies still count.
    f.entries({});
    f.list->PrintN = 300;
    for (auto& c : f.list->PrintCopies)
        c = 300;
    // 300 × 300 = 90000 copies, at four per sheet 22500 sheets.
    LayoutPrintPages(f.layout, f.paper, f.tables, f.cond, *f.list);
    EXPECT_EQ(f.layout.TotalCopies, 90000);
    EXPECT_EQ(f.layout.SheetN, 22500);
    // The pages an entry falls on.
    f.entries({3, 2, 4});
    // With four per page, entry 0 covers prints 1 to 3 on page 1; entry 2 covers prints 6 to 9, so
    // pages 2 and 3.
    EXPECT_EQ(EntryPagesText(*f.list, 0, 4), QStringLiteral("1"));
    EXPECT_EQ(EntryPagesText(*f.list, 2, 4), QStringLiteral("2-3"));
}

TEST(PrintLayout, SizesThatDoNotFitAndTheCurrentSheet)
{
    Fixture f;
    f.cond.SizeNo = 0; // 254 x 203 on 204 x 291 does not fit
    ComputePrintableArea(f.layout, f.paper, f.tables, f.cond);
    EXPECT_EQ(f.tables.PrintSizes[0].PerPage, 0);
    f.entries({1});
    EXPECT_FALSE(LayoutPrintPages(f.layout, f.paper, f.tables, f.cond, *f.list));
    EXPECT_EQ(f.layout.CellXN * f.layout.CellYN, 0);
    f.cond.SizeNo = 5;
    // Nine copies make three sheets, so sheet 2 exists until the one-copy layout below resets
    // CurSheet to 0.
    f.entries({9});
    LayoutPrintPages(f.layout, f.paper, f.tables, f.cond, *f.list);
    f.layout.CurSheet = 2;
    f.entries({1});
    LayoutPrintPages(f.layout, f.paper, f.tables, f.cond, *f.list);
    EXPECT_EQ(f.layout.CurSheet, 0);
    // Row 15 stands for the whole area while borderless printing is off.
    f.cond.SizeNo = 15;
    LayoutPrintPages(f.layout, f.paper, f.tables, f.cond, *f.list);
    EXPECT_NEAR(f.layout.CellW / kTwipsPerMm, 204, 1e-3);
}

TEST(PrintLayout, BorderlessChoosesTheSizeOfThePaper)
{
    Fixture f;
    f.paper.NonEdgePrint = 1;
    // An 89 by 127 mm paper matches the L size in row 5, placed at the paper's origin at full
    // size. One millimetre wider falls back to row 15.
    f.paper.PaperSizecx = 89;
    f.paper.PaperSizecy = 127;
    ASSERT_TRUE(ComputePrintableArea(f.layout, f.paper, f.tables, f.cond));
    EXPECT_EQ(f.cond.SizeNo, 5);
    f.entries({1});
    ASSERT_TRUE(LayoutPrintPages(f.layout, f.paper, f.tables, f.cond, *f.list));
    EXPECT_EQ(f.layout.CellXN * f.layout.CellYN, 1);
    EXPECT_DOUBLE_EQ(f.layout.CellL(0, 0), 0);
    EXPECT_NEAR(f.layout.CellW / kTwipsPerMm, 89, 1e-4);
    EXPECT_NEAR(f.layout.CellH / kTwipsPerMm, 127, 1e-4);
    f.paper.PaperSizecx = 90;
    ComputePrintableArea(f.layout, f.paper, f.tables, f.cond);
    EXPECT_EQ(f.cond.SizeNo, 15);
}

TEST(PrintLayout, UserSizeAnswers)
{
    struct Case
    {
        const char* answer;
        bool ok;
    } cases[] = {{"100,80", true}, {"100 80", true}, {"100×80", true}, {"100/80", true},  {"100　80", true},
                 {"100", false},   {"100,x", false}, {"10,80", false}, {"601,80", false}, {" 100 ,80", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        double w = 0, h = 0;
        EXPECT_EQ(ParseUserPrintSize(QString::fromUtf8(c.answer), w, h), c.ok);
        if (c.ok) {
            EXPECT_EQ(w, 100);
            EXPECT_EQ(h, 80);
        }
    }
    // The caption shows the name, both sides with one decimal in mm, and the count per page in
    // brackets.
    PrintSizeEntry row{QStringLiteral("Ｌ"), 127, 89, 4};
    EXPECT_EQ(PrintSizeCaption(row), QStringLiteral("Ｌ(127.0×89.0 mm)[4]"));
}
