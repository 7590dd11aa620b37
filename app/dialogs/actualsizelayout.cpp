/*
 * Scales a himetric size to twips and adds a 1% margin on every side: 10000 gives a 5666.67
 * picture in a 5780 box, placed at 56.67.
 */
#include "app/dialogs/actualsizelayout.h"

namespace zv {

ActualSizeLayout ActualSizeLayout::compute(double himetricWidth, double himetricHeight)
{
    ActualSizeLayout l;
    const float w = float(himetricWidth) * kTwipsPerHimetric;
    const float h = float(himetricHeight) * kTwipsPerHimetric;
    l.pictureWidth = w;
    l.pictureHeight = h;
    l.boxWidth = w * 1.02;
    l.boxHeight = h * 1.02;
    l.pictureLeft = w * 0.01;
    l.pictureTop = h * 0.01;
    return l;
}

} // namespace zv
