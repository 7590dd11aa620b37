#pragma once
// A drawing surface that keeps its font and text colour between calls, as the control's
// hidden picture box did, and the text drawing of the movie captions: a text wrapped into
// at most ten lines and placed by one of nine anchor points. Lengths are pixels of the
// surface's image. UI thread (fonts).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvi {

struct DrawingSurface
{
    QImage image;
    QFont font;
    QColor foreColor;
};

// The lines of a text: one line when it holds no CR or LF and fits the width limit; else
// lines grown one character at a time, each ending before a CR LF pair (which is dropped) or
// with the character that first made it wider than the limit. widthOf measures a text.
QStringList WrapTextLines(const QString& text, double widthLimit, const std::function<double(const QString&)>& widthOf);

// Draws the text wrapped into lines at the anchor (x, y) of the block: alignment 1..9 as
// top-left, middle-left, bottom-left, top-right, middle-right, bottom-right, top-centre,
// centre, bottom-centre; any other value puts the block at (0, 0). Lines all start at the
// block's left edge. height receives the block height, or -1 when the text needs more than
// ten lines (nothing is drawn then). Afterwards the surface's font is 9 points, bold when
// bold is not 0, and its colour the window-text colour.
void PrintWrappedText(DrawingSurface& surface, const QString& text, double widthLimit, double lineGap, double& height,
                      double x, double y, int alignment, int fontSize, const QColor& color, int bold);

} // namespace orvi
