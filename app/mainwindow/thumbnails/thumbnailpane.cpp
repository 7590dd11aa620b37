/*
 * Owns the thumbnail view widget, its vertical scroll bar and timers, and ties them to the canvas,
 * the thumbnail store and the album object. arrangeGrid plans the layout from the view's size,
 * sizes the canvas, draws the cells and sets the scroll state; paintView copies the canvas shifted
 * by the scroll offset. Presses, moves and releases go through the hit test and ThumbGesture into
 * selection changes, picture moves, drags and menus that the host carries out. ThumbViewState
 * carries the scroll offset, columns, rows, focus and press between these paths; m_LayoutReady
 * holds back scrolling and remade-cell drawing while a layout runs.
 */
#include "app/mainwindow/thumbnails/thumbnailpane.h"

#include "app/mainwindow/thumbnails/dragcopymaker.h"
#include "app/mainwindow/thumbnails/dragcopymimedata.h"
#include "app/mainwindow/thumbnails/thumbgesture.h"
#include "app/mainwindow/thumbnails/thumbnailview.h"
#include "app/mainwindow/thumbnails/thumbscroll.h"
#include "control/IORVI.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/picturebox/screentwips.h"
#include "platform/prompt/prompt.h"
#include "platform/text/rounding.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace zv {

namespace {
// Blue draws the focus frame and the moving frame; white paints over the frame being left.
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);
// The view's border: the canvas's margin keeps the cells clear of it.
constexpr int kBorderInset = 2;
// A picture pasted from the clipboard is written here first, at the imaging component's
// finest quality.
constexpr int kPasteQuality = 2;

// Case-insensitive match against an ASCII literal, used for the album's open mode.
bool sameText(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Caption of the host's progress display while drag copies are made and when the drag ends.
const QString kDragProgress = QStringLiteral("写真ｺﾋﾟｰ中:");
} // namespace

// m_wheel falls back to the pane's own state when no shared one is given. The bar's range stays
// 0..kBarMax; the scroll offset is derived from the bar's value in onScroll.
ThumbnailPane::ThumbnailPane(orvi::IORVI& orvi, ThumbViewState& state, PendingPasteState& paste, QWidget* parentWidget,
                             ThumbnailPaneHost& host, WheelState* wheel)
    : QObject(nullptr), m_orvi(orvi), m_state(state), m_paste(paste), m_wheel(wheel ? *wheel : m_ownWheel),
      m_host(host), m_canvas(orvi, state, m_store), m_drops(orvi, state, paste, m_host)
{
    setObjectName(QStringLiteral("ThumbnailPane"));
    m_view = new ThumbnailView(*this, parentWidget);
    m_bar = new QScrollBar(Qt::Vertical, parentWidget);
    m_bar->setObjectName(QStringLiteral("vsbDisplay"));
    m_bar->setRange(0, ThumbScroll::kBarMax);
    m_bar->hide();
    connect(m_bar, &QScrollBar::valueChanged, this, &ThumbnailPane::onScroll);
    m_timer7 = new QTimer(this);
    m_timer7->setObjectName(QStringLiteral("Timer7"));
    m_timer7->setInterval(200);
    connect(m_timer7, &QTimer::timeout, this, &ThumbnailPane::onAutoScroll);
    m_spareRelease = new QTimer(this);
    m_spareRelease->setSingleShot(true);
    m_spareRelease->setInterval(5000);
    // Each start restarts the 5-second count, so the spare canvas goes 5 seconds after the last
    // layout that left one.
    connect(m_spareRelease, &QTimer::timeout, this, [this] { m_canvas.releaseSpare(); });
    m_selectedPicMove = new QTimer(this);
    m_selectedPicMove->setObjectName(QStringLiteral("tmrSelectedPicMove"));
    m_selectedPicMove->setInterval(10);
    m_selectedPicMove->setSingleShot(true);
    connect(m_selectedPicMove, &QTimer::timeout, this, &ThumbnailPane::scrollToFirstSelected);
    connect(&m_store, &ThumbnailStore::ready, this, &ThumbnailPane::thumbnailsArrived);
    connect(&m_store, &ThumbnailStore::settled, this, &ThumbnailPane::drawRemade);
    // The QPointer turns a call that comes after the pane is destroyed into nothing.
    m_orvi.setThumbnailRemadeHandler([pane = QPointer<ThumbnailPane>(this)](int16_t picNo) {
        if (pane)
            pane->thumbnailRemade(picNo);
    });
}

// The view and the bar are children of the parent widget, not of this object, so they are deleted
// here; a QPointer already cleared by the parent gives null, and deleting null does nothing.
ThumbnailPane::~ThumbnailPane()
{
    delete m_view.data();
    delete m_bar.data();
}

