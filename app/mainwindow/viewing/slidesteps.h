#pragma once
// The slide show's stepping rules, free of widgets and timers: which picture is one step
// (a page of dispPicN qualifying pictures) away, whether a further slide follows, the
// enabled state of the slide-show menu items and tool buttons, and the keys of the
// picture pane. The same rules serve the main window (over the album) and the full-screen
// window (over its copy of the records).

#include <QList>

namespace zv {

// The state values of a slide show.
enum SlideStateValue : int {
    SlideStopped = 0,
    SlideAll = 1,
    SlideSelected = 2,
    SlideAllPaused = 11,
    SlideSelectedPaused = 12
};

struct SlidePicture
{
    bool movie = false; // file type "avi" or "avi2"
    bool selected = false;
};

struct SlideRules
{
    QList<SlidePicture> pictures;
    int slideState = 0;
    int dispPicN = 1;
    int slideRoopShow = 0;

    int picN() const { return int(pictures.size()); }
    // A picture takes part in a step: not a movie, and selected during a show of the
    // selected pictures.
    bool qualifies(int picNo) const;
    // NextSlideIndex / FindNextPicture: the picture dispPicN qualifying pictures away in
    // the direction (1 forward, -1 backward), or start when there is none.
    int nextIndex(int start, int direction) const;
    // HasNextSlide of the main window.
    bool hasNextSlide(int picNo) const;
    // IsShowAtEnd of the full-screen window.
    bool isShowAtEnd(int picNo) const;
    bool anySelected() const;
    int firstSelected() const; // -1 when none
};

// UpdateSlideShowControls: enabled flags of the six tool buttons and seven menu items.
struct SlideControlFlags
{
    bool valid = false; // false for a state the table does not know: nothing changes
    bool backNextButtons = false, currentButton = false, selectedButton = false, pauseStopButtons = false;
    bool mnuViewBackNext = false, mnuViewStart = false, mnuViewCurrent = false, mnuViewSelected = false,
         mnuViewPause = false, mnuViewQuit = false;
};
SlideControlFlags slideControlFlags(int state);

// The timer intervals of a slide: the step (10 ms for 0 s) and its countdown tenth.
int slideStepInterval(float seconds);
int countdownInterval(int stepInterval);

} // namespace zv
