/*
 * Lays out and draws caption blocks through the imaging component. LayoutCaptionBlock is pure
 * arithmetic over a width callback. DrawCaptionBlock sets the edge, font and colour, measures one
 * character cell, lays out with the component's own measure and draws each returned line.
 */
#include "app/printing/captionblock.h"

#include "app/foundation/textdrawing.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/text/olecolor.h"

#include <cmath>

namespace zv {

namespace {

// At or above this many broken lines the whole block is refused rather than cut.
constexpr int kMaxLines = 100;
// Its measured width and height serve as the character cell and the line height.
const QString kCharCell = QStringLiteral("書");

} // namespace

std::vector<CaptionLine> LayoutCaptionBlock(const QString& msg, double x, double y, double w, double h,
                                            CaptionAnchor anchor, const std::function<double(const QString&)>& width,
                                            double charWidth, double lineHeight)
{
    std::vector<CaptionLine> out;
    if (msg.isEmpty() || charWidth > w || lineHeight > h)
        return out;
    std::vector<QString> lines = BreakIntoLines(msg, w, width);
    if (int(lines.size()) >= kMaxLines)
        return out;
    // The first lines are kept, the cut marked: a reader misses the end, not the start.
    lines = KeepFirstLines(std::move(lines), int(std::floor(h / lineHeight + 1e-9)), w, width);
    // The 1e-9 lets a height that is an exact multiple of the line height keep every line despite
    // rounding.
    const int count = int(lines.size());
    // Bottom anchor example: with y 100, h 60 and two lines of 20, the lines start at 120 and end
    // at 160, the box's bottom.
    const double first = anchor == CaptionAnchor::Top ? y : y + h - count * lineHeight;
    for (int k = 0; k < count; ++k)
        out.push_back({lines[size_t(k)], x + (w - width(lines[size_t(k)])) / 2, first + k * lineHeight});
    return out;
}

double DrawCaptionBlock(ImagingComponent& lead, const QString& msg, double x, double y, double w, double h,
                        CaptionAnchor anchor, int fontSize, int32_t colour, int bold, double* firstTop)
{
    // Preset, so a caller sees y + h when the text is empty or nothing fits.
    if (firstTop)
        *firstTop = y + h;
    if (msg.isEmpty())
        return y;
    lead.setTextEdge(QColor(0, 0, 0));
    lead.setFont(fontSize, bold != 0);
    lead.setTextColour(oleColorToQColor(colour));
    const double cw = lead.textWidth(kCharCell);
    const double ch = lead.textHeight(kCharCell);
    const auto lines = LayoutCaptionBlock(
        msg, x, y, w, h, anchor, [&lead](const QString& t) { return lead.textWidth(t); }, cw, ch);
    for (const CaptionLine& line : lines) {
        lead.setTextRect(QRectF(line.left, line.top, w + cw * 0.1, h + ch * 0.1));
        lead.drawText(line.text);
    }
    if (firstTop && !lines.empty())
        *firstTop = lines.front().top;
    return lines.empty() ? y : lines.back().top + ch;
}

double LEAD1DrawTextWidth(ImagingComponent& lead, const QString& msg, int fontSize, int fontBold)
{
    lead.setFont(fontSize, fontBold != 0);
    return lead.textWidth(msg);
}

} // namespace zv
