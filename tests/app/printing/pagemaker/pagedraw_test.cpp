#include "app/printing/pagemaker/pagedraw.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(PageCellFit, TrimmedWithinTheOverscanElseFittedAndCentred)
{
    // A 4:3 photo in a 1200 x 1000 cell: ratio 0.9, trimmed to fill the cell.
    PageCellFit f = ComputePageCellFit(1200, 1000, 0, 0, 400, 300, 1, 1.2f);
    EXPECT_TRUE(f.trim);
    EXPECT_DOUBLE_EQ(f.w, 1200);
    EXPECT_DOUBLE_EQ(f.h, 1000);
    EXPECT_NEAR(f.Wf, 1333.33, 0.01);
    EXPECT_NEAR(f.cx, 66.67, 0.01);
    EXPECT_EQ(f.cy, 0);
    // The same without trimming: fitted, full height, centred across.
    f = ComputePageCellFit(1200, 1000, 0, 0, 400, 300, 0, 1.2f);
    EXPECT_FALSE(f.trim);
    EXPECT_DOUBLE_EQ(f.w, 1200);
    EXPECT_NEAR(f.h, 900, 0.001);
    EXPECT_NEAR(f.yo, 50, 0.001);
    // A portrait photo in a landscape cell keeps its orientation and stands in the middle.
    f = ComputePageCellFit(2000, 1000, 0, 0, 300, 400, 1, 1.2f);
    EXPECT_FALSE(f.trim);
    EXPECT_DOUBLE_EQ(f.h, 1000);
    EXPECT_DOUBLE_EQ(f.w, 750);
    EXPECT_DOUBLE_EQ(f.xo, 625);
    // A ratio of exactly the overscan is fitted.
    f = ComputePageCellFit(1200, 1000, 0, 0, 1000, 1000, 1, 1.2f);
    EXPECT_FALSE(f.trim);
    // Bands come off the height; the photo sits between them.
    f = ComputePageCellFit(1200, 1000, 100, 200, 400, 300, 0, 1.2f);
    EXPECT_DOUBLE_EQ(f.Hp, 700);
    EXPECT_DOUBLE_EQ(f.h, 700);
    EXPECT_DOUBLE_EQ(f.yo, 100);
}

TEST(PageCellFit, TheRecordsSizeGivesWayToTheLoadedCopy)
{
    orvi::PictureInfo rec;
    rec.PicWidth = 4000;
    rec.PicHeight = 3000;
    EXPECT_EQ(PageCellPictureSize(rec, QSize(400, 300)), QSizeF(4000, 3000));
    EXPECT_EQ(PageCellPictureSize(rec, QSize(300, 400)), QSizeF(300, 400)) << "a turned corrected copy";
    rec.PicHeight = 0;
    EXPECT_EQ(PageCellPictureSize(rec, QSize(400, 300)), QSizeF(400, 300));
}

TEST(PageCellFit, BandsFollowTheCaptionPosition)
{
    PageCondition c;
    double tb = -1, cb = -1;
    c.TextPosition = 0;
    PageCellBands(c, tb, cb);
    EXPECT_EQ(tb, 0);
    EXPECT_EQ(cb, 0);
    c.TextPosition = 1;
    c.CommentDisp = 0;
    PageCellBands(c, tb, cb);
    EXPECT_GT(tb, 0);
    EXPECT_GT(cb, 0) << "the date line keeps the comment band";
    c.TextPosition = 2;
    PageCellBands(c, tb, cb);
    EXPECT_EQ(cb, 0);
}

TEST(PageHitTest, CellsQuartersAndBands)
{
    // Two columns, one row: cells 1000 x 800 at (100, 300) and (1200, 300); title band
    // 200 high above the box, comment band 100 below it.
    PageGeometry g;
    g.CellXN = 2;
    g.CellYN = 1;
    g.CellW = 1000;
    g.CellH = 800;
    g.CellLs = {100, 1200};
    g.CellTs = {300, 300};
    g.BoxL = 100;
    g.BoxT = 300;
    g.BoxW = 2100;
    g.BoxH = 800;
    g.TitleH = 200;
    g.CommentH = 100;
    struct Case
    {
        double x, y;
        int row, col, qx, qy, entry;
    } cases[] = {
        {150, 350, 0, 0, 0, 0, 0},
        {1050, 1050, 0, 0, 1, 1, 0},
        {700, 400, 0, 0, 1, 0, 0},
        {1800, 1000, 0, 1, 1, 1, 1},
        {600, 700, 0, 0, 0, 0, 0} /* on the middle lines: upper left */,
        {100, 500, -1, -1, 0, 0, -1},
        {1150, 500, -1, -1, 0, 0, -1},
        {500, 200, -1, -1, 0, 0, -10},
        {500, 1150, -1, -1, 0, 0, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.x).arg(c.y).toStdString());
        const PageHit h = PageCellFromPoint(g, 2, c.x, c.y, 1.0);
        EXPECT_EQ(h.row, c.row);
        EXPECT_EQ(h.col, c.col);
        EXPECT_EQ(h.entry, c.entry);
        if (h.row >= 0) {
            EXPECT_EQ(h.qx, c.qx);
            EXPECT_EQ(h.qy, c.qy);
        }
    }
    // The second cell of a page holding one entry is empty.
    EXPECT_EQ(PageCellFromPoint(g, 1, 1800, 1000, 1.0).entry, -1);
    // The page on show counts: on page 2 the first cell holds entry 2.
    g.CurSheet = 1;
    EXPECT_EQ(PageCellFromPoint(g, 3, 150, 350, 1.0).entry, 2);
    EXPECT_EQ(PageCellFromPoint(g, 3, 1800, 1000, 1.0).entry, -1);
    // Scaled: the same place at half size.
    g.CurSheet = 0;
    EXPECT_EQ(PageCellFromPoint(g, 2, 900, 500, 0.5).entry, 1);
}
