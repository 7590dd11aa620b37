// frmFullscreen, the window itself: its controls and where they lie on the screen, the slide
// show's rules and timers, the keys, the buttons and the clicks on the picture (which open the
// caption editing or set the wallpaper), and the window's end. How one picture or a page of
// cells is drawn is in frmFullscreenDrawing.cpp; the editing of a title, comment or shooting
// date in frmFullscreenCaptionEdit.cpp.

#include "app/mainwindow/viewing/frmFullscreen.h"

#include "app/dialogs/typedfield.h"
#include "app/foundation/toolrecords.h"
#include "app/foundation/wallpaperplan.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/state/shellstate.h"
#include "app/mainwindow/viewing/displaycopies.h"
#include "platform/picturebox/picturebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

bool isMovieType(const QString& type)
{
    return type.compare(QLatin1String("avi"), Qt::CaseInsensitive) == 0 ||
           type.compare(QLatin1String("avi2"), Qt::CaseInsensitive) == 0;
}

// Button sizes in pixels (375 x 210 and 1095 x 210 twips; the bar 855 x 195).
constexpr int kArrowW = 25, kCounterW = 73, kButtonH = 14, kBarW = 57, kBarH = 13;

} // namespace

double frmFullscreen::secondsOfDay()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

// Builds every control and timer with the window hidden, then runs Form_Load last, so
// placeOnScreen, the first drawing and the slide timers only start once all widgets and
// connections exist.
frmFullscreen::frmFullscreen(ViewingContext& context, QWidget* parent, QRect area)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Window), m_ctx(context), m_area(area)
{
    setObjectName(QStringLiteral("frmFullscreen"));
    setModal(true);
    // The picture box takes keyboard focus and is filtered here, so that every key pressed on it
    // reaches Picture1_KeyDown as a Windows key code instead of being handled by the box itself.
    m_box = new PictureBox(this, PictureCanvas::ScaleMode::Pixels);
    m_box->setObjectName(QStringLiteral("Picture1"));
    m_box->setFocusPolicy(Qt::StrongFocus);
    m_box->setMouseTracking(true);
    m_box->installEventFilter(this);
    const char* captions[3] = {"▲", "299/299", "▼"};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        m_buttons[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        // The buttons never take focus, so keys keep going to the picture box; each button's index
        // is handed to Command1_MouseDown on press, that is on mouse down rather than on release.
        m_buttons[i]->setFocusPolicy(Qt::NoFocus);
        QFont f = m_buttons[i]->font();
        f.setPointSizeF(8.25);
        m_buttons[i]->setFont(f);
        m_buttons[i]->hide();
        connect(m_buttons[i], &QPushButton::pressed, this, [this, i] { Command1_MouseDown(i); });
    }
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->hide();
    // The caption editor stays hidden until a caption is opened; the edit itself is filtered for
    // Enter and Esc, and its viewport for double-clicks, since mouse events arrive at the
    // viewport.
    m_text = new TypedPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->hide();
    m_text->installEventFilter(this);
    m_text->viewport()->installEventFilter(this);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { m_TextChanged = true; });
    // The album's information holds the caption in CP932: a character it cannot hold is
    // refused as it is typed, the rest kept.
    RefuseUnstorableAsTyped(
        m_text,
        [this] {
            // The field's name depends on m_EditTarget: 1 gives the title, 2 the comment, and any
            // other value an empty name.
            return m_EditTarget == 1   ? QStringLiteral("タイトル")
                   : m_EditTarget == 2 ? QStringLiteral("コメント")
                                       : QString();
        },
        TypedKind::FreeText, kFullscreenCaption);
    // Timer1 and Timer2 get their real intervals in Form_Load from the slide duration; the others
    // keep these: Timer3 defers the first drawing, Timer5 waits out a drawing before a key is
    // handled, Timer4 closes, and Timer6 restores focus every 500 ms.
    const int intervals[6] = {0, 0, 10, 20, 10, 500};
    for (int i = 0; i < 6; ++i) {
        m_timers[i] = new QTimer(this);
        m_timers[i]->setObjectName(QStringLiteral("Timer%1").arg(i + 1));
        m_timers[i]->setInterval(intervals[i]);
    }
    connect(m_timers[0], &QTimer::timeout, this, &frmFullscreen::Timer1_Timer);
    connect(m_timers[1], &QTimer::timeout, this, &frmFullscreen::Timer2_Timer);
    connect(m_timers[2], &QTimer::timeout, this, &frmFullscreen::Timer3_Timer);
    connect(m_timers[3], &QTimer::timeout, this, &frmFullscreen::Timer4_Timer);
    connect(m_timers[4], &QTimer::timeout, this, &frmFullscreen::Timer5_Timer);
    connect(m_timers[5], &QTimer::timeout, this, &frmFullscreen::Timer6_Timer);
    connect(m_box, &PictureBox::mouseDown, this,
            [this](int b, int s, double x, double y) { Picture1_MouseDown(b, s, x, y); });
    connect(m_box, &PictureBox::mouseMove, this, [this](int, int, double x, double y) { Picture1_MouseMove(x, y); });
    Form_Load();
}

