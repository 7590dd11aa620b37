/*
 * AlbumListView keeps one pixel buffer per list (favourites, recently opened, newest) and paints
 * the shown list's buffer shifted up by the scroll offset. The drawn flags in the shared Context
 * mark each list: 0 means stale, and DrawAlbumCards sets -1 after it redraws. A left press on a
 * card's frame arms an open, and the release over a card opens that card's album. A Shift-move
 * after such a press on the favourites tab starts a reorder instead, and its release swaps the two
 * entries. Drops are taken only in the thumbnail view's own format and are passed to the callbacks
 * set by setPictureDrop.
 */
#include "app/mainwindow/navigation/albumlistview.h"

#include "app/mainwindow/navigation/clsListView.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace zv {

// The three buffers start without a size; DrawAlbumCards sizes each one before drawing into it.
AlbumListView::AlbumListView(Context context, QWidget* parent)
    : QWidget(parent), m_ctx(std::move(context)), m_buffers{PictureCanvas({}, PictureCanvas::ScaleMode::Pixels),
                                                            PictureCanvas({}, PictureCanvas::ScaleMode::Pixels),
                                                            PictureCanvas({}, PictureCanvas::ScaleMode::Pixels)}
{
    setObjectName(QStringLiteral("picListView"));
    // Strong focus lets arrow keys and Space reach keyPressEvent; mouse tracking runs
    // mouseMoveEvent with no button down, for tooltips and wheelTargetWanted.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(true);
}

int AlbumListView::count() const
{
    return m_ctx.lists && m_tab >= 1 && m_tab <= 3 ? m_ctx.lists->ListN(list()) : 0;
}

int AlbumListView::hn() const
{
    // Clamped to at least 1 because the card layout divides and takes remainders by hn.
    return m_ctx.hn ? std::max(1, *m_ctx.hn) : 3;
}

CardDrawOptions AlbumListView::options(int l) const
{
    CardDrawOptions o;
    o.hn = hn();
    o.openAlbFolder = m_ctx.openFolder ? m_ctx.openFolder() : QString();
    // -1 without a focus array, so no card's strip is drawn blue.
    o.focusNo = m_ctx.focus ? (*m_ctx.focus)[size_t(l)] : -1;
    o.titleDisp = m_ctx.titleDisp ? *m_ctx.titleDisp : true;
    o.myDocumentsPath = m_ctx.myDocumentsPath;
    return o;
}

void AlbumListView::setTab(int tab)
{
    // Other values are ignored, so list() stays within 0 to 2 and can index the buffers and the
    // shared arrays.
    if (tab < 1 || tab > 3)
        return;
    m_tab = tab;
    // Only a stale list is redrawn here; a list that is already drawn is just repainted from its
    // buffer.
    if (m_ctx.drawn && (*m_ctx.drawn)[size_t(list())] == 0)
        DrawAlbumCards(list());
    update();
}

void AlbumListView::DrawAlbumCards(int l)
{
    if (!m_ctx.lists || l < 0 || l > 2)
        return;
    PictureCanvas& b = m_buffers[size_t(l)];
    // The width is at least 1 so the buffer never has an empty size. Example: hn 3 gives floor(32
    // / 3 - 0.01) + 1 = 11 rows, so the height is 11 x 94 + 26 = 1060.
    b.resize(QSize(std::max(1, width()), ListBufferHeight(hn())));
    zv::DrawAlbumCards(b, AlbumCardsOfList(*m_ctx.lists, l), options(l));
    if (m_ctx.drawn)
        (*m_ctx.drawn)[size_t(l)] = -1;
}

void AlbumListView::ReloadAlbumLists()
{
    bool drew = false;
    for (int l = 0; l < 3; ++l) {
        // Every stale list is drawn, not only the shown one, so a later tab switch only repaints.
        if (m_ctx.drawn && (*m_ctx.drawn)[size_t(l)] == 0) {
            DrawAlbumCards(l);
            drew = true;
        }
    }
    if (drew)
        update();
}

