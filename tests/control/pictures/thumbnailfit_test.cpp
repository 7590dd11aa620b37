/*
 * Checks FitThumbnail, which places a picture in the 80 by 60 thumbnail box, against a table of
 * sizes. It also checks that the large thumbnail is twice the box.
 */
#include "control/pictures/thumbnailfit.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {

struct FitCase
{
    int w, h;
    ThumbBox box;
    int largeW, largeH;
};

class ThumbnailFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(ThumbnailFit, BoxAndLargeThumbnailSize)
{
    const FitCase& c = GetParam();
    const ThumbBox box = FitThumbnail(c.w, c.h);
    EXPECT_EQ(box, c.box) << c.w << "x" << c.h << ": " << box.ThumbL << "," << box.ThumbT << "," << box.ThumbW << ","
                          << box.ThumbH;
    EXPECT_EQ(2 * box.ThumbW, c.largeW);
    EXPECT_EQ(2 * box.ThumbH, c.largeH);
}

// Pictures within the box keep their size and are centred, and larger ones shrink to fit:
// 3000x2000 gives 80x53 with its top at 4. An odd spare pixel goes to the top or left, so 45x45
// sits at 18,8. A side shrunk below one pixel stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Thumbnails, ThumbnailFit,
    ::testing::Values(FitCase{640, 480, {0, 0, 80, 60}, 160, 120}, FitCase{1600, 1200, {0, 0, 80, 60}, 160, 120},
                      FitCase{160, 120, {0, 0, 80, 60}, 160, 120}, FitCase{3000, 2000, {0, 4, 80, 53}, 160, 106},
                      FitCase{720, 480, {0, 4, 80, 53}, 160, 106}, FitCase{2000, 3000, {20, 0, 40, 60}, 80, 120},
                      FitCase{1280, 720, {0, 8, 80, 45}, 160, 90}, FitCase{50, 40, {15, 10, 50, 40}, 100, 80},
                      FitCase{45, 45, {18, 8, 45, 45}, 90, 90}, FitCase{79, 59, {0, 0, 79, 59}, 158, 118},
                      FitCase{81, 59, {0, 1, 80, 58}, 160, 116}, FitCase{1000, 1, {0, 30, 80, 1}, 160, 2},
                      FitCase{1, 1000, {40, 0, 1, 60}, 2, 120}));

} // namespace
