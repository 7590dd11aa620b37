/*
 * Stateless arithmetic between the fixed 0–32767 scroll bar scale and canvas lines, grid rows and
 * picture indices. Callers pass the current geometry on every call and apply the returned values
 * themselves. A row is columns consecutive indices, and row r starts at canvas line r × rowPitch;
 * the arrow-key visibility tests add an 8-pixel offset to that line.
 */
#include "app/mainwindow/thumbnails/thumbscroll.h"

#include "platform/text/rounding.h"

#include <algorithm>
#include <cmath>

namespace zv {

int ThumbScroll::scrollOffset(int barValue, int canvasHeight, int viewHeight)
{
    if (canvasHeight <= viewHeight)
        return 0;
    return int(roundHalfEven(double(barValue) / kBarMax * (canvasHeight - viewHeight)));
}

ThumbScroll::KeyMove ThumbScroll::arrowKey(int keyCode, int focusPicNo, int pictureCount, int columns, int rowPitch,
                                           int scrollY, int viewHeight, int barValue, int largeChange)
{
    KeyMove move;
    if (columns <= 0)
        return move;
    const int f = focusPicNo;
    bool up = false;
    double rowBias = 0;
    switch (keyCode) {
    case 37:
        if (f <= 0)
            return move;
        move.newFocus = f - 1;
        up = true;
        break;
    case 38:
        if (f - columns < 0)
            return move;
        move.newFocus = f - columns;
        up = true;
        break;
    case 39:
        if (f >= pictureCount - 1)
            return move;
        move.newFocus = f + 1;
        rowBias = -0.5;
        break;
    case 40:
        if (f >= pictureCount - 1)
            return move;
        // Down stops at the last picture: with 10 pictures and 4 columns, Down from 7 gives
        // min(11, 9) = 9.
        move.newFocus = std::min(f + columns, pictureCount - 1);
        rowBias = 0.5;
        break;
    default:
        return move;
    }
    move.taken = true;
    const int n = move.newFocus;
    bool wanted = false;
    int target = barValue;
    if (up) {
        const int row = int(std::floor((n - 0.5) / columns));
        if (row * rowPitch + 8 - scrollY < 8) {
            wanted = true;
            target = barValue - largeChange;
            if (target < largeChange)
                target = 0;
        }
    } else {
        // Right takes the row of n − 0.5 and Down the row of n + 0.5; with 4 columns, Down onto 9
        // gives floor(9.5 / 4) = row 2, whose bottom is tested against the view.
        const int row = int(std::floor((n + rowBias) / columns));
        if ((row + 1) * rowPitch + 8 - scrollY > viewHeight) {
            wanted = true;
            target = std::min(barValue + largeChange, kBarMax);
        }
    }
    // No scroll is reported when the target equals the current value, for example Up at bar 0 or
    // Down at kBarMax.
    move.scroll = wanted && target != barValue;
    move.target = target;
    return move;
}

int ThumbScroll::firstSelectedValue(const QList<bool>& selected, int columns, int viewHeight, int rowPitch)
{
    const int picN = int(selected.size());
    if (columns <= 0 || rowPitch <= 0)
        return -1;
    int k = picN;
    for (int i = 0; i < picN; ++i) {
        if (selected[i]) {
            k = i;
            break;
        }
    }
    // g is the row of the first selected index k, since floor((k + 0.99) / columns) equals floor(k
    // / columns); with nothing selected d is 1, so g is 0 and -1 follows.
    const double d = k == picN ? 1 : k + 1;
    const double f = std::max(d - 0.01, 0.0);
    const int g = int(std::floor(f / columns));
    if (g == 0)
        return -1;
    const int l = int(roundHalfEven(double(picN) / columns + 1));
    const int o = int(std::floor(double(viewHeight) / rowPitch));
    if (o >= l)
        return -1;
    const double r = std::clamp(double(g) / (l - o), 0.0, 1.0);
    // Example: 100 pictures, 5 columns, first selection 42, view 600, pitch 150: g = 8, l = 21, o
    // = 4, r = 8 / 17, and the result is 32767 × 8 / 17 = 15419.8, which rounds to 15420.
    return int(roundHalfEven(kBarMax * r));
}

int ThumbScroll::moveWheelStep(int rows, int viewHeight, int rowPitch)
{
    const double divisor = rows - double(viewHeight) / rowPitch;
    if (divisor <= 0)
        return kBarMax;
    // Example: 20 rows, view 500, pitch 100 gives a divisor of 15 and a step of 2184.
    return int(roundHalfEven(kBarMax / divisor));
}

int ThumbScroll::autoScrollBand(double y, double viewHeight, int rowPitch)
{
    // Each band is a third of a row high: pitch 120 gives 40-pixel bands at the top and bottom of
    // the view.
    const float e = float(rowPitch) / 3.0f;
    if (y < e)
        return -1;
    if (y > viewHeight - e)
        return 1;
    return 0;
}

} // namespace zv
