#include "app/foundation/textdrawing.h"

#include "app/foundation/printtables.h"
#include "platform/imaging/imagedraw.h"
#include "platform/picturebox/textlines.h"
#include "platform/text/fontalias.h"
#include "platform/text/linebreaking.h"
#include "platform/text/olecolor.h"
#include "platform/text/rounding.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv {

namespace {

// The measuring standards: one full-width character, and six of them.
const QString kFullWidthChar = QStringLiteral("幅");
const QString kSixFullWidth = QStringLiteral("漢字漢字漢字");
constexpr int kMaxBlockLines = 99;
constexpr double kWrapMargin = 120;

void setFont(DrawingSurface& surface, double fontSize, int bold)
{
    surface.setFontSize(fontSize);
    if (bold == 0 || bold == 1)
        surface.setFontBold(bold == 1);
}

void reset(DrawingSurface& surface)
{
    surface.setFontSize(9);
    surface.setForeColor(kWindowTextColor);
}

void printAt(DrawingSurface& surface, const QString& text, const QPointF& at)
{
    surface.setCurrentX(at.x());
    surface.setCurrentY(at.y());
    surface.printText(text);
}

// The box of a block of outlined lines and where the lines stand in it.
struct TextBox
{
    double left, top, width, height;
    int vAlign, hAlign;
};

struct BoxLine
{
    QString text;
    double width = 0;
};

std::vector<BoxLine> breakIntoBoxLines(DrawingSurface& surface, const QString& text, double width)
{
    std::vector<BoxLine> lines;
    for (const QString& line : BreakIntoLines(text, width, [&](const QString& t) { return surface.textWidth(t); }))
        lines.push_back({line, surface.textWidth(line)});
    return lines;
}

double lineLeft(const BoxLine& line, const TextBox& box)
{
    switch (box.hAlign) {
    case 0:
        return box.left;
    case 1:
        return box.left + (box.width - line.width) / 2;
    case 2:
        return box.left + box.width - line.width;
    default:
        return 0.0;
    }
}

// Draws the lines that fit the box, each h high, from the edge or the middle the vertical
// alignment names: the first ones, the last of them marked when the rest is left out.
void drawBoxLines(DrawingSurface& surface, std::vector<BoxLine> lines, double h, const TextBox& box, int32_t color,
                  const LineColour& lineColour)
{
    if (box.vAlign < 0 || box.vAlign > 2)
        return;
    const int room = int(std::floor(box.height / h + 1e-9));
    if (int(lines.size()) > room) {
        std::vector<QString> texts;
        for (const BoxLine& l : lines)
            texts.push_back(l.text);
        texts =
            KeepFirstLines(std::move(texts), room, box.width, [&](const QString& t) { return surface.textWidth(t); });
        lines.clear();
        for (const QString& t : texts)
            lines.push_back({t, surface.textWidth(t)});
    }
    const int n = int(lines.size());
    const double first = box.vAlign == 0   ? box.top
                         : box.vAlign == 2 ? box.top + box.height - n * h
                                           : box.top + (box.height - n * h) / 2;
    for (int k = 0; k < n; ++k) {
        const BoxLine& line = lines[size_t(k)];
        const double x = lineLeft(line, box), y = first + k * h;
        DrawOutlinedLine(surface, line.text, lineColour ? lineColour(QRectF(x, y, line.width, h)) : color, h, x, y);
    }
}

// The text in the surface's font as outlined lines in the box; nothing for a box
// narrower than one full-width character, too many lines, or a line taller than the box.
void printOutlinedBlock(DrawingSurface& surface, const QString& text, const TextBox& box, int32_t color,
                        const LineColour& lineColour)
{
    if (box.width < surface.textWidth(kFullWidthChar))
        return;
    const std::vector<BoxLine> lines = breakIntoBoxLines(surface, text, box.width);
    if (lines.size() > size_t(kMaxBlockLines))
        return;
    const double h = surface.textHeight(lines.front().text);
    if (h > box.height)
        return;
    drawBoxLines(surface, lines, h, box, color, lineColour);
}

} // namespace

void MeasureText(DrawingSurface& surface, const QString& text, double fontSize, int bold, double& width, double& height)
{
    setFont(surface, fontSize, bold);
    width = surface.textWidth(text);
    height = surface.textHeight(text);
    reset(surface);
}

