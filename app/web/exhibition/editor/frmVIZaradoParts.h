#pragma once
// What the editor window's source files share among themselves: the twip conversion, the
// button-face system colour of the grids' picture cells and the pause of a grid's drawing.

#include "platform/grid/flexgrid.h"

#include <QRect>
#include <QString>

class QListWidget;

#include <cstdint>
#include <vector>

namespace zv::vizarado {

constexpr double kTwipsPerPixel = 15.0;
constexpr int32_t kButtonFace = int32_t(0x8000000F);

inline int px(double twips)
{
    return int(twips / kTwipsPerPixel + 0.5);
}

// Places a value list over the cell it opens on: as wide as its widest entry with a vertical
// scroll bar beside it (never a horizontal one), as high as up to eight entries, and kept
// inside the tab that holds it.
void placeValueList(QListWidget& list, const QRect& cell);

// Widens the grid's columns whose header would wrap to more than three lines (one or two
// characters a line in a narrow column) to hold it in three; the width they take comes out of
// the flexible columns, which keep at least 1200 twips.
void widenForHeaders(FlexGrid& grid, const std::vector<int>& flexible);

// Stops the grid's drawing while the table is rewritten; the grid draws again when the
// change ends, also when it ends early.
class RedrawPause
{
public:
    explicit RedrawPause(FlexGrid* grid) : m_grid(grid) { m_grid->setRedraw(false); }
    ~RedrawPause() { m_grid->setRedraw(true); }
    RedrawPause(const RedrawPause&) = delete;
    RedrawPause& operator=(const RedrawPause&) = delete;

private:
    FlexGrid* m_grid;
};

} // namespace zv::vizarado
