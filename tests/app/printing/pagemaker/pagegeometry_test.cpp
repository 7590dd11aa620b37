/*
 * Checks ComputePageGeometry, which turns a page layout row, the page settings, the printer's
 * paper and a count of entries into a printable box, a grid of cells and a page count, and reports
 * page tabs, printer orientation and line heights to a host. A Fixture holds the tables, settings,
 * paper, geometry and a recording FakeHost; each test picks a layout by name, calls compute and
 * reads the box and cells back in millimetres. compute returns -1 when the geometry is accepted
 * and 0 when it is refused. GeometryOK records the last verdict, except that an empty list returns
 * 0 and leaves it as it was. Refusals, and the messages they show, depend on what the geometry
 * held before, so several tests call compute more than once on one fixture.
 */
#include "app/printing/pagemaker/pagegeometry.h"

#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zv;

namespace {

// Twips per millimetre. The geometry works in twips, so every expectation divides by this to
// compare in millimetres, while the heights the host returns (400, 300) are in twips already.
constexpr double mm = kTwipsPerMm;

// Records every call. lineHeight logs the text, point size and boldness, and answers titleH for
// the page title's sample text and commentH for any other text. The orientation and tab calls only
// collect the values passed.
struct FakeHost : PageGeometryHost
{
    double titleH = 0, commentH = 0;
    std::vector<QString> measured;
    std::vector<int> orientations;
    // Each page count passed to showPageTabs, in call order. Tests compare the whole vector to see
    // when the tabs were shown again.
    std::vector<int> tabs;

    double lineHeight(const QString& text, int points, bool bold) override
    {
        measured.push_back(text + QLatin1Char(' ') + QString::number(points) + (bold ? " bold" : ""));
        return text == QStringLiteral("頁の表題") ? titleH : commentH;
    }
    void setPrinterOrientation(int orientation) override { orientations.push_back(orientation); }
    void showPageTabs(int sheetN) override { tabs.push_back(sheetN); }
};

// A4 upright, printer margins 3 mm, outer margin 5 mm, space 2 mm, no titles, no binding.
struct Fixture
{
    PrintTables tables;
    PageCondition cond;
    PrinterPaper paper;
    PageGeometry g;
    FakeHost host;

    // The layout table must be filled before layout() can find rows by name. Titles and comments
    // are switched off, so the box is only the paper minus its margins unless a test turns them
    // on.
    Fixture()
    {
        tables.InitPageLayoutTable();
        cond.PageTitleDisp = 0;
        cond.PageCommentDisp = 0;
    }
    int compute(int pageN = 1) { return ComputePageGeometry(g, pageN, cond, tables, paper, host); }
    // Sets LayoutNo to the row whose Name matches. An unknown name leaves the current layout,
    // which for a fresh PageCondition is V6.
    void layout(const char* name)
    {
        for (size_t i = 0; i < tables.PageLayouts.size(); ++i)
            if (tables.PageLayouts[i].Name == QLatin1String(name))
                cond.LayoutNo = int16_t(i);
    }
};

struct Cell
{
    double l, t;
};

// Cells are listed in row-major order, so index i is row i / CellXN and column i % CellXN. The
// final count check makes sure the list covers the whole grid.
void expectCells(const PageGeometry& g, double w, double h, std::initializer_list<Cell> cells)
{
    EXPECT_NEAR(g.CellW / mm, w, 1e-3);
    EXPECT_NEAR(g.CellH / mm, h, 1e-3);
    int i = 0;
    for (const Cell& c : cells) {
        const int y = i / g.CellXN, x = i % g.CellXN;
        SCOPED_TRACE(testing::Message() << "row " << y << " column " << x);
        EXPECT_NEAR(g.CellL(y, x) / mm, c.l, 1e-3);
        EXPECT_NEAR(g.CellT(y, x) / mm, c.t, 1e-3);
        ++i;
    }
    EXPECT_EQ(i, g.CellXN * g.CellYN);
}

} // namespace

// The page count is the entry count divided by the cells per page, rounded up. V6 holds six, so 13
// entries need 3 pages and 12 need 2; H12 holds 12, so 25 need 3. Each accepted compute shows the
// tabs again with that count.
TEST(PageGeometry, PagesNeededForTheEntries)
{
    const struct
    {
        const char* layout;
        int entries, pages;
    } cases[] = {{"V6", 13, 3}, {"V6", 12, 2}, {"V6", 1, 1}, {"V6", 6, 1}, {"V1", 300, 300}, {"H12", 25, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << " " << c.entries);
        Fixture f;
        f.layout(c.layout);
        ASSERT_EQ(f.compute(c.entries), -1);
        EXPECT_EQ(f.g.SheetN, c.pages);
        EXPECT_EQ(f.host.tabs, std::vector<int>{c.pages});
    }
}

