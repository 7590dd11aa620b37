#include "app/mainwindow/thumbnails/windowplacement.h"

#include "platform/text/rounding.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
constexpr int kCardPitchX = 109;
constexpr int kCardPitchY = 94;
constexpr int kStripWidth = 20; // the tab strip at the window's left edge
constexpr int kViewBar = 17;    // vsbDisplay at the right edge

int px(double twips, double tpp)
{
    return int(roundHalfEven(twips / (tpp > 0 ? tpp : 15)));
}
} // namespace

WindowPlacement WindowPlacement::compute(const WindowPlacementInput& in)
{
    WindowPlacement p;
    const int w = int(roundHalfEven(std::max(in.width, 320.0)));
    const int h = int(roundHalfEven(std::max(in.height, 240.0)));
    const int t = in.top;
    const int hn = std::max(1, in.listViewHN);
    const double tpp = in.twipsPerPixel;
    p.paneInnerWidth = hn * kCardPitchX + 10;
    p.listViewVN = int(std::floor(32.0 / hn - 0.01)) + 1;
    p.listBackHeight = p.listViewVN * kCardPitchY + 26;

    p.fraListItem = QRect(0, t, kStripWidth, h);
    p.listItemVisible = in.listDisplay;
    // The pane: its inner width, the strip's width again and 45 twips of border.
    const int paneW = p.paneInnerWidth + kStripWidth + px(45, tpp);
    p.fraListView = QRect(kStripWidth, t, paneW, h);

    const int P = p.paneInnerWidth;
    const int header = std::clamp(in.headerHeight, 0, h);
    p.lblListView = QRect(0, 0, in.listIndexNo == 0 ? P + in.listBarWidth : P, header);
    p.picListView = QRect(0, header, P, h - header);
    p.TreeView1 = QRect(0, header, P + in.listBarWidth, h - header);
    p.vsbListView = QRect(P, px(15, tpp), in.listBarWidth, h - px(30, tpp));
    // The handle reaches from 165 twips right of the card list to the pane's edge; the
    // card scroll bar and the tree lie over its left part.
    const int splitterLeft = P + px(165, tpp);
    p.imgSplitter = QRect(splitterLeft, 0, std::max(1, paneW - splitterLeft), h);
    p.edgeLines = !in.sideBySide;
    p.edgeLine0X = paneW - px(30, tpp);
    p.edgeLine1X = paneW - 1; // the pane's last pixel column

    if (in.sideBySide)
        p.picDisplay = QRect(paneW + kStripWidth, t, w - 37 - paneW, h);
    else
        p.picDisplay = QRect(kStripWidth, t, w - 37, h);
    p.vsbDisplay = QRect(w - kViewBar, t, kViewBar, h);
    p.fraFullFrame = QRect(0, t, w, h);
    return p;
}

double SplitterDrag::barLeft(double handleLeft, double mouseX, double outerWidth)
{
    const double left = handleLeft + mouseX + 285;
    if (left < 3300)
        return 3300;
    if (left > outerWidth - 5670)
        return outerWidth - 5670;
    return left;
}

int SplitterDrag::cardCount(double barLeft, double outerWidth, double twipsPerPixel)
{
    const double tpp = twipsPerPixel > 0 ? twipsPerPixel : 15;
    const int most = int(std::floor(((outerWidth - 165) / tpp - 30) / kCardPitchX));
    int n = int(std::floor(barLeft / tpp / kCardPitchX));
    if (n <= 0)
        n = 1;
    if (n > most)
        n = most;
    return std::max(n, 1);
}

} // namespace zv
