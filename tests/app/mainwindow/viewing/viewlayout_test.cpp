#include "app/mainwindow/viewing/viewlayout.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

FullscreenGeometry area1280()
{
    return fullscreenGeometry(1280, 1024, 15, 15, 1.2f);
}

TEST(FullscreenGeometry, AreaGrowsByTheRimOnEverySide)
{
    const FullscreenGeometry g = area1280();
    EXPECT_EQ(g.areaWidth, 1288);
    EXPECT_EQ(g.areaHeight, 1032);
    EXPECT_EQ(g.boxOffsetX, -4);
    EXPECT_EQ(g.boxOffsetY, -4);
    EXPECT_EQ(g.overScanWidth, 1546);
    EXPECT_EQ(g.overScanHeight, 1238);
    // A 4K screen fits (sizes beyond 16 bits of twips).
    const FullscreenGeometry k = fullscreenGeometry(3840, 2160, 15, 15, 1.2f);
    EXPECT_EQ(k.areaWidth, 3848);
    EXPECT_EQ(k.areaHeight, 2168);
}

struct SingleCase
{
    int w0, h0, magDisplay;
    bool nonOverScan;
    int mag, drawW, drawH;
};

class FullscreenPictureTable : public ::testing::TestWithParam<SingleCase>
{
};

TEST_P(FullscreenPictureTable, SizeAndMagnification)
{
    const SingleCase c = GetParam();
    const FullscreenPictureLayout l = fullscreenPicture(area1280(), c.w0, c.h0, c.magDisplay, 1.2f, c.nonOverScan, 4);
    EXPECT_EQ(l.magnification, c.mag);
    EXPECT_EQ(l.drawWidth, c.drawW);
    EXPECT_EQ(l.drawHeight, c.drawH);
    EXPECT_EQ(l.drawLeft, roundPx((1288 - c.drawW) / 2.0));
    EXPECT_EQ(l.drawTop, roundPx((1032 - c.drawH) / 2.0));
}

INSTANTIATE_TEST_SUITE_P(Cases, FullscreenPictureTable,
                         ::testing::Values(SingleCase{320, 240, 1, false, 3, 960, 720},      // 373.3 > 320, 344 > 240
                                           SingleCase{400, 300, 1, false, 2, 800, 600},      // 560 > 400, 516 > 300
                                           SingleCase{600, 300, 1, false, 1, 600, 300},      // natural size
                                           SingleCase{320, 240, 0, false, 1, 320, 240},      // no magnification
                                           SingleCase{1600, 1200, 1, false, 1, 1376, 1032},  // over-scan
                                           SingleCase{1600, 1200, 1, true, 1, 1288, 966},    // fitted with bands
                                           SingleCase{4000, 1000, 1, false, 1, 1288, 322})); // panorama

TEST(FullscreenPicture, TextFrameStaysOnTheVisiblePart)
{
    const FullscreenPictureLayout over = fullscreenPicture(area1280(), 1600, 1200, 1, 1.2f, false, 4);
    EXPECT_EQ(over.textLeft, 4);
    EXPECT_EQ(over.textWidth, 1284);
    // A picture smaller than two thirds of the screen: its caption frame is those two thirds,
    // about the picture's middle (600 x 300 at 344, 366 becomes 858 x 688 at 215, 172), so
    // that its lines have room.
    const FullscreenPictureLayout small = fullscreenPicture(area1280(), 600, 300, 1, 1.2f, false, 4);
    EXPECT_EQ(small.textLeft, 215);
    EXPECT_EQ(small.textTop, 172);
    EXPECT_EQ(small.textWidth, 858);
    EXPECT_EQ(small.textHeight, 688);
}

