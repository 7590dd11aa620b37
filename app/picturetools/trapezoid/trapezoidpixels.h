#pragma once
// Pixels between pictures and the correction's arrays: a loaded picture becomes a
// bottom-up array (row 0 is the picture's bottom row) and a result array goes back the
// same way; the drawn work area becomes a top-down array and the preview goes back
// top-down. Each conversion handles whole rows; the fourth byte is always 0.

#include "app/picturetools/trapezoid/trapezoidtransform.h"

#include <QImage>

namespace zv {

PixelArray LoadImageToPixels(const QImage& image);
QImage PixelsToImage(const PixelArray& bottomUp);
PixelArray GetDCPixels(const QImage& image);
QImage PutDCPixels(const PixelArray& topDown);

} // namespace zv
