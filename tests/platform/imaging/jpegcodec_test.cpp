#include "platform/imaging/imagefile.h"
#include "platform/imaging/jpegcodec.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <jpeglib.h>
#include <sys/resource.h>

namespace zv {
namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A progressive JPEG of width x height in one colour with a darker left half.
QByteArray progressiveJpeg(int width, int height)
{
    QByteArray row(width * 3, '\0');
    for (int x = 0; x < width; ++x) {
        const int level = x < width / 2 ? 0x40 : 0xc0;
        row[3 * x] = char(level);
        row[3 * x + 1] = char(level);
        row[3 * x + 2] = char(level);
    }
    return test::libjpegFile(width, height, 3, JCS_RGB, row,
                             [](jpeg_compress_struct* cinfo) { jpeg_simple_progression(cinfo); });
}

TEST(JpegFile, ProgressiveFileDecodesReducedForThumbnails)
{
    const QString path = test::tempDir() + "/progressive.jpg";
    ASSERT_TRUE(test::writeFile(path, progressiveJpeg(1600, 1200)));
    const ImageLoad eighth = loadImageForSize(path, QSize(160, 120));
    ASSERT_TRUE(eighth.ok()) << eighth.result.message.toStdString();
    EXPECT_EQ(eighth.image.size(), QSize(200, 150));
    EXPECT_EQ(eighth.fullSize, QSize(1600, 1200));
    EXPECT_NEAR(qRed(eighth.image.pixel(20, 75)), 0x40, 4);
    EXPECT_NEAR(qRed(eighth.image.pixel(180, 75)), 0xc0, 4);
    EXPECT_EQ(loadImage(path).image.size(), QSize(1600, 1200));
}

TEST(JpegFile, HeaderClaimingMoreThanTheDataCanHoldIsRefusedBeforeAllocating)
{
    // A few hundred bytes whose frame claims 65000 x 3076 (200 megapixels, within the limit):
    // a progressive decoder would hold every coefficient of the picture, 1.2 GB, before
    // finding the data missing.
    const long before = peakKilobytes();
    for (const QByteArray& small : {progressiveJpeg(16, 16), test::tinyJpeg(16, 16)}) {
        const QByteArray bytes = test::jpegClaimingSize(small, 65000, 3076);
        ASSERT_LT(bytes.size(), 1000);
        for (const QSize wanted : {QSize(160, 120), QSize()}) {
            const ImageLoad load = jpeg::decode(bytes, wanted);
            EXPECT_EQ(load.result.status, ImageStatus::NotAPicture) << load.result.message.toStdString();
            EXPECT_EQ(load.fullSize, QSize(65000, 3076));
            EXPECT_TRUE(load.image.isNull());
        }
    }
    EXPECT_LT(peakKilobytes() - before, 100 * 1024);
}

} // namespace
} // namespace zv
