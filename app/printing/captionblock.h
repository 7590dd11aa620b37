#pragma once
// Captions drawn into a photo's own pixels (titles, comments, shooting dates and times):
// the text is broken into lines that fit the box's width (BreakIntoLines), each line
// centred, the block hanging from the box's top edge or standing on its bottom edge; the
// first lines that fit the box's height are kept, the last of them ending in "…" when the
// rest is left out. Lengths are pixels of the
// working picture. Used by the print maker's and the page maker's cells. UI thread (fonts).

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace zv {

class ImagingComponent;

enum class CaptionAnchor { Top = 0, Bottom = 2 };

struct CaptionLine
{
    QString text;
    double left = 0; // the line's box
    double top = 0;
};

// The lines to draw and where; empty when the text is empty, the box cannot hold one
// character of charWidth x lineHeight, or the text breaks into 100 lines or more.
std::vector<CaptionLine> LayoutCaptionBlock(const QString& msg, double x, double y, double w, double h,
                                            CaptionAnchor anchor, const std::function<double(const QString&)>& width,
                                            double charWidth, double lineHeight);

// Draws the block into the component's picture in the colour (&HBBGGRR) with a black edging.
// Returns the bottom of the lines drawn (y when none): a block below a title starts there.
// firstTop, when given, is set to the top of the first line drawn (y + h when none).
double DrawCaptionBlock(ImagingComponent& lead, const QString& msg, double x, double y, double w, double h,
                        CaptionAnchor anchor, int fontSize, int32_t colour, int bold, double* firstTop = nullptr);

// The width of the text in the component's font at that size (bold when not 0); it changes
// the component's font only.
double LEAD1DrawTextWidth(ImagingComponent& lead, const QString& msg, int fontSize, int fontBold);

} // namespace zv
