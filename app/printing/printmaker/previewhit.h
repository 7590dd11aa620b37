#pragma once
// What a mouse press on the print maker's preview hits: the cell holding a print and the
// quarter of it under the pointer, and where the actual-size window of that photo goes on
// the screen. Widget-free; lengths in twips.

#include "app/printing/printmaker/printlayout.h"

#include <QString>

namespace zv {

struct PreviewHit
{
    int row = -1, col = -1, print = -1;
    int h = 0, v = 0; // the quarter: 0 left / upper, 1 right / lower; kept on a dividing line
};

// The first cell of the page on show that holds a print and has the point strictly inside;
// scale converts sheet twips to preview units.
PreviewHit PreviewCellFromPoint(const PrintLayout& layout, double x, double y, double scale);

struct ScreenWorkArea
{
    double left = 0, top = 0, width = 0, height = 0; // twips
};

struct ActualSizePlacement
{
    int left = 0, top = 0;
    QString caption;
    int qx = -1, qy = -1; // the quarter shown, -1 for the whole photo
};

// previewLeft/Top: the preview box in the window's client area; windowLeft/Top: the
// window's position; frameWidth: the window's width less its inner width.
ActualSizePlacement PlaceActualSize(const PrintLayout& layout, const PreviewHit& hit, double scale,
                                    const ScreenWorkArea& work, double previewLeft, double previewTop,
                                    double windowLeft, double windowTop, double frameWidth);

} // namespace zv