// Stops every timer so that none fires into a window that is being torn down.
frmFullscreen::~frmFullscreen()
{
    for (QTimer* t : m_timers)
        t->stop();
}

// The slide state is kept in the shared shell state rather than in the window, so it outlives this
// window and is seen by the rest of the program.
int frmFullscreen::slideState() const
{
    return m_ctx.shell.SlideState;
}

void frmFullscreen::setSlideState(int state)
{
    m_ctx.shell.SlideState = state;
}

// A fresh snapshot of the slide rules, built on every call from the current state, page size and
// selection, so that it always reflects the latest focus and selection changes.
SlideRules frmFullscreen::rules() const
{
    SlideRules r;
    r.slideState = slideState();
    r.dispPicN = m_DispPicN;
    r.slideRoopShow = m_ctx.settings.SlideRoopShow;
    // SelPicN is clamped to the records that exist: with SelPicN 5 and 3 records only 3 pictures
    // are given to the rules, and a negative count gives none.
    const int n = std::clamp(m_ctx.records.SelPicN, 0, int(m_ctx.records.SelPics.size()));
    r.pictures.reserve(n);
    for (int i = 0; i < n; ++i)
        r.pictures.append({isMovieType(m_ctx.records.SelPics[i].FileType), m_ctx.records.SelPics[i].Selected});
    return r;
}

int frmFullscreen::FindNextPicture(int startNo, int direction) const
{
    return rules().nextIndex(startNo, direction);
}

bool frmFullscreen::IsShowAtEnd(int picNo) const
{
    return rules().isShowAtEnd(picNo);
}

void frmFullscreen::Form_Load()
{
    const MainSettings& s = m_ctx.settings;
    m_box->canvas().setBackColor(s.DispBackColor);
    placeOnScreen();
    // Timer1 moves to the next picture after each step, and Timer2 fills the progress bar in
    // countdown ticks during that step.
    const int step = slideStepInterval(s.SlideDurationTime);
    m_timers[0]->setInterval(step);
    m_timers[1]->setInterval(countdownInterval(step));
    chooseMultiPictureLook();
    m_SlideHalt = false;
    const int state = slideState();
    const bool running = state == SlideAll || state == SlideSelected;
    const int focus = m_ctx.album.FocusPicNo;
    // State 0 hides the bar; a running show that has not reached its end starts with an empty bar
    // and an empty counter button.
    if (state == 0) {
        m_progress->hide();
    } else if (running && !IsShowAtEnd(focus)) {
        m_SlideProgress = 0;
        m_progress->show();
        m_buttons[1]->setText(QString());
    }
    // Display types 0 and 1 draw at once and start the slide timers here; every other type defers
    // the drawing to Timer3, which starts those timers after drawing.
    if (s.DisplayType == 0 || s.DisplayType == 1) {
        drawCurrent();
        if (running && !IsShowAtEnd(focus)) {
            m_timers[0]->start();
            m_timers[1]->start();
        }
        setButtonsVisible(true);
    } else {
        m_timers[2]->start();
    }
    // Cached at load: HandleViewerKey refuses to start a selected-only show when nothing was
    // selected.
    m_AnySelected = rules().anySelected();
    m_timers[5]->start();
    m_loaded = true;
}

