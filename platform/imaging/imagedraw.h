#pragma once
// Drawing into a picture's own pixels: rectangle outlines, lines and texts with an edging.
// The image must be Format_RGB32 (as the imaging layer gives); others are converted first.
// An image may hold a band of the picture, its rows from firstRow down: coordinates are the
// picture's, and each band gets exactly the pixels the whole picture would (a line or text
// cut by the band's first row excepted: see ImagingComponent::setFirstRow).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>

#include <optional>

namespace zv {

// The outline of the rectangle, penWidth pixels thick, lying inside it. Coordinates are
// rounded to whole pixels (halves to even): the outline covers columns round(left) to
// round(left + width) - 1 and rows round(top) to round(top + height) - 1.
void drawRectangleOutline(QImage& image, const QRectF& rect, QColor pen, int penWidth = 1, int firstRow = 0);

// A line from a to b, both end points included, without smoothing.
void drawLine(QImage& image, QPointF a, QPointF b, QColor pen, int penWidth = 1, int firstRow = 0);

// The font of the given size in points (at 96 dots per inch, so 12 points are 16 pixels).
QFont pictureFont(double points, bool bold, const QString& family = {});

// Width and height in pixels of the text drawn in that font (one line).
QSizeF measureText(const QFont& font, const QString& text);

// The width in pixels of the edging around the letters of a text in that font: a sixteenth
// of its line height, at least one pixel (one pixel alone is a hair on a 600-dpi print).
int textEdgeWidth(const QFont& font);

// The text drawn with its top-left corner at topLeft; with an edge colour, every letter gets
// an edging textEdgeWidth wide in that colour around it first.
void drawText(QImage& image, QPointF topLeft, const QString& text, const QFont& font, QColor colour,
              std::optional<QColor> edge = {}, int firstRow = 0);

} // namespace zv
