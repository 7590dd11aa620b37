#pragma once
// Measuring and drawing the program's own texts on a drawing surface (a picture box's
// canvas, the printed page, an image): anchored and cut-to-width texts, outlined texts
// (black around light letters, white around dark ones), blocks of outlined lines in a box, and breaking a text into
// lines for a width.
//
// Anchor codes: the given point is the text's left edge for 1-3, its right edge for 4-6 and
// its horizontal centre for 7-9; within each group its top, middle and bottom. Any other
// code draws the text from (0, 0). Bold flag: 0 regular, 1 bold, anything else keeps the
// surface's setting. Colours are &HBBGGRR values; the outlined procedures take 24-bit
// colours only. After a procedure that changes the font (all but DrawOutlinedLine and
// WrapTextToWidth) the surface has font size 9 and the window-text colour;
// PrintOutlinedLines also sets bold off. UI thread.

#include "platform/picturebox/drawingsurface.h"
#include "platform/text/linebreaking.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>

namespace zv {

// The window-text system colour the procedures leave on the surface.
constexpr int32_t kWindowTextColor = int32_t(0x80000008);

// Width and height of the text in the font size and bold, in the surface's units.
void MeasureText(DrawingSurface& surface, const QString& text, double fontSize, int bold, double& width,
                 double& height);

// Prints the text with its anchor point at (x, y) in the colour.
void PrintAlignedText(DrawingSurface& surface, const QString& text, int32_t x, int32_t y, int anchor, double fontSize,
                      int32_t color, int bold);

// Prints the text as PrintAlignedText, its font made smaller (in half points, down to 4)
// until it is no wider than maxWidth. Returns false, printing nothing, when even the
// smallest size is too wide.
bool PrintAlignedTextWithin(DrawingSurface& surface, const QString& text, int32_t x, int32_t y, int anchor,
                            double fontSize, double maxWidth, int32_t color, int bold);

// Prints the text as PrintAlignedText within maxWidth, on one line (its line breaks read
// as blanks): its font made smaller (in half points, down to leastFontSize) and, when that
// is not enough, the text cut at its end with an ellipsis ("…" alone when nothing else fits).
void PrintAlignedTextInWidth(DrawingSurface& surface, const QString& text, int32_t x, int32_t y, int anchor,
                             double fontSize, double leastFontSize, double maxWidth, int32_t color, int bold);

// The text cut at its end so that it with "…" after it is no wider than maxWidth in the
// surface's current font ("…" alone when no character fits); a surrogate pair is never split.
QString CutWithEllipsis(DrawingSurface& surface, const QString& text, double maxWidth);

// A caption of one line kept inside the room from roomLeft to roomRight: its line breaks
// read as blanks, cut at its end with "…" where it is wider than the room, and moved into
// the room where its anchor point would put a part of it past an edge. Outlined (as
// PrintOutlinedText) or plain (as PrintAlignedText). Returns where the text was drawn in the
// surface's units; nothing is drawn (empty) where the room holds no character before "…".
QRectF PrintLineInRoom(DrawingSurface& surface, const QString& text, int32_t x, int32_t y, int anchor, double fontSize,
                       double roomLeft, double roomRight, int32_t color, int bold, bool outlined);

// Prints the text cut at its end to the maximum width (no mark for the cut part) with its
// anchor point at (x, y). Returns the number of characters cut, or -1 (nothing printed)
// for a negative maximum width.
int PrintFittedText(DrawingSurface& surface, const QString& text, double maxWidth, double x, double y, int anchor,
                    double fontSize, int32_t color, int bold);

// Draws the text with its anchor point at (x, y): an outline h/12 pixels wide (at least 1,
// h the text's height) in the colour of OutlineColourFor, the colour inside.
void PrintOutlinedText(DrawingSurface& surface, const QString& text, int32_t x, int32_t y, int anchor, double fontSize,
                       int32_t color, int bold);

// Breaks the text into lines that fit the box width (BreakIntoLines) and draws them
// outlined in the box. vAlign 0 top, 1 middle, 2 bottom; hAlign 0 left, 1 centre, 2 right.
// Draws nothing for a box narrower than one full-width character, for 100 lines or more,
// or a line taller than the box; only whole lines are drawn, the first ones, the last
// drawn ending in "…" when some are left out (KeepFirstLines). With lineColour, each line
// takes the colour it answers for the line's rectangle (what it stands on may differ).
using LineColour = std::function<int32_t(const QRectF& line)>;
void PrintOutlinedLines(DrawingSurface& surface, const QString& text, double left, double top, double boxWidth,
                        double boxHeight, int vAlign, int hAlign, double fontSize, int32_t color, int bold,
                        const LineColour& lineColour = {});

// One outlined line with its top-left corner at (x, y) in the surface's current font;
// the outline's width comes from lineHeight. Changes no font setting.
void DrawOutlinedLine(DrawingSurface& surface, const QString& text, int32_t color, double lineHeight, double x,
                      double y);

// The outline of letters of the fill colour: black, or white for letters too dark to stand
// out from black (the higher contrast of the two).
QColor OutlineColourFor(const QColor& fill);

// The outline pen's width in pixels for a text height in pixels: h/12 rounded half to
// even, at least 1.
int OutlinePenWidth(double heightPixels);

// The text with CR LF inserted so that each line fits the width less 120 units where that
// is possible; every line holds at least one character. Empty for an empty text, or when
// the surface measures a full-width character as 0.
QString WrapTextToWidth(DrawingSurface& surface, const QString& text, int16_t width);

// A file name with CR LF inserted so that each line fits the width less 120 units, broken at
// its separators (BreakFileName) and never inside a run of letters or digits; a part that
// cannot be broken so ends the name, cut with "…".
QString WrapFileNameToWidth(DrawingSurface& surface, const QString& name, int16_t width);

} // namespace zv