void AlbumListView::MoveAlbumListFocus(int l, int focus)
{
    // Only the focus strips are repainted into the buffer. Example: focus row top 282, scroll 0,
    // pane height 300: 0 + 300 - 94 < 282, so the scroll becomes 282 - 300 + 94 = 76.
    const int top = PaintFocusStrips(m_buffers[size_t(l)], m_ctx.lists ? m_ctx.lists->ListN(l) : 0, hn(), focus);
    m_scrollY = ScrollForFocus(top, m_scrollY, height());
    update();
}

void AlbumListView::setScrollFromBar(int value)
{
    // A linear map onto 0 to (buffer height - pane height). Example: hn 3, pane height 500, value
    // 32767 gives 1060 - 500 = 560.
    m_scrollY = ListScrollFromBar(value, hn(), height());
    update();
}

int AlbumListView::hitTest(QPointF p, bool& onCard, bool& onTitle) const
{
    return AlbumCardHitTest(p.x(), p.y(), count(), hn(), m_scrollY, onCard, onTitle);
}

void AlbumListView::paintEvent(QPaintEvent*)
{
    if (m_ctx.busy && m_ctx.busy())
        return;
    QPainter p(this);
    p.drawImage(0, -m_scrollY, m_buffers[size_t(list())].image());
    if (m_reordering) {
        // While reordering, a green 90 x 70 box follows the pointer.
        p.setPen(QColor(0, 255, 0));
        p.drawRect(QRect(m_dragPoint - QPoint(45, 35), m_dragPoint + QPoint(45, 35)));
    }
    // A dotted black frame while focused, a solid button-colour frame otherwise; the focus-in and
    // focus-out handlers repaint so the frame switches.
    QPen pen(hasFocus() ? Qt::black : palette().color(QPalette::Button), 1, hasFocus() ? Qt::DotLine : Qt::SolidLine);
    p.setPen(pen);
    p.drawRect(QRect(QPoint(2, 2), QPoint(width() - 2, height() - 2)));
}

void AlbumListView::resizeEvent(QResizeEvent*)
{
    // The buffers take the pane's width: every list is drawn anew when shown.
    if (m_ctx.drawn)
        m_ctx.drawn->fill(0);
    // Redraws the shown list now; the other lists are redrawn when their tab is set.
    setTab(m_tab);
}

void AlbumListView::mousePressEvent(QMouseEvent* e)
{
    if (m_ctx.busy && m_ctx.busy())
        return;
    bool onCard = false, onTitle = false;
    const int n = hitTest(e->position(), onCard, onTitle);
    // Only the frame part of a card (above its title) arms the open; the release finishes it.
    if (e->button() == Qt::LeftButton && n != -1 && onCard)
        m_pressed = true;
    else if (e->button() == Qt::RightButton && n != -1 && onCard)
        emit cardMenuRequested(n, e->globalPosition().toPoint());
}

void AlbumListView::mouseMoveEvent(QMouseEvent* e)
{
    emit wheelTargetWanted();
    if (m_reordering) {
        m_dragPoint = e->position().toPoint();
        update();
        return;
    }
    bool onCard = false, onTitle = false;
    const int n = hitTest(e->position(), onCard, onTitle);
    // Exactly Shift, an armed press and the favourites tab are needed; clearing m_pressed keeps
    // the release from opening an album.
    if (e->modifiers() == Qt::ShiftModifier && m_pressed && n >= 0 && m_tab == 1) {
        m_pressed = false;
        m_reordering = true;
        m_pullNo = n;
        m_dragPoint = e->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
        update();
        return;
    }
    // The folder name is shown only when the card shows a title in its place.
    if (n != -1 && onTitle && m_ctx.titleDisp && *m_ctx.titleDisp && m_ctx.lists &&
        !m_ctx.lists->AlbTitle(list(), n).isEmpty())
        setToolTip(QFileInfo(m_ctx.lists->AlbFolder(list(), n)).fileName());
    else
        setToolTip(QString());
}

