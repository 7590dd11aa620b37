/*
 * Computes the small thumbnail's size and its centred offset within the 80 x 60 box.
 */
#include "control/pictures/thumbnailfit.h"

#include "platform/text/rounding.h"

#include <algorithm>

namespace orvi {

ThumbBox FitThumbnail(int width, int height)
{
    const float boxAspect = float(kThumbBoxWidth) / float(kThumbBoxHeight);
    const float w = float(width);
    // A zero or negative height counts as 1, so w / h never divides by zero.
    const float h = float(std::max(height, 1));
    double tw = w;
    double th = h;
    // Scaling happens once either side reaches the box: 800 x 600 gives r ≈ 1.333, which is not
    // above the box aspect, so th is 60 and tw is 80.
    if (w >= kThumbBoxWidth || h >= kThumbBoxHeight) {
        const float r = w / h;
        if (r > boxAspect) {
            tw = kThumbBoxWidth;
            th = float(kThumbBoxWidth / r);
        } else {
            th = kThumbBoxHeight;
            tw = float(r * kThumbBoxHeight);
        }
    }
    const int16_t sw = int16_t(std::clamp(zv::roundHalfEven(tw), 1.0, double(kThumbBoxWidth)));
    const int16_t sh = int16_t(std::clamp(zv::roundHalfEven(th), 1.0, double(kThumbBoxHeight)));
    ThumbBox box;
    box.ThumbW = sw;
    box.ThumbH = sh;
    // Centres the thumbnail: width 45 gives (80 − 45) / 2 = 17.5, which rounds half-to-even to 18.
    box.ThumbL = int16_t(zv::roundHalfEven((kThumbBoxWidth - sw) / 2.0));
    box.ThumbT = int16_t(zv::roundHalfEven((kThumbBoxHeight - sh) / 2.0));
    return box;
}

} // namespace orvi
