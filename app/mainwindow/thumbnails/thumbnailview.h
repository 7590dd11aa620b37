#pragma once
// ThumbnailView: the visible thumbnail view picDisplay. It shows a window of the canvas at
// the scroll offset with its border and hands every key, mouse, focus and drop event to its
// ThumbnailPane, which decides what they mean; the wheel goes on to the main window. UI thread.

#include <QWidget>

namespace zv {

class ThumbnailPane;

class ThumbnailView : public QWidget
{
    Q_OBJECT

public:
    ThumbnailView(ThumbnailPane& pane, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    ThumbnailPane& m_pane;
};

} // namespace zv
