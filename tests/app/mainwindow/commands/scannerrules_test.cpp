// The scanned picture's rules: the name in the album folder, the stamp size, when the
// scanner is chosen again, and the saved JPEG's stamp as a reader finds it.

#include "app/mainwindow/commands/ScannerCommand.h"
#include "app/mainwindow/commands/scannerrules.h"
#include "platform/exif/exifreader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

namespace zv {
namespace {

TEST(ScannerRules, TypedNameBecomesAJpegInTheAlbumFolder)
{
    const struct
    {
        const char* typed;
        const char* path; // "" for none
    } cases[] = {
        {"scan1", "/a/alb/scan1.jpg"},
        {"scan1.bmp", "/a/alb/scan1.jpg"},
        {"scan1.jpeg", "/a/alb/scan1.jpg"},
        {"IMG_0001.JPG", "/a/alb/IMG_0001.JPG"},
        {"my.trip.png", "/a/alb/my.trip.jpg"},
        {"name.longext", "/a/alb/name.jpg"},
        // A typed path never leaves the album folder.
        {"../other/x.jpg", "/a/alb/x.jpg"},
        {"/etc/passwd", "/a/alb/passwd.jpg"},
        {"..\\x.bmp", "/a/alb/x.jpg"},
        {"sub/", ""},
        {"..", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scannedPicturePath(QStringLiteral("/a/alb"), QString::fromUtf8(c.typed)), QString::fromUtf8(c.path))
            << c.typed;
}

// A stamp comes only above 640 × 480 = 307200 pixels, so 300 × 1024 (exactly 307200) gets none
// while 641 × 480 does. The stamp fits in 160 × 120 and keeps its proportions: 1200 × 1600 gives
// 90 × 120, and 20000 × 20 gives 160 × 1.
TEST(ScannerRules, LargeScansGetAStampInTheirProportions)
{
    const struct
    {
        double w, h;
        int sw, sh; // 0: no stamp
    } cases[] = {
        {640, 480, 0, 0},       {480, 640, 0, 0},      {300, 1024, 0, 0},
        {641, 480, 160, 120},   {2000, 1000, 160, 80}, {1000, 2000, 60, 120},
        {1600, 1200, 160, 120}, {1200, 1600, 90, 120}, {20000, 20, 160, 1},
    };
    for (const auto& c : cases) {
        const std::optional<QSize> stamp = scanStampSize(c.w, c.h);
        if (c.sw == 0)
            EXPECT_FALSE(stamp.has_value()) << c.w << "x" << c.h;
        else
            EXPECT_EQ(stamp.value_or(QSize()), QSize(c.sw, c.sh)) << c.w << "x" << c.h;
    }
}

// Only two equal, non-empty names skip the choice.
TEST(ScannerRules, TheScannerIsChosenWhenNothingOrSomethingElseIsRemembered)
{
    EXPECT_TRUE(scannerChoiceNeeded(QString(), QString()));
    EXPECT_TRUE(scannerChoiceNeeded(QStringLiteral("test:0"), QString()));
    EXPECT_TRUE(scannerChoiceNeeded(QString(), QStringLiteral("test:0")));
    EXPECT_TRUE(scannerChoiceNeeded(QStringLiteral("test:1"), QStringLiteral("test:0")));
    EXPECT_FALSE(scannerChoiceNeeded(QStringLiteral("test:0"), QStringLiteral("test:0")));
}

// A failed decode gives a null image, whose size matches none of the expected sizes, so the
// comparison fails instead of the test stopping.
QSize decodedSize(const QByteArray& jpeg)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer, "jpeg");
    return reader.read().size();
}

TEST(ScannerRules, SavedJpegCarriesTheStampOnlyWhenLarge)
{
    const struct
    {
        int w, h;
        QSize stamp; // empty: none
    } cases[] = {{640, 480, QSize()}, {2000, 1000, QSize(160, 80)}, {1000, 2000, QSize(60, 120)}};
    for (const auto& c : cases) {
        QImage scan(c.w, c.h, QImage::Format_RGB32);
        scan.fill(QColor(200, 100, 50));
        // The full picture must decode at its own size, and the EXIF thumbnail must be present
        // exactly in the cases where scanStampSize gives a stamp.
        const QByteArray jpeg = ScannerCommand::scannedJpeg(scan);
        ASSERT_FALSE(jpeg.isEmpty());
        EXPECT_EQ(decodedSize(jpeg), QSize(c.w, c.h)) << c.w;
        const QByteArray stamp = exif::exifThumbnail(jpeg);
        // A default QSize is empty, so it marks the cases without a stamp.
        if (c.stamp.isEmpty())
            EXPECT_TRUE(stamp.isEmpty()) << c.w;
        else
            EXPECT_EQ(decodedSize(stamp), c.stamp) << c.w;
    }
}

} // namespace
} // namespace zv
