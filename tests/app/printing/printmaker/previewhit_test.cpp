#include "app/printing/printmaker/previewhit.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Two by two cells of 1000 x 2000 twips with 100 between them, two prints on the last page.
PrintLayout fourCells(int totalCopies, int curSheet)
{
    PrintLayout l;
    l.CellXN = 2;
    l.CellYN = 2;
    l.CellW = 1000;
    l.CellH = 2000;
    l.CellLs = {100, 1200, 100, 1200};
    l.CellTs = {100, 100, 2200, 2200};
    l.TotalCopies = totalCopies;
    l.CurSheet = curSheet;
    l.SheetW = 2400;
    l.SheetH = 4400;
    return l;
}

} // namespace

TEST(PreviewHit, CellsQuartersEdgesAndEmptyCells)
{
    const PrintLayout l = fourCells(6, 1);
    struct Case
    {
        double x, y;
        int row, col, print, h, v;
    } cases[] = {
        {300, 300, 0, 0, 4, 0, 0},     // upper left quarter of the first cell of page 2
        {1900, 1900, 0, 1, 5, 1, 1},   // lower right quarter
        {600, 1100, 0, 0, 4, 0, 0},    // on the dividing line: the halves stay as they were
        {100, 500, -1, -1, -1, 0, 0},  // on the cell's edge
        {1150, 500, -1, -1, -1, 0, 0}, // in the space between
        {300, 2500, -1, -1, -1, 0, 0}, // the third cell of the last page holds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const PreviewHit hit = PreviewCellFromPoint(l, c.x, c.y, 1.0);
        EXPECT_EQ(hit.row, c.row);
        EXPECT_EQ(hit.col, c.col);
        EXPECT_EQ(hit.print, c.print);
        EXPECT_EQ(hit.h, c.h);
        EXPECT_EQ(hit.v, c.v);
    }
}

TEST(PreviewHit, ActualSizePlacement)
{
    PrintLayout l = fourCells(4, 0);
    PreviewHit hit = PreviewCellFromPoint(l, 1900, 1900, 1.0);
    // A work area smaller than the cell: a quarter, centred.
    const ActualSizePlacement quarter = PlaceActualSize(l, hit, 1.0, {0, 0, 1000, 1500}, 0, 0, 0, 0, 0);
    EXPECT_EQ(quarter.caption, QStringLiteral("実寸表示(右下1/4)"));
    EXPECT_EQ(quarter.qx, 1);
    EXPECT_EQ(quarter.qy, 1);
    EXPECT_EQ(quarter.left, 250);
    EXPECT_EQ(quarter.top, 0); // (1500 - 1570) / 2 is above the area's top
    // The whole photo near the right edge moves left to stay inside with the frame.
    const ActualSizePlacement whole = PlaceActualSize(l, hit, 1.0, {0, 0, 20000, 20000}, 0, 0, 18500, 0, 120);
    EXPECT_EQ(whole.caption, QStringLiteral("実寸表示"));
    EXPECT_EQ(whole.qx, -1);
    EXPECT_EQ(whole.left, 20000 - 1020 - 120);
}
