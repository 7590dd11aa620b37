/*
 * Runs the picture pane laid over the display area: the fitted view (DisplayType 5), the
 * actual-size view with magnification, two scroll bars and panning (DisplayType 6), and the modal
 * fullscreen window for types 0 to 4. ShowFocusPicture is the entry point: it chooses the view,
 * loads the focus picture into m_cur, draws it on the PictureBox canvas, and sets status texts and
 * menus, all of which CloseFullFrame undoes. Events can run while a load waits, so the counters
 * m_shows and m_loads identify the newest request, and an older request stops once its load
 * returns. State shared with the rest of the window lives in the ViewingContext.
 */
#include "app/mainwindow/viewing/PicturePane.h"

#include "app/foundation/derivednames.h"
#include "app/foundation/toolrecords.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/state/shellstate.h"
#include "app/mainwindow/viewing/SlideShow.h"
#include "app/mainwindow/viewing/actualsizeregions.h"
#include "app/mainwindow/viewing/frmFullscreen.h"
#include "app/mainwindow/viewing/picturecaptions.h"
#include "app/mainwindow/viewing/viewinghost.h"
#include "app/mainwindow/viewing/viewplaceholder.h"
#include "app/mainwindow/viewing/viewpreparer.h"
#include "control/IORVI.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageops.h"
#include "platform/imaging/imagereasons.h"
#include "platform/picturebox/picturebox.h"
#include "platform/prompt/prompt.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>

namespace zv {

namespace {

constexpr int kBar = 16; // a scroll bar's thickness in pixels (240 twips)

// Only the suffix is compared, ignoring case: "clip.AVI" counts as a movie, "clip.avi.jpg" does
// not.
bool isMovieName(const QString& fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String("avi"), Qt::CaseInsensitive) == 0;
}

} // namespace

PicturePane::PicturePane(ViewingContext& context, QWidget* displayArea, QComboBox* cmbRealSizeMag, QObject* parent)
    : QObject(parent), m_ctx(context), m_area(displayArea), m_combo(cmbRealSizeMag)
{
    setObjectName(QStringLiteral("PicturePane"));
    // The frame and its children are created before layoutFrame runs at the end of the
    // constructor, because that method places all of them.
    m_frame = new QWidget(displayArea);
    m_frame->setObjectName(QStringLiteral("fraFullFrame"));
    m_frame->hide();
    m_box = new PictureBox(m_frame, PictureCanvas::ScaleMode::Pixels);
    m_box->setObjectName(QStringLiteral("picFullFrame"));
    m_box->setFocusPolicy(Qt::StrongFocus);
    m_box->setMouseTracking(true);
    m_box->installEventFilter(this);
    m_hsb = new QScrollBar(Qt::Horizontal, m_frame);
    m_hsb->setObjectName(QStringLiteral("hsbFullFrame"));
    m_vsb = new QScrollBar(Qt::Vertical, m_frame);
    m_vsb->setObjectName(QStringLiteral("vsbFullFrame"));
    // Both bars share the 0–32767 scale and start in the middle; any change of value, including
    // the setValue calls made while panning, redraws the actual-size view without clearing it.
    for (QScrollBar* bar : {m_hsb, m_vsb}) {
        bar->setRange(0, 32767);
        bar->setSingleStep(327);
        bar->setPageStep(1638);
        bar->setValue(32767 / 2);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] { DrawActualSizePicture(m_ctx.album.FocusPicNo, false); });
    }
    m_progress = new QProgressBar(m_frame);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->hide();
    m_regions = new ActualSizeRegions(this);
    // Arrived regions redraw only while the pane is open and visible; otherwise the pieces wait
    // for the next draw.
    connect(m_regions, &ActualSizeRegions::arrived, this, [this] {
        if (m_ctx.view.FullFrameShown && frameVisible())
            DrawActualSizePicture(m_ctx.album.FocusPicNo, false);
    });
    connect(m_regions, &ActualSizeRegions::failed, this, [this](const QString& why) {
        // The overview stays; said once a picture, not at every scroll.
        if (m_regionFailedFor == m_actualSource)
            return;
        m_regionFailedFor = m_actualSource;
        msgBox(QStringLiteral("画像の一部を読み込めませんでしたので、粗い画像のまま表示します。\r\n") + m_actualSource +
                   QStringLiteral("\r\n") + why,
               MsgButtons::OK, QStringLiteral("画像の表示"));
    });
    // The filter on the display area catches its resizes, which re-lay out the frame and redraw
    // the current view.
    if (displayArea)
        displayArea->installEventFilter(this);
    connect(m_box, &PictureBox::mouseDown, this,
            [this](int b, int s, double x, double y) { picFullFrame_MouseDown(b, s, x, y); });
    connect(m_box, &PictureBox::mouseMove, this,
            [this](int b, int s, double x, double y) { picFullFrame_MouseMove(b, s, x, y); });
    connect(m_box, &PictureBox::mouseUp, this, [this] { picFullFrame_MouseUp(); });
    if (m_combo) {
        m_combo->setEditable(true);
        // The list is filled only when the combo holds at most one item, and its fifth entry is
        // selected.
        if (m_combo->count() <= 1) {
            m_combo->clear();
            for (int step : kRealSizeMagList)
                m_combo->addItem(QString::number(step) + QLatin1Char('%'));
            m_combo->setCurrentIndex(4);
        }
        connect(m_combo, &QComboBox::activated, this, [this](int index) {
            // The chosen index is stored before the text is applied, so applyMagnificationText
            // works from the new index.
            m_ctx.shell.RealSizeMagNo = index;
            cmbRealSizeMag_LostFocus();
        });
        // Typed text reaches the same handler through the line edit when editing finishes.
        if (m_combo->lineEdit())
            connect(m_combo->lineEdit(), &QLineEdit::editingFinished, this, [this] { cmbRealSizeMag_LostFocus(); });
    }
    layoutFrame();
}

