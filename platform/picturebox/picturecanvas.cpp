/*
 * Implements the canvas's two layers. layer() returns the persistent image under AutoRedraw, or
 * otherwise a shown copy made on first use, and each drawing method paints into what it returns.
 * Scale units become pixels through toPixelX and toPixelY, and colours through colourOf. Each
 * printed text is recorded with its ink rectangle in the list of the same layer, so printedTexts()
 * matches screen(). cls, refresh and setPicture drop the shown copy, and filled boxes and pictures
 * drop the records of texts they wholly cover.
 */
#include "platform/picturebox/picturecanvas.h"

#include "platform/imaging/imagedraw.h"
#include "platform/picturebox/textlines.h"
#include "platform/text/fontalias.h"
#include "platform/text/olecolor.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace zv {

namespace {

// Rounds to the nearest whole pixel (halves to even in the default rounding mode), e.g. 2.5 gives
// 2 and 3.5 gives 4. The clamp keeps huge coordinates within int range.
int whole(double v)
{
    return int(std::clamp(std::nearbyint(v), -1e9, 1e9));
}

} // namespace

PictureCanvas::PictureCanvas(QSize pixels, ScaleMode mode, double twipsPerPixel)
    : m_mode(mode), m_twipsPerPixel(twipsPerPixel > 0 ? twipsPerPixel : 15.0)
{
    // Negative sizes become 0, which gives a null image.
    m_image = QImage(pixels.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    fillBackground(m_image);
}

void PictureCanvas::fillBackground(QImage& image) const
{
    if (image.isNull())
        return;
    // The back colour goes down first, then the box's picture at the top-left at its own size, so
    // cls and setPicture return to it.
    image.fill(colourOf(m_backColor));
    if (!m_picture.isNull()) {
        QPainter painter(&image);
        painter.drawImage(QPoint(0, 0), m_picture);
    }
}

void PictureCanvas::resize(QSize pixels)
{
    pixels = pixels.expandedTo(QSize(0, 0));
    if (pixels == m_image.size())
        return;
    // Makes an image of the new size in the back colour and copies the old pixels to its top-left,
    // cropped when the new size is smaller. A null result (a zero side) is returned unpainted.
    auto grown = [&](const QImage& old) {
        QImage next(pixels, QImage::Format_RGB32);
        if (next.isNull())
            return next;
        next.fill(colourOf(m_backColor));
        QPainter painter(&next);
        painter.drawImage(QPoint(0, 0), old);
        return next;
    };
    // The shown image is resized only while it is a separate copy; otherwise screen() is m_image,
    // which is resized next.
    if (!m_screenIsImage)
        m_screen = grown(m_screen);
    m_image = grown(m_image);
}

void PictureCanvas::setAutoRedraw(bool on)
{
    m_autoRedraw = on;
}

void PictureCanvas::setBackColor(int32_t colour)
{
    m_backColor = colour;
    // cls refills the persistent image only under AutoRedraw, so it is forced on for this call and
    // then restored. This way the new colour always reaches the persistent image.
    const bool keep = m_autoRedraw;
    m_autoRedraw = true;
    cls();
    m_autoRedraw = keep;
}

void PictureCanvas::setPicture(const QImage& picture)
{
    m_picture = picture.convertToFormat(QImage::Format_RGB32);
    fillBackground(m_image);
    // The repaint has wiped all earlier drawing, so its text records go as well.
    m_printed.clear();
    m_screenIsImage = true;
    m_screen = QImage();
    m_screenPrinted.clear();
}

void PictureCanvas::cls()
{
    // With AutoRedraw off, only temporary drawing is dropped; the persistent image and its text
    // records stay.
    if (m_autoRedraw) {
        fillBackground(m_image);
        m_printed.clear();
    }
    m_screenIsImage = true;
    m_screen = QImage();
    m_screenPrinted.clear();
    m_currentX = 0;
    m_currentY = 0;
}

void PictureCanvas::refresh()
{
    m_screenIsImage = true;
    m_screen = QImage();
    m_screenPrinted.clear();
}

QImage& PictureCanvas::layer()
{
    // Drawing with AutoRedraw on goes straight into the persistent image, and any shown copy is
    // dropped so that the box shows that image.
    if (m_autoRedraw) {
        m_screenIsImage = true;
        m_screen = QImage();
        m_screenPrinted.clear();
        return m_image;
    }
    // The first temporary drawing copies the persistent image and its text records; later drawing
    // stays on that copy until cls or refresh.
    if (m_screenIsImage) {
        m_screen = m_image.copy();
        m_screenPrinted = m_printed;
        m_screenIsImage = false;
    }
    return m_screen;
}

// Texts wholly under what was just painted are no longer seen.
void PictureCanvas::coverTexts(const QRectF& pixels)
{
    QList<PrintedText>& texts = printedLayer();
    // Only texts whose ink lies wholly inside are removed; texts that are partly covered stay.
    texts.removeIf([&](const PrintedText& t) { return pixels.contains(t.ink); });
}

QColor PictureCanvas::colourOf(int32_t colour) const
{
    return oleColorToQColor(colour == -1 ? m_foreColor : colour);
}

int PictureCanvas::toPixelX(double x) const
{
    return whole(x / unitsPerPixel());
}

int PictureCanvas::toPixelY(double y) const
{
    return whole(y / unitsPerPixel());
}

void PictureCanvas::line(double x1, double y1, double x2, double y2, int32_t colour)
{
    QImage& target = layer();
    const QPoint a(toPixelX(x1), toPixelY(y1));
    const QPoint b(toPixelX(x2), toPixelY(y2));
    // Dashed and dotted lines use a flat cap so the pattern does not run past the end points.
    if (m_drawStyle == DrawStyle::Solid) {
        drawLine(target, a, b, colourOf(colour), m_drawWidth);
    } else {
        QPainter painter(&target);
        QPen pen(colourOf(colour), m_drawWidth, m_drawStyle == DrawStyle::Dot ? Qt::DotLine : Qt::DashLine);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(a, b);
    }
    m_currentX = x2;
    m_currentY = y2;
}

void PictureCanvas::box(double x1, double y1, double x2, double y2, int32_t colour, bool filled)
{
    QImage& target = layer();
    // Sorting the corners makes any two opposite corners give the same box. QRect(QPoint, QPoint)
    // includes both corners: pixels 10 and 20 give a width of 11.
    const int left = std::min(toPixelX(x1), toPixelX(x2));
    const int right = std::max(toPixelX(x1), toPixelX(x2));
    const int top = std::min(toPixelY(y1), toPixelY(y2));
    const int bottom = std::max(toPixelY(y1), toPixelY(y2));
    const QRect rect(QPoint(left, top), QPoint(right, bottom));
    if (filled) {
        QPainter painter(&target);
        painter.fillRect(rect, colourOf(colour));
        // Only a filled box covers texts; an outline does not.
        coverTexts(QRectF(rect));
    } else if (m_drawStyle == DrawStyle::Solid) {
        drawRectangleOutline(target, QRectF(rect.x(), rect.y(), rect.width(), rect.height()), colourOf(colour),
                             m_drawWidth);
    } else {
        // Each line() call moves the current position, which is set to (x2, y2) again below.
        line(x1, y1, x2, y1, colour);
        line(x2, y1, x2, y2, colour);
        line(x2, y2, x1, y2, colour);
        line(x1, y2, x1, y1, colour);
    }
    m_currentX = x2;
    m_currentY = y2;
}

void PictureCanvas::pset(double x, double y, int32_t colour)
{
    QImage& target = layer();
    const int px = toPixelX(x);
    const int py = toPixelY(y);
    // A point outside the image draws nothing, but the current position still moves.
    if (target.valid(px, py))
        target.setPixel(px, py, colourOf(colour).rgb());
    m_currentX = x;
    m_currentY = y;
}

int32_t PictureCanvas::point(double x, double y) const
{
    // Reads the shown image, so temporary drawing counts.
    const QImage& shown = screen();
    const int px = toPixelX(x);
    const int py = toPixelY(y);
    if (!shown.valid(px, py))
        return -1;
    return qColorToOleColor(QColor(shown.pixel(px, py)));
}

void PictureCanvas::paintPicture(const QImage& picture, double x, double y, std::optional<double> width,
                                 std::optional<double> height, std::optional<QRectF> source)
{
    if (picture.isNull())
        return;
    QImage& target = layer();
    QRectF from(QPointF(0, 0), QSizeF(picture.size()));
    if (source) {
        const double u = unitsPerPixel();
        // The source is given in scale units and turned into picture pixels: at 15 twips a pixel,
        // a width of 1500 covers 100 pixels.
        from = QRectF(source->x() / u, source->y() / u, source->width() / u, source->height() / u);
    }
    const int left = toPixelX(x);
    const int top = toPixelY(y);
    // The size is taken as the difference of the rounded far and near edges, so pictures set side
    // by side meet without gaps. Without a width or height, the source's own pixel size is used.
    const int w = width ? toPixelX(x + *width) - left : whole(from.width());
    const int h = height ? toPixelY(y + *height) - top : whole(from.height());
    if (w == 0 || h == 0)
        return;
    QPainter painter(&target);
    // Reductions are smoothed; enlargements keep whole pixels, as the Windows box did.
    const bool shrinking = std::abs(w) < from.width() || std::abs(h) < from.height();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, shrinking);
    painter.drawImage(QRectF(left, top, w, h), picture, from);
    // Normalized so that a negative width or height still gives the covered area.
    coverTexts(QRectF(left, top, w, h).normalized());
}