// A4 is 210 x 297 mm. A 3 mm printer margin plus a 5 mm outer margin puts the box at 8 mm and
// leaves 194 x 281 mm. V4 splits that into 2 x 2 cells with a 2 mm space: (194 - 2) / 2 = 96 wide,
// (281 - 2) / 2 = 139.5 high, with the second column at 8 + 96 + 2 = 106.
TEST(PageGeometry, CellsOfTheFixedLayoutsOnA4)
{
    Fixture f;
    f.layout("V4");
    ASSERT_EQ(f.compute(), -1);
    EXPECT_EQ(f.g.GeometryOK, -1);
    EXPECT_NEAR(f.g.PageW / mm, 210, 1e-3);
    EXPECT_NEAR(f.g.PageH / mm, 297, 1e-3);
    EXPECT_NEAR(f.g.BoxL / mm, 8, 1e-3);
    EXPECT_NEAR(f.g.BoxT / mm, 8, 1e-3);
    EXPECT_NEAR(f.g.BoxW / mm, 194, 1e-3);
    EXPECT_NEAR(f.g.BoxH / mm, 281, 1e-3);
    expectCells(f.g, 96, 139.5, {{8, 8}, {106, 8}, {8, 149.5}, {106, 149.5}});
    EXPECT_EQ(f.host.orientations, std::vector<int>{0});

    // V6: three rows; a 4:3 photo fitted into the first cell stands 72 mm high, centred.
    f.layout("V6");
    ASSERT_EQ(f.compute(), -1);
    // Three rows share 281 mm with two spaces, so the row pitch is 283 / 3 mm and a cell is 2 mm
    // less, about 92.33 mm.
    expectCells(f.g, 96, 283.0 / 3 - 2,
                {{8, 8}, {106, 8}, {8, 8 + 283.0 / 3}, {106, 8 + 283.0 / 3}, {8, 8 + 566.0 / 3}, {106, 8 + 566.0 / 3}});
    // A 4:3 photo 96 mm wide is 72 mm high. Centring it leaves (92.33 - 72) / 2 = 10.17 mm above,
    // so its top is at 8 + 10.17 = 18.167 mm.
    EXPECT_NEAR((f.g.CellT(0, 0) + (f.g.CellH - 72 * mm) / 2) / mm, 18.167, 1e-3);

    // H4: the page lies on its side.
    f.layout("H4");
    // On its side the paper is 297 x 210, so the cell sizes swap to 139.5 wide and 96 high, and
    // the printer is turned with orientation 1 where V4 used 0.
    ASSERT_EQ(f.compute(), -1);
    EXPECT_NEAR(f.g.PageW / mm, 297, 1e-3);
    EXPECT_NEAR(f.g.PageH / mm, 210, 1e-3);
    expectCells(f.g, 139.5, 96, {{8, 8}, {149.5, 8}, {8, 106}, {149.5, 106}});
    EXPECT_EQ(f.host.orientations.back(), 1);
}

// ApplyUserGrids copies the V12 column and row counts from the settings into the layout table. 5 x
// 6 gives 30 cells per page, so 31 entries need 2 pages.
TEST(PageGeometry, UserGridsFromTheSettings)
{
    Fixture f;
    f.cond.V12XN = 5;
    f.cond.V12YN = 6;
    ApplyUserGrids(f.cond, f.tables);
    f.layout("V12");
    ASSERT_EQ(f.compute(31), -1);
    EXPECT_EQ(f.g.CellXN, 5);
    EXPECT_EQ(f.g.CellYN, 6);
    EXPECT_EQ(f.g.SheetN, 2);
    // The cells and the spaces between them fill the box exactly.
    EXPECT_NEAR(f.g.CellL(5, 4) + f.g.CellW, f.g.BoxL + f.g.BoxW, 1e-6);
    EXPECT_NEAR(f.g.CellT(5, 4) + f.g.CellH, f.g.BoxT + f.g.BoxH, 1e-6);
}