void frmFullscreen::placeOnScreen()
{
    const MainSettings& s = m_ctx.settings;
    // The area defaults to the parent's screen, else the primary screen, else 1280 x 1024; with
    // FullScreenTaskBar the available geometry is used and the window is not put into full-screen
    // state.
    if (m_area.isEmpty()) {
        QScreen* screen =
            parentWidget() && parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        m_area =
            screen ? (s.FullScreenTaskBar ? screen->availableGeometry() : screen->geometry()) : QRect(0, 0, 1280, 1024);
    }
    m_geo = fullscreenGeometry(m_area.width(), m_area.height(), m_ctx.shell.TwipsPerPixelX, m_ctx.shell.TwipsPerPixelY,
                               s.OverScan);
    setGeometry(m_area);
    if (!s.FullScreenTaskBar)
        setWindowState(windowState() | Qt::WindowFullScreen);
    // The box starts a rim outside the window so that its right and bottom edges fall on
    // the area's.
    m_box->setGeometry(2 * m_geo.boxOffsetX, 2 * m_geo.boxOffsetY, m_geo.areaWidth, m_geo.areaHeight);
    m_box->canvas().resize(QSize(m_geo.areaWidth, m_geo.areaHeight));
    m_box->canvas().setAutoRedraw(true);
    // Controls line up leftward from 2 px inside the right edge: with a width of 1280, ▼ is at x
    // 1253, the counter at 1180, ▲ at 1155 and the bar at 1098.
    const int right = m_area.width() - 2;
    m_buttons[2]->setGeometry(right - kArrowW, 0, kArrowW, kButtonH);
    m_buttons[1]->setGeometry(right - kArrowW - kCounterW, 0, kCounterW, kButtonH);
    m_buttons[0]->setGeometry(right - 2 * kArrowW - kCounterW, 0, kArrowW, kButtonH);
    m_progress->setGeometry(m_buttons[0]->x() - kBarW, 0, kBarW, kBarH);
}

void frmFullscreen::chooseMultiPictureLook()
{
    // The page's grid, and the texts' sizes and colours (black outside the pictures).
    const MainSettings& s = m_ctx.settings;
    const QSize grid = displayGrid(s.DisplayType, s.FreeDispXN, s.FreeDispYN);
    m_DispXN = grid.width();
    m_DispYN = grid.height();
    // The page's cell count goes into rules() as dispPicN, so the slide rules step in whole pages
    // of this grid.
    m_DispPicN = m_DispXN * m_DispYN;
    m_MultiTitlePoint = multiFontPoint(s.TitleFontPoint, m_DispXN, 9);
    m_MultiCommentPoint = multiFontPoint(s.CommentFontPoint, m_DispXN, 9);
    m_MultiDatePoint = multiFontPoint(s.TakeDateFontPoint, m_DispXN, 8);
    if (s.MultiTextDisplayOuter == 1) {
        m_MultiTitleColor = m_MultiCommentColor = m_MultiDateColor = 0;
    } else {
        m_MultiTitleColor = s.TitleFontColor;
        m_MultiCommentColor = s.CommentFontColor;
        m_MultiDateColor = s.TakeDateFontColor;
    }
}

// Activates the window and focuses the picture box as it appears, so that the first key pressed
// already reaches Picture1_KeyDown.
void frmFullscreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    activateWindow();
    m_box->setFocus();
}

void frmFullscreen::closeEvent(QCloseEvent* event)
{
    // However the window goes (the window manager's close too), the show ends with it.
    for (QTimer* t : m_timers)
        t->stop();
    // m_StopDrawing asks a drawing in progress to break off; m_Drawing is cleared so that nothing
    // keeps waiting for that drawing.
    m_StopDrawing = true;
    setSlideState(SlideStopped);
    m_Drawing = false;
    QDialog::closeEvent(event);
}

void frmFullscreen::done(int result)
{
    // However the view ends (a key, the window manager), an open caption is kept.
    leaveEditBox();
    QDialog::done(result);
}

// QDialog::reject ends in done, so an open caption is still committed by the done override when
// the view is closed this way.
void frmFullscreen::reject()
{
    for (QTimer* t : m_timers)
        t->stop();
    m_StopDrawing = true;
    setSlideState(SlideStopped);
    QDialog::reject();
}

void frmFullscreen::setButtonsVisible(bool visible)
{
    for (QPushButton* b : m_buttons)
        b->setVisible(visible);
}

