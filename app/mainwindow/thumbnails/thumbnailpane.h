#pragma once
// ThumbnailPane: the thumbnail view of the main window. It owns the visible view picDisplay,
// its scroll bar vsbDisplay and the hidden canvas picThumb, lays the grid out, draws it,
// scrolls it, moves the focus frame, and answers keys, mouse gestures, drops, drags out and
// pastes. The album is read and changed only through IORVI; what lies outside the view
// (status bar, picture display, picture commands, dialogs) goes through ThumbnailPaneHost.
// frmMain owns the ThumbViewState and places picDisplay and vsbDisplay. UI thread.

#include "app/foundation/mousewheel.h"
#include "app/mainwindow/state/PendingPasteState.h"
#include "app/mainwindow/state/thumbviewstate.h"
#include "app/mainwindow/thumbnails/thumbcanvas.h"
#include "app/mainwindow/thumbnails/thumbdroptarget.h"
#include "app/mainwindow/thumbnails/thumbgridplan.h"
#include "app/mainwindow/thumbnails/thumbnailpanehost.h"
#include "app/mainwindow/thumbnails/thumbnailstore.h"
#include "app/mainwindow/thumbnails/thumbnailview.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScrollBar>

class QDragMoveEvent;
class QDropEvent;
class QMouseEvent;
class QPainter;
class QTimer;

namespace orvi {
class IORVI;
}

namespace zv {

struct ThumbGesture;

class DragCopyMimeData;

class ThumbnailPane : public QObject
{
    Q_OBJECT

public:
    // The view and the scroll bar become children of parentWidget (the pane itself is owned
    // by its creator and deletes them when it goes first); host answers for the rest of
    // the window and outlives the pane. wheel holds
    // the window's wheel positions (WheelThumbPos, WheelThumbStep); null: the pane's own.
    ThumbnailPane(orvi::IORVI& orvi, ThumbViewState& state, PendingPasteState& paste, QWidget* parentWidget,
                  ThumbnailPaneHost& host, WheelState* wheel = nullptr);
    ~ThumbnailPane() override;

    ThumbnailView* picDisplay() const { return m_view.data(); }
    QScrollBar* vsbDisplay() const { return m_bar.data(); }
    const QImage& picThumb() const { return m_canvas.image(); }

    // The open album's folders (OpenAlbFolder, AlbumInfoFolder, data folder); a different
    // album forgets the thumbnails kept for the one before.
    void setAlbumFolders(const QString& albumFolder, const QString& infoFolder, const QString& dataFolder);

    // The grid part of ArrangeWindowLayout: canvas, scroll steps, redraw, counter and copy.
    // false when the canvas could not be made and LargeThumbMax was lowered: the caller lays
    // the window out again.
    bool arrangeGrid(const ThumbGridPlan& plan, bool redraw);
    // The wheel's positions the pane keeps up to date.
    WheelState& wheelState() { return m_wheel; }
    // Timer6 with the wheel on the thumbnails: the bar takes the position the wheel asked for.
    void applyWheelPosition();
    // The same with the plan worked out for the view's own width (no side-by-side pane).
    bool arrangeGrid(bool redraw);
    // The plan of the view's own width.
    ThumbGridPlan planForView() const;

    void PaintThumbnailView();
    void MoveFocusFrame(int oldPicNo, int newPicNo);
    void SetFocusFrame(int newPicNo);
    ThumbHit ThumbnailHitTest(double x, double y) const;
    void DrawThumbnailCells(int fromPicNo, int toPicNo);
    void RedrawNumberBars();
    void RedrawThumbnailHeader(int picNo);
    // tmrSelectedPicMove: scrolls once, 10 ms after an album opened, to the first selected
    // picture; scrollToFirstSelected does it at once.
    void startSelectedPicMove();
    void scrollToFirstSelected();

    // Waits until every thumbnail asked for has been painted into the canvas.
    void waitForThumbnails();
    bool thumbnailsPending() const { return m_store.busy(); }

    // Entry points of picDisplay's events.
    void paintView(QPainter& painter, QSize size);
    void keyDown(int qtKey);
    void mouseDown(const QMouseEvent& event);
    void mouseMove(const QMouseEvent& event);
    void mouseUp(const QMouseEvent& event);
    void focusChanged(bool focused);
    void viewResized();
    void dragOver(QDragMoveEvent& event);
    void dragDrop(QDropEvent& event);
    // The data of a drag of picture copies out of the program: the copies are made, with
    // their progress shown and ended, when the drop target asks for the file list.
    DragCopyMimeData* dragOutData();
    // The end of every drag the view started, dropped or cancelled: the pending cut, copy
    // and drag state is cleared and the progress display ended.
    void OLECompleteDrag();
    // A Ctrl+click on a picture: the camera information window when its file carries a
    // shooting date, the picture information window otherwise.
    void showCameraInfoOrProperty(int picNo);

signals:
    // Thumbnails arrived and were painted into the canvas (and the view repainted).
    void thumbnailsPainted();
    // picDisplay changed its size: the window lays the grid out again.
    void viewSizeChanged();

private:
    void onScroll(int value);
    void onAutoScroll();
    void thumbnailsArrived(const QList<ThumbnailStore::Result>& results);
    // The control made a picture's thumbnails again by itself: its cell reads them again, once
    // the thumbnails asked for before have come (a request drops the one before it).
    void thumbnailRemade(int picNo);
    void drawRemade();
    QString counterText(int picNo) const;
    bool readOnly() const;
    void selectionChanged(const QList<int>& changed);
    void startDragOut();
    void startExpertDrag();
    void pasteFromClipboard(QPoint placeTwips);
    EditMenuFlags editMenuFlags() const;
    int buttonOf(const QMouseEvent& event) const;
    int shiftOf(const QMouseEvent& event) const;
    // Steps of the grid's layout.
    void applyCanvasPlan(const ThumbCanvasPlan& canvas);
    bool canvasNotHeld(const ThumbGeometry& g, int picN, int columns);
    void scrollToTop();
    void redrawGrid(int columns);
    // Steps of the mouse: a picture being moved follows the pointer; a drag or a click
    // starts what its gesture asks.
    void followPictureMove(QPointF pos, const ThumbGeometry& g);
    void startMoveGesture(const ThumbGesture& gesture, QPoint global, const std::optional<ThumbGeometry>& g);
    void releaseGesture(const ThumbGesture& click, QPoint global);
    QList<bool> selectionFlags() const;
    void selectRangeTo(int picNo, QList<bool> selected);
    void selectAllOrNone(int picNo, QList<bool> selected);

    orvi::IORVI& m_orvi;
    ThumbViewState& m_state;
    PendingPasteState& m_paste; // the window's pending cut, copy and drag
    WheelState m_ownWheel;
    WheelState& m_wheel;
    ThumbnailPaneHost& m_host;
    ThumbnailStore m_store;
    ThumbCanvas m_canvas;
    ThumbDropTarget m_drops;
    QPointer<ThumbnailView> m_view;
    QPointer<QScrollBar> m_bar;
    QTimer* m_timer7 = nullptr;
    QTimer* m_selectedPicMove = nullptr;
    QTimer* m_spareRelease = nullptr; // lets the canvas kept aside go once the window is idle
    QString m_albumFolder;
    QString m_infoFolder;
    QString m_dataFolder;
    QRect m_moveFrame; // the frame that follows the pointer during a picture move
    QList<int> m_remade; // pictures whose thumbnails the control made again, not yet read
    int m_pressButton = 0;
    bool m_scrolling = false;
};

} // namespace zv
