// The main window's control placement and the wheel-target choice, as tables.

#include "app/mainwindow/thumbnails/wheeltarget.h"
#include "app/mainwindow/thumbnails/windowplacement.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Builds placement input for a window that is 1000 by 600 unless given otherwise, with the
// side-by-side flag, the card column count and the tab index. Every other field keeps its default.
WindowPlacementInput window(bool sideBySide, int hn, int tab, double w = 1000, double h = 600)
{
    WindowPlacementInput in;
    in.width = w;
    in.height = h;
    in.sideBySide = sideBySide;
    in.listViewHN = hn;
    in.listIndexNo = tab;
    return in;
}

TEST(WindowPlacement, OverlaidPaneLiesOverTheThumbnailView)
{
    const WindowPlacement p = WindowPlacement::compute(window(false, 3, 1));
    // The inner width is 10 plus 109 per card column, so 3 columns give 10 + 3 × 109 = 337.
    EXPECT_EQ(p.paneInnerWidth, 337);
    EXPECT_EQ(p.fraListItem, QRect(0, 0, 20, 600));
    // 337 + 20 pixels and 45 twips.
    EXPECT_EQ(p.fraListView, QRect(20, 0, 360, 600));
    // The view starts where the pane starts: the pane covers its left part.
    EXPECT_EQ(p.picDisplay, QRect(20, 0, 963, 600));
    // The 17-pixel bar sits at the right edge, so the display gets 1000 - 20 - 17 = 963 pixels and
    // ends where the bar begins.
    EXPECT_EQ(p.vsbDisplay, QRect(983, 0, 17, 600));
    EXPECT_EQ(p.picDisplay.right() + 1, p.vsbDisplay.left());
    EXPECT_EQ(p.fraFullFrame, QRect(0, 0, 1000, 600));
    EXPECT_TRUE(p.edgeLines);
    EXPECT_EQ(p.edgeLine0X, 358);
    EXPECT_EQ(p.edgeLine1X, 359);
}

TEST(WindowPlacement, SideBySideViewStartsRightOfThePane)
{
    const WindowPlacement p = WindowPlacement::compute(window(true, 3, 1));
    EXPECT_EQ(p.fraListView, QRect(20, 0, 360, 600));
    // Beside the pane, the display starts at 20 + 360 = 380 and is 1000 - 380 - 17 = 603 pixels
    // wide.
    EXPECT_EQ(p.picDisplay, QRect(380, 0, 603, 600));
    EXPECT_EQ(p.picDisplay.right() + 1, p.vsbDisplay.left());
    EXPECT_FALSE(p.edgeLines);
}

TEST(WindowPlacement, PaneInsideFollowsTheCardColumnsAndTheTab)
{
    struct Case
    {
        int hn, tab;
        int inner, vn, back, header, tree, bar, splitter;
    };
    // Each row follows from HN. The number of rows is 32 divided by HN and rounded up (11, 8, 32),
    // and the back height is 94 per row plus 26 (1060, 778, 3034). The tree, and the header on tab
    // 0, are the inner width plus 17. The bar sits at the inner width, and the splitter starts 11
    // pixels past it.
    const Case cases[] = {
        // HN 3: 11 rows for 32 cards; the header spans the tree's scroll bar on the tree tab.
        {3, 0, 337, 11, 1060, 354, 354, 337, 348},
        {3, 2, 337, 11, 1060, 337, 354, 337, 348},
        // HN 4: 8 rows exactly.
        {4, 1, 446, 8, 778, 446, 463, 446, 457},
        {1, 3, 119, 32, 3034, 119, 136, 119, 130},
    };
    for (const Case& c : cases) {
        const WindowPlacement p = WindowPlacement::compute(window(false, c.hn, c.tab));
        EXPECT_EQ(p.paneInnerWidth, c.inner) << c.hn;
        EXPECT_EQ(p.listViewVN, c.vn) << c.hn;
        EXPECT_EQ(p.listBackHeight, c.back) << c.hn;
        EXPECT_EQ(p.lblListView.width(), c.header) << c.hn << " tab " << c.tab;
        EXPECT_EQ(p.picListView, QRect(0, 20, c.inner, 580)) << c.hn;
        EXPECT_EQ(p.TreeView1.width(), c.tree) << c.hn;
        EXPECT_EQ(p.vsbListView, QRect(c.bar, 1, 17, 598)) << c.hn;
        EXPECT_EQ(p.imgSplitter.left(), c.splitter) << c.hn;
        EXPECT_EQ(p.imgSplitter.right(), p.fraListView.width() - 1) << c.hn;
    }
    // The card bar: on a list tab whose cards are taller than the pane.
    const WindowPlacement tall = WindowPlacement::compute(window(false, 3, 1, 1000, 600));
    // On a list tab, the 1060-pixel card back is taller than the 580 pixels below the header, so
    // the bar shows. Tab 0 gives no bar here.
    EXPECT_TRUE(tall.listBarShown(1));
    EXPECT_FALSE(tall.listBarShown(0));
    const WindowPlacement high = WindowPlacement::compute(window(false, 4, 1, 1000, 900));
    EXPECT_FALSE(high.listBarShown(1)); // 778 rows of cards in 880 pixels
}

