// Corrected copies made band by band: the same file as the one made of the whole picture
// for every quarter turn, mirrored or not, with each pixel-by-pixel correction (a picture
// whose sides are no multiple of the bands or of the JPEG blocks); which corrections take
// the banded road; and a huge picture's turned copy made in bounded memory.

#include "control/base/derivednames.h"
#include "control/pictures/bandedcopy.h"
#include "control/pictures/correctedcopy.h"
#include "platform/threads/workprogress.h"
#include "tests/control/pictures/albumfixture.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/peakrss.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <jpeglib.h>

using namespace orvi;

namespace {

QByteArray patternJpeg(int width, int height)
{
    return zv::test::libjpegFile(
        width, height, 3, JCS_RGB,
        [width, height](int y) {
            return zv::test::rgbRow(width, y, [width, height](int x, int r) {
                return qRgb(int(qint64(x) * 255 / width), int(qint64(r) * 255 / height),
                            ((x / 7) + (r / 5)) % 2 ? 200 : 40);
            });
        },
        [](jpeg_compress_struct* c) { jpeg_set_quality(c, 90, TRUE); });
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Correction
{
    const char* name;
    bool fliped;
    int32_t angle, intensity, contrast, gamma, hue, balance, saturation;
};

class BandedCopyOf : public ::testing::TestWithParam<Correction>
{
};

TEST_P(BandedCopyOf, EqualsTheCopyOfTheWholePicture)
{
    const Correction& c = GetParam();
    ControlState state = zv::test::openAlbum({"IMG_0001.JPG"});
    state.LeedSavePicType = 98;
    const QString source = state.OpenAlbFolder + "/IMG_0001.JPG";
    // 1003 x 707: neither a multiple of the 256-row bands nor of the JPEG blocks.
    ASSERT_TRUE(zv::test::writeFile(source, patternJpeg(1003, 707)));
    // The whole picture's copy: small pictures never take the banded road.
    ASSERT_EQ(CompenSation(state, 0, c.fliped, c.angle, c.intensity, c.contrast, c.gamma, c.hue, c.balance,
                           c.saturation, 0, false, kButtonFaceColor),
              PicOpStatus::Done);
    const PictureInfo& rec = state.Pictures[0];
    const QString whole = GetRotatedFilePath(state.AlbInfoFolder, rec, 0);
    ASSERT_TRUE(QFileInfo(whole).isFile());
    ASSERT_TRUE(correctableInBands(source, rec) == false) << "below the size of the banded road";

    const QString banded = zv::test::tempDir() + "/banded.jpg";
    zv::WorkProgress progress;
    BandedCopy made;
    {
        const zv::ProgressStep work(progress);
        made = makeCorrectedInBands(source, rec, banded, 2);
        EXPECT_GT(progress.value(), 0) << "the bands moved the work's progress";
    }
    ASSERT_TRUE(made.result.ok()) << made.result.message.toStdString();
    EXPECT_EQ(progress.value(), zv::kWorkProgressEnd);
    EXPECT_EQ(made.size, QSize(rec.PicWidth, rec.PicHeight));
    EXPECT_TRUE(made.changed);
    EXPECT_TRUE(fileBytes(banded) == fileBytes(whole)) << "the banded copy differs from the whole one";
    // Its reduction for the thumbnails looks as the copy does.
    const QImage copy = QImage(whole).scaled(made.reduced.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(zv::test::meanDifference(made.reduced, copy), 6);
    EXPECT_TRUE(
        QDir(QFileInfo(banded).absolutePath()).entryList({"banded.jpg.*"}, QDir::Files | QDir::Hidden).isEmpty())
        << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(
    Corrections, BandedCopyOf,
    ::testing::Values(Correction{"MirroredOnly", true, 0, 0, 0, 0, 0, 0, 0},
                      Correction{"TurnedRightAndBrighter", false, 9000, 30, 0, 0, 0, 0, 0},
                      Correction{"UpsideDownMirroredWithContrast", true, 18000, 0, 40, 20, 0, 0, 0},
                      Correction{"TurnedLeftWithBalanceHueAndSaturation", false, 27000, 0, 0, 0, 30, 150, 300},
                      Correction{"TurnedBackwardsRight", false, -9000, 0, 0, 0, 0, -100, -200}),
    [](const ::testing::TestParamInfo<Correction>& info) { return std::string(info.param.name); });

TEST(BandedCopy, OnlyHugeBaselineJpegsWithPixelCorrectionsTakeTheBandedRoad)
{
    const QString huge = zv::test::tempDir() + "/huge.jpg";
    const QString hugeProgressive = zv::test::tempDir() + "/huge_p.jpg";
    // 6000 x 6000: more pixels than the banded road's limit.
    ASSERT_TRUE(zv::test::writeFile(huge, zv::test::tinyJpeg(6000, 6000)));
    ASSERT_TRUE(zv::test::writeFile(hugeProgressive, zv::test::progressiveCopy(zv::test::tinyJpeg(6000, 6000))));
    PictureInfo rec;
    rec.RotAngle = 9000;
    rec.Intensity = 10;
    EXPECT_TRUE(correctableInBands(huge, rec));
    EXPECT_FALSE(correctableInBands(hugeProgressive, rec)) << "libjpeg holds a progressive file's coefficients whole";
    PictureInfo sharpened = rec;
    sharpened.Sharpen = 100;
    EXPECT_FALSE(correctableInBands(huge, sharpened));
    PictureInfo free = rec;
    free.RotAngle = 1250;
    EXPECT_FALSE(correctableInBands(huge, free));
    PictureInfo trimmed = rec;
    trimmed.Triming = true;
    EXPECT_FALSE(correctableInBands(huge, trimmed));
}

// A 10000 x 10000 picture turned right and corrected: its pixels alone are 400 MB, and made
// whole the copy held them two or three times over; band by band it stays under 256 MB.
TEST(BandedCopy, AHugePicturesTurnedCopyTakesLessThan256Megabytes)
{
    const QString source = zv::test::tempDir() + "/huge.jpg";
    ASSERT_TRUE(zv::test::writeFile(source, patternJpeg(10000, 10000)));
    PictureInfo rec;
    rec.RotAngle = 9000;
    rec.Intensity = 20;
    rec.Saturation = 100;
    const QString copy = zv::test::tempDir() + "/copy.jpg";
    const auto peak = zv::test::runMeasuringPeak([&] {
        const BandedCopy made = makeCorrectedInBands(source, rec, copy, 2);
        EXPECT_TRUE(made.result.ok()) << made.result.message.toStdString();
    });
    ASSERT_TRUE(peak);
    std::printf("[memory] banded turned copy of 10000 x 10000: %lld MB at the peak (%lld MB at the start)\n",
                static_cast<long long>(peak->peakBytes >> 20), static_cast<long long>(peak->startBytes >> 20));
    EXPECT_LT(peak->peakBytes - peak->startBytes, qint64(256) << 20);
    QImageReader reader(copy);
    EXPECT_EQ(reader.size(), QSize(10000, 10000));
}

} // namespace