void ThumbnailPane::setAlbumFolders(const QString& albumFolder, const QString& infoFolder, const QString& dataFolder)
{
    // Cached thumbnails and pending remade cells belong to one info folder; another folder
    // discards them.
    if (infoFolder != m_infoFolder) {
        m_store.clear();
        m_remade.clear();
    }
    m_albumFolder = albumFolder;
    m_infoFolder = infoFolder;
    m_dataFolder = dataFolder;
    m_canvas.setInfoFolder(infoFolder);
}

ThumbGridPlan ThumbnailPane::planForView() const
{
    ThumbGridInput in;
    // The view stands 20 pixels right of the window's edge and leaves 17 for its bar.
    in.formWidth = m_view->width() + 37;
    in.formHeight = m_view->height();
    in.pictureCount = m_orvi.PicN();
    in.thumbSize = m_state.m_ThumbSize;
    in.largeThumbMax = m_state.LargeThumbMax;
    in.fileNames = m_state.m_ThumbFileNameDisp;
    in.sideBySide = false;
    // The outer width in twips at 15 per pixel; with sideBySide false the plan uses the overlay
    // layout.
    in.outerWidthTwips = (m_view->width() + 37) * 15.0;
    if (const QScreen* screen = m_view->screen())
        in.screenWidth = screen->geometry().width();
    return ThumbGridPlan::compute(in);
}

bool ThumbnailPane::arrangeGrid(bool redraw)
{
    return arrangeGrid(planForView(), redraw);
}

bool ThumbnailPane::arrangeGrid(const ThumbGridPlan& plan, bool redraw)
{
    // Every return path below sets this back to true, so scrolling and remade-cell drawing wait
    // only for this pass.
    m_state.m_LayoutReady = false;
    if (plan.screenTooNarrow)
        msgBox(QStringLiteral("画面の大きさが不足しますので、並べて全体を表示できません。\r\n"
                              "どうしても並べて表示させたい場合には、\r\n"
                              "小さい方のサムネールを使用してください。"),
               MsgButtons::OK, QStringLiteral("画面レイアウトの設定"));
    const ThumbGeometry& g = plan.geometry;
    const int picN = m_orvi.PicN();
    // The view height, at least 1, serves as both the view and the display height of the canvas
    // plan.
    const int viewH = std::max(1, m_view->height());
    m_state.m_DispAreaH = viewH;
    const bool sizeChanged = m_state.m_ThumbSizeInUse != g.sizeInUse;
    m_state.m_ThumbSizeInUse = g.sizeInUse;
    const int columns = std::max(1, plan.columns);
    const ThumbCanvasPlan canvas = ThumbCanvasPlan::compute(picN, columns, g.rowPitch, viewH, viewH);
    applyCanvasPlan(canvas);
    // A too-narrow window gives the canvas the grid's least width less the 37 pixels outside the
    // view.
    const int canvasW = std::max(m_view->width(), plan.forceRedraw ? int(plan.minWidth) - 37 : 0);

    const bool resized = picThumb().width() != canvasW || picThumb().height() != canvas.canvasHeight;
    // A window narrower than the grid keeps the grid at its least width, drawn again when that
    // changes: not at each change of the window's height, which a status line's progress
    // makes at every step and which costs a whole drawing of hundreds of cells.
    redraw = redraw || (plan.forceRedraw && (sizeChanged || picThumb().width() != canvasW));
    // All cells are drawn again when the column count changes or a redraw is due; resize is told
    // whether that drawing follows.
    const bool drawing = columns != m_state.m_ThumbHN || redraw;
    // A canvas of this size that cannot be made ends the pass in canvasNotHeld.
    if (resized && !m_canvas.resize(canvasW, canvas.canvasHeight, !drawing))
        return canvasNotHeld(g, picN, columns);
    if (m_canvas.hasSpare())
        m_spareRelease->start();

    // With no rows the bar hides and the view returns to the top of an empty canvas; with no album
    // open the pass ends here.
    if (canvas.rows == 0) {
        m_bar->hide();
        scrollToTop();
        m_canvas.clear();
        if (!m_orvi.AlbOpened()) {
            m_state.m_ThumbHN = 0;
            m_state.m_LayoutReady = true;
            PaintThumbnailView();
            return true;
        }
    }
    if (drawing)
        redrawGrid(columns);
    if (m_orvi.AlbOpened())
        m_host.setPictureCounter(counterText(m_state.FocusPicNo));
    m_state.m_LayoutReady = true;
    PaintThumbnailView();
    return true;
}

