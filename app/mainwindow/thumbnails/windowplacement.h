#pragma once
// Where the main window's controls go once the grid plan is known: the tab strip
// fraListItem, the left pane fraListView with its header, card list, folder tree, card
// scroll bar, splitter handle and edge lines, the thumbnail view picDisplay with its
// scroll bar vsbDisplay, and the picture pane fraFullFrame. Pixels of the window's client
// area below the tool bar; rectangles of the pane's own controls are in the pane's
// coordinates. Widget-free: frmMainThumbnails places the widgets from it.

#include <QRect>

namespace zv {

struct WindowPlacementInput
{
    double width = 0;  // W of the plan (at least the grid's minimum width)
    double height = 0; // H of the plan
    int top = 0;       // T: the tool bar's height when it lies inside the client area
    double twipsPerPixel = 15;
    bool listDisplay = true;
    bool sideBySide = false; // the pane stands beside the thumbnails
    int listViewHN = 3;
    int listIndexNo = 0;   // 0 folder tree, 1 to 3 album lists
    int headerHeight = 20; // lblListView
    int listBarWidth = 17; // vsbListView
};

struct WindowPlacement
{
    int paneInnerWidth = 0; // P: m_ListViewHN x 109 + 10
    int listViewVN = 0;     // card rows for the 32 cards of a list
    QRect fraListItem;
    bool listItemVisible = false;
    QRect fraListView; // its visibility is kept by the slide-in and the hide
    QRect lblListView; // pane coordinates from here ...
    QRect picListView;
    QRect TreeView1;
    QRect vsbListView;
    QRect imgSplitter;
    int listBackHeight = 0; // picListBack: m_ListViewVN x 94 + 26
    bool edgeLines = false; // linListView(0) and (1), overlaid only
    int edgeLine0X = 0;
    int edgeLine1X = 0; // ... to here
    QRect picDisplay;
    QRect vsbDisplay;
    QRect fraFullFrame;

    static WindowPlacement compute(const WindowPlacementInput& in);
    // vsbListView is shown on an album-list tab whose cards are taller than the pane.
    bool listBarShown(int listIndexNo) const { return listIndexNo > 0 && listBackHeight > picListView.height(); }
};

// The splitter drag of the pane's card columns, in twips (the twips of the pane and of the
// window are taken as they come, without conversion).
struct SplitterDrag
{
    // The left of the grey bar for the pointer at mouseX within the handle whose left is
    // handleLeft: 285 twips right of it, kept between 3300 twips and the window's outer
    // width less 5670.
    static double barLeft(double handleLeft, double mouseX, double outerWidth);
    // m_ListViewHN after a release with the bar at barLeft: at least 1, at most the cards
    // the window's outer width allows.
    static int cardCount(double barLeft, double outerWidth, double twipsPerPixel);
};

} // namespace zv
