#pragma once
// Mouse clicks on a grid's cell as the window system sends them: into the window, so that they
// reach whatever lies over the cell (an editor the first click opened), with the times that
// make a double click of two quick clicks and two clicks of two slow ones.

#include "platform/grid/flexgrid.h"

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace zv::test {

enum class Clicks { One, TwoApart, Double };

inline const char* clicksName(Clicks clicks)
{
    return clicks == Clicks::One ? "one click" : clicks == Clicks::TwoApart ? "two clicks" : "a double click";
}

// The middle of a cell, in the grid's own pixels. A cell out of view is scrolled into it
// first, as the user does with the scroll bars.
inline QPoint cellMiddle(FlexGrid& grid, int row, int col)
{
    const double viewW = grid.viewport()->width() * grid.twipsPerPixel();
    const double viewH = grid.viewport()->height() * grid.twipsPerPixel();
    if (grid.colPos(col) + grid.colWidth(col) > viewW)
        grid.setLeftCol(col);
    if (grid.rowPos(row) + grid.rowHeight(row) > viewH)
        grid.setTopRow(row);
    const double x = grid.colPos(col) + grid.colWidth(col) / 2;
    const double y = grid.rowPos(row) + grid.rowHeight(row) / 2;
    return QPoint(int(x / grid.twipsPerPixel()), int(y / grid.twipsPerPixel()));
}

// The grid's window must be shown.
inline void clickCell(FlexGrid& grid, int row, int col, Clicks clicks = Clicks::One)
{
    const QPoint onGrid = cellMiddle(grid, row, col);
    QWindow* window = grid.window()->windowHandle();
    const QPoint at = window->mapFromGlobal(grid.viewport()->mapToGlobal(grid.viewport()->mapFrom(&grid, onGrid)));
    if (clicks == Clicks::Double) {
        QTest::mouseDClick(window, Qt::LeftButton, {}, at);
        return;
    }
    // Each click ends a double click's interval before the next one.
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    if (clicks == Clicks::TwoApart)
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

} // namespace zv::test