// The page step is one row in bar units and the wheel moves by the same amount.
void ThumbnailPane::applyCanvasPlan(const ThumbCanvasPlan& canvas)
{
    m_bar->setPageStep(canvas.largeChange);
    m_bar->setSingleStep(canvas.smallChange);
    m_wheel.WheelThumbStep = canvas.wheelStep;
    m_state.m_ThumbVN = canvas.rows;
    m_state.m_ThumbCanvasH = canvas.canvasHeight;
}

// Only big cells return false: LargeThumbMax drops below the count, so a later plan picks small
// cells. Example: 25 pictures in 8 columns lower it to 24.
bool ThumbnailPane::canvasNotHeld(const ThumbGeometry& g, int picN, int columns)
{
    m_state.m_LayoutReady = true;
    if (g.sizeInUse == 2) {
        // Large cells give way to small ones, with a lower limit for next time.
        m_state.LargeThumbMax = loweredLargeThumbMax(picN, columns);
        msgBox(QStringLiteral("ディスプレーメモリーが不足のため、\r\n大きなサムネールが表示できません。\r\n\r\n"
                              "小さいサムネールに切り替えます。"),
               MsgButtons::OK, QStringLiteral("サムネールの表示"));
        return false;
    }
    return true; // even small cells cannot be held: the view stays empty
}

// m_scrolling makes onScroll ignore the valueChanged this setValue emits.
void ThumbnailPane::scrollToTop()
{
    m_state.m_ThumbScrollY = 0;
    m_scrolling = true;
    m_bar->setValue(0);
    m_scrolling = false;
}

void ThumbnailPane::redrawGrid(int columns)
{
    m_state.m_ThumbHN = columns;
    m_canvas.drawThumbnails();
    if (m_state.m_ThumbCanvasH > m_state.m_DispAreaH) {
        // The offset is kept within the canvas: a 2558-pixel canvas in a 500-pixel view keeps at
        // most 2058.
        m_state.m_ThumbScrollY = std::min(m_state.m_ThumbScrollY, m_state.m_ThumbCanvasH - m_state.m_DispAreaH);
        m_bar->show();
    } else {
        scrollToTop();
        m_bar->hide();
    }
}

// One-based: focus 0 of 12 pictures reads "1/12", no focus (-1) reads "0/12".
QString ThumbnailPane::counterText(int picNo) const
{
    return QStringLiteral("%1/%2").arg(picNo + 1).arg(m_orvi.PicN());
}

void ThumbnailPane::PaintThumbnailView()
{
    if (m_view)
        m_view->update();
}