PicturePane::~PicturePane() = default;

bool PicturePane::frameVisible() const
{
    return m_frame && !m_frame->isHidden();
}

QSize PicturePane::dispArea() const
{
    // Sizes never fall below 320 × 240, which is also the size used when there is no display area.
    const QSize s = m_area ? m_area->size() : QSize(320, 240);
    return {std::max(320, s.width()), std::max(240, s.height())};
}

void PicturePane::layoutFrame()
{
    if (!m_area)
        return;
    // Example for an 800 × 600 area: the vertical bar is 16 pixels wide at x = 784, the horizontal
    // bar is 784 wide at y = 584, and the progress bar sits at x = 735, y = 4.
    const QSize a = dispArea();
    m_frame->setGeometry(0, 0, a.width(), a.height());
    m_box->setGeometry(0, 0, a.width(), a.height());
    m_vsb->setGeometry(a.width() - kBar, 0, kBar, a.height());
    m_hsb->setGeometry(0, a.height() - kBar, a.width() - kBar, kBar);
    m_progress->setGeometry(a.width() - 8 - 57, 4, 57, 13);
}

bool PicturePane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize) {
        layoutFrame();
        // A resize redraws only an open, visible pane; the actual-size view is cleared because the
        // box geometry is computed again.
        if (m_ctx.view.FullFrameShown && frameVisible()) {
            if (m_ctx.settings.DisplayType == 5)
                DrawFittedPicture(m_ctx.album.FocusPicNo);
            else if (m_ctx.settings.DisplayType == 6)
                DrawActualSizePicture(m_ctx.album.FocusPicNo, true);
        }
    } else if (watched == m_box && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys are turned into Windows key codes; a key with code 0 goes on to normal handling,
        // and any other is consumed so the box does not handle it a second time.
        const int code = PictureBox::windowsKeyCode(key->key());
        if (code != 0) {
            picFullFrame_KeyDown(code, PictureBox::windowsShift(key->modifiers()));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

DisplayCopyContext PicturePane::copyContext() const
{
    DisplayCopyContext c;
    c.albumOpenMode = m_ctx.album.AlbumOpenMode;
    c.heightGradeDispPicture = m_ctx.settings.HeightGradeDispPicture;
    // The box's own screen is preferred, then the primary screen, then a 1280 × 1024 fallback; the
    // threshold is 1.67 times the pixel count, so 1920 × 1080 gives 3,462,912.
    QScreen* screen = m_box && m_box->screen() ? m_box->screen() : QGuiApplication::primaryScreen();
    const QSize px = screen ? screen->size() : QSize(1280, 1024);
    c.copyThreshold = double(px.width()) * px.height() * 1.67;
    // A stored fullscreen size is used when both its sides are positive; otherwise the size is
    // computed from the screen, the twips per pixel and OverScan.
    if (m_ctx.shell.FullScreenWidth > 0 && m_ctx.shell.FullScreenHeight > 0) {
        c.fullScreenWidth = m_ctx.shell.FullScreenWidth;
        c.fullScreenHeight = m_ctx.shell.FullScreenHeight;
    } else {
        const FullscreenGeometry g = fullscreenGeometry(px.width(), px.height(), m_ctx.shell.TwipsPerPixelX,
                                                        m_ctx.shell.TwipsPerPixelY, m_ctx.settings.OverScan);
        c.fullScreenWidth = g.areaWidth;
        c.fullScreenHeight = g.areaHeight;
    }
    c.overScan = m_ctx.settings.OverScan;
    c.pFolder = m_ctx.album.AlbPFolder.isEmpty() ? m_ctx.album.AlbumInfoFolder + QStringLiteral("/pFolder")
                                                 : m_ctx.album.AlbPFolder;
    return c;
}

QString PicturePane::sourceOf(int picNo) const
{
    orvi::IORVI& o = m_ctx.orvi;
    // Picture numbers are narrowed to int16_t for the IORVI calls, so callers check the range
    // first.
    return viewSourcePath(m_ctx.album.OpenAlbFolder, m_ctx.album.AlbumInfoFolder, o.FileName(int16_t(picNo)),
                          o.PicModified(int16_t(picNo)), m_ctx.settings.AviExcuteEnable);
}

bool PicturePane::LoadViewPicture(int picNo)
{
    orvi::IORVI& o = m_ctx.orvi;
    // An out-of-range number returns true, as if loaded, with m_cur left as it was; callers check
    // the range again after the load.
    if (picNo < 0 || picNo >= o.PicN())
        return true;
    const QString fileName = o.FileName(int16_t(picNo));
    DeletePFolderFiles(m_ctx.album.AlbumInfoFolder, fileName);
    const QString source = sourceOf(picNo);
    const DisplayCopyPlan plan = planDisplayCopy(copyContext(), o.PicWidth(int16_t(picNo)), o.PicHeight(int16_t(picNo)),
                                                 o.NonOverScan(int16_t(picNo)), fileName);
    // Example: this load takes number 7; if another load starts during the wait, m_loads becomes
    // 8, this call sees 7 ≠ 8 and returns false without touching m_cur.
    const quint64 load = ++m_loads;
    // When the plan wants a display copy, an empty size is passed; otherwise the pane size is.
    ViewPicture v = m_ctx.preparer.load(plan, source, plan.wanted ? QSize() : dispArea());
    // A show started from the window's events during the wait is newer: this one is dropped.
    if (load != m_loads)
        return false;
    // A picture that cannot be read is shown as its place with the reason, never as the
    // picture before it.
    m_cur = v;
    return true;
}

void PicturePane::prepareNeighbour(int picNo)
{
    // The neighbour is prepared only when a slide show object is attached; a neighbour that is the
    // same picture or out of range is skipped.
    if (!m_slides)
        return;
    const int next = m_slides->NextSlideIndex(picNo, m_direction);
    if (next == picNo || next < 0 || next >= m_ctx.orvi.PicN())
        return;
    const QString source = sourceOf(next);
    // The plan and target size are built exactly as in LoadViewPicture, so a later load of that
    // picture asks the preparer for the same thing.
    const DisplayCopyPlan plan =
        planDisplayCopy(copyContext(), m_ctx.orvi.PicWidth(int16_t(next)), m_ctx.orvi.PicHeight(int16_t(next)),
                        m_ctx.orvi.NonOverScan(int16_t(next)), m_ctx.orvi.FileName(int16_t(next)));
    m_ctx.preparer.prepare(plan, source, plan.wanted ? QSize() : dispArea());
}

void PicturePane::DrawFittedPicture(int picNo)
{
    if (m_ctx.settings.DisplayType != 5)
        return;
    // While m_FrameDrawing is true, mouse moves are ignored.
    m_ctx.view.m_FrameDrawing = true;
    m_box->setToolTip(QString());
    if (!LoadViewPicture(picNo))
        return; // a newer show drew its own picture
    // The range is checked after the load because LoadViewPicture returns true for an out-of-range
    // number.
    if (picNo < 0 || picNo >= m_ctx.orvi.PicN()) {
        m_ctx.view.m_FrameDrawing = false;
        return;
    }
    const QSize a = dispArea();
    const int pw = m_cur.pixelSize.width(), ph = m_cur.pixelSize.height();
    PictureCanvas& canvas = m_box->canvas();
    // The canvas is resized only when the pane size has changed.
    if (canvas.pixelSize() != a)
        canvas.resize(a);
    canvas.setBackColor(m_ctx.settings.DispBackColor);
    canvas.cls();
    ToolRecordProcedures records(m_ctx.orvi);
    const orvi::PictureInfo rec = records.GetPictureRecord(picNo);
    FittedLayout f;
    if (m_cur.ok()) {
        f = fitInPane(a.width(), a.height(), pw, ph, m_ctx.settings.MagDisplay);
        QImage image = m_cur.image;
        // A shrunk picture is resampled ahead of time to its drawn size when
        // HeightGradeDispPicture is 1; otherwise the canvas scales it while painting.
        if (f.shrunk && m_ctx.settings.HeightGradeDispPicture == 1)
            image = resized(image, f.drawWidth, f.drawHeight);
        canvas.paintPicture(image, f.left, f.top, f.drawWidth, f.drawHeight);
    } else {
        // A failed load draws a placeholder sized from the stored record's dimensions, fitted with
        // magnification 0.
        const QSize place = placeholderSize(a, rec.PicWidth, rec.PicHeight);
        f = fitInPane(a.width(), a.height(), place.width(), place.height(), 0);
        drawPicturePlaceholder(canvas, QRect(f.left, f.top, f.drawWidth, f.drawHeight), viewFailureReason(m_cur));
    }
    // The magnification goes into the status counter in ShowFocusPicture, and the caption boxes in
    // m_Frame are what the mouse handlers hit-test.
    m_ctx.view.m_FrameMagnification = f.magnification;
    m_ctx.view.m_Frame =
        drawSingleCaptions(canvas, rec, m_ctx.settings, f.frameLeft, f.frameTop, f.frameWidth, f.frameHeight, f.margin,
                           QRect(f.left, f.top, f.drawWidth, f.drawHeight), incompleteReasonForUser(m_cur.incomplete));
    m_box->update();
    m_ctx.view.m_FrameDrawing = false;
    // The next slide is prepared only after the current one has been drawn.
    prepareNeighbour(picNo);
}

bool PicturePane::LoadActualSizePicture(int picNo)
{
    orvi::IORVI& o = m_ctx.orvi;
    if (picNo < 0 || picNo >= o.PicN())
        return true;
    const QString source = sourceOf(picNo);
    // Below 100 % only what is drawn is decoded; a larger magnification later decodes more.
    const std::optional<double> r = m_combo ? readMagnificationFactor(m_combo->currentText()) : std::nullopt;
    m_actualSource = source;
    // The factor falls back to 1.0 when the combo is missing or its text cannot be read.
    m_actualFactor = r.value_or(1.0);
    m_regions->clear();
    // Clearing the failure marker lets a new picture report its own region failure once.
    m_regionFailedFor.clear();
    const quint64 load = ++m_loads;
    const double factor = m_actualFactor;
    const QSize pane = dispArea();
    bool inRegions = false;
    // The lambda captures by reference, so inRegions is set inside the load: true for an overview
    // decode or when readInRegions says so.
    ViewPicture v = loadBesideWindow([&] {
        ViewPicture loaded = loadForActualSize(source, factor, pane);
        inRegions = loaded.overview || readInRegions(source);
        return loaded;
    });
    if (load != m_loads)
        return false;
    m_cur = v;
    m_actualInRegions = inRegions;
    // After an overview the factor is the decoded width over the picture's width: an 8000-pixel
    // picture decoded 2000 wide gives 0.25.
    if (m_cur.overview)
        m_actualFactor = double(m_cur.image.width()) / m_cur.pixelSize.width();
    return true;
}

void PicturePane::DrawActualSizePicture(int picNo, bool clear)
{
    (void)picNo;
    // The picNo argument is unused; the draw always uses m_cur.
    if (m_ctx.settings.DisplayType != 6 || !m_combo)
        return;
    m_ctx.view.m_FrameDrawing = true;
    const std::optional<double> r = readMagnificationFactor(m_combo->currentText());
    // Text that cannot be read as a magnification leaves the canvas untouched.
    if (!r) {
        m_ctx.view.m_FrameDrawing = false;
        return;
    }
    // The view has no captions: the status bar beside the picture's number says that the
    // picture is cut short, as the other views say it on the picture.
    m_ctx.host.setPanelText(3, m_cur.ok() ? incompleteReasonForUser(m_cur.incomplete) : QString());
    if (!m_cur.ok()) {
        drawActualSizePlaceholder();
        m_ctx.view.m_FrameDrawing = false;
        return;
    }
    // A picture too large to hold at this magnification shows what it has (the overview, or
    // a decode for a smaller magnification) until the rectangle in view is read.
    const bool inRegions = m_actualInRegions && !actualSizeHeldWhole(m_cur.pixelSize, *r);
    if (inRegions) {
        m_regions->setPicture(m_actualSource, m_cur.pixelSize, *r);
    } else {
        m_regions->clear();
        // A sharper decode happens only when the magnification exceeds the decoded factor and that
        // factor is below 1. For example, with a factor of 0.25 and 50 % chosen, the picture
        // reloads at 0.5. The factor is raised before the load, so a failed load keeps the old
        // image and is not retried at that magnification.
        if (*r > m_actualFactor && m_actualFactor < 1 && !m_actualSource.isEmpty()) {
            m_actualFactor = *r;
            const quint64 load = ++m_loads;
            const QString source = m_actualSource;
            const double factor = *r;
            const QSize pane = dispArea();
            const ViewPicture sharper = loadBesideWindow([&] { return loadForActualSize(source, factor, pane); });
            if (load != m_loads) {
                m_ctx.view.m_FrameDrawing = false;
                return; // a newer show or magnification drew its own picture
            }
            if (sharper.ok())
                m_cur = sharper;
        }
    }
    const QSize a = dispArea();
    // The layout works in the picture's own pixels from the magnification, the pane size, the bar
    // thickness and the bars' current values and maxima.
    const ActualSizeLayout l =
        layoutActualSize(m_cur.pixelSize.width(), m_cur.pixelSize.height(), *r, a.width(), a.height(), kBar,
                         m_hsb->value(), m_hsb->maximum(), m_vsb->value(), m_vsb->maximum());
    m_hsb->setVisible(l.hBar);
    m_vsb->setVisible(l.vBar);
    // The horizontal bar is shortened by one bar width when the vertical bar shows, so the two do
    // not overlap in the corner.
    m_hsb->setGeometry(0, a.height() - kBar, l.vBar ? a.width() - kBar : a.width(), kBar);
    m_box->setGeometry(0, 0, l.boxWidth, l.boxHeight);
    PictureCanvas& canvas = m_box->canvas();
    if (canvas.pixelSize() != QSize(l.boxWidth, l.boxHeight))
        canvas.resize(QSize(l.boxWidth, l.boxHeight));
    canvas.setBackColor(m_ctx.settings.DispBackColor);
    // The canvas is cleared when asked, or when a positive destination offset leaves margins
    // around a picture smaller than the box.
    if (clear || l.dstX > 0 || l.dstY > 0)
        canvas.cls();
    // The layout counts the picture's own pixels; a reduced decode has fewer.
    const double sx = double(m_cur.image.width()) / m_cur.pixelSize.width();
    const double sy = double(m_cur.image.height()) / m_cur.pixelSize.height();
    const QRectF shown(l.srcX, l.srcY, l.srcW, l.srcH);
    // A region piece is drawn with its own source rectangle when one covers the shown area;
    // otherwise the scaled rectangle of the whole decoded image is drawn.
    if (const std::optional<ActualSizeRegions::Piece> piece = inRegions ? m_regions->pieceFor(shown) : std::nullopt)
        canvas.paintPicture(piece->image, l.dstX, l.dstY, l.dstW, l.dstH, piece->source);
    else
        canvas.paintPicture(m_cur.image, l.dstX, l.dstY, l.dstW, l.dstH,
                            QRectF(l.srcX * sx, l.srcY * sy, l.srcW * sx, l.srcH * sy));
    m_ctx.view.m_FramePannable = l.pannable;
    m_box->update();
    m_ctx.view.m_FrameDrawing = false;
}

void PicturePane::drawActualSizePlaceholder()
{
    // Nothing to scroll or magnify: the place fills the pane, as the fitted view's does.
    m_regions->clear();
    m_hsb->hide();
    m_vsb->hide();
    const QSize a = dispArea();
    m_box->setGeometry(0, 0, a.width(), a.height());
    PictureCanvas& canvas = m_box->canvas();
    if (canvas.pixelSize() != a)
        canvas.resize(a);
    canvas.setBackColor(m_ctx.settings.DispBackColor);
    canvas.cls();
    const int focus = m_ctx.album.FocusPicNo;
    // A focus out of range passes 0 × 0 to placeholderSize.
    const bool known = focus >= 0 && focus < m_ctx.orvi.PicN();
    const QSize place = placeholderSize(a, known ? m_ctx.orvi.PicWidth(int16_t(focus)) : 0,
                                        known ? m_ctx.orvi.PicHeight(int16_t(focus)) : 0);
    const FittedLayout f = fitInPane(a.width(), a.height(), place.width(), place.height(), 0);
    drawPicturePlaceholder(canvas, QRect(f.left, f.top, f.drawWidth, f.drawHeight), viewFailureReason(m_cur));
    m_ctx.view.m_FramePannable = false;
    m_box->update();
}

void PicturePane::cmbRealSizeMag_LostFocus()
{
    if (!m_combo)
        return;
    const MagnificationApply a = applyMagnificationText(m_combo->currentText(), m_ctx.shell.RealSizeMagNo);
    m_ctx.shell.RealSizeMagNo = a.realSizeMagNo;
    // The blocker stops m_combo's own signals, so setting the index and text here does not fire
    // the activated handler again.
    const QSignalBlocker block(m_combo);
    if (a.selectEntry)
        m_combo->setCurrentIndex(a.entry);
    m_combo->setEditText(a.text);
    // Without a magnification only the combo text is restored; nothing is redrawn.
    if (!a.realSizeMag)
        return;
    m_ctx.shell.wheel.RealSizeMag = float(*a.realSizeMag);
    // The view is redrawn cleared, and focus returns to the box, only while the pane is shown.
    if (m_ctx.view.FullFrameShown) {
        DrawActualSizePicture(m_ctx.album.FocusPicNo, true);
        m_box->setFocus();
    }
}

void PicturePane::commonShowSteps()
{
    m_ctx.host.showListItemFrame(false);
    m_frame->show();
    m_frame->raise();
    m_ctx.host.setToolButtonTip(QStringLiteral("次スライド"), QStringLiteral("次スライド"));
    m_box->setFocus();
    // These five menus are the same ones CloseFullFrame enables again; the two lists must match.
    for (const char* name : {"mnuAlbum", "mnuEditDelete", "mnuViewDisplay", "mnuToolS", "mnuFilePrintMaker"})
        m_ctx.host.setMenuEnabled(QString::fromLatin1(name), false);
    if (m_slides)
        m_slides->UpdateSlideShowControls(m_ctx.shell.SlideState);
}

void PicturePane::ShowFocusPicture()
{
    if (m_ctx.view.FullScreenShown)
        return;
    orvi::IORVI& o = m_ctx.orvi;
    const int focus = m_ctx.album.FocusPicNo;
    if (!o.AlbOpened() || focus < 0 || focus >= o.PicN())
        return;
    const QString fileName = o.FileName(int16_t(focus));
    // A movie is opened outside the application only when AviExcuteEnable is 1, otherwise a
    // message is shown; in either case no pane opens and no state changes.
    if (isMovieName(fileName)) {
        const QString path = m_ctx.album.OpenAlbFolder + QLatin1Char('/') + fileName;
        if (m_ctx.settings.AviExcuteEnable == 1)
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        else
            msgBox(QStringLiteral("aviファイルを再生するには、システム設定で\r\n"
                                  "「aviファイルを再生する」にチェックをチェックしてください。"),
                   MsgButtons::OK, QStringLiteral("動画ファイル(avi)の表示"));
        return;
    }
    const QString source = sourceOf(focus);
    const int type = m_ctx.settings.DisplayType;
    // Nothing opens for a picture whose file is missing; a pane already open and stepped onto
    // it shows its place with the reason, never the picture before.
    const bool paneOpen = m_ctx.view.FullFrameShown && frameVisible() && (type == 5 || type == 6);
    // When the pane is already open, a missing file continues, so the placeholder replaces the
    // previous picture.
    if ((source.isEmpty() || !QFileInfo(source).isFile()) && !paneOpen)
        return;
    const quint64 show = ++m_shows;
    // Example: last shown 10, focus now 9, gives direction -1. The first show, with m_lastShown at
    // -1, gives 1. prepareNeighbour uses this direction.
    m_direction = m_lastShown >= 0 && focus < m_lastShown ? -1 : 1;
    m_lastShown = focus;
    if (type >= 0 && type <= 4) {
        m_box->canvas().setBackColor(m_ctx.settings.DispBackColor);
        // For types 0 to 4 the modal fullscreen window runs inside this call.
        showFullScreen();
    } else if (type == 5) {
        m_ctx.view.FullFrameShown = true;
        m_hsb->hide();
        m_vsb->hide();
        // layoutFrame restores the full-pane box size after the actual-size view has shrunk it.
        layoutFrame();
        m_box->canvas().setAutoRedraw(true);
        DrawFittedPicture(focus);
        if (show != m_shows)
            return; // a newer show was made during the load
        // Example: focus 4 of 20 pictures gives "5/20", and "(×2)" is appended when the
        // magnification is 2.
        QString counter = QString::number(focus + 1) + QLatin1Char('/') + QString::number(o.PicN());
        if (m_ctx.view.m_FrameMagnification > 1)
            counter += QStringLiteral("(×") + QString::number(m_ctx.view.m_FrameMagnification) + QLatin1Char(')');
        m_ctx.host.setPanelText(1, counter);
        m_ctx.host.setPanelText(2, QStringLiteral("FileName : ") + fileName);
        commonShowSteps();
    } else if (type == 6) {
        m_ctx.view.FullFrameShown = true;
        LoadActualSizePicture(focus);
        if (show != m_shows)
            return; // a newer show was made during the load
        m_box->canvas().cls();
        DrawActualSizePicture(focus, true);
        m_ctx.host.setPanelText(1, QString::number(focus + 1) + QLatin1Char('/') + QString::number(o.PicN()));
        m_ctx.host.setPanelText(2, QStringLiteral("FileName : ") + fileName);
        commonShowSteps();
        // The wheel target 3 sends the wheel to the magnification while the actual-size view is
        // open.
        m_ctx.shell.wheel.WheelTarget = 3;
    }
    // Any shown picture resets the cut picture and disables Paste; a movie or a missing file
    // returns earlier and leaves them as they were.
    m_ctx.shell.m_CutPicNo = -1;
    m_ctx.host.setMenuEnabled(QStringLiteral("mnuEditPaste"), false);
}

void PicturePane::showFullScreen()
{
    m_ctx.view.FullScreenShown = true;
    ToolRecords& rec = m_ctx.records;
    ToolRecordProcedures procs(m_ctx.orvi);
    rec.SelPicN = m_ctx.orvi.PicN();
    // All picture records are copied out for the fullscreen window and put back after it closes,
    // possibly changed.
    procs.GetAllPictureRecords(rec.SelPics);
    const int oldFocus = m_ctx.album.FocusPicNo;
    {
        // The window lives in its own scope, so it is destroyed before the focus frame moves from
        // the old focus to the focus the window left.
        frmFullscreen window(m_ctx, m_area ? m_area->window() : nullptr);
        window.exec();
    }
    m_ctx.host.MoveFocusFrame(oldFocus, m_ctx.album.FocusPicNo);
    procs.PutBackPictureRecords(rec.SelPics);
    m_ctx.view.FullScreenShown = false;
    m_ctx.host.redrawThumbnails();
}

void PicturePane::CloseFullFrame()
{
    m_box->unsetCursor();
    m_ctx.host.setToolButtonTip(QStringLiteral("次スライド"), QStringLiteral("スライドショースタート"));
    m_frame->hide();
    m_ctx.shell.wheel.WheelTarget = 1;
    m_ctx.shell.wheel.WheelZoomEnable = false;
    for (const char* name : {"mnuAlbum", "mnuEditDelete", "mnuViewDisplay", "mnuToolS", "mnuFilePrintMaker"})
        m_ctx.host.setMenuEnabled(QString::fromLatin1(name), true);
    m_ctx.host.setPanelText(1, QString());
    m_ctx.host.setPanelText(2, QString());
    m_ctx.host.setPanelText(3, QString());
    m_ctx.host.showListItemFrame(m_ctx.settings.m_ListDisplay);
    m_ctx.view.FullFrameShown = false;
    if (m_slides) {
        // A running slide show is stopped with command 5 before its controls are updated.
        if (m_ctx.shell.SlideState != 0)
            m_slides->SlideShowCommand(5);
        m_slides->UpdateSlideShowControls(m_ctx.shell.SlideState);
    }
    m_ctx.preparer.clear();
    m_regions->clear();
    // Panel 1 is cleared above and then set to the plain counter, for example "5/20".
    m_ctx.host.setPanelText(1, QString::number(m_ctx.album.FocusPicNo + 1) + QLatin1Char('/') +
                                   QString::number(m_ctx.orvi.PicN()));
}

void PicturePane::picFullFrame_MouseDown(int button, int shift, double x, double y)
{
    const int slide = m_ctx.shell.SlideState;
    // Ctrl+click asks about the camera in either view; during a slide show a left click
    // only ends the show, so no window opens behind the running slides.
    if (button == 1 && (shift & 2) && slide == 0 && m_ctx.orvi.AlbOpened() && m_ctx.orvi.PicN() > 0) {
        m_ctx.host.showCameraInfoOrProperty(m_ctx.album.FocusPicNo);
        return;
    }
    if (m_ctx.settings.DisplayType == 6) {
        const double sw = m_box->width(), sh = m_box->height();
        // The central area leaves a 5 % margin on each side: in an 800-pixel-wide box a = 40 and c
        // = 720, so x must lie between 40 and 760.
        const int a = roundPx(sw * 0.05), b = roundPx(sh * 0.05), c = roundPx(sw * 0.9), d = roundPx(sh * 0.9);
        const bool central = a < x && x < a + c && b < y && y < b + d;
        // In the actual-size view a right click closes the pane unless a slide show runs. A left
        // click in the central area of a pannable picture starts a pan only when a bar is visible,
        // and otherwise does nothing. Any other left click closes the pane, even during a slide
        // show.
        if (button == 2 && slide == 0) {
            CloseFullFrame();
        } else if (button == 1 && slide == 0 && m_ctx.view.m_FramePannable && central) {
            if (m_hsb->isVisible() || m_vsb->isVisible()) {
                m_ctx.view.PanActive = true;
                m_box->setCursor(Qt::ClosedHandCursor);
                m_ctx.view.PanStartX = roundPx(x);
                m_ctx.view.PanStartY = roundPx(y);
                m_ctx.view.PanStartHValue = m_hsb->value();
                m_ctx.view.PanStartVValue = m_vsb->value();
            }
        } else if (button == 1) {
            CloseFullFrame();
        }
        return;
    }
    if (button == 1) {
        CloseFullFrame();
        return;
    }
    // Outside the actual-size view, a right click opens an editor only when no slide show is
    // running.
    if (button != 2 || slide != 0)
        return;
    const CaptionBoxes& f = m_ctx.view.m_Frame;
    const bool writable = m_ctx.orvi.AlbOpenMode().compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) != 0;
    QString command;
    // The first box hit decides, in the order title, comment, date, wall. The first three need a
    // writable album and the item being displayed; the wall box needs neither.
    if (insideBox(x, y, f.titleLeft, f.titleTop, f.titleRight, f.titleHitBottom) && writable &&
        m_ctx.settings.TitleDisplay == 1)
        command = QStringLiteral("mnuEditTitle");
    else if (insideBox(x, y, f.commentLeft, f.commentHitTop, f.commentRight, f.commentBottom) && writable &&
             m_ctx.settings.CommentDisplay == 1)
        command = QStringLiteral("mnuEditComment");
    else if (insideBox(x, y, f.dateLeft, f.dateHitTop, f.dateRight, f.dateBottom) && writable &&
             m_ctx.settings.TakeDateDisplay == 1)
        command = QStringLiteral("mnuEditDate");
    else if (insideBox(x, y, f.wallLeft, f.wallTop, f.wallRight, f.wallBottom))
        command = QStringLiteral("mnuEditWall");
    // The records and the fitted view are refreshed only when the command ran successfully.
    if (command.isEmpty() || !m_ctx.host.runCommand(command))
        return;
    m_ctx.host.updateAlbumRecords();
    DrawFittedPicture(m_ctx.album.FocusPicNo);
}

void PicturePane::picFullFrame_MouseMove(int button, int shift, double x, double y)
{
    (void)button;
    (void)shift;
    if (m_ctx.view.m_FrameDrawing)
        return;
    const int slide = m_ctx.shell.SlideState;
    const int type = m_ctx.settings.DisplayType;
    QString tip;
    if (slide == 0 && type == 6 && frameVisible()) {
        const double sw = m_box->width(), sh = m_box->height();
        const int a = roundPx(sw * 0.05), b = roundPx(sh * 0.05), c = roundPx(sw * 0.9), d = roundPx(sh * 0.9);
        // Wheel zoom is enabled only while the pointer is inside the central area.
        m_ctx.shell.wheel.WheelZoomEnable = a < x && x < a + c && b < y && y < b + d;
        if (m_ctx.shell.wheel.WheelZoomEnable && m_ctx.view.m_FramePannable) {
            if (!m_ctx.view.PanActive)
                m_box->setCursor(Qt::OpenHandCursor);
            tip = QStringLiteral("左マウスドラッグで移動、右クリックで閉じます");
        } else {
            m_box->unsetCursor();
            tip = QStringLiteral("クリックで閉じます");
        }
    }
    if (type == 6) {
        m_box->setToolTip(tip);
        if (m_ctx.view.PanActive && m_combo) {
            const std::optional<double> r = readMagnificationFactor(m_combo->currentText());
            if (!r)
                return;
            const double sw = m_box->width(), sh = m_box->height();
            // The pointer's movement becomes bar units scaled by the box size and the
            // magnification. Example: a box 800 wide, maximum 32767, magnification 2, pointer
            // moved 100 pixels left gives 100 × 32767 / 800 / 2 = 2047.9 added to the starting
            // value. Setting the values redraws the view through valueChanged.
            double h = (m_ctx.view.PanStartX - x) * m_hsb->maximum() / sw / *r + m_ctx.view.PanStartHValue;
            double v = (m_ctx.view.PanStartY - y) * m_vsb->maximum() / sh / *r + m_ctx.view.PanStartVValue;
            h = std::clamp(h, 0.0, double(m_hsb->maximum()));
            v = std::clamp(v, 0.0, double(m_vsb->maximum()));
            m_hsb->setValue(roundPx(h));
            m_vsb->setValue(roundPx(v));
        }
        return;
    }
    // Hover tips test title, date, comment, then wall, an order that differs from the order used
    // for clicks.
    if (type == 5 && m_ctx.settings.ToolTipTextDisplay == 1 && slide == 0) {
        const CaptionBoxes& f = m_ctx.view.m_Frame;
        const bool writable = m_ctx.orvi.AlbOpenMode().compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) != 0;
        if (writable && m_ctx.settings.TitleDisplay == 1 &&
            insideBox(x, y, f.titleLeft, f.titleTop, f.titleRight, f.titleHitBottom))
            tip = QStringLiteral("右クリックするとタイトルを編集できます");
        else if (writable && m_ctx.settings.TakeDateDisplay == 1 &&
                 insideBox(x, y, f.dateLeft, f.dateHitTop, f.dateRight, f.dateBottom))
            tip = QStringLiteral("右クリックすると撮影日時を編集できます");
        else if (writable && m_ctx.settings.CommentDisplay == 1 &&
                 insideBox(x, y, f.commentLeft, f.commentHitTop, f.commentRight, f.commentBottom))
            tip = QStringLiteral("右クリックするとコメントを編集できます");
        else if (insideBox(x, y, f.wallLeft, f.wallTop, f.wallRight, f.wallBottom))
            tip = QStringLiteral("右クリックするとデスクトップの壁紙に設定できます");
        m_box->setToolTip(tip);
    }
}

void PicturePane::picFullFrame_MouseUp()
{
    // Releasing any button ends a pan, in any view.
    m_ctx.view.PanActive = false;
    m_box->unsetCursor();
}

void PicturePane::picFullFrame_KeyDown(int keyCode, int shift)
{
    // Keys reach the slide show dispatcher only while the pane is shown and a slide show object is
    // attached.
    if (m_ctx.view.FullFrameShown && m_slides)
        m_slides->FullFrameKeyDispatch(keyCode, shift);
}

} // namespace zv
