/*
 * Checks ThumbGridPlan, which from the window and album sizes picks the grid's columns and its
 * least width. It also decides whether a side-by-side pane must switch to overlay, whether big
 * thumbnails are used and whether the screen is too narrow. ThumbCanvasPlan turns rows into a
 * canvas height and scroll-bar steps.
 */
#include "app/mainwindow/thumbnails/thumbgridplan.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Form height 700 and three list cards. The outer width is in twips at 15 per pixel, 10 pixels
// wider than the form.
ThumbGridInput input(int pictures, int size, bool names, bool sideBySide, double width)
{
    ThumbGridInput in;
    in.formWidth = width;
    in.formHeight = 700;
    in.pictureCount = pictures;
    in.thumbSize = size;
    in.fileNames = names;
    in.sideBySide = sideBySide;
    in.listViewHN = 3;
    in.outerWidthTwips = (width + 10) * 15;
    return in;
}

struct WidthCase
{
    const char* what;
    int pictures;
    int size;
    bool sideBySide;
    double minWidth;
};

class MinimumWidth : public ::testing::TestWithParam<WidthCase>
{
};

TEST_P(MinimumWidth, FollowsTheColumnsAndThePane)
{
    const WidthCase& c = GetParam();
    const ThumbGridPlan plan = ThumbGridPlan::compute(input(c.pictures, c.size, true, c.sideBySide, 2000));
    EXPECT_DOUBLE_EQ(plan.minWidth, c.minWidth) << c.what;
    EXPECT_FALSE(plan.switchToOverlay);
}

// The least width is the least column count times the column pitch plus 42. 300 small pictures
// with names need 6 columns: 6 x 88 + 42 = 570. Big ones need 5: 5 x 168 + 42 = 882. Three cards
// beside add 36 + 3 x 109 = 363, giving 933 and 1245.
INSTANTIATE_TEST_SUITE_P(Table, MinimumWidth,
                         ::testing::Values(WidthCase{"300 small, overlay", 300, 1, false, 570},
                                           WidthCase{"300 small, 3 cards beside", 300, 1, true, 933},
                                           WidthCase{"300 big, overlay", 300, 2, false, 882},
                                           WidthCase{"300 big, 3 cards beside", 300, 2, true, 1245}));

TEST(ThumbGridPlan, ColumnsFromTheWindowWidth)
{
    // Overlay: Int((W - 42) / 168); beside: Int((W - 78 - 3 x 109) / 168).
    EXPECT_EQ(ThumbGridPlan::compute(input(20, 2, true, false, 1000)).columns, 5);
    // Overlay big at 1000: 958/168 = 5.7, so 5. Beside at 1400: 995/168 = 5.9, so 5. Small without
    // names at 1000: 958/88 = 10.9, so 10.
    EXPECT_EQ(ThumbGridPlan::compute(input(20, 2, true, true, 1400)).columns, 5);
    EXPECT_EQ(ThumbGridPlan::compute(input(20, 1, false, false, 1000)).columns, 10);
}

TEST(ThumbGridPlan, NarrowWindowKeepsTheMinimumAndRedraws)
{
    // 400 is narrower than 570, so the plan keeps the 6 columns, widens to 570 and asks for a
    // redraw.
    const ThumbGridPlan plan = ThumbGridPlan::compute(input(300, 1, true, false, 400));
    EXPECT_EQ(plan.columns, 6);
    EXPECT_TRUE(plan.forceRedraw);
    EXPECT_DOUBLE_EQ(plan.width, 570);
}

TEST(ThumbGridPlan, SideBySidePaneThatDoesNotFitIsOverlaid)
{
    // Side by side, 900 is under the 933 needed, so the pane goes over the grid; 933 is just
    // enough.
    EXPECT_TRUE(ThumbGridPlan::compute(input(300, 1, true, true, 900)).switchToOverlay);
    EXPECT_FALSE(ThumbGridPlan::compute(input(300, 1, true, true, 933)).switchToOverlay);
}

TEST(ThumbGridPlan, BigThumbnailsOnlyUpToTheLimit)
{
    // More pictures than largeThumbMax drop big thumbnails to small, while exactly the limit keeps
    // them.
    ThumbGridInput in = input(150, 2, true, false, 1200);
    in.largeThumbMax = 100;
    EXPECT_EQ(ThumbGridPlan::compute(in).geometry.sizeInUse, 1);
    in.pictureCount = 100;
    EXPECT_EQ(ThumbGridPlan::compute(in).geometry.sizeInUse, 2);
    in.pictureCount = 0; // an empty album counts as one picture
    EXPECT_EQ(ThumbGridPlan::compute(in).geometry.sizeInUse, 2);
}

TEST(ThumbGridPlan, ScreenNarrowerThanTheGrid)
{
    // 300 big thumbnails need 882 pixels, which is wider than an 800 screen.
    ThumbGridInput in = input(300, 2, true, false, 1000);
    in.screenWidth = 800;
    EXPECT_TRUE(ThumbGridPlan::compute(in).screenTooNarrow);
    in.screenWidth = 1920;
    EXPECT_FALSE(ThumbGridPlan::compute(in).screenTooNarrow);
}

TEST(ThumbGridPlan, OverlaidPaneNarrowedToTheWindowOnlyWhileShown)
{
    ThumbGridInput in = input(20, 1, true, false, 300);
    // A 300-pixel outer width fits two cards. The count drops from 5 to 2 only while the pane is
    // shown.
    in.outerWidthTwips = 300 * 15; // room for two cards
    in.listViewHN = 5;
    EXPECT_EQ(ThumbGridPlan::compute(in).listViewHN, 5);
    in.paneVisible = true;
    EXPECT_EQ(ThumbGridPlan::compute(in).listViewHN, 2);
}

TEST(ThumbCanvasPlan, RowsHeightAndScrollSteps)
{
    // A grid shorter than the view takes the view's height, and the steps stay at 10 and 1.
    const ThumbCanvasPlan fits = ThumbCanvasPlan::compute(3, 5, 174, 600, 600);
    EXPECT_EQ(fits.rows, 1);
    EXPECT_EQ(fits.canvasHeight, 600);
    EXPECT_EQ(fits.largeChange, 10);
    EXPECT_EQ(fits.smallChange, 1);

    // 300 small pictures in 6 columns: 50 rows of 114 + 8; one row in bar units.
    const ThumbCanvasPlan tall = ThumbCanvasPlan::compute(300, 6, 114, 600, 600);
    // The scroll range is the canvas less the view, 5708 - 600 = 5108, mapped onto the bar's
    // 32767. The small step is a tenth of a row's step, and the wheel moves a whole row.
    EXPECT_EQ(tall.rows, 50);
    EXPECT_EQ(tall.canvasHeight, 5708);
    EXPECT_EQ(tall.largeChange, 731); // 114 / 5108 x 32767 = 731.29
    EXPECT_EQ(tall.smallChange, 73);
    EXPECT_EQ(tall.wheelStep, tall.largeChange);

    const ThumbCanvasPlan empty = ThumbCanvasPlan::compute(0, 4, 85, 500, 500);
    EXPECT_EQ(empty.rows, 0);
    EXPECT_EQ(empty.canvasHeight, 500);
}

TEST(ThumbCanvasPlan, LoweredLimitAfterAFailedBigCanvas)
{
    // With a step of 5, 251 falls to 250 and 250 falls to 245.
    EXPECT_EQ(loweredLargeThumbMax(251, 5), 250);
    EXPECT_EQ(loweredLargeThumbMax(250, 5), 245);
}

} // namespace
} // namespace zv