QFont PictureCanvas::currentFont() const
{
    return pictureFont(m_fontSize, m_fontBold, fontFamilyFor(m_fontName));
}

double PictureCanvas::textWidth(const QString& text) const
{
    const QFontMetricsF metrics(currentFont());
    double widest = 0;
    for (const QString& line : splitTextLines(text))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The widest advance in pixels is converted to scale units.
    return widest * unitsPerPixel();
}

double PictureCanvas::textHeight(const QString& text) const
{
    // The line count times one em: "a\r\nb" is 2 lines of 12 pixels at 9 points, so 24 pixels,
    // which is 360 twips at 15 a pixel.
    return splitTextLines(text).size() * textLineHeight(currentFont()) * unitsPerPixel();
}

void PictureCanvas::printText(const QString& text, bool keepLine)
{
    QImage& target = layer();
    const QFont font = currentFont();
    const QFontMetricsF metrics(font);
    const double u = unitsPerPixel();
    const double lineHeight = textLineHeight(font) * u;
    // drawText puts the font's own ascent below the point; lift it to the em-box baseline.
    const double lift = metrics.ascent() - textBaseline(font);
    const QColor colour = colourOf(m_foreColor);
    const QStringList lines = splitTextLines(text);
    double x = m_currentX;
    double y = m_currentY;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            // Lines after the first start at the left edge, one line height lower.
            x = 0;
            y += lineHeight;
        }
        const QPointF topLeft(x / u, y / u - lift);
        drawText(target, topLeft, lines.at(i), font, colour);
        // Blank lines are not recorded. The tight glyph bounds are relative to the baseline, which
        // lies one ascent below the drawing point.
        if (!lines.at(i).trimmed().isEmpty())
            printedLayer().append(
                {lines.at(i),
                 metrics.tightBoundingRect(lines.at(i)).translated(topLeft.x(), topLeft.y() + metrics.ascent()),
                 colour});
        // With keepLine, x moves past the last line so that the next print continues on it.
        if (i + 1 == lines.size() && keepLine)
            x += metrics.horizontalAdvance(lines.at(i)) * u;
    }
    if (keepLine) {
        m_currentX = x;
        m_currentY = y;
    } else {
        // Otherwise the next print starts at the left edge, one line below the last line.
        m_currentX = 0;
        m_currentY = y + lineHeight;
    }
}

bool PictureCanvas::paintPixels(const std::function<void(QPainter&)>& paint)
{
    QImage& target = layer();
    // A canvas with no pixels has nothing to paint on, and the caller is told so.
    if (target.isNull())
        return false;
    QPainter painter(&target);
    paint(painter);
    return true;
}

void PictureCanvas::notePaintedText(const QString& text, const QRectF& inkPixels, const QColor& colour)
{
    // Blank texts are not recorded, as in printText.
    if (!text.trimmed().isEmpty())
        printedLayer().append({text, inkPixels, colour});
}

} // namespace zv
