/*
 * Forwards every paint, key, mouse, focus, resize and drag event of the thumbnail widget to the
 * ThumbnailPane it was built with; the widget keeps no state of its own beyond that reference.
 * Painting hands the pane a QPainter and the widget's size. Wheel events are ignored so they
 * travel up to the parent, and Tab is kept out of focus chaining so the pane receives it as an
 * ordinary key.
 */
#include "app/mainwindow/thumbnails/thumbnailview.h"

#include "app/mainwindow/thumbnails/thumbnailpane.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace zv {

ThumbnailView::ThumbnailView(ThumbnailPane& pane, QWidget* parent) : QWidget(parent), m_pane(pane)
{
    setObjectName(QStringLiteral("picDisplay"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // Mouse tracking is on so mouseMove reaches the pane with no button held, not only during
    // drags.
    setMouseTracking(true);
    // With WA_OpaquePaintEvent Qt does not clear the background before paintEvent, so paintView
    // must fill all of size() or stale pixels remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ThumbnailView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_pane.paintView(p, size());
}

void ThumbnailView::keyPressEvent(QKeyEvent* event)
{
    m_pane.keyDown(event->key());
    // Each key is accepted whatever the pane did with it, so no key press propagates to the parent
    // widget.
    event->accept();
}

void ThumbnailView::mousePressEvent(QMouseEvent* event)
{
    m_pane.mouseDown(*event);
}

void ThumbnailView::mouseMoveEvent(QMouseEvent* event)
{
    m_pane.mouseMove(*event);
}

void ThumbnailView::mouseReleaseEvent(QMouseEvent* event)
{
    m_pane.mouseUp(*event);
}

void ThumbnailView::wheelEvent(QWheelEvent* event)
{
    // The main window's wheel hook moves the view (through the wheel target and Timer6).
    event->ignore();
}

void ThumbnailView::focusInEvent(QFocusEvent*)
{
    m_pane.focusChanged(true);
}

void ThumbnailView::focusOutEvent(QFocusEvent*)
{
    m_pane.focusChanged(false);
}

void ThumbnailView::resizeEvent(QResizeEvent*)
{
    m_pane.viewResized();
}

void ThumbnailView::dragEnterEvent(QDragEnterEvent* event)
{
    m_pane.dragOver(*event);
}

void ThumbnailView::dragMoveEvent(QDragMoveEvent* event)
{
    m_pane.dragOver(*event);
}

void ThumbnailView::dropEvent(QDropEvent* event)
{
    m_pane.dragDrop(*event);
}

bool ThumbnailView::focusNextPrevChild(bool)
{
    // Tab belongs to the grid, not to focus chaining.
    return false;
}

} // namespace zv
