/*
 * Checks the thumbnail grid's arithmetic: how few columns keep the canvas within its limit, where
 * cells and their frames, strips, images and captions sit, and how many rows a grid needs. It also
 * checks which picture and which part of its cell a point hits, and how a file name splits into at
 * most two caption lines. ThumbGeometry::of gives the layout for a thumbnail size and name
 * setting; its row pitch and column addend feed minimumThumbColumns.
 */
#include "app/mainwindow/thumbnails/thumbcanvas.h"
#include "app/mainwindow/thumbnails/thumbgeometry.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

struct ColumnsCase
{
    const char* what;
    int pictures;
    int size;
    bool names;
    int columns;
};

class MinimumColumns : public ::testing::TestWithParam<ColumnsCase>
{
};

TEST_P(MinimumColumns, KeepTheCanvasWithinItsLimit)
{
    const ColumnsCase& c = GetParam();
    const auto g = ThumbGeometry::of(c.size, c.names);
    ASSERT_TRUE(g);
    // The row labels tie each count to its case; 143 small pictures with names need 5 columns
    // where 300 need 6.
    EXPECT_EQ(minimumThumbColumns(c.pictures, g->rowPitch, g->columnAddend), c.columns) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, MinimumColumns,
                         ::testing::Values(ColumnsCase{"300 small with names", 300, 1, true, 6},
                                           ColumnsCase{"300 big with names", 300, 2, true, 5},
                                           ColumnsCase{"143 small with names: second pass adds one", 143, 1, true, 5},
                                           ColumnsCase{"one small", 1, 1, false, 4},
                                           ColumnsCase{"one big", 1, 2, true, 2}));

TEST(ThumbGeometry, CellLayoutsAndPlaces)
{
    // Sizes 0 and 3 give no layout, so every caller must test the result before using it.
    EXPECT_FALSE(ThumbGeometry::of(0, false));
    EXPECT_FALSE(ThumbGeometry::of(3, true));
    const auto small = *ThumbGeometry::of(1, false);
    // In small cells without names, origins start at 8 and step 88 across (8, then 96) and 85 down
    // (8, then 93). So picture 3 of three columns opens the second row.
    EXPECT_EQ(small.cellOrigin(0, 3), QPoint(8, 8));
    EXPECT_EQ(small.cellOrigin(1, 3), QPoint(96, 8));
    EXPECT_EQ(small.cellOrigin(3, 3), QPoint(8, 93));
    // The outer frame's corners are inclusive, so it covers 84 by 79 pixels.
    EXPECT_EQ(small.outerFrame(), QRect(QPoint(0, 0), QPoint(83, 78)));
    const auto bigNames = *ThumbGeometry::of(2, true);
    // Big cells with names have a row pitch of 174, so picture 5 in five columns starts the second
    // row at y 182. The inner frame is the outer one inset by one pixel.
    EXPECT_EQ(bigNames.outerFrame(), QRect(QPoint(0, 0), QPoint(163, 167)));
    EXPECT_EQ(bigNames.innerFrame(), QRect(QPoint(1, 1), QPoint(162, 166)));
    EXPECT_EQ(bigNames.cellOrigin(5, 5), QPoint(8, 8 + 174));
    EXPECT_EQ(bigNames.imageOrigin(3, 4), QPoint(2 + 6, 17 + 8));
    // The correction mark's top, 128, is the place the pane test looks for it in big cells.
    EXPECT_EQ(bigNames.captionCentre(1), QPoint(82, 160));
    EXPECT_EQ(bigNames.captionWidth(1), 80);
    EXPECT_EQ(bigNames.correctionMark(), QPoint(3, 128));
}

TEST(ThumbGeometry, RowsOfAGrid)
{
    // Rows round up: 7 pictures in 3 columns need 3 rows, 6 need 2, and no pictures need none.
    EXPECT_EQ(thumbRows(0, 5), 0);
    EXPECT_EQ(thumbRows(7, 3), 3);
    EXPECT_EQ(thumbRows(6, 3), 2);
    EXPECT_EQ(thumbRows(300, 6), 50);
}

struct HitCase
{
    const char* what;
    bool names;
    int scrollY;
    double x, y;
    int picNo;
    bool bar, image, caption;
};

class HitTest : public ::testing::TestWithParam<HitCase>
{
};

