#pragma once
// ThumbGridPlan: the grid part of the main window's layout, worked out from the window's
// size and the view options before anything is placed. Pixels throughout; twips enter
// only where the window's outer width is measured in them. Widget-free: frmMain places
// its controls from the plan and ThumbnailPane sizes its canvas from it.

#include "app/mainwindow/thumbnails/thumbgeometry.h"

namespace zv {

struct ThumbGridInput
{
    double formWidth = 0;     // client width in pixels (scale width / twips per pixel)
    double formHeight = 0;    // client height in pixels
    double toolbarHeight = 0; // 0 when the tool bar is hidden
    double statusHeight = 0;  // 0 when the status bar is hidden
    double outerWidthTwips = 0;
    double twipsPerPixel = 15;
    double screenWidth = 0; // pixels
    int pictureCount = 0;   // PicN
    int thumbSize = 2;      // m_ThumbSize: 1 small, 2 big
    int largeThumbMax = 300;
    bool fileNames = true;
    bool sideBySide = false; // !m_ListOverlay && m_ListDisplay
    bool paneVisible = false;
    int listViewHN = 3;
};

struct ThumbGridPlan
{
    ThumbGeometry geometry;
    int minColumns = 0;
    double minWidth = 0;
    // The side-by-side pane does not fit: the caller switches to the overlaid pane and
    // lays the window out again; nothing else of the plan is meaningful then.
    bool switchToOverlay = false;
    int columns = 0;
    bool forceRedraw = false;     // the window is narrower than the grid needs
    bool screenTooNarrow = false; // the "画面レイアウトの設定" message is due
    int listViewHN = 3;           // possibly capped to the window (overlay layout)
    double width = 0;             // W, H, T of the display area
    double height = 0;
    double top = 0;

    static ThumbGridPlan compute(const ThumbGridInput& in);
};

// Canvas height and scroll-bar steps of a grid whose columns are known.
struct ThumbCanvasPlan
{
    int rows = 0;         // m_ThumbVN, 0 for no pictures
    int canvasHeight = 0; // m_ThumbCanvasH, at least the display height
    int largeChange = 10; // one row in scroll-bar units
    int smallChange = 1;
    int wheelStep = 10; // WheelThumbStep

    static ThumbCanvasPlan compute(int pictureCount, int columns, int rowPitch, int viewHeight, int dispAreaHeight);
};

// LargeThumbMax after a big canvas could not be made: below the picture count, so that the
// next attempt uses small thumbnails.
int loweredLargeThumbMax(int pictureCount, int columns);

} // namespace zv
