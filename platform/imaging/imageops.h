#pragma once
// Geometry of pictures as plain QImage -> QImage functions. Results are Format_RGB32.
// A null result means the arguments leave no picture (zero size, rectangle outside).

#include <QImage>
#include <QRectF>

namespace zv {

// Left and right exchanged.
QImage mirrored(const QImage& image);

// Turned by hundredths of a degree, positive clockwise. Quarter turns are exact pixel moves.
// Other angles grow the canvas to the turned picture's bounding box (rounded to whole
// pixels) and fill the uncovered corners with fill; the picture is resampled smoothly.
QImage rotated(const QImage& image, int hundredthsOfDegree, QRgb fill);

// The canvas size rotated() gives for a picture of this size.
QSize rotatedSize(QSize size, int hundredthsOfDegree);

// Resampled (smoothly) to exactly width x height; enlarging is allowed.
QImage resized(const QImage& image, int width, int height);

// The part of the picture inside the rectangle, whose left, top, width and height are each
// rounded to whole pixels (halves to even) and which is limited to the picture.
QImage cropped(const QImage& image, const QRectF& rect);
// The whole pixels cropped() keeps of a picture of that size; empty for none.
QRect croppedRect(QSize size, const QRectF& rect);

// The same part without a copy: an image over the picture's own pixels (drawing into it
// draws into them), which keeps the picture's memory while it lives. For a picture that is
// cut and then drawn on or resized, where a copy would only double the memory for a while.
QImage croppedInPlace(const QImage& image, const QRectF& rect);

} // namespace zv
