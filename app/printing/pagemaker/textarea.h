#pragma once
// A text area's text laid out in its box: broken at any character where the line would
// grow wider than the box (CR LF also breaks), at most 100 lines, the block aligned to the
// box's top, middle or bottom and never clipped to it. The layout is widget-free (the
// caller measures); the rendering draws a text area at a cell's size into an image with
// the area's font, colours and margins. Lengths are twips. UI thread (fonts).

#include "app/printing/pagemaker/pagemakerfiles.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace zv {

struct TextAreaLayout
{
    std::vector<QString> lines; // as drawn: a line that began at a CR LF without it
    double top = 0;             // top of the first line
    double pitch = 0;           // line spacing plus the text height
    int MsgH = -1;              // the block's height, -1 when nothing is drawn
};

struct TextMeasurer
{
    std::function<double(const QString&)> width; // one line's width (CR and LF measure nothing)
    double sampleWidth = 0;                      // width of "テキストの幅を求める"
    double sampleHeight = 0;                     // its height
};

TextAreaLayout LayoutTextArea(const QString& msg, double x, double y, double w, double h, double s, int position,
                              const TextMeasurer& measure);

// The cell of a text area as printed: the background over the whole cell, the text inside
// the margin. pixelsPerTwip sets the image's resolution; MsgH as the layout gives it.
QImage RenderTextAreaImage(const PageTextArea& area, double cellW, double cellH, double pixelsPerTwip, int* MsgH);

// A millimetre answer for the line spacing or the margin, 0 to 20, in twips.
enum class MmInput { Empty, NotNumeric, OutOfRange, Valid };
MmInput ParseMmTwips(const QString& answer, int16_t& twips);
// The current value in millimetres as the input box shows it ("#0.0").
QString TwipsAsMm(int twips);

// The editor's text as stored: trailing CR LF pairs dropped while more than two characters
// are left.
QString EditorTextToStore(QString text);

} // namespace zv