void PrintAlignedText(DrawingSurface& surface, const QString& text, int32_t x, int32_t y, int anchor, double fontSize,
                      int32_t color, int bold)
{
    setFont(surface, fontSize, bold);
    const QPointF at = alignedTextOrigin(x, y, anchor, surface.textWidth(text), surface.textHeight(text));
    surface.setForeColor(color);
    printAt(surface, text, at);
    reset(surface);
}

bool PrintAlignedTextWithin(DrawingSurface& surface, const QString& text, int32_t x, int32_t y, int anchor,
                            double fontSize, double maxWidth, int32_t color, int bold)
{
    double size = fontSize;
    setFont(surface, size, bold);
    while (surface.textWidth(text) > maxWidth && size > 4) {
        size = std::max(4.0, size - 0.5);
        setFont(surface, size, bold);
    }
    const bool fits = surface.textWidth(text) <= maxWidth;
    reset(surface);
    if (fits)
        PrintAlignedText(surface, text, x, y, anchor, size, color, bold);
    return fits;
}

QString CutWithEllipsis(DrawingSurface& surface, const QString& text, double maxWidth)
{
    return CutToWidth(text, maxWidth, [&](const QString& t) { return surface.textWidth(t); });
}

void PrintAlignedTextInWidth(DrawingSurface& surface, const QString& text, int32_t x, int32_t y, int anchor,
                             double fontSize, double leastFontSize, double maxWidth, int32_t color, int bold)
{
    const QString line = JoinedToOneLine(text);
    double size = fontSize;
    setFont(surface, size, bold);
    while (surface.textWidth(line) > maxWidth && size > leastFontSize) {
        size = std::max(leastFontSize, size - 0.5);
        setFont(surface, size, bold);
    }
    const QString shown = surface.textWidth(line) > maxWidth ? CutWithEllipsis(surface, line, maxWidth) : line;
    reset(surface);
    PrintAlignedText(surface, shown, x, y, anchor, size, color, bold);
}

QRectF PrintLineInRoom(DrawingSurface& surface, const QString& text, int32_t x, int32_t y, int anchor, double fontSize,
                       double roomLeft, double roomRight, int32_t color, int bold, bool outlined)
{
    const double room = roomRight - roomLeft;
    setFont(surface, fontSize, bold);
    const QString shown = FitOneLine(text, room, [&](const QString& t) { return surface.textWidth(t); });
    const double w = surface.textWidth(shown), h = surface.textHeight(shown);
    reset(surface);
    // A line cut down to its mark alone shows nothing of itself: it is left out.
    if (text.isEmpty() || w > room || (shown == QString(QChar(0x2026)) && JoinedToOneLine(text) != shown))
        return {};
    QPointF at = alignedTextOrigin(x, y, anchor, w, h);
    at.setX(std::clamp(at.x(), roomLeft, roomRight - w));
    // The anchor that puts the text's left edge where it now stands, at the same height.
    const int left = anchor >= 1 && anchor <= 9 ? 1 + (anchor - 1) % 3 : 1;
    if (outlined)
        PrintOutlinedText(surface, shown, int32_t(std::floor(at.x())), y, left, fontSize, color, bold);
    else
        PrintAlignedText(surface, shown, int32_t(std::floor(at.x())), y, left, fontSize, color, bold);
    return QRectF(std::floor(at.x()), at.y(), w, h);
}

int PrintFittedText(DrawingSurface& surface, const QString& text, double maxWidth, double x, double y, int anchor,
                    double fontSize, int32_t color, int bold)
{
    setFont(surface, fontSize, bold);
    if (maxWidth < 0) {
        reset(surface);
        return -1;
    }
    const std::vector<qsizetype> ends = CharacterEnds(text);
    size_t kept = ends.size();
    QString cut = text;
    while (kept > 0 && surface.textWidth(cut) > maxWidth) {
        --kept;
        cut = text.left(kept == 0 ? 0 : ends[kept - 1]);
    }
    const QPointF at = alignedTextOrigin(x, y, anchor, surface.textWidth(cut), surface.textHeight(cut));
    surface.setForeColor(color);
    printAt(surface, cut, at);
    reset(surface);
    return int(ends.size() - kept);
}

int OutlinePenWidth(double heightPixels)
{
    const int width = int(roundHalfEven(heightPixels / 12));
    return width <= 0 ? 1 : width;
}

QColor OutlineColourFor(const QColor& fill)
{
    // Relative luminance: the outline that stands furthest from the letters, so that dark
    // letters on a dark picture still read (black on black did not).
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const double l = 0.2126 * channel(fill.redF()) + 0.7152 * channel(fill.greenF()) + 0.0722 * channel(fill.blueF());
    return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? QColor(Qt::black) : QColor(Qt::white);
}

