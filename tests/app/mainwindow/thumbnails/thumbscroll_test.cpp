/*
 * Checks the thumbnail view's scroll arithmetic through ThumbScroll's static functions, which take
 * plain numbers, so no widget is needed. In these cases the bar runs from 0 to 32767, and a bar
 * value maps to a pixel offset within the part of the content that is taller than the view. Arrow
 * keys are checked as a table of focus moves and bar targets. The other tests cover the bar value
 * that brings the first selected picture into view, the edge bands that auto-scroll during a
 * picture move, and the wheel step during such a move.
 */
#include "app/mainwindow/thumbnails/thumbscroll.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(ThumbScroll, OffsetFromTheBar)
{
    // The full bar gives the content height less the view, 5708 - 600 = 5108. Half of 32767 over a
    // 400-pixel excess gives 200.006, truncated to 200, and content no taller than the view gives
    // 0.
    EXPECT_EQ(ThumbScroll::scrollOffset(32767, 5708, 600), 5108);
    EXPECT_EQ(ThumbScroll::scrollOffset(0, 5708, 600), 0);
    EXPECT_EQ(ThumbScroll::scrollOffset(16384, 1000, 600), 200); // 200.006
    EXPECT_EQ(ThumbScroll::scrollOffset(20000, 600, 600), 0);
}

// Key codes 37 to 40 are left, up, right and down, and a focus of -1 means nothing is focused.
struct KeyCase
{
    const char* what;
    int key;
    int focus;
    int scrollY;
    int barValue;
    bool taken;
    int newFocus;
    bool scroll;
    int target;
};

class ArrowKeys : public ::testing::TestWithParam<KeyCase>
{
};

// 10 pictures in 4 columns of small cells (row pitch 85), a view 100 pixels high, large
// change 5000.
TEST_P(ArrowKeys, MoveTheFocusAndScrollByTheTable)
{
    const KeyCase& c = GetParam();
    const auto m = ThumbScroll::arrowKey(c.key, c.focus, 10, 4, 85, c.scrollY, 100, c.barValue, 5000);
    EXPECT_EQ(m.taken, c.taken) << c.what;
    // Nothing else is checked for a key that is not taken, so the zeros in such rows carry no
    // meaning.
    if (!c.taken)
        return;
    EXPECT_EQ(m.newFocus, c.newFocus) << c.what;
    EXPECT_EQ(m.scroll, c.scroll) << c.what;
    if (c.scroll)
        EXPECT_EQ(m.target, c.target) << c.what;
}

// Targets move one large change from the bar value. Down from 7 lands on 9 because 11 is past the
// last picture, and the bar goes to 16000 + 5000 = 21000. The sum 30000 + 5000 is held at 32767,
// Up from 8 gives 15000 - 5000 = 10000, and Left from 1 with the bar at 6000 expects 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ArrowKeys,
    ::testing::Values(KeyCase{"Right from no focus", 39, -1, 0, 0, true, 0, false, 0},
                      KeyCase{"Down from no focus", 40, -1, 0, 0, true, 3, false, 0},
                      KeyCase{"Left from no focus", 37, -1, 0, 0, false, 0, false, 0},
                      KeyCase{"Up from no focus", 38, -1, 0, 0, false, 0, false, 0},
                      KeyCase{"Left on picture 0", 37, 0, 0, 0, false, 0, false, 0},
                      KeyCase{"Up in the first row", 38, 2, 0, 0, false, 0, false, 0},
                      KeyCase{"Right on the last", 39, 9, 0, 0, false, 0, false, 0},
                      KeyCase{"Down on the last", 40, 9, 0, 0, false, 0, false, 0},
                      KeyCase{"Down onto a short row lands on the last", 40, 7, 85, 16000, true, 9, true, 21000},
                      KeyCase{"Right within the row", 39, 0, 0, 0, true, 1, false, 0},
                      KeyCase{"Right onto the next row tests the row it leaves", 39, 3, 0, 0, true, 4, false, 0},
                      KeyCase{"Right along the second row scrolls", 39, 4, 0, 0, true, 5, true, 5000},
                      KeyCase{"Down scrolls at once", 40, 1, 0, 0, true, 5, true, 5000},
                      KeyCase{"Down clamps at the bar's end", 40, 5, 85, 30000, true, 9, true, 32767},
                      KeyCase{"Left onto picture 0 asks to go up: near the top goes to 0", 37, 1, 0, 6000, true, 0,
                              true, 0},
                      KeyCase{"Up one large change", 38, 8, 170, 15000, true, 4, true, 10000},
                      KeyCase{"Up with the bar already at the target", 37, 1, 0, 0, true, 0, false, 0},
                      KeyCase{"Other keys", 65, 1, 0, 0, false, 0, false, 0}));

TEST(ThumbScroll, FirstSelectedPictureComesIntoView)
{
    // 80 pictures in 4 columns, file names (114), a view of 600, picture 40 first selected.
    QList<bool> selected(80, false);
    selected[40] = true;
    selected[70] = true;
    // Picture 40 opens row 10 of 20, and the later selection at 70 leaves the value unchanged. A
    // result of -1 means no scroll: nothing is selected, the first selection is in the top row, or
    // both rows fit in the view.
    EXPECT_EQ(ThumbScroll::firstSelectedValue(selected, 4, 600, 114), 20479);

    QList<bool> none(80, false);
    EXPECT_EQ(ThumbScroll::firstSelectedValue(none, 4, 600, 114), -1);
    QList<bool> firstRow(80, false);
    firstRow[3] = true;
    EXPECT_EQ(ThumbScroll::firstSelectedValue(firstRow, 4, 600, 114), -1);
    QList<bool> fits(8, false);
    fits[7] = true;
    EXPECT_EQ(ThumbScroll::firstSelectedValue(fits, 4, 600, 114), -1);
}

TEST(ThumbScroll, AutoScrollBandsOfAPictureMove)
{
    // The top band ends between 28 and 29 pixels, the bottom band mirrors it at 600 - 28, and the
    // middle gives 0.
    EXPECT_EQ(ThumbScroll::autoScrollBand(28, 600, 85), -1);
    EXPECT_EQ(ThumbScroll::autoScrollBand(29, 600, 85), 0);
    EXPECT_EQ(ThumbScroll::autoScrollBand(600 - 28, 600, 85), 1);
    EXPECT_EQ(ThumbScroll::autoScrollBand(300, 600, 85), 0);
}

TEST(ThumbScroll, WheelStepOfAPictureMove)
{
    // Only about 600 / 114 = 5.26 rows fit in the view, and with 3 rows, fewer than that, the step
    // is the whole bar.
    EXPECT_EQ(ThumbScroll::moveWheelStep(50, 600, 114), 732); // 32767 / (50 - 5.26)
    EXPECT_EQ(ThumbScroll::moveWheelStep(3, 600, 114), 32767);
}

} // namespace
} // namespace zv
