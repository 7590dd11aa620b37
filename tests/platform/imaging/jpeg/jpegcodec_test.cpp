#include "platform/imaging/imagefile.h"
#include "platform/imaging/jpeg/jpegcodec.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QLoggingCategory>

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

// The size of a JPEG comes from our own reading of its header, without Qt's plugins: it must
// answer exactly what Qt's JPEG reader answered, for whole files, for every cut of them and
// for damaged headers, from a file and from bytes in memory.
TEST(JpegFile, HeaderSizeIsWhatQtsReaderFinds)
{
    QList<std::pair<QString, QByteArray>> files{
        {"tiny", test::tinyJpeg(16, 16)},
        {"progressive", progressiveJpeg(40, 30)},
        {"exif thumbnail", test::jpegWithExifThumbnail(test::tinyJpeg(64, 48), test::tinyJpeg(16, 12))},
        {"claiming 65000 x 3076", test::jpegClaimingSize(test::tinyJpeg(16, 16), 65000, 3076)},
    };
    QByteArray noComponents = test::tinyJpeg(16, 16);
    const qsizetype sof = noComponents.indexOf("\xff\xc0");
    ASSERT_GT(sof, 0);
    noComponents[sof + 9] = 0; // the frame's component count
    files.append({"frame without components", noComponents});
    QByteArray noWidth = test::tinyJpeg(16, 16);
    noWidth[sof + 7] = 0;
    noWidth[sof + 8] = 0;
    files.append({"frame of width 0", noWidth});
    files.append({"start marker and text", QByteArray("\xff\xd8\xff this is no picture at all")});
    const QDir samples(qEnvironmentVariable("ZV_TESTDATA") + "/exif");
    for (const QString& name : samples.entryList({"*.jpg"}, QDir::Files))
        files.append({name, test::readFile(samples.filePath(name))});
    ASSERT_GT(files.size(), 15);

    // Qt's reader tells each damaged cut on the log.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg=false"));
    const QString path = test::tempDir() + "/header.jpg";
    for (const auto& [name, whole] : std::as_const(files)) {
        ASSERT_FALSE(whole.isEmpty()) << name.toStdString();
        int readable = 0;
        for (qsizetype n = 3; n <= whole.size(); ++n) {
            const QByteArray bytes = whole.left(n);
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader qt(&buffer, "jpeg");
            const QSize expected = qt.size();
            const ImageInfo fromBytes = readImageInfoData(bytes);
            const std::string what = name.toStdString() + ", first " + std::to_string(n) + " bytes";
            EXPECT_EQ(fromBytes.type, ImageType::Jpeg) << what;
            EXPECT_EQ(fromBytes.ok(), expected.isValid() && !expected.isEmpty()) << what;
            if (fromBytes.ok()) {
                EXPECT_EQ(fromBytes.size, expected) << what;
                ++readable;
            } else {
                EXPECT_EQ(fromBytes.result.status, ImageStatus::NotAPicture) << what;
                EXPECT_FALSE(fromBytes.result.message.isEmpty()) << what;
            }
            if (n == whole.size() || n % 97 == 0) {
                ASSERT_TRUE(test::writeFile(path, bytes));
                const ImageInfo fromFile = readImageInfo(path);
                EXPECT_EQ(fromFile.ok(), fromBytes.ok()) << what;
                EXPECT_EQ(fromFile.size, fromBytes.size) << what;
            }
        }
        const bool damaged = name.startsWith("frame") || name.startsWith("start");
        EXPECT_EQ(readable > 0, !damaged) << name.toStdString();
    }
}

} // namespace
} // namespace zv