TEST(WindowPlacement, SmallWindowsAreRaisedToTheMinimumAndKeepTheToolBarRow)
{
    // The 200 by 100 window is raised to 320 by 240, and every rect moves down by the 28-pixel
    // top.
    WindowPlacementInput in = window(false, 3, 0, 200, 100);
    in.top = 28;
    const WindowPlacement p = WindowPlacement::compute(in);
    EXPECT_EQ(p.fraListItem, QRect(0, 28, 20, 240));
    EXPECT_EQ(p.picDisplay, QRect(20, 28, 283, 240));
    EXPECT_EQ(p.fraFullFrame, QRect(0, 28, 320, 240));
}

TEST(SplitterDrag, BarStaysBetweenItsLimitsAndTheReleaseGivesTheCardCount)
{
    const double outer = 1200 * 15.0;                               // a window 1200 pixels wide at 15 twips a pixel
    // Bar positions and the outer width are in twips. The card count is the position divided by 15
    // twips a pixel, divided by 109 pixels a column, and truncated.
    EXPECT_DOUBLE_EQ(SplitterDrag::barLeft(100, 200, outer), 3300); // held at its left limit
    EXPECT_EQ(SplitterDrag::cardCount(3300, outer, 15), 2);         // 3300 / 15 / 109 = 2.02
    EXPECT_DOUBLE_EQ(SplitterDrag::barLeft(5000, 1000, outer), 6285);
    EXPECT_EQ(SplitterDrag::cardCount(6285, outer, 15), 3);
    // Far to the right: the bar stops 5670 twips short of the outer edge, and the count
    // is the most the window allows: Int(((18000 - 165) / 15 - 30) / 109) = 10.
    EXPECT_DOUBLE_EQ(SplitterDrag::barLeft(9000, 9000, outer), outer - 5670);
    EXPECT_EQ(SplitterDrag::cardCount(outer - 5670, outer, 15), 7);
    // 20000 twips is 1333 pixels, or 12 columns, which is held at the cap of 10. A bar at 0 still
    // gives the minimum of 1.
    EXPECT_EQ(SplitterDrag::cardCount(20000, outer, 15), 10);
    EXPECT_EQ(SplitterDrag::cardCount(0, outer, 15), 1);
    // A window too narrow for one card still keeps one.
    EXPECT_EQ(SplitterDrag::cardCount(3300, 1000, 15), 1);
}

// Builds wheel input from the pane under the wheel, whether the list is displayed and overlaid,
// the tab index, and whether the pane is visible. Each case sets its own shown-frame flags.
WheelTargetInput wheel(int pane, bool display, bool overlay, int tab, bool visible)
{
    WheelTargetInput in;
    in.pane = pane;
    in.listDisplay = display;
    in.listOverlay = overlay;
    in.listIndexNo = tab;
    in.paneVisible = visible;
    return in;
}

TEST(WheelTarget, FirstMatchingRowDecidesTargetAndFocus)
{
    using F = WheelTargetChoice::Focus;
    struct Case
    {
        const char* what;
        WheelTargetInput in;
        int target;
        F focus;
    };
    WheelTargetInput magnified = wheel(0, true, true, 0, true);
    magnified.magnifiedFrameShown = true;
    WheelTargetInput fullScreen = wheel(1, true, true, 1, false);
    fullScreen.fullScreenShown = true;
    WheelTargetInput fullFrame = wheel(1, false, true, 1, false);
    fullFrame.fullFrameShown = true;
    // A magnified frame gives target 3 whatever the pane is. Pane 0, full screen and a fitted
    // picture each give target 0 with no focus change. The focus is set only in the tree-tab
    // cases: to the tree for target 0, and to the thumbnails for target 1.
    const Case cases[] = {
        {"magnified picture zooms whatever the pane", magnified, 3, F::None},
        {"pane 0", wheel(0, true, false, 1, true), 0, F::None},
        {"full screen", fullScreen, 0, F::None},
        {"fitted picture pane", fullFrame, 0, F::None},
        {"no left pane", wheel(2, false, true, 0, false), 1, F::None},
        {"overlaid tree shown", wheel(1, true, true, 0, true), 0, F::TreeView},
        {"overlaid tree hidden", wheel(2, true, true, 0, false), 1, F::ThumbnailView},
        {"overlaid cards shown", wheel(1, true, true, 2, true), 2, F::None},
        {"overlaid cards hidden", wheel(2, true, true, 3, false), 1, F::None},
        {"beside, tree, left pane", wheel(2, true, false, 0, true), 0, F::TreeView},
        {"beside, tree, thumbnails", wheel(1, true, false, 0, true), 1, F::ThumbnailView},
        {"beside, cards, left pane", wheel(2, true, false, 1, true), 2, F::None},
        {"beside, cards, thumbnails", wheel(1, true, false, 1, true), 1, F::None},
    };
    for (const Case& c : cases) {
        const WheelTargetChoice r = WheelTargetChoice::choose(c.in);
        EXPECT_FALSE(r.ignored) << c.what;
        EXPECT_EQ(r.target, c.target) << c.what;
        EXPECT_EQ(r.focus, c.focus) << c.what;
    }
    // Pane numbers that no row covers, 5 and -1, are reported as ignored rather than given a
    // target.
    EXPECT_TRUE(WheelTargetChoice::choose(wheel(5, true, true, 0, true)).ignored);
    EXPECT_TRUE(WheelTargetChoice::choose(wheel(-1, true, true, 0, true)).ignored);
}

} // namespace
} // namespace zv