// The canvas is drawn at -scrollY, so canvas row scrollY lands at the view's top. The border is
// dotted black with focus and button-face without, which hides it; its rectangle is shrunk by one
// for the pen's inclusive corners.
void ThumbnailPane::paintView(QPainter& p, QSize size)
{
    p.fillRect(QRect(QPoint(0, 0), size), ThumbCanvas::buttonFace());
    if (!picThumb().isNull())
        p.drawImage(0, -m_state.m_ThumbScrollY, picThumb());
    if (m_state.m_PicMoving && m_moveFrame.isValid()) {
        p.setPen(kBlue);
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_moveFrame);
    }
    const QRect border(QPoint(kBorderInset, kBorderInset),
                       QPoint(size.width() - kBorderInset, size.height() - kBorderInset));
    if (m_state.m_ThumbViewFocused)
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    else
        p.setPen(QPen(ThumbCanvas::buttonFace(), 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(border.adjusted(0, 0, -1, -1));
}

// Unlike SetFocusFrame, this compares the two numbers given rather than the stored focus and does
// not tell the host that the focus picture changed.
void ThumbnailPane::MoveFocusFrame(int oldPicNo, int newPicNo)
{
    if (oldPicNo == newPicNo)
        return;
    m_canvas.drawFocusFrame(oldPicNo, kWhite);
    m_canvas.drawFocusFrame(newPicNo, kBlue);
    // The keys and the next frame move on from the picture framed now.
    m_state.FocusPicNo = newPicNo;
    m_host.setPictureCounter(counterText(newPicNo));
}

// Pressing the framed picture again draws nothing and raises no notice.
void ThumbnailPane::SetFocusFrame(int newPicNo)
{
    if (newPicNo == m_state.FocusPicNo)
        return;
    m_canvas.drawFocusFrame(m_state.FocusPicNo, kWhite);
    m_canvas.drawFocusFrame(newPicNo, kBlue);
    m_state.FocusPicNo = newPicNo;
    m_host.setPictureCounter(counterText(newPicNo));
    m_host.focusPictureChanged(newPicNo);
}

// Uses the columns, rows and scroll offset of the last layout and scroll.
ThumbHit ThumbnailPane::ThumbnailHitTest(double x, double y) const
{
    return thumbnailHitTest(m_state.m_ThumbSizeInUse, m_state.m_ThumbFileNameDisp, m_state.m_ThumbHN, m_state.m_ThumbVN,
                            m_orvi.PicN(), m_state.m_ThumbScrollY, x, y);
}

void ThumbnailPane::DrawThumbnailCells(int fromPicNo, int toPicNo)
{
    m_canvas.drawThumbnailCells(fromPicNo, toPicNo);
    PaintThumbnailView();
}

void ThumbnailPane::RedrawNumberBars()
{
    m_canvas.redrawNumberBars();
    PaintThumbnailView();
}

void ThumbnailPane::RedrawThumbnailHeader(int picNo)
{
    m_canvas.redrawThumbnailHeader(picNo);
}

void ThumbnailPane::waitForThumbnails()
{
    m_store.waitForDone();
}

// The view repaints and the signal goes out only when paintArrived reports that something was
// drawn.
void ThumbnailPane::thumbnailsArrived(const QList<ThumbnailStore::Result>& results)
{
    if (m_canvas.paintArrived(results)) {
        PaintThumbnailView();
        emit thumbnailsPainted();
    }
}

// Numbers outside the album are dropped; the rest wait in m_remade until drawRemade can draw them.
void ThumbnailPane::thumbnailRemade(int picNo)
{
    if (picNo < 0 || picNo >= m_orvi.PicN())
        return;
    m_remade.append(picNo);
    drawRemade();
}

void ThumbnailPane::drawRemade()
{
    // A grid not laid out yet draws every cell, the remade ones among them, when it is.
    if (m_remade.isEmpty() || m_store.busy() || !m_state.m_LayoutReady)
        return;
    // One call redraws the whole span from the lowest to the highest remade number: pictures 3 and
    // 7 redraw 3 through 7. A busy store leaves them queued until its settled signal calls this
    // again.
    const auto [low, high] = std::minmax_element(m_remade.cbegin(), m_remade.cend());
    const int from = *low;
    const int to = *high;
    m_remade.clear();
    DrawThumbnailCells(from, to);
}

// Bar changes made by the pane itself, during a batch or mid-layout are ignored.
void ThumbnailPane::onScroll(int value)
{
    if (m_scrolling || m_state.BatchRunning || !m_state.m_LayoutReady)
        return;
    m_host.hideOverlaidPane();
    m_host.wheelTargetThumbnails();
    if (m_state.m_ThumbCanvasH > m_state.m_DispAreaH) {
        m_state.m_ThumbScrollY = ThumbScroll::scrollOffset(value, m_state.m_ThumbCanvasH, m_state.m_DispAreaH);
        m_wheel.WheelThumbPos = value;
    } else {
        // A canvas that fits the view cannot scroll, so the bar is put back to 0 without coming
        // back here.
        m_scrolling = true;
        m_bar->setValue(0);
        m_scrolling = false;
        m_wheel.WheelThumbPos = 0;
        m_state.m_ThumbScrollY = 0;
    }
    PaintThumbnailView();
}

// Setting the bar emits valueChanged, and onScroll turns the value into the offset.
void ThumbnailPane::applyWheelPosition()
{
    if (m_bar->value() != m_wheel.WheelThumbPos)
        m_bar->setValue(m_wheel.WheelThumbPos);
}

// Each 200 ms tick moves the bar by one wheel step, up or down as the last edge band chose,
// clamped to the bar's range.
void ThumbnailPane::onAutoScroll()
{
    if (!m_state.m_PicMoving)
        return;
    // The bar's valueChanged lets onScroll follow, so the view scrolls while the moving frame
    // stays under the pointer.
    int v = m_state.m_AutoScrollUp ? m_bar->value() - m_wheel.WheelThumbStep : m_bar->value() + m_wheel.WheelThumbStep;
    m_bar->setValue(std::clamp(v, 0, int(ThumbScroll::kBarMax)));
}

void ThumbnailPane::startSelectedPicMove()
{
    m_selectedPicMove->start();
}

// Runs only when the bar is shown; a negative value from ThumbScroll leaves the bar alone.
void ThumbnailPane::scrollToFirstSelected()
{
    m_selectedPicMove->stop();
    if (m_bar->isHidden())
        return;
    QList<bool> selected;
    for (int i = 0; i < m_orvi.PicN(); ++i)
        selected.append(m_orvi.Selected(int16_t(i)));
    const auto g = ThumbGeometry::of(m_state.m_ThumbSizeInUse, m_state.m_ThumbFileNameDisp);
    if (!g)
        return;
    const int value = ThumbScroll::firstSelectedValue(selected, m_state.m_ThumbHN, m_view->height(), g->rowPitch);
    if (value >= 0)
        m_bar->setValue(value);
}

void ThumbnailPane::focusChanged(bool focused)
{
    m_state.m_ThumbViewFocused = focused;
    m_view->update();
}

void ThumbnailPane::viewResized()
{
    PaintThumbnailView();
    emit viewSizeChanged();
}

bool ThumbnailPane::readOnly() const
{
    return sameText(m_orvi.AlbOpenMode(), "ReadOnly");
}

// Qt arrow keys become the codes 37 to 40 (left, up, right, down) that ThumbScroll::arrowKey
// takes; Space shows the focus picture under a wait cursor.
void ThumbnailPane::keyDown(int qtKey)
{
    if (m_state.BatchRunning || m_state.m_ThumbHN == 0)
        return;
    int code = 0;
    switch (qtKey) {
    case Qt::Key_Left:
        code = 37;
        break;
    case Qt::Key_Up:
        code = 38;
        break;
    case Qt::Key_Right:
        code = 39;
        break;
    case Qt::Key_Down:
        code = 40;
        break;
    case Qt::Key_Space:
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_host.showFocusPicture();
        QApplication::restoreOverrideCursor();
        return;
    default:
        return;
    }
    const auto g = ThumbGeometry::of(m_state.m_ThumbSizeInUse, m_state.m_ThumbFileNameDisp);
    // A size in use other than 1 or 2 passes a row pitch of 0.
    const int pitch = g ? g->rowPitch : 0;
    const auto move =
        ThumbScroll::arrowKey(code, m_state.FocusPicNo, m_orvi.PicN(), m_state.m_ThumbHN, pitch, m_state.m_ThumbScrollY,
                              m_view->height(), m_bar->value(), m_bar->pageStep());
    if (!move.taken)
        return;
    MoveFocusFrame(m_state.FocusPicNo, move.newFocus);
    m_state.FocusPicNo = move.newFocus;
    m_host.focusPictureChanged(move.newFocus);
    // Moving the bar repaints through onScroll; otherwise the view is repainted here.
    if (move.scroll)
        m_bar->setValue(move.target);
    else
        PaintThumbnailView();
}

// A move reports the held buttons, a press or release the one button; left wins over right, right
// over middle: left and right held during a move give 1.
int ThumbnailPane::buttonOf(const QMouseEvent& event) const
{
    const Qt::MouseButtons b = event.type() == QEvent::MouseMove ? event.buttons() : event.button();
    if (b & Qt::LeftButton)
        return 1;
    if (b & Qt::RightButton)
        return 2;
    if (b & Qt::MiddleButton)
        return 4;
    return 0;
}

// Packs the modifiers into 1 Shift, 2 Ctrl, 4 Alt, as ThumbGesture expects.
int ThumbnailPane::shiftOf(const QMouseEvent& event) const
{
    const Qt::KeyboardModifiers m = event.modifiers();
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

// The press point and pending flag are recorded on every press, before any early return; a left
// press during a batch only asks the batch to quit.
void ThumbnailPane::mouseDown(const QMouseEvent& event)
{
    const QPointF pos = event.position();
    const int button = buttonOf(event);
    m_pressButton = button;
    m_state.m_ThumbPressPending = true;
    m_state.m_ThumbPressX = int(roundHalfEven(pos.x()));
    m_state.m_ThumbPressY = int(roundHalfEven(pos.y()));
    if (button == 1 && m_state.BatchRunning) {
        m_state.BatchQuit = true;
        return;
    }
    if (!m_orvi.AlbOpened() || m_state.BatchRunning)
        return;
    const ThumbHit hit = ThumbnailHitTest(pos.x(), pos.y());
    // Any press moves the focus to the hit picture, even to -1 in a gap.
    SetFocusFrame(hit.picNo);
    PaintThumbnailView();
    if (hit.picNo >= 0)
        return;
    // Only a plain right press in a gap of an album open for writing, with an image and no file
    // URLs on the clipboard, pastes.
    if (readOnly() || m_orvi.NonStockOpen() || button != 2 || shiftOf(event) != 0)
        return;
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    if (!clip || !clip->hasImage() || clip->hasUrls())
        return;
    const QScreen* screen = m_view->screen();
    // Without a screen a fixed 1024 x 768 work area stands in.
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The naming dialog turns the place back into pixels with the same screen factor.
    const double twips = screenTwipsPerPixel();
    // Global pixels are scaled to twips so that the placement rules work in the dialog's units.
    const QPoint press = event.globalPosition().toPoint() * twips;
    pasteFromClipboard(ThumbMenuRules::pasteDialogPlace(press, QRect(work.topLeft() * twips, work.size() * twips)));
}

void ThumbnailPane::pasteFromClipboard(QPoint placeTwips)
{
    const QImage image = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
    if (image.isNull() || m_dataFolder.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Once written, the temporary file is removed whatever name is answered.
    const QString temp = m_dataFolder + QStringLiteral("/TmpPicFile.jpg");
    const auto bytes =
        jpeg::encode(image.convertToFormat(QImage::Format_RGB32), jpeg::qualityFromFactor(kPasteQuality));
    bool written = false;
    if (bytes)
        written = writeFileAtomically(temp, *bytes);
    QApplication::restoreOverrideCursor();
    if (!written)
        return;
    // An empty name cancels; a name with a slash is refused so the copy stays inside the work
    // folder.
    const QString name = m_host.askPasteName(temp, QStringLiteral("AddPicFile.jpg"), placeTwips);
    if (!name.isEmpty()) {
        // The adding copies a file under its own name, so the picture gets the chosen name
        // in a folder of its own first.
        QTemporaryDir work(m_dataFolder + QStringLiteral("/PasteWork-XXXXXX"));
        // The work folder, with the copy in it, is removed when work leaves this scope, right
        // after addDroppedFiles returns.
        const QString named = work.path() + QLatin1Char('/') + name;
        if (work.isValid() && !name.contains(QLatin1Char('/')) && copyFile(temp, named).ok())
            m_host.addDroppedFiles({named});
    }
    removeFile(temp);
}

// Only the changed headers are redrawn; the album counts as edited unless it is read-only.
void ThumbnailPane::selectionChanged(const QList<int>& changed)
{
    for (int n : changed)
        RedrawThumbnailHeader(n);
    if (!readOnly())
        m_host.albumEdited();
    PaintThumbnailView();
}

// The overlaid pane sees the move first; when it does not take it, the wheel turns to the
// thumbnails.
void ThumbnailPane::mouseMove(const QMouseEvent& event)
{
    if (m_state.BatchRunning)
        return;
    const QPointF pos = event.position();
    if (!m_host.overlaidPaneMouseMove(pos.x(), pos.y()))
        m_host.wheelTargetThumbnails();
    const auto g = ThumbGeometry::of(m_state.m_ThumbSizeInUse, m_state.m_ThumbFileNameDisp);
    if (m_state.m_PicMoving && g) {
        followPictureMove(pos, *g);
        return;
    }
    // The first move 16 pixels from the press clears the pending press, so its release is no
    // longer a click.
    if (!m_state.m_ThumbPressPending ||
        !ThumbGesture::farEnough(pos.x(), pos.y(), m_state.m_ThumbPressX, m_state.m_ThumbPressY))
        return;
    m_state.m_ThumbPressPending = false;
    // A drag already under way starts nothing more.
    if (m_paste.m_PicDragging)
        return;
    const ThumbHit hit = ThumbnailHitTest(pos.x(), pos.y());
    m_state.m_PicMoving = false;
    m_paste.m_PicDragging = false;
    const ThumbGesture gesture =
        ThumbGesture::forMove(m_pressButton, shiftOf(event), hit, m_state.ExpertMode != 0, readOnly());
    startMoveGesture(gesture, event.globalPosition().toPoint(), g);
}

// The frame is centred on the pointer: a box 80 wide at x 200 has its left edge at 160.
void ThumbnailPane::followPictureMove(QPointF pos, const ThumbGeometry& g)
{
    // Near the top or bottom edge the view scrolls by itself while the frame follows.
    const int band = ThumbScroll::autoScrollBand(pos.y(), m_view->height(), g.rowPitch);
    if (band != 0) {
        m_state.m_AutoScrollUp = band < 0;
        m_timer7->start();
    } else {
        m_timer7->stop();
    }
    const int left = int(roundHalfEven(pos.x() - g.boxW / 2.0));
    const int top = int(roundHalfEven(pos.y() - g.boxH / 2.0));
    m_moveFrame = QRect(left, top, g.boxW, g.boxH);
    m_view->update();
}

// A picture move only starts here; mouseUp ends it and hands the moving and target pictures to the
// host.
void ThumbnailPane::startMoveGesture(const ThumbGesture& gesture, QPoint global, const std::optional<ThumbGeometry>& g)
{
    const int f = m_state.FocusPicNo;
    switch (gesture.kind) {
    case ThumbGesture::Kind::PictureMove:
        m_state.m_MovingPicNo = f;
        RedrawThumbnailHeader(f);
        m_state.m_PicMoving = true;
        m_view->setCursor(Qt::DragMoveCursor);
        if (g)
            m_wheel.WheelThumbStep = ThumbScroll::moveWheelStep(m_state.m_ThumbVN, m_view->height(), g->rowPitch);
        PaintThumbnailView();
        break;
    case ThumbGesture::Kind::DragOut:
        m_paste.m_PicDragging = true;
        m_state.m_DragCopyKind = gesture.copyKind;
        // QDrag::exec runs the drag to its end before it returns, so OLECompleteDrag follows the
        // drop.
        startDragOut();
        break;
    case ThumbGesture::Kind::ExpertDrag:
        m_paste.thumbnailDragStarting(gesture.treeButton);
        m_host.showOverlaidPane();
        startExpertDrag();
        break;
    case ThumbGesture::Kind::Toggle:
        // The current mark is read from the album just before it is flipped.
        if (f >= 0 && f < m_orvi.PicN()) {
            m_orvi.setSelected(int16_t(f), !m_orvi.Selected(int16_t(f)));
            selectionChanged({f});
        }
        break;
    case ThumbGesture::Kind::RangeSelect:
        selectRangeTo(f, selectionFlags());
        break;
    case ThumbGesture::Kind::AlbumMenu:
        m_host.popupMenu(ThumbnailPaneHost::Menu::Album, global, EditMenuFlags{});
        break;
    default:
        break;
    }
}

// A snapshot of the marks, index = picture number, for the selection rules.
QList<bool> ThumbnailPane::selectionFlags() const
{
    QList<bool> selected;
    for (int i = 0; i < m_orvi.PicN(); ++i)
        selected.append(m_orvi.Selected(int16_t(i)));
    return selected;
}

// The rule edits the copy passed by value; only the changed marks are written back to the album.
void ThumbnailPane::selectRangeTo(int picNo, QList<bool> selected)
{
    const QList<int> changed = ThumbSelection::range(selected, picNo);
    for (int n : changed)
        m_orvi.setSelected(int16_t(n), selected[n]);
    selectionChanged(changed);
}

// Any release ends a picture move; the target is the picture under the pointer, -1 in a gap.
void ThumbnailPane::mouseUp(const QMouseEvent& event)
{
    const QPointF pos = event.position();
    const ThumbHit hit = ThumbnailHitTest(pos.x(), pos.y());
    if (m_state.m_PicMoving) {
        m_state.m_PicMoving = false;
        m_moveFrame = QRect();
        m_timer7->stop();
        m_view->unsetCursor();
        m_view->update();
        m_host.movePicturesInAlbum(m_state.m_MovingPicNo, hit.picNo);
    }
    if (!m_state.m_ThumbPressPending)
        return;
    m_state.m_ThumbPressPending = false;
    const ThumbGesture click = ThumbGesture::forRelease(buttonOf(event), shiftOf(event), hit);
    if (click.kind != ThumbGesture::Kind::None)
        releaseGesture(click, event.globalPosition().toPoint());
}

void ThumbnailPane::releaseGesture(const ThumbGesture& click, QPoint global)
{
    const int f = m_state.FocusPicNo;
    // Taken before the switch, so Toggle flips the mark as it stood at the release.
    const QList<bool> selected = selectionFlags();
    switch (click.kind) {
    case ThumbGesture::Kind::ShowPicture:
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_host.showFocusPicture();
        QApplication::restoreOverrideCursor();
        break;
    case ThumbGesture::Kind::EditMenu:
        m_host.popupMenu(ThumbnailPaneHost::Menu::Edit, global, editMenuFlags());
        break;
    case ThumbGesture::Kind::Toggle:
        if (f >= 0 && f < m_orvi.PicN()) {
            m_orvi.setSelected(int16_t(f), !selected[f]);
            selectionChanged({f});
        }
        break;
    case ThumbGesture::Kind::RangeSelect:
        selectRangeTo(f, selected);
        break;
    case ThumbGesture::Kind::AllOrNone:
        selectAllOrNone(f, selected);
        break;
    case ThumbGesture::Kind::AlbumMenu:
        m_host.popupMenu(ThumbnailPaneHost::Menu::Album, global, EditMenuFlags{});
        break;
    case ThumbGesture::Kind::Property:
        m_host.showPictureProperty();
        break;
    case ThumbGesture::Kind::CameraInfo:
        showCameraInfoOrProperty(f);
        break;
    case ThumbGesture::Kind::FileNameMenu:
        // The file-name menu opens only for a writable album or a temporary one on a writable
        // disk.
        if (sameText(m_orvi.AlbOpenMode(), "Writable") ||
            (sameText(m_orvi.AlbOpenMode(), "Temporary") && m_orvi.WritableDisk()))
            m_host.popupMenu(ThumbnailPaneHost::Menu::FileName, global, editMenuFlags());
        break;
    default:
        break;
    }
}

// Every number bar is redrawn at once, since any number of marks may change here.
void ThumbnailPane::selectAllOrNone(int picNo, QList<bool> selected)
{
    const QList<int> changed = ThumbSelection::allOrNone(selected, picNo);
    for (int n : changed)
        m_orvi.setSelected(int16_t(n), selected[n]);
    m_canvas.redrawNumberBars();
    if (!readOnly())
        m_host.albumEdited();
    PaintThumbnailView();
}

void ThumbnailPane::showCameraInfoOrProperty(int picNo)
{
    // The camera table only for a picture that carries a shooting date.
    double date = 0;
    // The guards short-circuit before FileName is asked for a number outside the album.
    const bool dated = m_orvi.AlbOpened() && m_orvi.PicN() > 0 && picNo >= 0 && picNo < m_orvi.PicN() &&
                       m_orvi.ReadTakeDate(m_albumFolder + QLatin1Char('/') + m_orvi.FileName(int16_t(picNo)), date);
    if (dated)
        m_host.showCameraInfo(picNo);
    else
        m_host.showPictureProperty();
}

EditMenuFlags ThumbnailPane::editMenuFlags() const
{
    const int f = m_state.FocusPicNo;
    // With no focus picture the default flags leave every on/off item enabled.
    if (f < 0 || f >= m_orvi.PicN())
        return EditMenuFlags{};
    bool other = false;
    // The loop stops at the first other picture found selected.
    for (int i = 0; i < m_orvi.PicN() && !other; ++i)
        other = i != f && m_orvi.Selected(int16_t(i));
    const int16_t p = int16_t(f);
    // The exhibition settings exist when the info folder holds sFolder/pdsinfo.afi.
    const bool exhibition = QFileInfo::exists(m_infoFolder + QStringLiteral("/sFolder/pdsinfo.afi"));
    const bool renamed = m_orvi.OriginFileName(p).compare(m_orvi.FileName(p), Qt::CaseInsensitive) != 0;
    return ThumbMenuRules::editMenu(other, m_orvi.NonOverScan(p), m_orvi.OpPicInfo0(p).toInt() == 1,
                                    m_orvi.OpPicInfo1(p).toInt() == 1, renamed, exhibition);
}

DragCopyMimeData* ThumbnailPane::dragOutData()
{
    DragCopyMaker::Folders folders{m_dataFolder + QStringLiteral("/CopyTempFolder"), m_albumFolder, m_infoFolder};
    DragCopySettings settings{m_state.MailPicWidth, m_state.MailPicHeight, m_state.CellularWidth,
                              m_state.CellularHeight, m_state.CellularRotation};
    const int kind = m_state.m_DragCopyKind;
    // The list is taken when the drag starts; the copies themselves are made only when the
    // callback runs.
    const QList<int> list = DragCopyMaker::dragList(m_orvi, m_state.FocusPicNo);
    return new DragCopyMimeData([this, folders, settings, kind, list] {
        DragCopyMaker maker(m_orvi, folders, settings, m_state.TakeDateCopyEnable == 1, m_state.AviExcuteEnable);
        const int n = int(list.size());
        m_host.progressDisp(QStringLiteral("ｺﾋﾟｰ中:"), 1, n, 1);
        const QStringList copies =
            maker.makeCopies(list, kind, [this](int i, int count) { m_host.progressDisp(kDragProgress, i, count, 2); });
        // The desktop may ask for the file list only after the drag has ended (it keeps
        // the drag's data for late requests), so the progress ends here as well.
        m_host.progressDisp(kDragProgress, 0, n, 0);
        return copies;
    });
}

void ThumbnailPane::startDragOut()
{
    auto* drag = new QDrag(m_view);
    drag->setMimeData(dragOutData());
    drag->exec(Qt::CopyAction);
    OLECompleteDrag();
}

void ThumbnailPane::startExpertDrag()
{
    // The picture numbers go under a private MIME type separated by spaces: pictures 2, 5 and 7
    // give "2 5 7".
    auto* data = new QMimeData;
    QByteArray numbers;
    for (int n : DragCopyMaker::dragList(m_orvi, m_state.FocusPicNo))
        numbers += QByteArray::number(n) + ' ';
    data->setData(QStringLiteral("application/x-zendravolist-pictures"), numbers.trimmed());
    auto* drag = new QDrag(m_view);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction);
    OLECompleteDrag();
}

// The paste state and the host both hear of the drag's end, and the progress display is ended with
// the drag list's count.
void ThumbnailPane::OLECompleteDrag()
{
    m_paste.dragCompleted();
    m_host.dragCompleted();
    m_host.progressDisp(kDragProgress, 0, int(DragCopyMaker::dragList(m_orvi, m_state.FocusPicNo).size()), 0);
}

void ThumbnailPane::dragOver(QDragMoveEvent& event)
{
    m_drops.dragOver(event);
}

void ThumbnailPane::dragDrop(QDropEvent& event)
{
    // The drop handler gets the view's window, or null once the view is gone.
    m_drops.drop(event, m_view ? m_view->window() : nullptr);
}

} // namespace zv