// A binding width is measured from the paper's edge and stands in place of the printer margin on
// its side, with the outer margin added after it. Binding on the left at 25 puts the box at 25 + 5
// = 30 mm and narrows it by 22 to 172. With a 5 mm left margin and binding on the right, the right
// edge falls at 210 - 25 - 5 = 180, giving 180 - 10 = 170.
TEST(PageGeometry, MarginsOfTheBindingAndThePrinter)
{
    const struct
    {
        const char* what;
        const char* layout;
        int bindMargin, bindSide;
        float bindWidth;
        int left, top, right, bottom; // printer margins of the upright sheet
        double boxL, boxT, boxW, boxH;
    } cases[] = {
        {"no binding", "V4", 0, 0, 25, 3, 3, 3, 3, 8, 8, 194, 281},
        {"binding left 25", "V4", 1, 0, 25, 3, 3, 3, 3, 30, 8, 172, 281},
        {"binding right 25", "V4", 1, 1, 25, 3, 3, 3, 3, 8, 8, 172, 281},
        {"binding top 25", "V4", 1, 2, 25, 3, 3, 3, 3, 8, 30, 194, 259},
        {"binding bottom 25", "V4", 1, 3, 25, 3, 3, 3, 3, 8, 8, 194, 259},
        {"binding width off", "V4", 0, 1, 25, 3, 3, 3, 3, 8, 8, 194, 281},
        {"binding of 3 within the printer's 3", "V4", 1, 0, 3, 3, 3, 3, 3, 8, 8, 194, 281},
        {"uneven printer margins, binding right", "V4", 1, 1, 25, 5, 3, 3, 3, 10, 8, 170, 281},
        // On its side the sheet's top and bottom margins become the page's left and right.
        {"on its side", "H4", 0, 0, 25, 1, 2, 3, 4, 7, 6, 281, 196},
        {"on its side, binding left", "H4", 1, 0, 25, 1, 2, 3, 4, 30, 6, 258, 196},
    };
    // For the sheets on their side, sheet margins of 1, 2, 3, 4 (left, top, right, bottom) give a
    // page left of 2 + 5 = 7 and a top of 1 + 5 = 6. The width is 297 - 7 - 9 = 281 and the height
    // 210 - 6 - 8 = 196.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.layout(c.layout);
        f.cond.BindMargin = int16_t(c.bindMargin);
        f.cond.BindSide = int16_t(c.bindSide);
        f.cond.BindWidth = c.bindWidth;
        f.paper.PaperMarginLeft = c.left;
        f.paper.PaperMarginTop = c.top;
        f.paper.PaperMarginRight = c.right;
        f.paper.PaperMarginBottom = c.bottom;
        ASSERT_EQ(f.compute(), -1);
        EXPECT_NEAR(f.g.BoxL / mm, c.boxL, 1e-3);
        EXPECT_NEAR(f.g.BoxT / mm, c.boxT, 1e-3);
        EXPECT_NEAR(f.g.BoxW / mm, c.boxW, 1e-3);
        EXPECT_NEAR(f.g.BoxH / mm, c.boxH, 1e-3);
    }

    // V6 with the binding on the left: the two columns start at 30 and 117 mm.
    Fixture f;
    f.layout("V6");
    f.cond.BindMargin = 1;
    ASSERT_EQ(f.compute(), -1);
    // The 172 mm box splits into two 85 mm columns with a 2 mm space, so the second column starts
    // at 30 + 85 + 2 = 117.
    EXPECT_NEAR(f.g.CellL(2, 0) / mm, 30, 1e-3);
    EXPECT_NEAR(f.g.CellL(2, 1) / mm, 117, 1e-3);
}

TEST(PageGeometry, TitleAndCommentLinesNarrowTheBox)
{
    Fixture f;
    f.layout("V4");
    f.cond.PageTitleDisp = 1;
    f.cond.PageCommentDisp = 1;
    f.cond.PageTitlePoint = 20;
    f.cond.PageCommentBold = 1;
    f.host.titleH = 400;
    f.host.commentH = 300;
    // The title's 400 twips move the box top down. Together with the comment's 300 twips they take
    // 700 from the box height. Each line is measured at its own point size and boldness, and the
    // comment keeps its default 14 points.
    ASSERT_EQ(f.compute(), -1);
    EXPECT_EQ(f.host.measured,
              (std::vector<QString>{QStringLiteral("頁の表題 20 bold"), QStringLiteral("頁のコメント 14 bold")}));
    EXPECT_NEAR(f.g.BoxT, 8 * mm + 400, 1e-6);
    EXPECT_NEAR(f.g.BoxH, 281 * mm - 700, 1e-6);
    // The second row starts one cell height plus the 2 mm space below the shifted box top.
    EXPECT_NEAR(f.g.CellT(1, 0), f.g.BoxT + f.g.CellH + 2 * mm, 1e-6);

    // Lines that are not printed are not measured and take no room.
    f.cond.PageTitleDisp = 0;
    f.cond.PageCommentDisp = 0;
    f.host.measured.clear();
    ASSERT_EQ(f.compute(), -1);
    EXPECT_TRUE(f.host.measured.empty());
    EXPECT_EQ(f.g.TitleH, 0);
    EXPECT_EQ(f.g.CommentH, 0);
    EXPECT_NEAR(f.g.BoxH / mm, 281, 1e-3);
}

