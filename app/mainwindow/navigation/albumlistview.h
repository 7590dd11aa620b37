#pragma once
// picListView: the card pane of the three album lists. Each list is drawn whole into a
// buffer of its own when it is stale, and the pane copies the band the scroll offset
// selects. A click on a card opens its album, the arrow keys move the list's keyboard
// focus, Shift-drag reorders the favourites. UI thread only.

#include "app/mainwindow/navigation/albumcardpane.h"
#include "platform/picturebox/picturecanvas.h"

#include <QWidget>

#include <array>
#include <functional>

namespace zv {

class clsListView;

class AlbumListView : public QWidget
{
    Q_OBJECT

public:
    struct Context
    {
        clsListView* lists = nullptr;
        std::array<int, 3>* drawn = nullptr; // m_ListDrawn: 0 stale
        std::array<int, 3>* focus = nullptr; // m_ListFocusNo
        const int* hn = nullptr;             // m_ListViewHN
        const bool* titleDisp = nullptr;     // mnuFileListTitleDisp checked
        std::function<QString()> openFolder; // OpenAlbFolder
        QString myDocumentsPath;
        // OpenAlbum(folder, NewMake, False, False): a click makes the folder an album
        // (NewMake True), the Space key opens only what already is one.
        std::function<int(const QString&, bool newMake)> openAlbum;
        std::function<bool()> busy; // BatchRunning
    };

    AlbumListView(Context context, QWidget* parent = nullptr);

    // The tab shown: 1 favourites, 2 recently opened, 3 newest.
    void setTab(int tab);
    int tab() const { return m_tab; }
    void DrawAlbumCards(int list);
    // Draws every stale list; repaints when one was drawn.
    void ReloadAlbumLists();
    void MoveAlbumListFocus(int list, int focus);
    int scrollY() const { return m_scrollY; }
    void setScrollFromBar(int value);
    const PictureCanvas& buffer(int list) const { return m_buffers[size_t(list)]; }
    // Card under a pane point, -1 for none.
    int hitTest(QPointF p, bool& onCard, bool& onTitle) const;

    // Thumbnails of the open album dragged over the cards: over answers the drop effect
    // for the album folder of the card under the pointer ("" beside the cards;
    // Qt::IgnoreAction refuses), dropped takes the drop there. Without them the pane
    // takes no drops.
    using PicturesOver = std::function<Qt::DropAction(const QString& albumFolder, Qt::KeyboardModifiers modifiers)>;
    using PicturesDropped = std::function<void(const QString& albumFolder, QPoint globalPos)>;
    void setPictureDrop(PicturesOver over, PicturesDropped dropped);

signals:
    // A card was released on after a press on its frame; the pane hides when overlaid.
    void albumOpened();
    void wheelTargetWanted();
    // A right press on card n's frame: its popup menu.
    void cardMenuRequested(int n, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    int list() const { return m_tab - 1; }
    int count() const;
    int hn() const;
    CardDrawOptions options(int list) const;
    QString cardFolderAt(QPointF p) const;

    Context m_ctx;
    std::array<PictureCanvas, 3> m_buffers;
    int m_tab = 1;
    int m_scrollY = 0;
    bool m_pressed = false;
    bool m_reordering = false;
    int m_pullNo = -1;
    QPoint m_dragPoint;
    PicturesOver m_picturesOver;
    PicturesDropped m_picturesDropped;
};

} // namespace zv
