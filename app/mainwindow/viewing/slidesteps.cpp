/*
 * Implements the slide-show stepping rules over the pictures list. qualifies drops movies and,
 * during a show of the selected pictures, unselected ones. nextIndex counts dispPicN qualifying
 * pictures away from a start and wraps round when slideRoopShow is 1. hasNextSlide and isShowAtEnd
 * tell whether another page follows. slideControlFlags maps a state to a fixed row of enabled
 * flags, and the interval helpers turn seconds into timer milliseconds.
 */
#include "app/mainwindow/viewing/slidesteps.h"

#include "app/mainwindow/viewing/viewlayout.h"

namespace zv {

bool SlideRules::qualifies(int picNo) const
{
    // An out-of-range number never qualifies.
    if (picNo < 0 || picNo >= picN())
        return false;
    const SlidePicture& p = pictures[picNo];
    if (p.movie)
        return false;
    if (slideState == SlideSelected || slideState == SlideSelectedPaused)
        return p.selected;
    return true;
}

int SlideRules::nextIndex(int start, int direction) const
{
    int count = 0;
    const int n = picN();
    // take counts qualifying pictures and succeeds on the dispPicN-th. For example, with dispPicN
    // 2, start 3 and pictures 4, 6 and 7 qualifying, a forward step returns 6.
    auto take = [&](int i) {
        if (qualifies(i) && ++count == dispPicN)
            return true;
        return false;
    };
    if (direction == 1) {
        for (int i = start + 1; i <= n - 1; ++i)
            if (take(i))
                return i;
        // The wrapped scan keeps the same count and stops just before start, so start itself is
        // never counted.
        if (slideRoopShow == 1)
            for (int i = 0; i <= start - 1; ++i)
                if (take(i))
                    return i;
    } else if (direction == -1) {
        for (int i = start - 1; i >= 0; --i)
            if (take(i))
                return i;
        if (slideRoopShow == 1)
            for (int i = n - 1; i >= start + 1; --i)
                if (take(i))
                    return i;
    }
    // When nothing is found, or the direction is neither 1 nor -1, the result is start;
    // hasNextSlide reads that as "no step".
    return start;
}

bool SlideRules::hasNextSlide(int picNo) const
{
    if (slideRoopShow == 1)
        return true;
    if (nextIndex(picNo, 1) == picNo)
        return false;
    switch (slideState) {
    case SlideStopped:
    case SlideAll:
    case SlideAllPaused:
        // This counts every picture, movies included. With 10 pictures, picNo 6 and dispPicN 4, 6
        // + 4 < 10 is false, so no next slide.
        return picNo + dispPicN < picN();
    case SlideSelected:
    case SlideSelectedPaused: {
        int count = 0;
        // Counts the selected pictures from picNo inclusive. Finding more than dispPicN of them
        // means a further page exists.
        for (int i = std::max(0, picNo); i < picN(); ++i)
            if (pictures[i].selected && ++count > dispPicN)
                return true;
        return false;
    }
    default:
        return false;
    }
}

bool SlideRules::isShowAtEnd(int picNo) const
{
    if (slideRoopShow == 1)
        return false;
    switch (slideState) {
    case SlideStopped:
    case SlideAll:
    case SlideAllPaused:
        // Uses the same page test as hasNextSlide but without the nextIndex check. An unknown
        // state counts as the end.
        return !(picNo + dispPicN < picN());
    case SlideSelected:
    case SlideSelectedPaused: {
        int count = 0;
        for (int i = std::max(0, picNo); i < picN(); ++i)
            if (pictures[i].selected && ++count > dispPicN)
                return false;
        return true;
    }
    default:
        return true;
    }
}

bool SlideRules::anySelected() const
{
    return firstSelected() >= 0;
}

int SlideRules::firstSelected() const
{
    for (int i = 0; i < picN(); ++i)
        if (pictures[i].selected)
            return i;
    return -1;
}

SlideControlFlags slideControlFlags(int state)
{
    // valid starts false, so the default branch returns a value whose flags are all false, which
    // callers read as "change nothing".
    SlideControlFlags f;
    switch (state) {
    case SlideStopped:
        // In each row, the first value is valid and the rest follow the field order of
        // SlideControlFlags, from backNextButtons to mnuViewQuit.
        f = {true, true, true, true, false, true, true, true, true, false, false};
        break;
    case SlideAll:
    case SlideSelected:
        f = {true, false, false, false, true, false, false, false, false, true, true};
        break;
    case SlideAllPaused:
        f = {true, true, true, false, false, true, false, true, false, false, false};
        break;
    case SlideSelectedPaused:
        f = {true, true, false, true, false, true, false, false, true, false, false};
        break;
    default:
        break;
    }
    return f;
}

int slideStepInterval(float seconds)
{
    // 0 seconds gives 10 ms. Any other value is rounded to milliseconds, at least 1.
    if (seconds == 0)
        return 10;
    return std::max(1, roundPx(double(seconds) * 1000));
}

int countdownInterval(int stepInterval)
{
    // A tenth of the step. For example, 2500 ms gives 250, never less than 1.
    return std::max(1, roundPx(stepInterval / 10.0));
}

} // namespace zv
