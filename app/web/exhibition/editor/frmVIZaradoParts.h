#pragma once
// What the editor window's source files share among themselves: the twip conversion, the
// button-face system colour of the grids' picture cells, the message line end and the pause
// of a grid's drawing.

#include "platform/grid/flexgrid.h"

#include <QString>

#include <cstdint>

namespace zv::vizarado {

constexpr double kTwipsPerPixel = 15.0;
constexpr int32_t kButtonFace = int32_t(0x8000000F);

inline QString crLf()
{
    return QStringLiteral("\r\n");
}

inline int px(double twips)
{
    return int(twips / kTwipsPerPixel + 0.5);
}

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