void DrawOutlinedLine(DrawingSurface& surface, const QString& text, int32_t color, double lineHeight, double x,
                      double y)
{
    // Measured in the surface's units, drawn in its device pixels.
    const double units = surface.unitsPerPixel() > 0 ? surface.unitsPerPixel() : 1;
    const QFont font = pictureFont(surface.fontSize(), surface.fontBold(), fontFamilyFor(surface.fontName()));
    const double px = roundHalfEven(x / units);
    const double py = roundHalfEven(y / units);
    const int penWidth = OutlinePenWidth(lineHeight / units);
    const QColor fill = oleColorToQColor(color & 0xFFFFFF);
    QRectF ink;
    const bool painted = surface.paintPixels([&](QPainter& painter) {
        // The text's top-left corner is at the point; a painter places the baseline, where
        // the surface's own printing puts it (the em box's, not the face's taller ascent, which
        // set the line lower than its box and past the bottom of what holds it).
        const QFontMetricsF metrics(font, painter.device());
        const QPointF baseline(px, py + textBaseline(font));
        QPainterPath path;
        path.addText(baseline, font, text);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.strokePath(path, QPen(OutlineColourFor(fill), penWidth));
        painter.setFont(font);
        painter.setPen(fill);
        painter.drawText(baseline, text);
        ink = metrics.tightBoundingRect(text).translated(baseline).adjusted(-penWidth / 2.0, -penWidth / 2.0,
                                                                            penWidth / 2.0, penWidth / 2.0);
    });
    if (painted)
        surface.notePaintedText(text, ink, fill);
}

void PrintOutlinedText(DrawingSurface& surface, const QString& text, int32_t x, int32_t y, int anchor, double fontSize,
                       int32_t color, int bold)
{
    setFont(surface, fontSize, bold);
    const double h = surface.textHeight(text);
    const QPointF at = alignedTextOrigin(x, y, anchor, surface.textWidth(text), h);
    DrawOutlinedLine(surface, text, color, h, roundHalfEven(at.x()), roundHalfEven(at.y()));
    reset(surface);
}

void PrintOutlinedLines(DrawingSurface& surface, const QString& text, double left, double top, double boxWidth,
                        double boxHeight, int vAlign, int hAlign, double fontSize, int32_t color, int bold,
                        const LineColour& lineColour)
{
    if (text.isEmpty())
        return;
    setFont(surface, fontSize, bold);
    printOutlinedBlock(surface, text, TextBox{left, top, boxWidth, boxHeight, vAlign, hAlign}, color, lineColour);
    reset(surface);
    surface.setFontBold(false);
}

QString WrapTextToWidth(DrawingSurface& surface, const QString& text, int16_t width)
{
    if (text.isEmpty())
        return QString();
    const double k = roundHalfEven(surface.textWidth(kSixFullWidth) / 6);
    if (k <= 0)
        return QString();
    const int estimate = std::max(1, int(roundHalfEven(width / k)));
    const double limit = double(width) - kWrapMargin;

    const std::vector<qsizetype> ends = CharacterEnds(text);
    const size_t total = ends.size();
    // The text of characters [from, from + n).
    auto chars = [&](size_t from, size_t n) {
        const qsizetype begin = from == 0 ? 0 : ends[from - 1];
        return text.mid(begin, ends[from + n - 1] - begin);
    };
    QString result;
    size_t from = 0;
    while (from < total) {
        const size_t remaining = total - from;
        size_t take = remaining;
        if (surface.textWidth(chars(from, remaining)) >= limit) {
            // Widen from the estimate to the first count that is the whole rest or too
            // wide; the line holds one character less.
            size_t n = std::min<size_t>(size_t(estimate), remaining);
            while (n < remaining && surface.textWidth(chars(from, n)) <= limit)
                ++n;
            take = n - 1;
            // An estimate that was already too wide: narrow down where that is possible.
            while (take > 1 && surface.textWidth(chars(from, take)) > limit)
                --take;
            take = std::max<size_t>(take, 1);
        }
        if (from > 0)
            result += QStringLiteral("\r\n");
        result += chars(from, take);
        from += take;
    }
    return result;
}

QString WrapFileNameToWidth(DrawingSurface& surface, const QString& name, int16_t width)
{
    const std::vector<QString> lines =
        BreakFileName(name, double(width) - kWrapMargin, [&](const QString& t) { return surface.textWidth(t); });
    return QStringList(lines.begin(), lines.end()).join(QStringLiteral("\r\n"));
}

} // namespace zv
