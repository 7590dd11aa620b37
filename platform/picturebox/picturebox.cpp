/*
 * Wraps a PictureCanvas in a widget. Each drawing shorthand forwards to the canvas and then
 * schedules a repaint, and paintEvent copies the canvas's shown image onto the widget. Mouse
 * events are turned into the Windows button and shift numbers, with positions scaled by the
 * canvas's units per pixel, before they are emitted. A press that started in the widget and is
 * released inside it also emits clicked.
 */
#include "platform/picturebox/picturebox.h"

#include "platform/picturebox/screentwips.h"

#include <QMouseEvent>
#include <QPainter>

namespace zv {

// The canvas starts with no pixels and takes its real size from the first resizeEvent; its twips
// factor comes from the primary screen.
PictureBox::PictureBox(QWidget* parent, PictureCanvas::ScaleMode mode)
    : QWidget(parent), m_canvas(QSize(), mode, screenTwipsPerPixel())
{
    // The canvas follows the widget's size, so paintEvent covers every pixel and Qt need not clear
    // the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With tracking on, mouseMove is also emitted while no button is held, with a button value of
    // 0.
    setMouseTracking(true);
}

void PictureBox::cls()
{
    m_canvas.cls();
    update();
}

void PictureBox::refresh()
{
    m_canvas.refresh();
    update();
}

void PictureBox::line(double x1, double y1, double x2, double y2, int32_t colour)
{
    m_canvas.line(x1, y1, x2, y2, colour);
    update();
}

void PictureBox::box(double x1, double y1, double x2, double y2, int32_t colour, bool filled)
{
    m_canvas.box(x1, y1, x2, y2, colour, filled);
    update();
}

void PictureBox::printText(const QString& text, bool keepLine)
{
    m_canvas.printText(text, keepLine);
    update();
}

void PictureBox::paintPicture(const QImage& picture, double x, double y, std::optional<double> width,
                              std::optional<double> height, std::optional<QRectF> source)
{
    m_canvas.paintPicture(picture, x, y, width, height, source);
    update();
}

int PictureBox::windowsButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// Each modifier adds its own bit, so Ctrl and Alt together give 6.
int PictureBox::windowsShift(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

int PictureBox::windowsKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    default:
        return 0;
    }
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_canvas.screen());
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    // The canvas keeps what is drawn at the top-left; new area gets the back colour.
    m_canvas.resize(event->size());
    QWidget::resizeEvent(event);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    m_pressedInside = true;
    // Device pixels times units per pixel: at 15 twips a pixel, pixel x 10 is reported as 150.
    const double u = m_canvas.unitsPerPixel();
    emit mouseDown(windowsButton(event->button()), windowsShift(event->modifiers()), event->position().x() * u,
                   event->position().y() * u);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    const double u = m_canvas.unitsPerPixel();
    int buttons = 0;
    // buttons() holds every button still down, so values combine: left and right together report
    // 3.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (event->buttons() & b)
            buttons |= windowsButton(b);
    }
    emit mouseMove(buttons, windowsShift(event->modifiers()), event->position().x() * u, event->position().y() * u);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const double u = m_canvas.unitsPerPixel();
    emit mouseUp(windowsButton(event->button()), windowsShift(event->modifiers()), event->position().x() * u,
                 event->position().y() * u);
    // clicked fires only when the press was in this widget and the release lands inside it. The
    // flag is reset afterwards, so a release with no earlier press does not click.
    if (m_pressedInside && rect().contains(event->position().toPoint()))
        emit clicked();
    m_pressedInside = false;
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked();
    // Qt sends the double click in place of the second press, so the press is replayed. This emits
    // mouseDown and sets the press flag, so the release that follows also emits mouseUp and
    // clicked.
    mousePressEvent(event);
}

} // namespace zv
