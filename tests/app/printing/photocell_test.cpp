#include "app/printing/photocell.h"

#include "platform/imaging/imagingcomponent.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(PhotoCell, TurnTrimAndFit)
{
    const double mm = 56.666668;
    struct Case
    {
        const char* what;
        double cellW, cellH;
        int pw, ph, aspectTrim;
        bool turned, trim;
        double tw, th;
    } cases[] = {
        {"landscape photo in a landscape cell", 131 * mm, 93 * mm, 400, 300, 1, false, true, 131 * mm, 93 * mm},
        {"landscape photo in a portrait cell", 93 * mm, 131 * mm, 400, 300, 1, true, true, 131 * mm, 93 * mm},
        {"square photo", 131 * mm, 93 * mm, 300, 300, 1, true, false, 93 * mm, 93 * mm},
        {"panorama fitted whole", 400, 300, 900, 300, 1, false, false, 400, 400 / 3.0},
        {"no trimming asked", 131 * mm, 93 * mm, 400, 300, 0, false, false, 124 * mm, 93 * mm},
        {"ratio exactly 1.2 is fitted", 1200, 1000, 100, 144, 1, true, false, 1200 * 100 / 144.0, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CellFit fit = ComputeCellFit(c.cellW, c.cellH, c.pw, c.ph, c.aspectTrim, 1.2f);
        EXPECT_EQ(fit.turned, c.turned);
        EXPECT_EQ(fit.trim, c.trim);
        EXPECT_NEAR(fit.tw, c.tw, 1.0);
        EXPECT_NEAR(fit.th, c.th, 1.0);
        EXPECT_NEAR(fit.dw, c.turned ? fit.th : fit.tw, 1e-9);
    }
    // A 4:3 picture trimmed to a 131 x 93 cell keeps its middle.
    const CellFit fit = ComputeCellFit(131 * mm, 93 * mm, 400, 300, 1, 1.2f);
    EXPECT_NEAR(fit.crop.width(), 400, 1e-6);
    EXPECT_NEAR(fit.crop.height(), 400 * 93 / 131.0, 1e-3);
    EXPECT_NEAR(fit.crop.top(), (300 - 400 * 93 / 131.0) / 2, 1e-3);
}

TEST(PhotoCell, EnlargementUsesTheRecordUnlessItDisagrees)
{
    orvi::PictureInfo rec;
    rec.PicWidth = 240;
    rec.PicHeight = 180;
    EXPECT_NEAR(EnlargementRatio(7423.3, rec, QSize(240, 180), 15), 2.062, 1e-3);
    EXPECT_NEAR(EnlargementRatio(7423.3, rec, QSize(180, 240), 15), 7423.3 / (180 * 15), 1e-6) << "turned copy";
    rec.PicWidth = 0;
    EXPECT_NEAR(EnlargementRatio(3000, rec, QSize(100, 80), 15), 2.0, 1e-9);
}

TEST(PhotoCell, RendersTurnedWithFramesAndCaptions)
{
    const QString path = test::tempDir() + QStringLiteral("/p.jpg");
    ASSERT_TRUE(test::writeFile(path, test::tinyJpeg(80, 60, 0x0000ff)));
    ImagingComponent lead;
    CellRequest r;
    r.path = path;
    r.record.Title = QStringLiteral("題");
    r.cellW = 93 * 56.666668;
    r.cellH = 131 * 56.666668;
    r.cellCut = 2 * 56.666668;
    r.previewPixelsPerTwip = 0.05;
    CellPicture cell;
    ASSERT_TRUE(RenderCellPicture(lead, r, cell).ok());
    ASSERT_FALSE(cell.image.isNull());
    EXPECT_TRUE(cell.fit.turned);
    EXPECT_NEAR(cell.image.width(), 93 * 56.666668 * 0.05, 1);
    EXPECT_NEAR(cell.image.height(), 131 * 56.666668 * 0.05, 1);
    // A missing picture leaves the cell blank; a damaged one fails.
    r.path = test::tempDir() + QStringLiteral("/none.jpg");
    ASSERT_TRUE(RenderCellPicture(lead, r, cell).ok());
    EXPECT_TRUE(cell.image.isNull());
    r.path = test::tempDir() + QStringLiteral("/bad.jpg");
    test::writeFile(r.path, test::tinyJpeg(80, 60).left(40));
    EXPECT_FALSE(RenderCellPicture(lead, r, cell).ok());
}

// A print needs the photo only at the resolution it prints at: a JPEG of twice as many
// pixels as the cell's 1440 dots per inch may be decoded at half its size, and the part kept
// for the cell's aspect is still the same part of the picture, at the printed size.
TEST(PhotoCell, PrintDecodesAsFarAsItsPrintSizeNeedsAndKeepsThePartTrimmed)
{
    // 1600 x 1000: 100-pixel red bands at both ends (trimmed to the cell's 7:5), a green edge
    // inside each, blue between.
    QImage picture(1600, 1000, QImage::Format_RGB32);
    for (int x = 0; x < 1600; ++x) {
        const QRgb c = x < 100 || x >= 1500   ? qRgb(255, 0, 0)
                       : x < 116 || x >= 1484 ? qRgb(0, 200, 0)
                                              : qRgb(0, 0, 255);
        for (int y = 0; y < 1000; ++y)
            picture.setPixel(x, y, c);
    }
    const QString path = test::tempDir() + QStringLiteral("/wide.jpg");
    ASSERT_TRUE(picture.save(path, "JPEG", 95));
    CellRequest r;
    r.path = path;
    r.cellW = 700;
    r.cellH = 500;
    r.borderless = true;
    r.style.TitleDisp = r.style.CommentDisp = r.style.DateDisp = r.style.TimeDisp = 0;
    r.use = CellUse::Print;
    ImagingComponent lead;
    CellPicture cell;
    ASSERT_TRUE(RenderCellPicture(lead, r, cell).ok());
    EXPECT_EQ(cell.loaded, QSize(1600, 1000)) << "the picture's own size";
    EXPECT_FALSE(cell.fit.turned);
    EXPECT_TRUE(cell.fit.trim);
    EXPECT_DOUBLE_EQ(cell.pixelsPerTwip, 1.0);
    ASSERT_EQ(cell.image.size(), QSize(700, 500));
    for (const int x : {1, 698}) {
        const QColor edge(cell.image.pixel(x, 250));
        EXPECT_GT(edge.green(), 150) << x;
        EXPECT_LT(edge.red(), 90) << x;
    }
    EXPECT_GT(QColor(cell.image.pixel(350, 250)).blue(), 200);
}
