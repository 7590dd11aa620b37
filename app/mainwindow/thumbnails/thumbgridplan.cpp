/*
 * Works out the thumbnail grid from the window's size: which cell size is in use, the least and
 * the actual column count, and the display area, then the canvas height and scroll steps once the
 * columns are known. Side by side, the list pane's cards take room beside the grid, and a window
 * too narrow for both asks the caller to switch to the overlaid pane. In the overlay layout the
 * card count is capped to the outer width instead. loweredLargeThumbMax gives the caller a lower
 * big-cell limit after a canvas fails.
 */
#include "app/mainwindow/thumbnails/thumbgridplan.h"

#include "platform/text/rounding.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
// Pixel width of one card of the album list pane, reserved beside the grid or used to cap the card
// count.
constexpr int kCardPitch = 109;
// Top of the scroll bar's range; the steps below are in these units.
constexpr double kBarMax = 32767.0;
} // namespace

ThumbGridPlan ThumbGridPlan::compute(const ThumbGridInput& in)
{
    ThumbGridPlan plan;
    double w = std::max(in.formWidth, 320.0);
    double h = in.formHeight - in.toolbarHeight - in.statusHeight;
    h = std::max(h, 240.0);
    plan.top = in.toolbarHeight;

    // An empty album is planned as one picture. Big cells are used only when asked for and when
    // the count is within LargeThumbMax.
    const int n = std::max(in.pictureCount, 1);
    const int sizeInUse = (in.thumbSize == 2 && n <= in.largeThumbMax) ? 2 : 1;
    plan.geometry = *ThumbGeometry::of(sizeInUse, in.fileNames);
    const ThumbGeometry& g = plan.geometry;
    plan.minColumns = minimumThumbColumns(n, g.rowPitch, g.columnAddend);
    plan.listViewHN = in.listViewHN;

    if (in.sideBySide) {
        // Example: 4 least columns at pitch 88 and 3 cards need 352 + 327 + 78 = 757 pixels.
        plan.minWidth = plan.minColumns * g.columnPitch + plan.listViewHN * kCardPitch + 78;
        if (w < plan.minWidth) {
            plan.switchToOverlay = true;
            return plan;
        }
    } else {
        plan.minWidth = plan.minColumns * g.columnPitch + 42;
        const double tpp = in.twipsPerPixel > 0 ? in.twipsPerPixel : 15;
        // Example: 15000 outer twips at 15 per pixel give ((14955 / 15) - 30) / 109 = 8.87, so 8
        // cards; never fewer than 1.
        const int cards = std::max(1, int(std::floor(((in.outerWidthTwips - 45) / tpp - 30) / kCardPitch)));
        if (in.paneVisible && plan.listViewHN > cards)
            plan.listViewHN = cards;
    }

    // A window below the least width keeps the least column count and is widened to it. Otherwise
    // the width fills columns: 800 pixels at pitch 88 in the overlay layout give floor(758 / 88) =
    // 8.
    if (w < plan.minWidth) {
        w = plan.minWidth;
        plan.forceRedraw = true;
        plan.columns = plan.minColumns;
    } else if (in.sideBySide) {
        plan.columns = int(std::floor((w - 78 - plan.listViewHN * kCardPitch) / g.columnPitch));
    } else {
        plan.columns = int(std::floor((w - 42) / g.columnPitch));
    }
    // A screen width of 0 is unknown and never counts as too narrow.
    plan.screenTooNarrow = in.screenWidth > 0 && in.screenWidth < plan.minWidth;
    plan.width = std::max(w, 320.0);
    plan.height = std::max(h, 240.0);
    return plan;
}

ThumbCanvasPlan ThumbCanvasPlan::compute(int pictureCount, int columns, int rowPitch, int viewHeight,
                                         int dispAreaHeight)
{
    ThumbCanvasPlan plan;
    plan.rows = thumbRows(pictureCount, columns);
    plan.canvasHeight = plan.rows * rowPitch + 8;
    // One row as a share of the scroll range. Example: 30 rows at pitch 85 give a canvas of 2558;
    // with a 500-pixel view, 85 / 2058 * 32767 = 1353.3, so the large change is 1353 and the small
    // one 135.
    double step = 10;
    if (plan.canvasHeight > viewHeight)
        step = double(rowPitch) / (plan.canvasHeight - viewHeight) * kBarMax;
    step = std::clamp(step, 10.0, kBarMax);
    plan.largeChange = int(roundHalfEven(step));
    plan.smallChange = int(roundHalfEven(step * 0.1));
    plan.wheelStep = plan.largeChange;
    // The canvas grows to the display height only after the steps, which therefore follow the
    // grid's own height.
    plan.canvasHeight = std::max(plan.canvasHeight, dispAreaHeight);
    return plan;
}

// Example: 25 pictures in 8 columns give 24; 24 pictures in 8 columns give 16, one whole row
// fewer.
int loweredLargeThumbMax(int pictureCount, int columns)
{
    if (columns <= 0)
        return std::max(0, pictureCount - 1);
    if (pictureCount % columns != 0)
        return pictureCount / columns * columns;
    return pictureCount - columns;
}

} // namespace zv
