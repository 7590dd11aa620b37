/*
 * Checks the slide-show rules as plain functions with no window: stepping from one picture to the
 * next, whether a further slide exists or the show has ended, which buttons and menu items each
 * slide state enables, and the timer intervals. Each test builds its album with the helper below,
 * so a case is a short pattern string plus a few numbers.
 */
#include "app/mainwindow/viewing/slidesteps.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Each character of the pattern becomes one picture entry whose first field is true for a movie
// (m, S) and second for a selection (s, S), so "pspps" is five pictures with the second and fifth
// selected.
SlideRules album(const QString& pattern, int state = 0, int dispPicN = 1, int roop = 0)
{
    // p picture, m movie, s selected picture, S selected movie
    SlideRules r;
    for (QChar c : pattern)
        r.pictures.append(
            {c == QLatin1Char('m') || c == QLatin1Char('S'), c == QLatin1Char('s') || c == QLatin1Char('S')});
    r.slideState = state;
    r.dispPicN = dispPicN;
    r.slideRoopShow = roop;
    return r;
}

TEST(SlideSteps, NextIndexSkipsMoviesAndUnselected)
{
    // Each row steps once from start in direction dir; the expected index shows the rule, e.g.
    // "pmmpp" from 0 skips both movies to land on 3, dispPicN 4 with looping from 3 wraps to (3 +
    // 4) mod 5 = 2, and a step that finds nothing, or an unknown direction such as 7, stays where
    // it started.
    struct
    {
        const char* pattern;
        int state, disp, roop, start, dir, expected;
    } cases[] = {
        {"ppppp", 1, 1, 0, 0, 1, 1},  {"ppppp", 1, 1, 0, 4, 1, 4},  {"ppppp", 1, 1, 1, 4, 1, 0},
        {"pmmpp", 1, 1, 0, 0, 1, 3},  {"ppppp", 0, 1, 0, 3, -1, 2}, {"ppppp", 0, 1, 0, 0, -1, 0},
        {"ppppp", 0, 1, 1, 0, -1, 4}, {"pspps", 2, 1, 0, 1, 1, 4},  {"pspps", 1, 1, 0, 1, 1, 2},
        {"ppppp", 1, 2, 0, 0, 1, 2},  {"ppppp", 1, 4, 0, 0, 1, 4},  {"ppppp", 1, 4, 1, 3, 1, 2},
        {"pmmmm", 1, 1, 0, 0, 1, 0},  {"ppppp", 1, 1, 0, 2, 7, 2},
    };
    for (const auto& c : cases) {
        const SlideRules r = album(QString::fromLatin1(c.pattern), c.state, c.disp, c.roop);
        // The streamed pattern, state, start and direction name the failing row, as all rows share
        // one test.
        EXPECT_EQ(r.nextIndex(c.start, c.dir), c.expected)
            << c.pattern << " state " << c.state << " from " << c.start << " dir " << c.dir;
    }
}

TEST(SlideSteps, FurtherSlideAndEndOfShow)
{
    // All pictures: a simple count that includes movies.
    SlideRules r = album(QStringLiteral("ppppp"), 1);
    EXPECT_TRUE(r.hasNextSlide(3));
    EXPECT_FALSE(r.hasNextSlide(4));
    EXPECT_FALSE(r.isShowAtEnd(3));
    EXPECT_TRUE(r.isShowAtEnd(4));
    // Only movies follow: the main window sees no further slide, the count alone would.
    r = album(QStringLiteral("ppmm"), 1);
    EXPECT_FALSE(r.hasNextSlide(1));
    // With only movies after index 1 there is neither a further slide nor an end of show, so the
    // two queries are not each other's opposite.
    EXPECT_FALSE(r.isShowAtEnd(1));
    // Selected pictures: the count includes the picture itself.
    r = album(QStringLiteral("spsps"), 2);
    EXPECT_TRUE(r.hasNextSlide(2));
    EXPECT_FALSE(r.hasNextSlide(4));
    EXPECT_TRUE(r.isShowAtEnd(4));
    EXPECT_FALSE(r.isShowAtEnd(0));
    // Looping never ends.
    r = album(QStringLiteral("p"), 1, 1, 1);
    EXPECT_TRUE(r.hasNextSlide(0));
    EXPECT_FALSE(r.isShowAtEnd(0));
    // A state the rules do not know.
    r = album(QStringLiteral("ppp"), 7);
    EXPECT_FALSE(r.hasNextSlide(0));
    EXPECT_TRUE(r.isShowAtEnd(0));
}

TEST(SlideSteps, ControlTable)
{
    struct
    {
        int state;
        bool backNext, current, selected, pauseStop, mBackNext, mStart, mCurrent, mSelected, mPause, mQuit;
    } rows[] = {{0, true, true, true, false, true, true, true, true, false, false},
                {1, false, false, false, true, false, false, false, false, true, true},
                {2, false, false, false, true, false, false, false, false, true, true},
                {11, true, true, false, false, true, false, true, false, false, false},
                {12, true, false, true, false, true, false, false, true, false, false}};
    // States 1 and 2 enable the same controls; every listed state is valid, while 5 gives a result
    // whose valid flag is false.
    for (const auto& r : rows) {
        const SlideControlFlags f = slideControlFlags(r.state);
        EXPECT_TRUE(f.valid);
        EXPECT_EQ(f.backNextButtons, r.backNext) << r.state;
        EXPECT_EQ(f.currentButton, r.current) << r.state;
        EXPECT_EQ(f.selectedButton, r.selected) << r.state;
        EXPECT_EQ(f.pauseStopButtons, r.pauseStop) << r.state;
        EXPECT_EQ(f.mnuViewBackNext, r.mBackNext) << r.state;
        EXPECT_EQ(f.mnuViewStart, r.mStart) << r.state;
        EXPECT_EQ(f.mnuViewCurrent, r.mCurrent) << r.state;
        EXPECT_EQ(f.mnuViewSelected, r.mSelected) << r.state;
        EXPECT_EQ(f.mnuViewPause, r.mPause) << r.state;
        EXPECT_EQ(f.mnuViewQuit, r.mQuit) << r.state;
    }
    EXPECT_FALSE(slideControlFlags(5).valid);
}

TEST(SlideSteps, Intervals)
{
    // The step interval is the seconds times 1000 in milliseconds, with 0 raised to 10; the
    // countdown ticks at a tenth of it, so 3000 gives 300 and 10 gives 1.
    EXPECT_EQ(slideStepInterval(3), 3000);
    EXPECT_EQ(countdownInterval(3000), 300);
    EXPECT_EQ(slideStepInterval(0), 10);
    EXPECT_EQ(countdownInterval(10), 1);
    EXPECT_EQ(slideStepInterval(0.2f), 200);
    EXPECT_EQ(slideStepInterval(2.5f), 2500);
    EXPECT_EQ(countdownInterval(2500), 250);
}

} // namespace
} // namespace zv
