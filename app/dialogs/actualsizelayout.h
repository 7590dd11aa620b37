#pragma once
// The actual-size window's arithmetic: a picture's physical size (hundredths of a
// millimetre) as twips, and a picture box one hundredth larger on every side.

namespace zv {

struct ActualSizeLayout
{
    // The factor the window has always used (not 1440 / 2540): printed sizes were
    // judged against it, so it is kept.
    static constexpr float kTwipsPerHimetric = 0.5666667f;

    double pictureWidth = 0; // twips
    double pictureHeight = 0;
    double boxWidth = 0;
    double boxHeight = 0;
    double pictureLeft = 0;
    double pictureTop = 0;

    static ActualSizeLayout compute(double himetricWidth, double himetricHeight);
};

} // namespace zv