TEST(PageGrid, CellsOfTheCaptionedScreens)
{
    const FullscreenGeometry g = area1280();
    struct
    {
        int xn, yn, cw, ch;
        std::vector<int> xs, ys;
    } cases[] = {{2, 2, 634, 506, {8, 646}, {8, 518}}, {2, 1, 634, 1016, {8, 646}, {8}}, {1, 1, 1272, 1016, {8}, {8}}};
    for (const auto& c : cases) {
        const PageGrid p = pageGrid(g, c.xn, c.yn, 4, 4, 0, 0);
        EXPECT_EQ(p.cellWidth, c.cw) << c.xn << "x" << c.yn;
        EXPECT_EQ(p.cellHeight, c.ch) << c.xn << "x" << c.yn;
        for (size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_EQ(cellX(g, p, int(i), 4), c.xs[i]);
        for (size_t i = 0; i < c.ys.size(); ++i)
            EXPECT_EQ(cellY(g, p, int(i), 4), c.ys[i]);
    }
}

TEST(PageGrid, OuterTextRowsAreTakenFromEachRow)
{
    const FullscreenGeometry g = area1280();
    const PageGrid p = pageGrid(g, 2, 2, 4, 4, 20, 16);
    EXPECT_EQ(p.cellHeight, 506 - 36);
    EXPECT_EQ(cellY(g, p, 0, 4), 8 + 20);
    EXPECT_EQ(cellY(g, p, 1, 4), 8 + 20 + 16 + 470 + 4 + 20);
}

TEST(MultiFontPoint, RootOfColumnsWithItsMinimum)
{
    EXPECT_EQ(multiFontPoint(20, 3, 9), 12);
    EXPECT_EQ(multiFontPoint(12, 2, 9), 9);
    EXPECT_EQ(multiFontPoint(10, 4, 8), 8);
    EXPECT_EQ(multiFontPoint(14, 1, 8), 14);
}

TEST(CellPicture, MagnifiedFittedOrNatural)
{
    struct
    {
        int w0, h0, mag, w, h;
    } cases[] = {{200, 150, 3, 600, 450},   {220, 160, 2, 440, 320},  {400, 300, 1, 400, 300},
                 {1600, 1000, 1, 634, 396}, {2000, 400, 1, 634, 127}, {300, 1200, 1, 126, 506}};
    for (const auto& c : cases) {
        const CellPicture p = cellPicture(634, 506, 8, 8, c.w0, c.h0, 1);
        EXPECT_EQ(p.magnification, c.mag) << c.w0;
        EXPECT_EQ(p.width, c.w) << c.w0;
        EXPECT_EQ(p.height, c.h) << c.w0;
        EXPECT_EQ(p.left, roundPx((634 - c.w) / 2.0 + 8));
    }
}

TEST(CellTexts, CommentIsCutBesideTheDateAndDroppedWhenTheDateFillsTheCell)
{
    CellPicture pic;
    pic.width = 300;
    pic.left = 175;
    const auto tenPerChar = [](int n) { return n * 10.0; };
    // Fits under the picture: centred left of the date, the date at the picture's right edge.
    CellTexts t = placeCellTexts(pic, 634, 8, 100, 80, 10, false, 80, tenPerChar);
    EXPECT_EQ(t.commentX, roundPx((300 - 80) / 2.0 + 175));
    EXPECT_EQ(t.dateX, 475);
    EXPECT_EQ(t.commentChars, 10);
    // Wider than the picture but within the cell: the cell's right edge.
    t = placeCellTexts(pic, 634, 8, 400, 80, 40, false, 80, tenPerChar);
    EXPECT_EQ(t.dateX, 642);
    EXPECT_EQ(t.commentChars, 40);
    // Wider than the cell: cut to what is narrower than the cell less the date.
    t = placeCellTexts(pic, 634, 8, 700, 84, 70, false, 84, tenPerChar);
    EXPECT_EQ(t.commentChars, 54); // 540 < 550, 550 is not
    // The date alone as wide as the cell: no comment.
    t = placeCellTexts(pic, 634, 8, 100, 634, 10, false, 634, tenPerChar);
    EXPECT_EQ(t.commentChars, 0);
}

TEST(FitInPane, MagnificationNaturalAndShrunk)
{
    struct
    {
        int pw, ph, magDisplay, mag, w, h;
        bool shrunk;
    } cases[] = {{300, 200, 1, 3, 900, 600, false},  {320, 240, 1, 2, 640, 480, false}, // a third exactly: not x3
                 {800, 600, 1, 1, 800, 600, false},  {300, 200, 0, 1, 300, 200, false},
                 {2000, 1000, 1, 1, 960, 480, true}, {1000, 2000, 1, 1, 360, 720, true}};
    for (const auto& c : cases) {
        const FittedLayout f = fitInPane(960, 720, c.pw, c.ph, c.magDisplay);
        EXPECT_EQ(f.magnification, c.mag) << c.pw << "x" << c.ph;
        EXPECT_EQ(f.drawWidth, c.w) << c.pw << "x" << c.ph;
        EXPECT_EQ(f.drawHeight, c.h) << c.pw << "x" << c.ph;
        EXPECT_EQ(f.shrunk, c.shrunk);
        EXPECT_EQ(f.left, roundPx((960 - c.w) / 2.0));
    }
}

TEST(CaptionBoxes, DateTooWideLeavesTheCommentTheWholeWidth)
{
    CaptionBoxes b = captionBoxes(100, 50, 800, 600, 8, 200);
    EXPECT_EQ(b.titleLeft, 108);
    EXPECT_EQ(b.titleRight, 892);
    EXPECT_EQ(b.titleBottom, 350);
    EXPECT_EQ(b.titleHitBottom, 200);
    EXPECT_EQ(b.dateLeft, 100 + 800 - 200 - 8);
    EXPECT_EQ(b.dateHitTop, 500);
    EXPECT_EQ(b.commentRight, 100 + 800 - 200 - 16);
    EXPECT_EQ(b.wallLeft, 420);
    EXPECT_EQ(b.wallBottom, 410);
    b = captionBoxes(100, 50, 800, 600, 8, 560); // 0.7 x 800 is not greater than 560
    EXPECT_EQ(b.dateLeft, 0);
    EXPECT_EQ(b.dateRight, 0);
    EXPECT_EQ(b.dateHitTop, 0);
    EXPECT_EQ(b.commentRight, 892);
}

TEST(Magnification, BoxTextIsAppliedAsItsStepsSay)
{
    struct
    {
        const char* text;
        bool select;
        int entry, no;
        const char* after;
        double mag;
    } cases[] = {{"5", true, 0, 0, "10%", 10},          {"5%", true, 0, 0, "10%", 10},
                 {"3000", true, 10, 10, "1600%", 1600}, {"150", false, 0, 4, "150%", 150},
                 {"abc", true, 4, 4, "100%", 100},      {"", true, 4, 4, "100%", -1},
                 {"%", true, 4, 4, "100%", -1}};
    for (const auto& c : cases) {
        const MagnificationApply a = applyMagnificationText(QString::fromLatin1(c.text), 4);
        EXPECT_EQ(a.selectEntry, c.select) << c.text;
        if (c.select)
            EXPECT_EQ(a.entry, c.entry) << c.text;
        EXPECT_EQ(a.realSizeMagNo, c.no) << c.text;
        EXPECT_EQ(a.text, QString::fromLatin1(c.after)) << c.text;
        if (c.mag < 0)
            EXPECT_FALSE(a.realSizeMag.has_value()) << c.text;
        else
            EXPECT_DOUBLE_EQ(a.realSizeMag.value_or(-1), c.mag) << c.text;
    }
}

TEST(Magnification, FactorForDrawing)
{
    EXPECT_DOUBLE_EQ(readMagnificationFactor(QStringLiteral("150%")).value(), 1.5);
    EXPECT_DOUBLE_EQ(readMagnificationFactor(QStringLiteral("5%")).value(), 0.1);
    EXPECT_DOUBLE_EQ(readMagnificationFactor(QStringLiteral("3000%")).value(), 16);
    EXPECT_FALSE(readMagnificationFactor(QStringLiteral("150")).has_value());
    EXPECT_FALSE(readMagnificationFactor(QStringLiteral("x%")).has_value());
    EXPECT_FALSE(readMagnificationFactor(QString()).has_value());
}

TEST(ActualSize, FourLayoutsAndTheBarsPositions)
{
    // Smaller than the pane less a bar: centred, no bars.
    ActualSizeLayout l = layoutActualSize(400, 300, 1.0, 800, 600, 16, 0, 32767, 0, 32767);
    EXPECT_EQ(l.kind, ActualSizeLayout::Centred);
    EXPECT_FALSE(l.hBar || l.vBar || l.pannable);
    EXPECT_DOUBLE_EQ(l.dstX, 200);
    EXPECT_DOUBLE_EQ(l.dstY, 150);
    // Wider only: the horizontal bar alone, centred vertically.
    l = layoutActualSize(1000, 300, 1.0, 800, 600, 16, 0, 32767, 0, 32767);
    EXPECT_EQ(l.kind, ActualSizeLayout::HorizontalBar);
    EXPECT_TRUE(l.hBar);
    EXPECT_FALSE(l.vBar);
    EXPECT_DOUBLE_EQ(l.dstY, (584 - 300) / 2.0);
    EXPECT_TRUE(l.pannable);
    // Both: bars at 0 show the top-left corner, at their maximum the bottom-right one.
    l = layoutActualSize(2000, 1500, 1.0, 800, 600, 16, 0, 32767, 0, 32767);
    EXPECT_EQ(l.kind, ActualSizeLayout::BothBars);
    EXPECT_DOUBLE_EQ(l.srcX, 0);
    EXPECT_DOUBLE_EQ(l.srcY, 0);
    l = layoutActualSize(2000, 1500, 1.0, 800, 600, 16, 32767, 32767, 32767, 32767);
    EXPECT_DOUBLE_EQ(l.srcX + l.srcW, 2000);
    EXPECT_DOUBLE_EQ(l.srcY + l.srcH, 1500);
    // Taller only: the vertical bar alone.
    l = layoutActualSize(300, 2000, 2.0, 800, 600, 16, 0, 32767, 32767, 32767);
    EXPECT_EQ(l.kind, ActualSizeLayout::VerticalBar);
    EXPECT_TRUE(l.vBar);
    EXPECT_FALSE(l.hBar);
    EXPECT_DOUBLE_EQ(l.srcY, 2000 - 300);
}

// A 24-megapixel camera picture is held whole as before; a 14000 x 14000 one only where what
// is drawn of it is small (a quarter: 3500 x 3500).
TEST(ActualSize, HeldWholeUpToTheBudget)
{
    struct Case
    {
        QSize size;
        double factor;
        bool whole;
    };
    for (const Case& c :
         {Case{{6000, 4000}, 1.0, true}, Case{{6000, 4000}, 16.0, true}, Case{{6000, 4000}, 0.5, true},
          Case{{5016, 5016}, 1.0, true}, Case{{5017, 5017}, 1.0, false}, Case{{14000, 14000}, 1.0, false},
          Case{{14000, 14000}, 4.0, false}, Case{{14000, 14000}, 0.75, false}, Case{{14000, 14000}, 0.5, false},
          Case{{14000, 14000}, 0.25, true}, Case{{14000, 14000}, 0.1, true}}) {
        EXPECT_EQ(actualSizeHeldWhole(c.size, c.factor), c.whole)
            << c.size.width() << "x" << c.size.height() << " at " << c.factor;
    }
}

// The fitted view decodes a picture to cover its pane, unless that holds more than the budget
// (a panorama far wider or taller than the pane): then at the size it is drawn.
TEST(FittedView, CoversThePaneUnlessThatHoldsTooMuch)
{
    struct Case
    {
        QSize picture;
        QSize cover;
    };
    const QSize pane(1920, 1080);
    for (const Case& c :
         {Case{{6000, 4000}, pane}, Case{{14000, 14000}, pane}, Case{{800, 600}, pane}, Case{{60000, 2000}, {1920, 64}},
          Case{{2000, 60000}, {36, 1080}}, Case{{30000, 1500}, {1920, 96}}, Case{{12000, 1100}, pane}}) {
        EXPECT_EQ(fittedViewCover(c.picture, pane), c.cover) << c.picture.width() << "x" << c.picture.height();
    }
}

// The rectangle read covers what is visible with a margin, stays inside the picture and
// within the side limit, and is never smaller than what is visible.
TEST(ActualSize, RegionCoversTheVisiblePartWithAMargin)
{
    struct Case
    {
        QRect visible;
        QRect region;
    };
    const QSize full(14000, 14000);
    for (const Case& c : {
             Case{{6000, 6000, 1000, 700}, {5000, 5300, 3000, 2100}},     // grown by its size on each side
             Case{{0, 0, 1000, 700}, {0, 0, 3000, 2100}},                 // at the top-left corner: kept inside
             Case{{13000, 13300, 1000, 700}, {11000, 11900, 3000, 2100}}, // at the bottom-right corner
             Case{{6000, 6000, 1900, 1000}, {4902, 5000, 4096, 3000}},    // the side limit
             Case{{2000, 3000, 5000, 4500}, {2000, 3000, 5000, 4500}},    // larger than the limit: itself
             Case{{13990, 100, 100, 10}, {13970, 90, 30, 30}},            // partly outside: what is inside
         }) {
        const QRect r = actualSizeRegion(full, c.visible);
        EXPECT_EQ(r, c.region) << c.visible.x() << "," << c.visible.y();
        EXPECT_TRUE(r.contains(c.visible.intersected(QRect(QPoint(0, 0), full))));
    }
    EXPECT_EQ(actualSizeRegion(QSize(300, 200), QRect(100, 50, 1000, 1000)), QRect(0, 0, 300, 200));
    EXPECT_TRUE(actualSizeRegion(full, QRect(20000, 0, 10, 10)).isEmpty());
}

} // namespace
} // namespace zv
