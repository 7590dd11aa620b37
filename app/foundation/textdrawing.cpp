#include "app/foundation/textdrawing.h"

#include "app/foundation/printtables.h"
#include "platform/imaging/imagedraw.h"
#include "platform/text/fontalias.h"
#include "platform/text/olecolor.h"
#include "platform/text/rounding.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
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

// Offsets where the characters of a text end, so a cut never splits a surrogate pair.
std::vector<qsizetype> characterEnds(const QString& text)
{
    std::vector<qsizetype> ends;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ends.push_back(i + 1);
    }
    return ends;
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

// The text broken into lines at CR LF and before the character that would make a line
// wider than the width; a character wider than the width still makes a line of its own,
// so the breaking always moves on.
std::vector<BoxLine> breakIntoBoxLines(DrawingSurface& surface, const QString& text, double width)
{
    std::vector<BoxLine> lines;
    qsizetype start = 0;
    auto close = [&](qsizetype end) {
        const QString line = text.mid(start, end - start);
        lines.push_back({line, surface.textWidth(line)});
    };
    const std::vector<qsizetype> ends = characterEnds(text);
    for (size_t c = 0; c < ends.size(); ++c) {
        const qsizetype begin = c == 0 ? 0 : ends[c - 1];
        if (begin < start)
            continue; // the LF of a CR LF pair
        if (text.at(begin) == QLatin1Char('\r') && begin + 1 < text.size() && text.at(begin + 1) == QLatin1Char('\n')) {
            close(begin);
            start = begin + 2;
            continue;
        }
        if (begin > start && surface.textWidth(text.mid(start, ends[c] - start)) > width) {
            close(begin);
            start = begin;
        }
    }
    close(text.size());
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

// Draws the whole lines that fit the box, each h high, from the edge or the middle the
// vertical alignment names.
void drawBoxLines(DrawingSurface& surface, const std::vector<BoxLine>& lines, double h, const TextBox& box,
                  int32_t color)
{
    const int n = int(lines.size());
    auto drawLine = [&](int k, double y) {
        DrawOutlinedLine(surface, lines[size_t(k)].text, color, h, lineLeft(lines[size_t(k)], box), y);
    };
    switch (box.vAlign) {
    case 0:
        for (int k = 0; k < n && (k + 1) * h <= box.height; ++k)
            drawLine(k, box.top + k * h);
        break;
    case 2:
        for (int k = n - 1; k >= 0 && (n - k) * h <= box.height; --k)
            drawLine(k, box.top + box.height - (n - k) * h);
        break;
    case 1: {
        const double first = box.top + (box.height - n * h) / 2;
        const int m = n / 2;
        for (int k = m; k < n && first + k * h + h <= box.top + box.height; ++k)
            drawLine(k, first + k * h);
        for (int k = m - 1; k >= 0 && first + k * h >= box.top; --k)
            drawLine(k, first + k * h);
        break;
    }
    default:
        break;
    }
}

// The text in the surface's font as outlined lines in the box; nothing for a box
// narrower than one full-width character, too many lines, or a line taller than the box.
void printOutlinedBlock(DrawingSurface& surface, const QString& text, const TextBox& box, int32_t color)
{
    if (box.width < surface.textWidth(kFullWidthChar))
        return;
    const std::vector<BoxLine> lines = breakIntoBoxLines(surface, text, box.width);
    if (lines.size() > size_t(kMaxBlockLines))
        return;
    const double h = surface.textHeight(lines.front().text);
    if (h > box.height)
        return;
    drawBoxLines(surface, lines, h, box, color);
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
    const QString ellipsis(QChar(0x2026));
    const std::vector<qsizetype> ends = characterEnds(text);
    QString shown = text + ellipsis;
    for (size_t kept = ends.size(); kept > 0 && surface.textWidth(shown) > maxWidth;) {
        --kept;
        shown = text.left(kept == 0 ? 0 : ends[kept - 1]) + ellipsis;
    }
    return shown;
}

void PrintAlignedTextInWidth(DrawingSurface& surface, const QString& text, int32_t x, int32_t y, int anchor,
                             double fontSize, double leastFontSize, double maxWidth, int32_t color, int bold)
{
    double size = fontSize;
    setFont(surface, size, bold);
    while (surface.textWidth(text) > maxWidth && size > leastFontSize) {
        size = std::max(leastFontSize, size - 0.5);
        setFont(surface, size, bold);
    }
    const QString shown = surface.textWidth(text) > maxWidth ? CutWithEllipsis(surface, text, maxWidth) : text;
    reset(surface);
    PrintAlignedText(surface, shown, x, y, anchor, size, color, bold);
}

int PrintFittedText(DrawingSurface& surface, const QString& text, double maxWidth, double x, double y, int anchor,
                    double fontSize, int32_t color, int bold)
{
    setFont(surface, fontSize, bold);
    if (maxWidth < 0) {
        reset(surface);
        return -1;
    }
    const std::vector<qsizetype> ends = characterEnds(text);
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
    surface.paintPixels([&](QPainter& painter) {
        // The text's top-left corner is at the point; a painter places the baseline.
        const QPointF baseline(px, py + QFontMetricsF(font, painter.device()).ascent());
        QPainterPath path;
        path.addText(baseline, font, text);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.strokePath(path, QPen(Qt::black, penWidth));
        painter.setFont(font);
        painter.setPen(fill);
        painter.drawText(baseline, text);
    });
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
                        double boxHeight, int vAlign, int hAlign, double fontSize, int32_t color, int bold)
{
    if (text.isEmpty())
        return;
    setFont(surface, fontSize, bold);
    printOutlinedBlock(surface, text, TextBox{left, top, boxWidth, boxHeight, vAlign, hAlign}, color);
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

    const std::vector<qsizetype> ends = characterEnds(text);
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

} // namespace zv