bool frmFullscreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        Picture1_KeyDown(PictureBox::windowsKeyCode(key->key()), PictureBox::windowsShift(key->modifiers()));
        return true;
    }
    // In the caption, Esc is handled at once, while Enter counts only as a second press within 0.6
    // s: an Enter at 100.0 inserts a line break, and one at 100.4 commits; a later single Enter
    // inserts a break again.
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = PictureBox::windowsKeyCode(key->key());
        if (code == 27 || code == 13) {
            const double now = secondsOfDay();
            if (code == 13 && !(m_LastEnterTime + 0.6 > now)) {
                m_LastEnterTime = now;
                return false; // the first Enter inserts its line break
            }
            Text1_KeyDown(code);
            return true;
        }
    }
    if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Text1_DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Key presses are only recorded here and handled by Timer5 once no drawing runs; m_StopDrawing
// asks any running drawing to break off. Space or Esc also start Timer4 to close, Down or 19 count
// only while the show runs, the arrows only while it does not, and any other key starts no timer.
void frmFullscreen::Picture1_KeyDown(int keyCode, int shift)
{
    m_PendingKey = keyCode;
    m_PendingShift = shift;
    const int state = slideState();
    const bool running = state == SlideAll || state == SlideSelected;
    if (keyCode == 32 || keyCode == 27) {
        m_SlideHalt = true;
        m_StopDrawing = true;
        setSlideState(SlideStopped);
        m_timers[4]->start();
        m_timers[3]->start();
    } else if ((keyCode == 40 || keyCode == 19) && running) {
        m_SlideHalt = true;
        m_StopDrawing = true;
        m_timers[4]->start();
    } else if ((keyCode == 37 || keyCode == 38 || keyCode == 39) && !running) {
        m_StopDrawing = true;
        m_timers[4]->start();
    }
}

void frmFullscreen::Command1_MouseDown(int index)
{
    // The buttons take no focus: the caption open is committed here, on its own picture.
    leaveEditBox();
    const int state = slideState();
    const bool running = state == SlideAll || state == SlideSelected;
    // Button 0 acts as 37 and button 2 as 39; the middle button pauses (40) while the show runs
    // and starts it (38) otherwise.
    const int key = index == 0 ? 37 : index == 2 ? 39 : running ? 40 : 38;
    if (key == 32 || key == 27)
        return;
    Picture1_KeyDown(key, 0);
}

// Polls every 10 ms until no drawing runs, then handles the pending key exactly once.
void frmFullscreen::Timer5_Timer()
{
    if (m_Drawing)
        return;
    m_timers[4]->stop();
    HandleViewerKey(m_PendingKey, m_PendingShift);
}

void frmFullscreen::HandleViewerKey(int keyCode, int shift)
{
    int state = slideState();
    const bool stoppedOrPaused = state == SlideStopped || state == SlideAllPaused || state == SlideSelectedPaused;
    int& focus = m_ctx.album.FocusPicNo;
    if (keyCode == 32 || keyCode == 27) {
        m_progress->hide();
        setSlideState(SlideStopped);
        m_timers[3]->start();
    } else if ((keyCode == 37 || keyCode == 39) && stoppedOrPaused) {
        const int r = FindNextPicture(focus, keyCode == 37 ? -1 : 1);
        if (r != focus) {
            focus = r;
            drawCurrent();
        }
    } else if (keyCode == 38 && stoppedOrPaused) {
        // Bit 1 of shift starts a selected-only show, and bit 2 starts a show of all pictures;
        // with no bit set, a paused selected show resumes as selected, and any other state starts
        // a show of all pictures.
        if (shift & 1) {
            if (!m_AnySelected)
                return;
            setSlideState(SlideSelectedPaused);
        } else if (shift & 2) {
            setSlideState(SlideAllPaused);
        }
        // At the end of the show nothing starts, though a modifier may already have left the state
        // set to paused.
        if (IsShowAtEnd(focus))
            return;
        state = slideState();
        setSlideState(state == SlideSelectedPaused ? SlideSelected : SlideAll);
        setButtonsVisible(true);
        m_SlideProgress = 0;
        m_progress->setValue(0);
        m_progress->show();
        m_progress->raise();
        m_SlideHalt = false;
        m_timers[0]->start();
        m_timers[1]->start();
    } else if ((keyCode == 40 && (state == SlideAll || state == SlideSelected)) || keyCode == 19) {
        if (state == SlideAll)
            setSlideState(SlideAllPaused);
        else if (state == SlideSelected)
            setSlideState(SlideSelectedPaused);
        m_progress->hide();
        m_SlideHalt = true;
        m_timers[0]->stop();
        m_timers[1]->stop();
    }
}