TEST(PageGeometry, TooSmallCellsAreRefusedWithTheirMessageEveryTime)
{
    Fixture f;
    f.layout("V4");
    ASSERT_EQ(f.compute(5), -1);
    // The accepted V4 geometry is kept so the refusal can be shown to leave its cells untouched.
    const double cellW = f.g.CellW;
    const std::vector<double> cellLs = f.g.CellLs;

    // A 10 x 10 grid on a postcard.
    f.cond.V12XN = 10;
    f.cond.V12YN = 10;
    ApplyUserGrids(f.cond, f.tables);
    f.layout("V12");
    f.paper.PaperSizecx = 100;
    f.paper.PaperSizecy = 148;
    f.g.CurSheet = 1;
    // This refusal shows its message on every call, so the number of shown prompts grows by one
    // each time.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        EXPECT_EQ(f.compute(5), 0);
        EXPECT_EQ(f.g.GeometryOK, 0);
        ASSERT_EQ(test::prompt().shown().size(), size_t(time + 1));
        const auto& shown = test::prompt().shown().back();
        EXPECT_EQ(shown.title, QStringLiteral("写真の大きさが小さすぎる"));
        EXPECT_EQ(shown.text, QStringLiteral("写真の大きさが 20 以下になっていますので、印刷ができません。\r\n"
                                             "一ページの写真数が多すぎるか、用紙が小さすぎるか、\r\n"
                                             "マージの設定が不適当ではないかと思われます。"));
    }
    // The page count is new; the cells, tabs and shown page stay as they were.
    EXPECT_EQ(f.g.SheetN, 1);
    // SheetN is 1 for 5 entries on a 100-cell page. The tabs, though, were shown only once, with
    // the 2 pages of the first V4 compute.
    EXPECT_EQ(f.g.CellW, cellW);
    EXPECT_EQ(f.g.CellLs, cellLs);
    EXPECT_EQ(f.g.CurSheet, 1);
    EXPECT_EQ(f.host.tabs, std::vector<int>{2});
}

TEST(PageGeometry, TooSmallABoxIsAnnouncedOnlyAfterAnAcceptedOne)
{
    Fixture f;
    f.layout("V1");
    f.paper.PaperSizecx = 30; // 30 - 6 - 10 leaves 14 mm
    // No geometry has been accepted on this fixture yet, so this refusal stays silent.
    EXPECT_EQ(f.compute(), 0);
    EXPECT_EQ(f.g.GeometryOK, 0);
    EXPECT_TRUE(test::prompt().shown().empty()) << "refused at load without a message";

    f.paper.PaperSizecx = 210;
    ASSERT_EQ(f.compute(), -1);
    f.cond.OuterMargin = 100; // 210 - 6 - 200 leaves 4 mm
    EXPECT_EQ(f.compute(), 0);
    ASSERT_EQ(test::prompt().shown().size(), size_t(1));
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("印刷可能範囲不適当"));
    EXPECT_EQ(test::prompt().shown()[0].text,
              QStringLiteral("印刷可能範囲が 20 以下になっていますので、印刷ができません。\r\n"
                             "用紙が小さすぎるか、マージの設定が不適当ではないかと思われます。"));
    // The message belongs to leaving an accepted geometry, so a refusal that follows a refusal
    // adds nothing.
    EXPECT_EQ(f.compute(), 0);
    EXPECT_EQ(test::prompt().shown().size(), size_t(1)) << "refused again without a second message";

    // 19 mm is too small, 21 mm enough.
    f.cond.OuterMargin = 5;
    // 35 - 6 - 10 = 19 mm is refused and 37 - 6 - 10 = 21 mm is accepted, so the limit lies
    // between them.
    f.paper.PaperSizecx = 35;
    EXPECT_EQ(f.compute(), 0);
    f.paper.PaperSizecx = 37;
    EXPECT_EQ(f.compute(), -1);
}

TEST(PageGeometry, AnEmptyListKeepsThePagesAndMovesTheShownPageBack)
{
    Fixture f;
    // No layout is chosen, so the default V6 applies.
    ASSERT_EQ(f.compute(13), -1); // V6: 3 pages
    f.g.CurSheet = 2;
    // 7 entries need only 2 pages. The shown page, an index counted from 0, moves back from 2 to
    // 1, the last page.
    ASSERT_EQ(f.compute(7), -1);
    EXPECT_EQ(f.g.SheetN, 2);
    EXPECT_EQ(f.g.CurSheet, 1);

    // An empty list returns 0 yet keeps the last geometry. GeometryOK stays -1, the page count
    // stays 2 and the tabs are shown again with it, while the printer orientation is left alone.
    EXPECT_EQ(f.compute(0), 0);
    EXPECT_EQ(f.g.SheetN, 2);
    EXPECT_EQ(f.g.CurSheet, 1);
    EXPECT_EQ(f.g.GeometryOK, -1);
    EXPECT_EQ(f.host.tabs, (std::vector<int>{3, 2, 2}));
    EXPECT_EQ(f.host.orientations.size(), size_t(2)) << "the printer is not turned for an empty list";
}
