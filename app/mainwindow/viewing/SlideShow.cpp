/*
 * Runs the slide show by routing View menu commands, pane keys and the main window's two timers
 * into SlideShowCommand or step. These read and write the slide state in m_ctx.shell and the focus
 * picture in m_ctx.album. Every choice of the next picture goes through a SlideRules snapshot that
 * rules() rebuilds from the album on each call, so it reflects the current selection. Timer1
 * advances one picture per interval and pauses the show when no slide follows. Timer2 fills the
 * countdown bar between steps. Display types 0 to 4 go to fullScreenCommand, which sets state and
 * focus but never starts the timers; setPane must be called before any command can show or step.
 */
#include "app/mainwindow/viewing/SlideShow.h"

#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/state/shellstate.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "app/mainwindow/viewing/viewinghost.h"
#include "control/IORVI.h"

#include <QApplication>
#include <QProgressBar>
#include <QTimer>

namespace zv {

namespace {

// Scoped wait cursor: it is set on construction and restored on destruction, so every return path
// out of the enclosing block restores it.
struct BusyPointer
{
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Columns and rows a display type shows at once. For example, type 4 with a free grid of 0 by 3
// gives 1 by 3, and types other than 2, 3 and 4 give one picture.
QSize displayGrid(int displayType, int freeDispXN, int freeDispYN)
{
    switch (displayType) {
    case 2:
        return {2, 1};
    case 3:
        return {2, 2};
    case 4:
        return {std::max(1, freeDispXN), std::max(1, freeDispYN)};
    default:
        return {1, 1};
    }
}

SlideShow::SlideShow(ViewingContext& context, QTimer& timer1, QTimer& timer2, QObject* parent)
    : QObject(parent), m_ctx(context), m_timer1(timer1), m_timer2(timer2)
{
    setObjectName(QStringLiteral("SlideShow"));
    // Both timers are stopped so the show begins stopped whatever their earlier state; intervals
    // are set before the timeouts are connected.
    m_timer1.stop();
    m_timer2.stop();
    applyIntervals();
    connect(&m_timer1, &QTimer::timeout, this, &SlideShow::Timer1_Timer);
    connect(&m_timer2, &QTimer::timeout, this, &SlideShow::Timer2_Timer);
}

SlideShow::~SlideShow()
{
    // The timers are references held by this object and outlive it, so they are stopped here
    // rather than left ticking with no show.
    m_timer1.stop();
    m_timer2.stop();
}

void SlideShow::applyIntervals()
{
    const int step = slideStepInterval(m_ctx.settings.SlideDurationTime);
    m_timer1.setInterval(step);
    // The countdown interval is derived from the step interval, so the two stay in proportion when
    // SlideDurationTime changes.
    m_timer2.setInterval(countdownInterval(step));
}

int SlideShow::slideState() const
{
    return m_ctx.shell.SlideState;
}

void SlideShow::setSlideState(int state)
{
    m_ctx.shell.SlideState = state;
}

int SlideShow::dispPicN() const
{
    // Pictures shown at once, passed to SlideRules; for example type 3 gives 2 * 2 = 4.
    const QSize g = displayGrid(m_ctx.settings.DisplayType, m_ctx.settings.FreeDispXN, m_ctx.settings.FreeDispYN);
    return g.width() * g.height();
}

SlideRules SlideShow::rules() const
{
    SlideRules r;
    r.slideState = slideState();
    r.dispPicN = dispPicN();
    r.slideRoopShow = m_ctx.settings.SlideRoopShow;
    // An unopened album yields an empty list, so every index query sees no pictures.
    const int n = m_ctx.orvi.AlbOpened() ? m_ctx.orvi.PicN() : 0;
    r.pictures.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString type = m_ctx.orvi.FileType(int16_t(i));
        SlidePicture p;
        // Only the file types avi and avi2, in any letter case, count as movies.
        p.movie = type.compare(QLatin1String("avi"), Qt::CaseInsensitive) == 0 ||
                  type.compare(QLatin1String("avi2"), Qt::CaseInsensitive) == 0;
        p.selected = m_ctx.orvi.Selected(int16_t(i));
        r.pictures.append(p);
    }
    return r;
}

int SlideShow::NextSlideIndex(int startNo, int direction) const
{
    // Each call rebuilds the whole snapshot, walking every picture of the album.
    return rules().nextIndex(startNo, direction);
}

bool SlideShow::HasNextSlide(int picNo) const
{
    return rules().hasNextSlide(picNo);
}

bool SlideShow::albumReady() const
{
    return m_ctx.orvi.AlbOpened() && m_ctx.orvi.PicN() != 0;
}

void SlideShow::showFocus()
{
    // Without a pane, commands change state but draw nothing.
    if (m_pane)
        m_pane->ShowFocusPicture();
}

void SlideShow::start()
{
    m_timer1.start();
    m_timer2.start();
    // The countdown is reset together with the timers so the bar starts empty for the first
    // interval; raise keeps the bar above the picture widgets.
    m_ctx.slide.m_SlideProgress = 0;
    if (m_pane && m_pane->ProgressBar1()) {
        m_pane->ProgressBar1()->setValue(0);
        m_pane->ProgressBar1()->show();
        m_pane->ProgressBar1()->raise();
    }
    UpdateSlideShowControls(slideState());
}

// The timers are stopped and the bar hidden before the state is written; controls are not updated
// here, so callers follow with UpdateSlideShowControls.
void SlideShow::stop(int state)
{
    m_timer1.stop();
    m_timer2.stop();
    if (m_pane && m_pane->ProgressBar1())
        m_pane->ProgressBar1()->hide();
    setSlideState(state);
}

void SlideShow::SlideShowCommand(int command)
{
    int& focus = m_ctx.album.FocusPicNo;
    const int type = m_ctx.settings.DisplayType;
    const int state = slideState();
    // Types 0 to 4 belong to the full-screen window and skip the pane's timer handling below.
    if (type >= 0 && type <= 4) {
        fullScreenCommand(command, state);
        return;
    }
    switch (command) {
    case 1:
        startAll(state);
        break;
    case 2:
        // The command is refused when no slide follows the focus, for example focus on the last
        // picture without looping. Only a stopped show redraws the focus, because a paused one is
        // already showing it.
        if (state == SlideStopped || state == SlideAllPaused) {
            if (!HasNextSlide(focus))
                return;
            setSlideState(SlideAll);
            if (state == SlideStopped)
                showFocus();
            start();
        } else {
            UpdateSlideShowControls(state);
        }
        break;
    case 3:
        startSelected(state);
        break;
    case 4:
        // Pausing keeps which kind of show was running, so command 2 resumes a show of all and
        // command 3 a selected one; other states are left unchanged.
        if (state == SlideAll)
            stop(SlideAllPaused);
        else if (state == SlideSelected)
            stop(SlideSelectedPaused);
        UpdateSlideShowControls(slideState());
        break;
    case 5:
        stop(SlideStopped);
        UpdateSlideShowControls(slideState());
        break;
    default:
        UpdateSlideShowControls(state);
        break;
    }
}

// Types 0 to 4 show in the full-screen window: commands 1 to 3 start it, the others stop it.
void SlideShow::fullScreenCommand(int command, int state)
{
    int& focus = m_ctx.album.FocusPicNo;
    if (command >= 1 && command <= 3) {
        // Any nonzero state ignores a start here.
        if (state != 0)
            return;
        if (command == 1) {
            setSlideState(SlideAll);
            m_ctx.host.SetFocusFrame(0);
            focus = 0;
        } else if (command == 2) {
            setSlideState(SlideAll);
        } else {
            const int first = rules().firstSelected();
            if (first < 0)
                return;
            setSlideState(SlideSelected);
            m_ctx.host.SetFocusFrame(first);
            focus = first;
        }
        // The timers are not started; showing the focus hands the show to the full-screen window.
        showFocus();
        return;
    }
    // Commands 4, 5 and any other value stop the show.
    stop(SlideStopped);
}

// Command 1: all pictures from the first one.
void SlideShow::startAll(int state)
{
    int& focus = m_ctx.album.FocusPicNo;
    // From stopped, the show rewinds to picture 0 and shows it; from paused, it continues from the
    // current focus without a redraw.
    if (state == SlideStopped) {
        setSlideState(SlideAll);
        m_ctx.host.SetFocusFrame(0);
        focus = 0;
        showFocus();
        start();
    } else if (state == SlideAllPaused) {
        if (!HasNextSlide(focus))
            return;
        setSlideState(SlideAll);
        start();
    } else {
        UpdateSlideShowControls(state);
    }
}

// Command 3: the selected pictures from the first of them.
void SlideShow::startSelected(int state)
{
    int& focus = m_ctx.album.FocusPicNo;
    if (state == SlideStopped) {
        const int first = rules().firstSelected();
        if (first < 0)
            return;
        m_ctx.host.SetFocusFrame(first);
        focus = first;
        setSlideState(SlideSelected);
        showFocus();
        // A lone selected picture is shown, but the timers stay off because nothing follows it;
        // the state still reads SlideSelected.
        if (HasNextSlide(focus))
            start();
    } else if (state == SlideSelectedPaused) {
        if (!HasNextSlide(focus))
            return;
        setSlideState(SlideSelected);
        start();
    } else {
        UpdateSlideShowControls(state);
    }
}

void SlideShow::UpdateSlideShowControls(int state)
{
    const SlideControlFlags f = slideControlFlags(state);
    // An invalid flag set leaves every control as it is.
    if (!f.valid)
        return;
    ViewingHost& h = m_ctx.host;
    // The steps back and forward move only the picture pane: without it they would do
    // nothing, so they wait. ("次スライド" starts a show from the thumbnails.)
    const bool paneShown = m_pane && m_pane->frameVisible();
    h.setToolButtonEnabled(QStringLiteral("前スライド"), f.backNextButtons && paneShown);
    h.setToolButtonEnabled(QStringLiteral("次スライド"), f.backNextButtons);
    h.setToolButtonEnabled(QStringLiteral("現スライドから"), f.currentButton);
    h.setToolButtonEnabled(QStringLiteral("選択スライドのみ"), f.selectedButton);
    h.setToolButtonEnabled(QStringLiteral("一時停止"), f.pauseStopButtons);
    h.setToolButtonEnabled(QStringLiteral("停止"), f.pauseStopButtons);
    h.setMenuEnabled(QStringLiteral("mnuViewBack"), f.mnuViewBackNext && paneShown);
    h.setMenuEnabled(QStringLiteral("mnuViewNext"), f.mnuViewBackNext && paneShown);
    h.setMenuEnabled(QStringLiteral("mnuViewStart"), f.mnuViewStart);
    h.setMenuEnabled(QStringLiteral("mnuViewCurrent"), f.mnuViewCurrent);
    h.setMenuEnabled(QStringLiteral("mnuViewSelected"), f.mnuViewSelected);
    h.setMenuEnabled(QStringLiteral("mnuViewPause"), f.mnuViewPause);
    h.setMenuEnabled(QStringLiteral("mnuViewQuit"), f.mnuViewQuit);
}

void SlideShow::mnuViewNext_Click()
{
    step(1);
}

void SlideShow::mnuViewBack_Click()
{
    step(-1);
}

// Moves the focus one shown picture forward (1) or back (-1) while the picture pane is up.
void SlideShow::step(int direction)
{
    if (!m_pane || !m_pane->frameVisible())
        return;
    const int r = NextSlideIndex(m_ctx.album.FocusPicNo, direction);
    // An out-of-range result means no move: past the last index going forward, or below 0 going
    // back.
    if (direction > 0 ? r > m_ctx.orvi.PicN() - 1 : r < 0)
        return;
    BusyPointer busy;
    // The host's frame focus is moved before FocusPicNo, so both agree before the picture is
    // drawn.
    m_ctx.host.SetFocusFrame(r);
    m_ctx.album.FocusPicNo = r;
    showFocus();
    UpdateSlideShowControls(slideState());
}

void SlideShow::mnuViewStart_Click()
{
    menuCommand(1);
}

void SlideShow::mnuViewCurrent_Click()
{
    menuCommand(2);
}

void SlideShow::mnuViewSelected_Click()
{
    menuCommand(3);
}

void SlideShow::mnuViewPause_Click()
{
    menuCommand(4);
}

void SlideShow::mnuViewQuit_Click()
{
    menuCommand(5);
}

// A View menu command on an open, non-empty album; the three that start a show (1 to 3)
// may load a picture, so they show the busy pointer.
void SlideShow::menuCommand(int command)
{
    if (!albumReady())
        return;
    // Controls are refreshed after every command, including one that returned early, so their
    // state matches slideState.
    auto run = [&] {
        SlideShowCommand(command);
        UpdateSlideShowControls(slideState());
    };
    if (command >= 1 && command <= 3) {
        // The busy pointer lasts only for this block, covering the command's picture load.
        BusyPointer busy;
        run();
    } else {
        run();
    }
}

void SlideShow::Timer1_Timer()
{
    const int focus = m_ctx.album.FocusPicNo;
    const int picN = m_ctx.orvi.PicN();
    switch (slideState()) {
    case SlideAll:
        // The show advances while the focus is before the last picture or looping is on, and only
        // with at least two pictures. For example, picN 5 with focus 4 and no loop pauses.
        if ((focus < picN - 1 || m_ctx.settings.SlideRoopShow == 1) && picN > 1) {
            // Progress is reset before stepping so the countdown restarts for the new picture.
            m_ctx.slide.m_SlideProgress = 0;
            mnuViewNext_Click();
            // The show pauses right after the step when no slide follows, leaving the last picture
            // up instead of waiting out another interval.
            if (!HasNextSlide(m_ctx.album.FocusPicNo))
                mnuViewPause_Click();
        } else {
            mnuViewPause_Click();
        }
        break;
    case SlideSelected: {
        const int r = NextSlideIndex(focus, 1);
        // A next index equal to the focus means no other selected picture to move to.
        if (r == focus) {
            mnuViewPause_Click();
        } else {
            m_ctx.slide.m_SlideProgress = 0;
            mnuViewNext_Click();
            if (!HasNextSlide(m_ctx.album.FocusPicNo))
                mnuViewPause_Click();
        }
        break;
    }
    default:
        break;
    }
}

void SlideShow::Timer2_Timer()
{
    // Progress is capped at 10, so the bar stops at 100 (10 * 10) until Timer1 resets it.
    m_ctx.slide.m_SlideProgress = std::min(10.0, m_ctx.slide.m_SlideProgress + 1);
    if (m_pane && m_pane->ProgressBar1())
        m_pane->ProgressBar1()->setValue(int(m_ctx.slide.m_SlideProgress * 10));
}

void SlideShow::FullFrameKeyDispatch(int keyCode, int shift)
{
    int state = slideState();
    // Key 38 with a modifier first chooses which paused show it resumes. Shift picks the selected
    // show, but only if some picture is selected; Ctrl picks the show of all. Without a modifier,
    // the stored state decides.
    if (keyCode == 38 && (state == SlideStopped || state == SlideAllPaused || state == SlideSelectedPaused)) {
        if (shift & 1) {
            if (!rules().anySelected())
                return;
            setSlideState(SlideSelectedPaused);
        } else if (shift & 2) {
            setSlideState(SlideAllPaused);
        }
    }
    // The state is re-read because the block above may have changed it.
    state = slideState();
    const bool running = state == SlideAll || state == SlideSelected;
    switch (keyCode) {
    case 37:
        // Stepping by key works only while no show is running.
        if (!running)
            mnuViewBack_Click();
        break;
    case 39:
        if (!running)
            mnuViewNext_Click();
        break;
    case 38:
        if (state == SlideStopped || state == SlideAllPaused)
            mnuViewCurrent_Click();
        else if (state == SlideSelectedPaused)
            mnuViewSelected_Click();
        break;
    case 40:
    case 19:
        // Both codes only pause a running show.
        if (running)
            mnuViewPause_Click();
        break;
    case 32:
    case 27:
        if (m_pane)
            m_pane->picFullFrame_MouseDown(1, 0, 10, 10);
        break;
    default:
        break;
    }
}

} // namespace zv
