#pragma once
// The picture box control: a widget that shows a PictureCanvas filling it and reports
// the mouse in the canvas's scale units. The canvas follows the widget's size; drawing
// through canvas() is shown at the next paint (call update(), or draw through the
// widget's own methods, which do it). Mouse buttons and shift states carry the Windows
// numbers (buttons 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt). UI thread.

#include "platform/picturebox/picturecanvas.h"

#include <QWidget>

namespace zv {

class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr, PictureCanvas::ScaleMode mode = PictureCanvas::ScaleMode::Twips);

    PictureCanvas& canvas() { return m_canvas; }
    const PictureCanvas& canvas() const { return m_canvas; }

    // Drawing shorthands that repaint the widget afterwards.
    void cls();
    // Drops temporary drawing and repaints (the Windows box's Refresh).
    void refresh();
    void line(double x1, double y1, double x2, double y2, int32_t colour = -1);
    void box(double x1, double y1, double x2, double y2, int32_t colour = -1, bool filled = false);
    void printText(const QString& text, bool keepLine = false);
    void paintPicture(const QImage& picture, double x, double y, std::optional<double> width = {},
                      std::optional<double> height = {}, std::optional<QRectF> source = {});

    static int windowsButton(Qt::MouseButton button);
    static int windowsShift(Qt::KeyboardModifiers modifiers);
    // The Windows key code of the keys the viewers handle (Enter, Pause, Escape, Space,
    // the arrows); 0 for any other key.
    static int windowsKeyCode(int qtKey);

signals:
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    PictureCanvas m_canvas;
    bool m_pressedInside = false;
};

} // namespace zv
