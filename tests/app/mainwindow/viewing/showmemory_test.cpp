// Showing a 14000 x 14000 picture of every type the album shows on a 1920 x 1080 screen takes
// less than 256 MB on each road that shows a whole picture: the view that makes a display
// copy, the view without one (a read-only album, the high-grade display, the multi-picture
// screens and the slide show), the picture tools' work picture and the wallpaper; and on the
// actual-size view, scrolled through. Decoded whole, any of these pictures takes 750 MB or more.

#include "app/foundation/wallpaperplan.h"
#include "app/mainwindow/commands/editcommandrules.h"
#include "app/mainwindow/viewing/actualsizeregions.h"
#include "app/mainwindow/viewing/displaycopies.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/stdpicture.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/eventwait.h"
#include "tests/support/madeonce.h"
#include "tests/support/peakrss.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstring>

namespace zv {
namespace {

constexpr int kSide = 14000;
constexpr QSize kScreen(1920, 1080);
constexpr qint64 kBudget = qint64(256) * 1024 * 1024;

// Colour ramps across the picture and bands down it, the same for every type.
QRgb colourAt(int x, int y)
{
    return qRgb(x * 255 / kSide, (y / 700) * 700 * 255 / kSide, ((x / 1000) + (y / 1000)) % 2 ? 200 : 50);
}

// Row y as RGB bytes; the rows of each hundred are alike, so one is made for them.
const QByteArray& rgbRow(int y)
{
    static QByteArray row;
    static int band = -1;
    if (y / 100 != band) {
        band = y / 100;
        row = test::rgbRow(kSide, y, colourAt);
    }
    return row;
}

QImage indexedPicture()
{
    QImage image(kSide, kSide, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb((i >> 5) * 255 / 7, ((i >> 2) & 7) * 255 / 7, (i & 3) * 255 / 3);
    image.setColorTable(table);
    for (int y = 0; y < kSide; ++y) {
        const auto* rgb = reinterpret_cast<const uchar*>(rgbRow(y).constData());
        uchar* line = image.scanLine(y);
        for (int x = 0; x < kSide; ++x)
            line[x] = uchar((rgb[x * 3] >> 5) << 5 | (rgb[x * 3 + 1] >> 5) << 2 | rgb[x * 3 + 2] >> 6);
    }
    return image;
}

QByteArray jpegFile(bool progressive)
{
    return test::libjpegFile(
        kSide, kSide, 3, JCS_RGB, [](int y) { return rgbRow(y); },
        [progressive](jpeg_compress_struct* cinfo) {
            jpeg_set_quality(cinfo, 85, TRUE);
            if (progressive)
                jpeg_simple_progression(cinfo);
        });
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    return !bytes.isEmpty() && test::writeFile(path, bytes);
}

bool writePng(const QString& path, bool interlaced)
{
    return test::writePngFile(
        path, kSide, kSide, PNG_COLOR_TYPE_RGB, 8, interlaced,
        [](int y, unsigned char* row) { std::memcpy(row, rgbRow(y).constData(), size_t(kSide) * 3); }, 1);
}

// In strips of libtiff's default size (a row each here), Deflate, as most writers store one.
bool writeTiff(const QString& path)
{
    return test::writeTiffFile(path, kSide, kSide, COMPRESSION_ADOBE_DEFLATE, rgbRow);
}

// Each picture is made once for all the cases that read it (the baseline JPEG by four).
bool baselineJpeg(const QString& path)
{
    return test::madeOnce(path, QStringLiteral("baseline.jpg"),
                          [](const QString& made) { return writeBytes(made, jpegFile(false)); });
}

bool progressiveJpeg(const QString& path)
{
    return test::madeOnce(path, QStringLiteral("progressive.jpg"),
                          [](const QString& made) { return writeBytes(made, jpegFile(true)); });
}

bool interlacedPng(const QString& path)
{
    return test::madeOnce(path, QStringLiteral("interlaced.png"),
                          [](const QString& made) { return writePng(made, true); });
}

struct HugePicture
{
    const char* name;
    const char* fileName;
    bool (*make)(const QString& path);
};

class ShowingHugePicture : public ::testing::TestWithParam<HugePicture>
{
};

// The child's peak since the last reset, after the road; the peak is reset for the next.
qint64 peakOfRoad()
{
    const qint64 peak = test::statusBytes("VmHWM:");
    test::resetPeakResident();
    return peak;
}

TEST_P(ShowingHugePicture, TakesLessThan256MegabytesOnEveryRoad)
{
    const HugePicture& p = GetParam();
    const QString path = test::tempDir() + QLatin1Char('/') + QLatin1String(p.fileName);
    ASSERT_TRUE(p.make(path));
    const QString pFolder = test::tempDir() + QStringLiteral("/pFolder");
    const auto peak = test::runMeasuringPeak([&] {
        // The view of a writable album: a display copy of the screen's size is made and written.
        DisplayCopyContext c;
        c.albumOpenMode = QStringLiteral("Writable");
        c.copyThreshold = double(kScreen.width()) * kScreen.height() * 1.67;
        c.fullScreenWidth = kScreen.width();
        c.fullScreenHeight = kScreen.height();
        c.pFolder = pFolder;
        const DisplayCopyPlan plan = planDisplayCopy(c, kSide, kSide, false, QFileInfo(path).fileName());
        ASSERT_TRUE(plan.wanted);
        const ViewPicture copied = loadForView(plan, path, {});
        finishDisplayCopies();
        EXPECT_EQ(copied.image.size(), QSize(plan.width, plan.height));
        EXPECT_GT(QFileInfo(plan.path).size(), 0);
        EXPECT_LT(peakOfRoad(), kBudget) << "view with a display copy";

        // Without a copy: decoded for the screen, which it still covers.
        const ViewPicture view = loadForView({}, path, kScreen);
        ASSERT_TRUE(view.ok());
        EXPECT_EQ(view.pixelSize, QSize(kSide, kSide));
        EXPECT_GE(view.image.width(), kScreen.width());
        EXPECT_GE(view.image.height(), kScreen.height());
        EXPECT_LT(peakOfRoad(), kBudget) << "view";

        StdPicture work;
        double factor = 0;
        EXPECT_TRUE(loadWorkPicture(path, kScreen, work, factor));
        EXPECT_EQ(work.image().size(), QSize(kScreen.width(), kScreen.width()));
        EXPECT_NEAR(factor, double(kSide) / kScreen.width(), 1e-5);
        EXPECT_LT(peakOfRoad(), kBudget) << "picture tools' work picture";

        const ImageLoad wallpaper = loadWallpaperPicture(path, kScreen);
        ASSERT_TRUE(wallpaper.ok());
        EXPECT_EQ(fitWallpaper(wallpaper.image, kScreen).size(), kScreen);
        EXPECT_LT(peakOfRoad(), kBudget) << "wallpaper";
    });
    EXPECT_TRUE(peak.has_value()) << p.name;
    QFile::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ShowingHugePicture,
    ::testing::Values(
        HugePicture{"jpeg", "huge.jpg", baselineJpeg}, HugePicture{"jpegProgressive", "hugep.jpg", progressiveJpeg},
        HugePicture{"png", "huge.png", [](const QString& path) { return writePng(path, false); }},
        HugePicture{"pngInterlaced", "hugei.png", interlacedPng}, HugePicture{"tiff", "huge.tif", writeTiff},
        HugePicture{"bmp", "huge.bmp",
                    [](const QString& path) { return writeBytes(path, test::bmpFile(indexedPicture(), 8, false)); }},
        HugePicture{"gif", "huge.gif",
                    [](const QString& path) { return writeBytes(path, test::gifFile(indexedPicture(), false)); }},
        HugePicture{"gifInterlaced", "hugei.gif",
                    [](const QString& path) { return writeBytes(path, test::gifFile(indexedPicture(), true)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A panorama far wider than the screen on the view without a display copy: covering the screen's
// height it would be decoded unreduced (480 MB and more); it is read at the size it is drawn.
constexpr int kPanoramaWidth = 60000, kPanoramaHeight = 2000;

const QByteArray& panoramaRow(int y)
{
    static QByteArray row;
    static int band = -1;
    if (y / 100 != band) {
        band = y / 100;
        row = test::rgbRow(kPanoramaWidth, y, [](int x, int y) {
            return qRgb(x * 255 / kPanoramaWidth, y * 255 / kPanoramaHeight, (x / 1000) % 2 ? 200 : 50);
        });
    }
    return row;
}

struct Panorama
{
    const char* name;
    const char* fileName;
    bool (*make)(const QString& path);
};

class ShowingPanorama : public ::testing::TestWithParam<Panorama>
{
};

TEST_P(ShowingPanorama, FittedViewTakesLessThan256Megabytes)
{
    const Panorama& p = GetParam();
    const QString path = test::tempDir() + QLatin1Char('/') + QLatin1String(p.fileName);
    ASSERT_TRUE(p.make(path));
    const auto peak = test::runMeasuringPeak([&] {
        const ViewPicture view = loadForView({}, path, kScreen);
        ASSERT_TRUE(view.ok());
        EXPECT_EQ(view.pixelSize, QSize(kPanoramaWidth, kPanoramaHeight));
        // Still at least the size it is drawn at, fitted in the screen: 1920 x 64.
        EXPECT_GE(view.image.width(), kScreen.width());
        EXPECT_GE(view.image.height(), 64);
        EXPECT_LT(peakOfRoad(), kBudget) << "view";
    });
    EXPECT_TRUE(peak.has_value()) << p.name;
    QFile::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ShowingPanorama,
    ::testing::Values(Panorama{"png", "panorama.png",
                               [](const QString& path) {
                                   return test::writePngFile(
                                       path, kPanoramaWidth, kPanoramaHeight, PNG_COLOR_TYPE_RGB, 8, false,
                                       [](int y, unsigned char* row) {
                                           std::memcpy(row, panoramaRow(y).constData(), size_t(kPanoramaWidth) * 3);
                                       },
                                       1);
                               }},
                      Panorama{"jpeg", "panorama.jpg",
                               [](const QString& path) {
                                   return writeBytes(path, test::libjpegFile(
                                                               kPanoramaWidth, kPanoramaHeight, 3, JCS_RGB,
                                                               [](int y) { return panoramaRow(y); },
                                                               [](jpeg_compress_struct* cinfo) {
                                                                   jpeg_set_quality(cinfo, 85, TRUE);
                                                               }));
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// The actual-size view: the overview, then the rectangle at each corner of the picture read
// as the view reads it (on a job thread, the held rectangle kept while the next is read).
struct ActualSizeRow
{
    const char* name;
    const char* fileName;
    bool (*make)(const QString& path);
    double factor;
};

class ActualSizeOfHugePicture : public ::testing::TestWithParam<ActualSizeRow>
{
};

TEST_P(ActualSizeOfHugePicture, TakesLessThan256MegabytesScrolledThroughItsCorners)
{
    const ActualSizeRow& row = GetParam();
    const QString path = test::tempDir() + QLatin1Char('/') + QLatin1String(row.fileName);
    ASSERT_TRUE(row.make(path));
    const auto peak = test::runMeasuringPeak([&] {
        const ViewPicture overview = loadForActualSize(path, row.factor, kScreen);
        ASSERT_TRUE(overview.ok());
        ASSERT_TRUE(overview.overview);
        EXPECT_EQ(overview.pixelSize, QSize(kSide, kSide));
        ActualSizeRegions regions;
        regions.setPicture(path, overview.pixelSize, row.factor);
        const QSize seen(int(kScreen.width() / row.factor), int(kScreen.height() / row.factor));
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(kSide - seen.width(), 0), QPoint(kSide - seen.width(), kSide - seen.height()),
              QPoint(0, kSide - seen.height())}) {
            const QRectF visible(corner, seen);
            if (!regions.pieceFor(visible)) {
                ASSERT_TRUE(test::runEventsUntil([&] { return !regions.reading(); }));
            }
            const std::optional<ActualSizeRegions::Piece> piece = regions.pieceFor(visible);
            ASSERT_TRUE(piece) << corner.x() << "," << corner.y();
            const QRgb c = piece->image.pixel(piece->source.topLeft().toPoint());
            EXPECT_NEAR(qRed(c), qRed(colourAt(corner.x(), corner.y())), 12);
            EXPECT_NEAR(qBlue(c), qBlue(colourAt(corner.x(), corner.y())), 12);
        }
        EXPECT_LT(peakOfRoad(), kBudget) << "actual-size view";
    });
    EXPECT_TRUE(peak.has_value()) << row.name;
    QFile::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ActualSizeOfHugePicture,
    ::testing::Values(ActualSizeRow{"jpeg100", "hugeview.jpg", baselineJpeg, 1.0},
                      ActualSizeRow{"jpeg400", "hugeview4.jpg", baselineJpeg, 4.0},
                      ActualSizeRow{"jpeg50", "hugeview05.jpg", baselineJpeg, 0.5},
                      // The rectangle readers of their own: every scan read each time, and every pass.
                      ActualSizeRow{"jpegProgressive100", "hugeviewp.jpg", progressiveJpeg, 1.0},
                      ActualSizeRow{"pngInterlaced100", "hugeviewi.png", interlacedPng, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zv
