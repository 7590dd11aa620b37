/*
 * Checks GridModel on tables shaped by albumTable: sizes and positions in twips, scrolling limits
 * and hit testing, selection by pressing and dragging, formatting of the current cell or of the
 * selection, and resizing. Every expected number is derived from albumTable's fixed column widths
 * and row heights, so changing that function changes them all.
 */
#include "platform/grid/gridmodel.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// The shape of the album picture table: 7 columns, one fixed row and column, 900-twip rows.
GridModel albumTable(int pictures)
{
    GridModel grid;
    grid.setCols(7);
    grid.setRowHeightMin(510);
    const double widths[] = {360, 1200, 1440, 1000, 2700, 3420, 570};
    for (int c = 0; c < 7; ++c)
        grid.setColWidth(c, widths[c]);
    // Makes one row per picture plus row 0, the fixed heading row.
    grid.setRows(pictures + 1);
    for (int r = 1; r <= pictures; ++r) {
        grid.setRowHeight(r, 900);
        grid.setTextMatrix(r, 0, QString::number(r));
    }
    return grid;
}

TEST(GridModel, SizesAndPositionsInTwips)
{
    GridModel grid = albumTable(300);
    EXPECT_EQ(grid.rows(), 301);
    EXPECT_DOUBLE_EQ(grid.rowHeight(0), 510) << "a row left at its default is at least RowHeightMin";
    EXPECT_DOUBLE_EQ(grid.rowHeight(5), 900);
    EXPECT_DOUBLE_EQ(grid.colPos(0), 0);
    EXPECT_DOUBLE_EQ(grid.colPos(3), 360 + 1200 + 1440);
    EXPECT_DOUBLE_EQ(grid.rowPos(2), 510 + 900);
    // The column widths sum to 360 + 1200 + 1440 + 1000 + 2700 + 3420 + 570 = 10690.
    EXPECT_DOUBLE_EQ(grid.totalWidth(), 10690);

    grid.setRow(3);
    grid.setCol(4);
    // For cell (3, 4), the left edge is the sum of columns 0 to 3, which is 4000, and the top is
    // 510 plus rows 1 and 2, which is 2310.
    EXPECT_DOUBLE_EQ(grid.cellLeft(), 360 + 1200 + 1440 + 1000);
    EXPECT_DOUBLE_EQ(grid.cellTop(), 510 + 2 * 900);
    EXPECT_DOUBLE_EQ(grid.cellWidth(), 2700);
    EXPECT_DOUBLE_EQ(grid.cellHeight(), 900);

    // Scrolled by ten rows: the fixed row stays, row 11 follows it.
    EXPECT_TRUE(grid.setTopRow(11));
    EXPECT_DOUBLE_EQ(grid.rowPos(0), 0);
    EXPECT_DOUBLE_EQ(grid.rowPos(11), 510);
    // Row 3 lies eight rows above row 11, so its position is negative, above the view.
    EXPECT_DOUBLE_EQ(grid.rowPos(3), 510 - 8 * 900);
    // x 400 falls in column 1 (360 to 1560). y 1460 is 50 twips into the second row under the
    // heading, which is row 12 (1410 to 2310).
    const GridHit hit = grid.hitTest(400, 510 + 950);
    EXPECT_EQ(hit.row, 12);
    EXPECT_EQ(hit.col, 1);
    // A point past totalWidth, or past the bottom of row 300 (510 + 290 × 900 with row 11 on top),
    // gives -1.
    EXPECT_EQ(grid.hitTest(20000, 100).col, -1);
    EXPECT_EQ(grid.hitTest(100, 510 + 300 * 900).row, -1);
}

TEST(GridModel, LastScrollPositionStillFillsTheView)
{
    GridModel grid = albumTable(10);
    // 510 fixed + 3 rows of 900 fit in 3300 twips: rows 8, 9 and 10 at the end.
    EXPECT_EQ(grid.maxTopRow(3300), 8);
    // A view taller than all the rows leaves row 1, the first scrollable row, as the highest
    // possible top row.
    EXPECT_EQ(grid.maxTopRow(100000), 1);
    // setTopRow clamps its argument and returns whether the top row changed, so it returns false
    // here.
    EXPECT_FALSE(grid.setTopRow(-5)) << "already at the first scrollable row";
    EXPECT_EQ(grid.topRow(), 1);
}

// Describes one press on cell (row, col), without a drag, and the Row, Col, RowSel and ColSel it
// should leave.
struct PressCase
{
    const char* what;
    int row, col;
    int wantRow, wantCol, wantRowSel, wantColSel;
};

class GridPress : public ::testing::TestWithParam<PressCase>
{
};