// Small cells, 3 columns, 7 pictures (3 rows, the last holding one picture).
TEST_P(HitTest, FindsThePictureAndThePartOfItsCell)
{
    const HitCase& c = GetParam();
    // After size and names come columns, rows and the picture count. Small rows step 85, so y 8 +
    // 170 falls in the third row, and a scroll of 85 moves every hit one row down.
    const ThumbHit hit = thumbnailHitTest(1, c.names, 3, 3, 7, c.scrollY, c.x, c.y);
    EXPECT_EQ(hit.picNo, c.picNo) << c.what;
    EXPECT_EQ(hit.numberBar, c.bar) << c.what;
    EXPECT_EQ(hit.image, c.image) << c.what;
    EXPECT_EQ(hit.caption, c.caption) << c.what;
}

// Inside a small cell the strip still hits at x offset 81, while at 82 the image does. Offset 83
// is the right outline, which names the picture but no part, and 84 misses. Points between rows,
// right of picture 6 in the last row or below the grid give -1.
INSTANTIATE_TEST_SUITE_P(
    Table, HitTest,
    ::testing::Values(HitCase{"on the outer outline", false, 0, 8, 8, 0, false, false, false},
                      HitCase{"number strip", false, 0, 8 + 40, 8 + 9, 0, true, false, false},
                      HitCase{"strip ends at W+1, image at W+2", false, 0, 8 + 82, 8 + 20, 0, false, true, false},
                      HitCase{"strip's last column", false, 0, 8 + 81, 8 + 10, 0, true, false, false},
                      HitCase{"right outline still hits", false, 0, 8 + 83, 8 + 20, 0, false, false, false},
                      HitCase{"one beyond misses", false, 0, 8 + 84, 8 + 20, -1, false, false, false},
                      HitCase{"separator under the strip", false, 0, 8 + 20, 8 + 16, 0, false, false, false},
                      HitCase{"second column", false, 0, 96 + 20, 8 + 30, 1, false, true, false},
                      HitCase{"gap between rows", false, 0, 20, 8 + 80, -1, false, false, false},
                      HitCase{"right of the last picture", false, 0, 96 + 20, 8 + 170 + 30, -1, false, false, false},
                      HitCase{"last picture", false, 0, 20, 8 + 170 + 30, 6, false, true, false},
                      HitCase{"below the last row", false, 0, 20, 400, -1, false, false, false},
                      HitCase{"scrolled: a row further down", false, 85, 20, 8 + 30, 3, false, true, false},
                      HitCase{"caption", true, 0, 20, 8 + 90, 0, false, false, true},
                      HitCase{"no caption without names", false, 0, 20, 8 + 78, 0, false, false, false}));

// A grid with no rows and no pictures, or a size with no layout, hits nothing.
TEST(HitTest, NothingWithoutPicturesOrLayout)
{
    EXPECT_EQ(thumbnailHitTest(1, false, 4, 0, 0, 0, 20, 20).picNo, -1);
    EXPECT_EQ(thumbnailHitTest(0, false, 4, 1, 3, 0, 20, 20).picNo, -1);
}

} // namespace
} // namespace zv

namespace zv {
namespace {

struct CaptionCase
{
    const char* what;
    const char* name;
    int lines;
    bool cut;
};

class ThumbCaption : public ::testing::TestWithParam<CaptionCase>
{
};

TEST_P(ThumbCaption, ShowsTheNameOnTwoLinesAtMostAndMarksACut)
{
    const CaptionCase& c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    // Both limits are 120. A cut caption ends with an ellipsis (U+2026), and the text before it
    // must start the name. An uncut caption joins back to the whole name.
    const QStringList lines = ThumbCanvas::captionLines(name, 120, 120);
    ASSERT_EQ(lines.size(), c.lines) << c.what;
    const QString shown = lines.join(QString());
    EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.cut) << c.what << ": " << shown.toStdString();
    if (c.cut)
        EXPECT_TRUE(name.startsWith(shown.chopped(1))) << c.what;
    else
        EXPECT_EQ(shown, name) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Names, ThumbCaption,
                         ::testing::Values(CaptionCase{"a short name", "IMG_0001.JPG", 1, false},
                                           CaptionCase{"two lines' worth", "IMG_0002_Arc-Colors-Trans.jpg", 2, false},
                                           CaptionCase{"longer than two lines",
                                                       "IMG_0002_Arc-Colors-Transparent-Wallpaper-2560x1600.jpg", 2,
                                                       true},
                                           CaptionCase{"Japanese, longer than two lines",
                                                       "京都嵐山の竹林で朝の光を浴びながら撮影した一枚.jpg", 2, true}));

} // namespace
} // namespace zv
