/*
 * Drawing into picture bands. Each function first makes the image RGB32, then shifts picture
 * coordinates up by firstRow, so a band drawn alone matches the same rows of the whole picture.
 * Rectangles are filled strips rather than stroked. Text measurement is cached per thread. Text
 * edging is either eight one-pixel offset copies or a stroked outline path, chosen by
 * textEdgeWidth.
 */
#include "platform/imaging/imagedraw.h"

#include "platform/imaging/imagefile.h"
#include "platform/threads/paralleljobs.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

void makeRgb32(QImage& image)
{
    if (image.format() != QImage::Format_RGB32)
        image = toRgb32(image);
}

int whole(double v)
{
    // Clamped before the conversion to int, so coordinates far outside the picture stay
    // representable.
    return int(std::clamp(std::nearbyint(v), -1e9, 1e9));
}

} // namespace

void drawRectangleOutline(QImage& image, const QRectF& rect, QColor pen, int penWidth, int firstRow)
{
    makeRgb32(image);
    if (image.isNull() || penWidth < 1)
        return;
    const int x0 = whole(rect.left());
    const int y0 = whole(rect.top()) - firstRow;
    const int x1 = whole(rect.left() + rect.width());
    const int y1 = whole(rect.top() + rect.height()) - firstRow;
    // An empty or inverted rectangle draws nothing.
    if (x1 <= x0 || y1 <= y0)
        return;
    QPainter painter(&image);
    const int w = x1 - x0;
    const int h = y1 - y0;
    // The pen is limited to the rectangle's sides, so a thick pen on a small rectangle fills it
    // and never spills past its edges.
    const int p = std::min({penWidth, w, h});
    painter.fillRect(QRect(x0, y0, w, p), pen);
    painter.fillRect(QRect(x0, y1 - p, w, p), pen);
    painter.fillRect(QRect(x0, y0, p, h), pen);
    painter.fillRect(QRect(x1 - p, y0, p, h), pen);
}

void drawLine(QImage& image, QPointF a, QPointF b, QColor colour, int penWidth, int firstRow)
{
    makeRgb32(image);
    if (image.isNull())
        return;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // At least one pixel wide, whatever penWidth is given.
    QPen pen(colour, std::max(1, penWidth));
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(QPoint(whole(a.x()), whole(a.y()) - firstRow), QPoint(whole(b.x()), whole(b.y()) - firstRow));
}

QFont pictureFont(double points, bool bold, const QString& family)
{
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    // 12 points give 16 pixels; a size that would round below 1 is raised to 1.
    font.setPixelSize(std::max(1, whole(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

QSizeF measureText(const QFont& font, const QString& text)
{
    // Every measure takes Qt's one font lock, which the window's painting of text waits for;
    // captions are measured piece by piece, band after band, on every core at once. So each
    // thread keeps what it measured.
    thread_local QHash<QString, QSizeF> measured;
    // A NUL separates font key and text, so two different pairs cannot join into the same key.
    const QString key = font.key() + QChar(0) + text;
    if (const auto found = measured.constFind(key); found != measured.cend())
        return *found;
    // Dropping the whole cache at 8192 entries keeps each thread's memory bounded; only a miss
    // waits for awaitWindowsTurn and measures.
    if (measured.size() >= 8192)
        measured.clear();
    awaitWindowsTurn();
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    measured.insert(key, size);
    return size;
}

int textEdgeWidth(const QFont& font)
{
    // Height 32 gives 2 pixels; height 20 gives 1.25, rounded to 1.
    return std::max(1, int(std::lround(QFontMetricsF(font).height() / 16)));
}

void drawText(QImage& image, QPointF topLeft, const QString& text, const QFont& font, QColor colour,
              std::optional<QColor> edge, int firstRow)
{
    makeRgb32(image);
    if (image.isNull() || text.isEmpty())
        return;
    awaitWindowsTurn();
    QPainter painter(&image);
    painter.setFont(font);
    // QPainter::drawText places text by its baseline, so the top-left corner is moved down by the
    // ascent.
    QPointF baseline = topLeft + QPointF(0, QFontMetricsF(font).ascent());
    // Shifted once placed, so that a band's text lies where the whole picture's does.
    baseline.ry() -= firstRow;
    const int width = edge ? textEdgeWidth(font) : 0;
    // A one-pixel edging is the text drawn at the eight neighbouring one-pixel offsets.
    if (edge && width == 1) {
        painter.setPen(*edge);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx || dy)
                    painter.drawText(baseline + QPointF(dx, dy), text);
            }
        }
    } else if (edge) {
        // The letters' outline stroked twice the edging wide: half of it lies outside them.
        QPainterPath path;
        path.addText(baseline, font, text);
        // save and restore keep antialiasing to the stroke alone.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.strokePath(path, QPen(*edge, 2.0 * width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.restore();
    }
    // Drawn last, so the fill covers the inner half of the edging.
    painter.setPen(colour);
    painter.drawText(baseline, text);
}

} // namespace zv
