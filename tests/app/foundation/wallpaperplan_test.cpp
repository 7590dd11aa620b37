// The wallpaper fit's plan, and the bitmap written and handed to the desktop.

#include "app/foundation/wallpaperplan.h"
#include "platform/imaging/imagefile.h"
#include "platform/wallpaper/fakewallpaperservice.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QFile>

namespace zv {
namespace {

// Each case fits a picture to a 1024x768 screen and gives the expected scaled size and crop
// rectangle.
TEST(WallpaperPlan, FitsThePictureToTheScreen)
{
    struct Case
    {
        QSize picture;
        QSizeF resize;
        bool resized;
        QRectF crop;
        bool cropped;
    };
    const QSize screen(1024, 768);
    const Case cases[] = {
        {{3000, 2000}, {1152, 768}, true, {64, 0, 1024, 768}, true},
        {{2000, 3000}, {1024, 1536}, true, {0, 384, 1024, 768}, true},
        {{800, 600}, {800, 600}, false, {}, false},
        {{2000, 600}, {1024, 307.2}, true, {}, false},
        {{600, 1000}, {460.8, 768}, true, {}, false},
        {{1024, 768}, {1024, 768}, true, {0, 0, 1024, 768}, true},
    };
    for (const Case& c : cases) {
        const WallpaperPlan p = planWallpaper(c.picture, screen);
        EXPECT_EQ(p.resized, c.resized) << c.picture.width();
        EXPECT_NEAR(p.resize.width(), c.resize.width(), 0.01) << c.picture.width();
        EXPECT_NEAR(p.resize.height(), c.resize.height(), 0.01) << c.picture.width();
        EXPECT_EQ(p.cropped, c.cropped) << c.picture.width();
        // The crop is compared only when one is expected.
        if (c.cropped)
            EXPECT_EQ(p.crop, c.crop) << c.picture.width();
    }
    // An empty picture size produces no resize.
    EXPECT_FALSE(planWallpaper(QSize(), screen).resized);
}

TEST(WallpaperPlan, WritesTheFittedBitmapBeforeTheDesktopShowsIt)
{
    FakeWallpaperService fake;
    // The fake service records each bitmap path handed to the desktop; it is uninstalled at the
    // end of the test.
    setWallpaperService(&fake);
    const QSize screen(320, 240);
    QImage wide(900, 300, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    const QString bmp = test::tempDir() + QStringLiteral("/tmpWallBmp.bmp");
    // A 900x300 picture on a 320x240 screen is filled to the screen height and cut at both ends,
    // and the bitmap is written to disk before it is shown.
    ASSERT_TRUE(setImageAsWallpaper(wide, screen, bmp));
    const ImageLoad back = loadImage(bmp);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.image.size(), screen); // filled and cut at both ends
    EXPECT_EQ(fake.shown(), QStringList{bmp});

    // No picture, or a bitmap that cannot be written: the desktop keeps what it shows.
    EXPECT_FALSE(setImageAsWallpaper(QImage(), screen, bmp));
    // The parent directory does not exist, so writing the bitmap fails and nothing new is shown.
    EXPECT_FALSE(setImageAsWallpaper(wide, screen, test::tempDir() + QStringLiteral("/missing/tmpWallBmp.bmp")));
    EXPECT_EQ(fake.shown(), QStringList{bmp});
    // A small picture keeps its size.
    EXPECT_EQ(fitWallpaper(QImage(100, 50, QImage::Format_RGB32), screen).size(), QSize(100, 50));
    setWallpaperService(nullptr);
}

} // namespace
} // namespace zv
