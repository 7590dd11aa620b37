/*
 * Maps a point on the print-maker preview to the print under it, then places the actual-size
 * window for that print. PreviewCellFromPoint scans only the cells of the sheet on show, scaling
 * each cell's twip corners into preview units, and reports the cell and the quarter under the
 * point. PlaceActualSize takes that hit and either centres a quarter view on the work area, when
 * the cell is too large, or puts the window over the cell and pushes it back inside the work area.
 */
#include "app/printing/printmaker/previewhit.h"

#include <cmath>

namespace zv {

namespace {

int whole(double v)
{
    // Rounds half to even in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

bool inside(double x, double y, double l, double t, double r, double b)
{
    return x > l && x < r && y > t && y < b;
}

} // namespace

PreviewHit PreviewCellFromPoint(const PrintLayout& l, double x, double y, double scale)
{
    PreviewHit hit;
    // The print number of this sheet's first cell: a 3-column, 2-row grid on CurSheet 2 gives 2 *
    // 3 * 2 = 12.
    const int first = l.CellYN * l.CellXN * l.CurSheet;
    for (int row = 0; row < l.CellYN; ++row) {
        for (int col = 0; col < l.CellXN; ++col) {
            const int n = first + row * l.CellXN + col;
            // Numbers only grow through the scan, so once a cell is past the last copy the rest of
            // the sheet is empty too.
            if (n >= l.TotalCopies)
                return hit;
            const double left = l.CellL(row, col) * scale, top = l.CellT(row, col) * scale;
            const double right = (l.CellL(row, col) + l.CellW) * scale;
            const double bottom = (l.CellT(row, col) + l.CellH) * scale;
            if (!inside(x, y, left, top, right, bottom))
                continue;
            hit.row = row;
            hit.col = col;
            hit.print = n;
            const double hw = l.CellW / 2 * scale, hh = l.CellH / 2 * scale;
            for (int v = 0; v < 2; ++v) {
                for (int h = 0; h < 2; ++h) {
                    if (inside(x, y, left + h * hw, top + v * hh, left + (h + 1) * hw, top + (v + 1) * hh)) {
                        hit.h = h;
                        hit.v = v;
                        return hit;
                    }
                }
            }
            // A point on the cell's middle lines is in no quarter and keeps quarter 0,0.
            return hit;
        }
    }
    return hit;
}

ActualSizePlacement PlaceActualSize(const PrintLayout& l, const PreviewHit& hit, double scale,
                                    const ScreenWorkArea& work, double previewLeft, double previewTop,
                                    double windowLeft, double windowTop, double frameWidth)
{
    ActualSizePlacement p;
    // A cell that won't fit with 3% slack is shown as a quarter. With work left 0, width 20000 and
    // CellW 30000, left = (20000 - 15000) / 2 = 2500.
    if (l.CellW * 1.03 > work.width || l.CellH * 1.03 > work.height) {
        p.left = whole(work.left + (work.width - l.CellW * 0.5) / 2);
        if (p.left < work.left)
            p.left = whole(work.left);
        p.top = whole(work.top + (work.height - (l.CellH * 0.5 + 570)) / 2);
        if (p.top < work.top)
            p.top = whole(work.top);
        static const char* const names[2][2] = {{"左上1/4)", "右上1/4)"}, {"左下1/4)", "右下1/4)"}};
        p.caption = QStringLiteral("実寸表示(") + QString::fromUtf8(names[hit.v][hit.h]);
        p.qx = hit.h;
        p.qy = hit.v;
        return p;
    }
    // The cell's preview position plus the preview box and window offsets gives its screen
    // position. The right and bottom clamps run after the left and top ones, so they win when both
    // apply.
    p.left = whole(l.CellL(hit.row, hit.col) * scale + previewLeft + windowLeft);
    if (p.left < work.left)
        p.left = whole(work.left);
    if (p.left + l.CellW * 1.02 > work.left + work.width - frameWidth)
        p.left = whole(work.left + work.width - l.CellW * 1.02 - frameWidth);
    p.top = whole(l.CellT(hit.row, hit.col) * scale + previewTop + windowTop);
    if (p.top < work.top)
        p.top = whole(work.top);
    if (p.top + l.CellH * 1.02 > work.top + work.height - 360)
        p.top = whole(work.top + work.height - l.CellH * 1.02 - 360);
    p.caption = QStringLiteral("実寸表示");
    return p;
}

} // namespace zv
