#pragma once
// SlideShow: the slide show of the main window's picture pane (display types 5 and 6)
// and the entry to the full-screen window's show (types 0 to 4): SlideShowCommand, the
// step timer Timer1 and the countdown timer Timer2 of the main window, previous and next
// slide, the View menu's commands, the state of the slide-show items and buttons, and the
// pane's slide keys. UI thread.

#include "app/mainwindow/viewing/slidesteps.h"
#include "app/mainwindow/viewing/viewingcontext.h"

#include <QObject>

class QTimer;

namespace zv {

class PicturePane;

class SlideShow : public QObject
{
    Q_OBJECT
public:
    // timer1 and timer2 are the main window's slide step and countdown timers.
    SlideShow(ViewingContext& context, QTimer& timer1, QTimer& timer2, QObject* parent = nullptr);
    ~SlideShow() override;

    void setPane(PicturePane* pane) { m_pane = pane; }

    void SlideShowCommand(int command);
    void UpdateSlideShowControls(int state);
    int NextSlideIndex(int startNo, int direction) const;
    bool HasNextSlide(int picNo) const;
    void FullFrameKeyDispatch(int keyCode, int shift);

    // The View menu.
    void mnuViewBack_Click();
    void mnuViewNext_Click();
    void mnuViewStart_Click();
    void mnuViewCurrent_Click();
    void mnuViewSelected_Click();
    void mnuViewPause_Click();
    void mnuViewQuit_Click();

    // The timers' intervals from SlideDurationTime (at start and after the settings dialog).
    void applyIntervals();
    void Timer1_Timer();
    void Timer2_Timer();

    QTimer& timer1() { return m_timer1; }
    QTimer& timer2() { return m_timer2; }

private:
    void fullScreenCommand(int command, int state);
    void startAll(int state);
    void startSelected(int state);
    SlideRules rules() const;
    int dispPicN() const;
    bool albumReady() const;
    void start();
    void stop(int state);
    void setSlideState(int state);
    int slideState() const;
    void showFocus();
    void step(int direction);
    void menuCommand(int command);

    ViewingContext& m_ctx;
    QTimer& m_timer1;
    QTimer& m_timer2;
    PicturePane* m_pane = nullptr;
};

} // namespace zv
