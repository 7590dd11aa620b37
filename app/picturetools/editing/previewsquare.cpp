/*
 * Paints a framed square in the palette's button colour, optionally with guides, and the preview
 * image unscaled and centred when shown. previewRect places the image for both painting and hit
 * testing. A press on the shown image reports the pixel relative to the image's corner, and any
 * other press, including one while the image is hidden, reports besidePressed.
 */
#include "app/picturetools/editing/previewsquare.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zv {

PreviewSquare::PreviewSquare(bool withGuides, QWidget* parent) : QWidget(parent), m_guides(withGuides)
{
    setObjectName(QStringLiteral("Shape1"));
}

void PreviewSquare::setPreview(const QImage& image)
{
    m_image = image;
    update();
}

void PreviewSquare::setPreviewShown(bool shown)
{
    m_shown = shown;
    update();
}

QRect PreviewSquare::previewRect() const
{
    if (m_image.isNull())
        return {};
    // Centred by integer halving, so an image larger than the widget gets a negative offset: a
    // 120-wide image in a 100-wide square starts at x = -10.
    return {(width() - m_image.width()) / 2, (height() - m_image.height()) / 2, m_image.width(), m_image.height()};
}

void PreviewSquare::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_guides) {
        // The guides use the smaller side, so in a non-square widget they fill its top-left
        // square.
        const int s = std::min(width(), height()) - 1;
        p.drawEllipse(0, 0, s, s);
        p.drawLine(0, 0, s, s);
        p.drawLine(0, s, s, 0);
        p.drawLine(0, s / 2, s, s / 2);
        p.drawLine(s / 2, 0, s / 2, s);
    }
    if (m_shown && !m_image.isNull())
        p.drawImage(previewRect().topLeft(), m_image);
}

void PreviewSquare::mousePressEvent(QMouseEvent* event)
{
    const QRect r = previewRect();
    const QPoint at = event->position().toPoint();
    if (m_shown && r.contains(at))
        emit previewPressed(at - r.topLeft(), event->modifiers());
    else
        emit besidePressed();
}

} // namespace zv