void frmFullscreen::Timer4_Timer()
{
    // Waits while a drawing runs or Timer5 still holds a key, so that the pending key is handled
    // before the window closes through done, which commits an open caption.
    if (m_Drawing || m_timers[4]->isActive())
        return;
    m_timers[3]->stop();
    m_StopDrawing = true;
    setSlideState(SlideStopped);
    for (QTimer* t : m_timers)
        t->stop();
    done(QDialog::Accepted);
}

void frmFullscreen::pauseShow(bool hideButtons)
{
    const int state = slideState();
    if (state == SlideAll)
        setSlideState(SlideAllPaused);
    else if (state == SlideSelected)
        setSlideState(SlideSelectedPaused);
    // m_StopDrawing is cleared so that the next drawing proceeds; the bar restarts empty and stays
    // hidden until the show starts again.
    m_StopDrawing = false;
    if (hideButtons)
        setButtonsVisible(false);
    m_SlideProgress = 0;
    m_progress->hide();
}

void frmFullscreen::Timer1_Timer()
{
    // Both timers stop first so that a slow drawing cannot queue another step; they restart only
    // after the new picture is drawn.
    m_timers[1]->stop();
    m_timers[0]->stop();
    int& focus = m_ctx.album.FocusPicNo;
    const int next = FindNextPicture(focus, 1);
    const MainSettings& s = m_ctx.settings;
    if (s.DisplayType == 0 && next >= 0 && next < m_ctx.records.SelPicN) {
        // TakeDate is in days, so the gap is turned into whole seconds: pictures taken 1.4 s apart
        // give 1, counting as a burst when continuous shots are enabled, and the next step then
        // uses csSlideDurationTime.
        const double span = std::round(
            (m_ctx.records.SelPics[size_t(next)].TakeDate - m_ctx.records.SelPics[size_t(focus)].TakeDate) * 86400.0);
        const bool burst = span >= 0 && span <= 2 && s.ContShotEnable == 1 && !m_ctx.slide.SlideNoContShot;
        const int step = slideStepInterval(burst ? s.csSlideDurationTime : s.SlideDurationTime);
        m_timers[0]->setInterval(step);
        m_timers[1]->setInterval(countdownInterval(step));
    }
    if (IsShowAtEnd(focus) || next == focus) {
        pauseShow(true);
        return;
    }
    // Lets pending input through before drawing; a key handled meanwhile can set m_SlideHalt and
    // stop the show after this picture.
    QCoreApplication::processEvents();
    focus = next;
    drawCurrent();
    if (!IsShowAtEnd(focus) && !m_SlideHalt) {
        m_SlideProgress = 0;
        m_timers[0]->start();
        m_timers[1]->start();
    } else {
        pauseShow(false);
    }
}

void frmFullscreen::Timer2_Timer()
{
    // Ten ticks fill the bar: the progress is capped at 10 and shown as 0 to 100 in steps of 10.
    m_SlideProgress = std::min(10.0, m_SlideProgress + 1);
    m_progress->setValue(int(m_SlideProgress * 10));
}

void frmFullscreen::Timer3_Timer()
{
    m_timers[2]->stop();
    drawCurrent();
    const int state = slideState();
    if (!IsShowAtEnd(m_ctx.album.FocusPicNo) && (state == SlideAll || state == SlideSelected)) {
        m_timers[0]->start();
        m_timers[1]->start();
    }
    setButtonsVisible(true);
}

void frmFullscreen::Timer6_Timer()
{
    // Gives focus back to the picture box only while no caption is open, so typing in the caption
    // editor is never interrupted.
    if (m_text->isHidden() && m_box->isVisible() && !m_box->hasFocus())
        m_box->setFocus();
}

