/*
 * Computes the trimming rectangle of a rotated picture: StandsOnSide decides whether width and
 * height swap, and InscribedTrimRect uses that swap to size and centre the rectangle.
 */
#include "control/pictures/trimrect.h"

#include "platform/text/rounding.h"

#include <cmath>
#include <cstdlib>

namespace orvi {

bool StandsOnSide(int32_t angle)
{
    const int64_t a = std::llabs(int64_t(angle));
    return (a >= 4500 && a <= 13500) || (a >= 22500 && a <= 31500);
}

QRectF InscribedTrimRect(double w0, double h0, int32_t angle, double rotatedWidth, double rotatedHeight)
{
    const bool side = StandsOnSide(angle);
    const float p = float(side ? h0 : w0);
    const float q = float(side ? w0 : h0);
    if (!(p > 0) || !(q > 0))
        return QRectF();
    const float r = p / q;
    // n is the nearest multiple of 9000, so phi is the tilt left over past a right angle: angle
    // 9500 gives n = 1, residual 500, phi about 0.087 radians.
    const double n = zv::roundHalfEven(double(angle) / 9000.0);
    const double residual = double(angle) - 9000.0 * n;
    const float phi = std::fabs(3.1415927f * float(residual) / 18000.0f);
    const float x = r >= 1 ? p / (std::cos(phi) + r * std::sin(phi)) : p / (std::sin(phi) / r + std::cos(phi));
    const float width = x - 1;
    const float height = width / r;
    const float left = (float(rotatedWidth) - width) / 2;
    const float top = (float(rotatedHeight) - height) / 2;
    return QRectF(left, top, width, height);
}

} // namespace orvi
