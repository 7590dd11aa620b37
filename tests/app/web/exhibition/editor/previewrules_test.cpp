// The test picture as the viewer shows it and the comment dialog's place, size and font.
#include "app/web/exhibition/editor/previewrules.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(PrepareTestPicture, ScalesToTheScreenClassAndLeavesAThirtyPixelMargin)
{
    struct Case
    {
        const char* cls;
        QSize surface;
    };
    const QImage classF = filled(603, 452, qRgb(200, 10, 10));
    const int32_t back = pdsRgb(0, 128, 255);
    for (const Case& c : {Case{"F", {663, 512}}, Case{"E", {528, 411}}, Case{"L", {411, 323}}}) {
        const QImage shown = PrepareTestPicture(classF, QString::fromLatin1(c.cls), back);
        ASSERT_EQ(shown.size(), c.surface) << c.cls;
        EXPECT_EQ(shown.pixel(29, 29), qRgb(0, 128, 255)) << c.cls;
        EXPECT_EQ(shown.pixel(30, 30), qRgb(200, 10, 10)) << c.cls;
        EXPECT_EQ(shown.pixel(c.surface.width() - 31, c.surface.height() - 31), qRgb(200, 10, 10)) << c.cls;
        EXPECT_EQ(shown.pixel(c.surface.width() - 30, c.surface.height() - 30), qRgb(0, 128, 255)) << c.cls;
    }
    EXPECT_TRUE(PrepareTestPicture(classF, QStringLiteral("X"), back).isNull());
    EXPECT_TRUE(PrepareTestPicture(QImage(), QStringLiteral("F"), back).isNull());
}

TEST(PrepareTestPicture, ABackgroundPictureIsTiledOverTheWholeSurface)
{
    QImage tile = filled(100, 80, qRgb(0, 200, 0));
    tile.setPixel(0, 0, qRgb(255, 255, 255));
    EXPECT_EQ(TestBackgroundTile(tile), QSize(100, 80));
    const QImage shown = PrepareTestPicture(filled(603, 452, qRgb(200, 10, 10)), QStringLiteral("E"), 0, tile);
    ASSERT_EQ(shown.size(), QSize(528, 411));
    // Tiles start at every multiple of the tile size, the last ones cut by the edge.
    EXPECT_EQ(shown.pixel(510, 405), qRgb(0, 200, 0));
    EXPECT_EQ(shown.pixel(527, 410), qRgb(0, 200, 0));
    EXPECT_EQ(shown.pixel(500, 320), qRgb(255, 255, 255));
    // A picture of 300 dots an inch is a smaller tile.
    tile.setDotsPerMeterX(11811);
    tile.setDotsPerMeterY(11811);
    EXPECT_EQ(TestBackgroundTile(tile), QSize(32, 26));
}

TEST(CommentDialog, SizeFontAndAlignmentFollowTheScreenClass)
{
    PdsSettings site;
    CommentDialogPlace place;
    place.gridLeft = 1000;
    place.gridTop = 1500;
    place.cellLeft = 9000;
    place.cellTop = 2000;
    place.workWidth = 19200;
    place.workHeight = 14400;

    // A landscape 3:2 picture at the defaults: 716 x 546 at class F, the comment below.
    PdsPictureSetting p;
    CommentDialogLayout d = CommentDialogFor(p, site, 3000, 2000, QStringLiteral("F"), place);
    EXPECT_EQ(p.FramedW[0], 716);
    EXPECT_EQ(p.FramedH[0], 546);
    EXPECT_TRUE(d.below);
    // w = 98 % of 860 in twips, h = (860 - 546) x 15.
    EXPECT_EQ(d.twips.width(), 12360); // 12642 / 1.075 + 600
    EXPECT_EQ(d.twips.height(), 5049); // 4710 / 1.35 + 1560
    EXPECT_EQ(d.twips.left(), 0);      // it would begin left of the screen
    EXPECT_EQ(d.twips.top(), 3350);
    EXPECT_DOUBLE_EQ(d.fontPoints, 12.0);

    // Almost square and landscape: the comment below with little room is 3338 twips high.
    PdsPictureSetting square;
    square.FrameSizeMm = 650;
    d = CommentDialogFor(square, site, 1000, 990, QStringLiteral("F"), place);
    EXPECT_TRUE(d.below);
    EXPECT_EQ(d.twips.height(), 3338);

    // Portrait 602 pixels or more high: beside, at least 823 twips wide.
    PdsPictureSetting portrait;
    portrait.CommentWidthPercent[0] = 50;
    portrait.CommentHPos[0] = 1;
    d = CommentDialogFor(portrait, site, 2000, 3000, QStringLiteral("F"), place);
    EXPECT_FALSE(d.below);
    EXPECT_EQ(d.twips.width(), 823);
    EXPECT_EQ(d.twips.height(), 9516); // 716 x 15 / 1.35 + 1560
    EXPECT_EQ(d.alignment, 2);         // centred

    // Class E takes its own width and font; the alignment stays class F's.
    PdsPictureSetting e;
    e.FramedW[1] = 556;
    e.FramedH[1] = 424;
    e.CommentFontPercent[1] = 150;
    e.CommentFontPercent[0] = 30;
    e.CommentHPos[0] = 2;
    e.CommentHPos[1] = 0;
    d = CommentDialogFor(e, site, 3000, 2000, QStringLiteral("E"), place);
    EXPECT_DOUBLE_EQ(d.fontPoints, 18.0);
    EXPECT_EQ(d.alignment, 1);        // right
    EXPECT_EQ(d.twips.width(), 9735); // 98 % of 668 = 654.64 px, 9820 twips of text
    d = CommentDialogFor(e, site, 3000, 2000, QStringLiteral("F"), place);
    EXPECT_DOUBLE_EQ(d.fontPoints, 3.6);
}

TEST(CommentDialog, StaysInsideTheWorkArea)
{
    PdsSettings site;
    PdsPictureSetting p;
    CommentDialogPlace place;
    place.workLeft = 0;
    place.workTop = 600;
    place.workWidth = 19200;
    place.workHeight = 9000;
    // Left of the screen's edge: 0; above the work area: its top.
    CommentDialogLayout d = CommentDialogFor(p, site, 3000, 2000, QStringLiteral("F"), place);
    EXPECT_EQ(d.twips.left(), 0);
    EXPECT_EQ(d.twips.top(), 600);
    // Past the right and bottom edges: moved back inside.
    place.gridLeft = 30000;
    place.gridTop = 9000;
    d = CommentDialogFor(p, site, 3000, 2000, QStringLiteral("F"), place);
    EXPECT_EQ(d.twips.right() + 1, 19200);
    EXPECT_EQ(d.twips.bottom() + 1, 9600);
}
