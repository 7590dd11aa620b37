#pragma once
// ThumbScroll: the scroll arithmetic of the thumbnail view. The scroll bar runs from 0 to
// 32767 whatever the canvas height; these functions turn bar values into canvas lines and
// back, move the focus by the arrow keys, and bring the first selected picture into view.
// Widget-free.

#include <QList>

namespace zv {

struct ThumbScroll
{
    static constexpr int kBarMax = 32767;

    // m_ThumbScrollY for a bar value: the canvas line at the view's top, rounded half to
    // even; 0 when the canvas is not taller than the view.
    static int scrollOffset(int barValue, int canvasHeight, int viewHeight);

    // What an arrow key (37 Left, 38 Up, 39 Right, 40 Down) does; any other key is not taken.
    struct KeyMove
    {
        bool taken = false;
        int newFocus = -1;
        bool scroll = false; // the bar is to be set to target (it differs from its value)
        int target = 0;
    };
    static KeyMove arrowKey(int keyCode, int focusPicNo, int pictureCount, int columns, int rowPitch, int scrollY,
                            int viewHeight, int barValue, int largeChange);

    // The bar value that brings the first selected picture into view after an album opened
    // (-1: leave the bar alone: nothing selected, the picture in the first row, or all rows
    // in view).
    static int firstSelectedValue(const QList<bool>& selected, int columns, int viewHeight, int rowPitch);

    // WheelThumbStep while one picture is moved by Shift-drag: bar units of one row. The rows
    // all fit when the divisor is not positive; one full bar then.
    static int moveWheelStep(int rows, int viewHeight, int rowPitch);

    // The auto-scroll bands of a picture move: -1 scroll up, 1 scroll down, 0 none.
    static int autoScrollBand(double y, double viewHeight, int rowPitch);
};

} // namespace zv
