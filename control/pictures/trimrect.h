#pragma once
// The trimming rectangle of a rotated picture, shared by the corrected copies and the
// rotation preview (whose tone table is zv::buildToneTable of platform/imaging). Pure
// arithmetic, in the single precision and half-to-even rounding it was defined with.

#include "control/base/orviexport.h"

#include <QRectF>

#include <cstdint>

namespace orvi {

// True when a turn by angle (hundredths of a degree) leaves the picture standing on its side:
// |angle| within 4500..13500 or 22500..31500, bounds included.
ORVI_EXPORT bool StandsOnSide(int32_t angle);

// The largest rectangle of the picture's own proportions inside the picture of w0 x h0 turned
// by angle, less one pixel, centred in the rotated bitmap of rotatedWidth x rotatedHeight.
ORVI_EXPORT QRectF InscribedTrimRect(double w0, double h0, int32_t angle, double rotatedWidth, double rotatedHeight);

} // namespace orvi