void frmFullscreen::Picture1_MouseDown(int button, int shift, double x, double y)
{
    (void)shift;
    // A click beside the open caption leaves it as one leaves a box: what it holds is stored,
    // and the click does nothing else (the view stays, showing the caption as stored).
    if (!m_text->isHidden()) {
        leaveEditBox();
        return;
    }
    // A left click anywhere outside the top-right 135 x 29 pixels ends the view as Esc does.
    if (button == 1 && !(x > m_geo.areaWidth - 135 && y < 29)) {
        m_SlideHalt = true;
        Picture1_KeyDown(27, 0);
        return;
    }
    // Right clicks act only on a single picture (display type 0) and only when no drawing runs.
    if (m_Drawing || m_ctx.settings.DisplayType != 0 || button != 2)
        return;
    m_EditTarget = 0;
    const MainSettings& s = m_ctx.settings;
    const bool writable = m_ctx.album.AlbumOpenMode.compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) != 0;
    const bool stopped = slideState() == SlideStopped;
    const CaptionBoxes& b = m_boxes;
    // The first box hit wins, checked in this order: title, comment, shooting date, wallpaper.
    // Editing needs a writable album, a stopped show and the item shown; the date also needs a
    // date format.
    if (writable && s.TitleDisplay == 1 && stopped &&
        insideBox(x, y, b.titleLeft, b.titleTop, b.titleRight, b.titleHitBottom)) {
        openEditBox(1);
    } else if (writable && s.CommentDisplay == 1 && stopped &&
               insideBox(x, y, b.commentLeft, b.commentHitTop, b.commentRight, b.commentBottom)) {
        openEditBox(2);
    } else if (insideBox(x, y, b.dateLeft, b.dateHitTop, b.dateRight, b.dateBottom) &&
               !m_ctx.shell.TakeDateFormat.isEmpty() && writable && stopped) {
        editTakeDate();
    } else if (insideBox(x, y, b.wallLeft, b.wallTop, b.wallRight, b.wallBottom) && stopped) {
        wallpaperCommand();
    }
}

void frmFullscreen::Picture1_MouseMove(double x, double y)
{
    // The tooltips follow the click tests, but the date is checked before the comment here; in the
    // wallpaper box with ToolTipTextDisplay not 1, the tooltip is left as it was.
    if (m_Drawing || m_ctx.settings.DisplayType != 0 || !m_text->isHidden())
        return;
    const MainSettings& s = m_ctx.settings;
    const bool writable = m_ctx.album.AlbumOpenMode.compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) != 0;
    const bool stopped = slideState() == SlideStopped;
    const CaptionBoxes& b = m_boxes;
    if (writable && s.TitleDisplay == 1 && stopped &&
        insideBox(x, y, b.titleLeft, b.titleTop, b.titleRight, b.titleHitBottom))
        m_box->setToolTip(QStringLiteral("右クリックするとタイトルを編集できます"));
    else if (insideBox(x, y, b.dateLeft, b.dateHitTop, b.dateRight, b.dateBottom) &&
             !m_ctx.shell.TakeDateFormat.isEmpty() && writable && stopped)
        m_box->setToolTip(QStringLiteral("右クリックすると撮影日時を編集できます"));
    else if (writable && s.CommentDisplay == 1 && stopped &&
             insideBox(x, y, b.commentLeft, b.commentHitTop, b.commentRight, b.commentBottom))
        m_box->setToolTip(QStringLiteral("右クリックするとコメントを編集できます"));
    else if (insideBox(x, y, b.wallLeft, b.wallTop, b.wallRight, b.wallBottom)) {
        if (s.ToolTipTextDisplay == 1)
            m_box->setToolTip(QStringLiteral("右クリックするとデスクトップの壁紙に設定できます"));
    } else
        m_box->setToolTip(QString());
}

void frmFullscreen::wallpaperCommand()
{
    const int focus = m_ctx.album.FocusPicNo;
    const orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(focus)];
    // The wallpaper comes from the file the picture is shown from (its corrected copy when it is
    // marked corrected), which is empty when a corrected picture has neither copy.
    const QString source = viewSourcePath(m_ctx.album.OpenAlbFolder, m_ctx.album.AlbumInfoFolder, rec.FileName,
                                          rec.PicModified, m_ctx.settings.AviExcuteEnable);
    QScreen* screen = QGuiApplication::primaryScreen();
    // The primary screen's size is used, else the window's area; the temporary bitmap path is
    // empty when there is no data folder.
    SetWallpaperAfterAsking(source, focus, screen ? screen->size() : m_area.size(),
                            m_ctx.dataFolder.isEmpty() ? QString()
                                                       : m_ctx.dataFolder + QStringLiteral("/tmpWallBmp.bmp"));
}

} // namespace zv