void AlbumListView::mouseReleaseEvent(QMouseEvent* e)
{
    bool onCard = false, onTitle = false;
    // The card under the release point is used, which need not be the card that was pressed.
    const int n = hitTest(e->position(), onCard, onTitle);
    if (m_reordering) {
        m_reordering = false;
        unsetCursor();
        // A drop on no card leaves the favourites as they are.
        if (n >= 0 && m_ctx.lists)
            m_ctx.lists->SwapList(0, m_pullNo, n);
        // Favourites are marked stale even when nothing was swapped, so setTab redraws the list
        // and drops the reorder box.
        if (m_ctx.drawn)
            (*m_ctx.drawn)[0] = 0;
        setTab(m_tab);
        return;
    }
    if (!m_pressed)
        return;
    m_pressed = false;
    // A return of 0 from openAlbum counts as an opened album.
    if (n < 0 || !m_ctx.lists || !m_ctx.openAlbum)
        return;
    if (m_ctx.openAlbum(m_ctx.lists->AlbFolder(list(), n), true) == 0)
        emit albumOpened();
}

void AlbumListView::keyPressEvent(QKeyEvent* e)
{
    if (!m_ctx.focus || !m_ctx.lists)
        return;
    const int l = list();
    int& f = (*m_ctx.focus)[size_t(l)];
    if (e->key() == Qt::Key_Space) {
        if (f >= 0 && m_ctx.openAlbum)
            m_ctx.openAlbum(m_ctx.lists->AlbFolder(l, f), false);
        return;
    }
    // f refers into the shared focus array, so the new focus persists; strips and scroll move only
    // on a change.
    const int next = NextListFocus(e->key(), f, count(), hn());
    if (next != f) {
        f = next;
        MoveAlbumListFocus(l, f);
    }
}

void AlbumListView::focusInEvent(QFocusEvent*)
{
    update();
}

void AlbumListView::focusOutEvent(QFocusEvent*)
{
    update();
}

void AlbumListView::setPictureDrop(PicturesOver over, PicturesDropped dropped)
{
    m_picturesOver = std::move(over);
    m_picturesDropped = std::move(dropped);
    // Without an over callback the pane takes no drops at all.
    setAcceptDrops(bool(m_picturesOver));
}

QString AlbumListView::cardFolderAt(QPointF p) const
{
    bool onCard = false, onTitle = false;
    const int n = hitTest(p, onCard, onTitle);
    return n >= 0 && m_ctx.lists ? m_ctx.lists->AlbFolder(list(), n) : QString();
}

namespace {

// Only the thumbnail view's own drags of the open album's pictures are taken.
bool carriesPictures(const QMimeData* data)
{
    return data && data->hasFormat(QStringLiteral("application/x-zendravolist-pictures"));
}

} // namespace

void AlbumListView::dragEnterEvent(QDragEnterEvent* e)
{
    if (m_picturesOver && carriesPictures(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void AlbumListView::dragMoveEvent(QDragMoveEvent* e)
{
    // Refused while busy, as clicks are.
    if (!m_picturesOver || !carriesPictures(e->mimeData()) || (m_ctx.busy && m_ctx.busy())) {
        e->ignore();
        return;
    }
    const Qt::DropAction action = m_picturesOver(cardFolderAt(e->position()), e->modifiers());
    if (action == Qt::IgnoreAction) {
        e->ignore();
        return;
    }
    e->setDropAction(action);
    e->accept();
}

void AlbumListView::dropEvent(QDropEvent* e)
{
    if (!m_picturesDropped || !carriesPictures(e->mimeData()) || (m_ctx.busy && m_ctx.busy())) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // The global point lets the receiver place something at the drop position.
    m_picturesDropped(cardFolderAt(e->position()), mapToGlobal(e->position().toPoint()));
}

} // namespace zv
