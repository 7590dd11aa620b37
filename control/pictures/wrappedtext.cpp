/*
 * Wraps a text into lines by measured width and draws the block on a DrawingSurface's image.
 * PrintWrappedText measures with the surface's font, lets WrapTextLines split the text, places the
 * block by its anchor and paints each line. Every return path restores the surface's font and
 * colour through resetSurface.
 */
#include "control/pictures/wrappedtext.h"

#include "platform/text/crlf.h"
#include "platform/text/rounding.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace orvi {

namespace {

constexpr int kMaxLines = 10;

void resetSurface(DrawingSurface& surface, int bold)
{
    surface.font.setPointSize(9);
    surface.font.setBold(bold != 0);
    surface.foreColor = QGuiApplication::palette().color(QPalette::WindowText);
}

} // namespace

QStringList WrapTextLines(const QString& text, double widthLimit, const std::function<double(const QString&)>& widthOf)
{
    // A text with no CR or LF that fits is returned whole, skipping the per-character loop.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')) && widthOf(text) <= widthLimit)
        return {text};
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (true) {
        if (start >= n) { // the text ended with a CR LF: one empty line follows it
            lines << QString();
            return lines;
        }
        // k starts at 1, so a line takes at least one character even when that character alone is
        // wider than the limit, and start always advances.
        for (qsizetype k = 1;; ++k) {
            const QString line = text.mid(start, k);
            // Only the CR LF pair ends a line; a lone CR or LF stays in the line as an ordinary
            // character.
            if (text.mid(start + k, 2) == zv::kCrLf) {
                lines << line;
                start += k + 2;
                break;
            }
            if (start + k >= n || widthOf(line) > widthLimit) {
                lines << line;
                start += k;
                if (start >= n)
                    return lines;
                break;
            }
        }
        // Stopping at kMaxLines + 1 lines is enough for the caller to refuse the text; the rest is
        // not split.
        if (lines.size() > kMaxLines)
            return lines;
    }
}

void PrintWrappedText(DrawingSurface& surface, const QString& text, double widthLimit, double lineGap, double& height,
                      double x, double y, int alignment, int fontSize, const QColor& color, int bold)
{
    surface.font.setPointSize(fontSize);
    // Other values of bold leave the font's current boldness for this drawing.
    if (bold == 0 || bold == 1)
        surface.font.setBold(bold == 1);
    // height stays -1 on both early returns.
    height = -1;
    if (surface.image.isNull()) {
        resetSurface(surface, bold);
        return;
    }
    const QFontMetricsF metrics(surface.font, &surface.image);
    const double lineHeight = metrics.height();
    const auto widthOf = [&metrics](const QString& s) { return metrics.horizontalAdvance(s); };
    const QStringList lines = WrapTextLines(text, widthLimit, widthOf);
    if (lines.size() > kMaxLines) {
        resetSurface(surface, bold);
        return;
    }
    double blockWidth = 0;
    for (const QString& line : lines)
        blockWidth = std::max(blockWidth, widthOf(line));
    blockWidth = zv::roundHalfEven(blockWidth);
    // Three lines of height 15 with a gap of 2 give 3 * 15 + 2 * 2 = 49.
    const double blockHeight = lines.size() * lineHeight + (lines.size() - 1) * lineGap;

    double left = 0;
    double top = 0;
    if (alignment >= 1 && alignment <= 9) {
        // Alignment 8 gives column 2 and row 1, so left = x - blockWidth / 2 and top = y -
        // blockHeight / 2.
        const int column = (alignment - 1) / 3; // 0 left edge at x, 1 right edge at x, 2 centred
        const int row = (alignment - 1) % 3;    // 0 top at y, 1 middle at y, 2 bottom at y
        left = x - (column == 0 ? 0 : column == 1 ? blockWidth : blockWidth / 2);
        top = y - (row == 0 ? 0 : row == 1 ? blockHeight / 2 : blockHeight);
        left = zv::roundHalfEven(left);
        top = zv::roundHalfEven(top);
    }

    QPainter painter(&surface.image);
    painter.setFont(surface.font);
    painter.setPen(color);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(left, top + i * (lineHeight + lineGap) + metrics.ascent()), lines[i]);
    painter.end();
    height = blockHeight;
    resetSurface(surface, bold);
}

} // namespace orvi