TEST_P(GridPress, SelectsAsTheWindowsGrid)
{
    const PressCase& c = GetParam();
    GridModel grid = albumTable(5);
    grid.pressCell(c.row, c.col, false);
    EXPECT_EQ(grid.row(), c.wantRow);
    EXPECT_EQ(grid.col(), c.wantCol);
    EXPECT_EQ(grid.rowSel(), c.wantRowSel);
    EXPECT_EQ(grid.colSel(), c.wantColSel);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridPress,
                         ::testing::Values(PressCase{"plain cell", 3, 4, 3, 4, 3, 4},
                                           PressCase{"fixed column selects the row", 2, 0, 2, 1, 2, 6},
                                           PressCase{"fixed row selects the column", 0, 3, 1, 3, 5, 3},
                                           PressCase{"fixed corner selects all", 0, 0, 1, 1, 5, 6}));

TEST(GridModel, DragGrowsTheSelectionAndSettingRowCollapsesIt)
{
    GridModel grid = albumTable(8);
    grid.pressCell(6, 1, false);
    // The third argument marks a drag. Row stays at 6, where the press began, and RowSel follows
    // the drag, so rows 3 to 6 are selected even though the drag runs upwards.
    grid.pressCell(3, 1, true); // dragged upwards
    EXPECT_EQ(grid.row(), 6);
    EXPECT_EQ(grid.rowSel(), 3);
    EXPECT_TRUE(grid.isSelected(4, 1));
    EXPECT_FALSE(grid.isSelected(2, 1));

    grid.pressCell(2, 0, false); // a row by its number ...
    // A drag that began on a row number keeps ColSel at the last column, 6, whatever column it
    // reaches.
    grid.pressCell(4, 3, true);  // ... dragged down keeps whole rows
    EXPECT_EQ(grid.rowSel(), 4);
    EXPECT_EQ(grid.colSel(), 6);

    // setRow collapses RowSel onto the new row.
    grid.setRow(7);
    EXPECT_EQ(grid.rowSel(), 7);
    EXPECT_EQ(grid.colSel(), 6) << "Col and ColSel stay until Col is set";
    grid.setCol(2);
    EXPECT_EQ(grid.colSel(), 2);
}

TEST(GridModel, CellFormattingGoesToTheCurrentCellOrTheSelection)
{
    GridModel grid = albumTable(4);
    grid.setRow(2);
    grid.setCol(0);
    // setText and the cell format setters act only on the current cell (2, 0), so row 3 stays
    // unformatted.
    grid.setText("2");
    grid.setCellForeColor(0x0000FF);
    grid.setCellFontBold(true);
    grid.setCellAlignment(GridAlign::CenterCenter);
    EXPECT_EQ(grid.textMatrix(2, 0), "2");
    EXPECT_TRUE(grid.cell(2, 0).bold);
    EXPECT_EQ(grid.cell(2, 0).foreColor, 0x0000FF);
    EXPECT_FALSE(grid.cell(3, 0).bold);
    EXPECT_EQ(grid.cellAlignmentAt(2, 0), GridAlign::CenterCenter);
    // Cell (2, 5) never had an alignment set, so cellAlignmentAt falls back to its column's
    // alignment.
    grid.setColAlignment(5, GridAlign::LeftTop);
    EXPECT_EQ(grid.cellAlignmentAt(2, 5), GridAlign::LeftTop);

    // With FillStyle::Repeat, setCellBackColor fills every selected cell from (1, 1) to (3, 2).
    // Row 4 keeps an empty back colour.
    grid.setFillStyle(GridModel::FillStyle::Repeat);
    grid.setRow(1);
    grid.setCol(1);
    grid.setRowSel(3);
    grid.setColSel(2);
    grid.setCellBackColor(0xFF0000);
    EXPECT_EQ(grid.cell(3, 2).backColor, 0xFF0000);
    EXPECT_EQ(grid.cell(1, 1).backColor, 0xFF0000);
    EXPECT_FALSE(grid.cell(4, 2).backColor.has_value());

    // clear empties texts and cell formats but keeps the row count, four pictures plus the heading
    // row.
    grid.clear();
    EXPECT_TRUE(grid.textMatrix(2, 0).isEmpty());
    EXPECT_FALSE(grid.cell(3, 2).backColor.has_value());
    EXPECT_EQ(grid.rows(), 5);
}

TEST(GridModel, ResizingKeepsCellsAndTheCurrentCellInside)
{
    GridModel grid = albumTable(4);
    grid.setTextMatrix(2, 2, "keep");
    grid.setRow(4);
    // Shrinking to three rows clamps the current row from 4 to 2, the last row left, and keeps the
    // cells that are still inside.
    grid.setRows(3);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.textMatrix(2, 2), "keep");
    grid.setRows(10);
    EXPECT_EQ(grid.textMatrix(2, 2), "keep");
    EXPECT_TRUE(grid.textMatrix(9, 2).isEmpty());
    // A read outside the grid returns an empty string, and a write there is dropped.
    EXPECT_EQ(grid.textMatrix(50, 50), QString()) << "outside reads empty";
    grid.setTextMatrix(50, 50, "lost"); // ignored, no crash
    // With no rows left, the fixed row count falls to 0 as well.
    grid.setRows(0);
    EXPECT_EQ(grid.fixedRows(), 0);
}

} // namespace
} // namespace zv
