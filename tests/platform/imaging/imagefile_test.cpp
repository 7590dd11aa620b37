#include "platform/imaging/imagefile.h"
#include "platform/imaging/wmfreader.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include <jpeglib.h>

namespace zv {
namespace {

// A 12 x 8 picture: left half red, right half blue.
QImage twoHalves()
{
    QImage image(12, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            image.setPixel(x, y, x < 6 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

QByteArray fileOfType(const QString& extension)
{
    return test::fileOfType(extension, twoHalves());
}

class TenTypes : public ::testing::TestWithParam<const char*>
{
};

TEST_P(TenTypes, LoadsAtTwentyFourBitsWithItsSize)
{
    const QString ext = QString::fromLatin1(GetParam());
    const QString path = test::tempDir() + "/picture." + ext;
    ASSERT_TRUE(test::writeFile(path, fileOfType(ext)));

    const ImageInfo info = readImageInfo(path);
    ASSERT_TRUE(info.ok()) << info.result.message.toStdString();
    EXPECT_EQ(info.size, QSize(12, 8));

    const ImageLoad load = loadImage(path);
    ASSERT_TRUE(load.ok()) << load.result.message.toStdString();
    EXPECT_EQ(load.image.size(), QSize(12, 8));
    EXPECT_EQ(load.fullSize, QSize(12, 8));
    EXPECT_EQ(load.image.format(), QImage::Format_RGB32);
    // Away from the edges the red half is red (JPEG allows a little drift).
    const QRgb c = load.image.pixel(2, 4);
    EXPECT_GT(qRed(c), 200);
    EXPECT_LT(qBlue(c), 60);
    if (ext != "wmf") {
        const QRgb right = load.image.pixel(9, 4);
        EXPECT_GT(qBlue(right), 200);
        EXPECT_LT(qRed(right), 60);
    }
}

INSTANTIATE_TEST_SUITE_P(AlbumTypes, TenTypes,
                         ::testing::Values("jpg", "jpeg", "gif", "bmp", "wmf", "ico", "cur", "tif", "tiff", "png"));

TEST(ImageFile, TypeComesFromContentNotExtension)
{
    const QString png = test::tempDir() + "/really_png.jpg";
    ASSERT_TRUE(test::writeFile(png, fileOfType("png")));
    EXPECT_EQ(readImageInfo(png).type, ImageType::Png);
    EXPECT_TRUE(loadImage(png).ok());

    const QString text = test::tempDir() + "/x.jpg";
    ASSERT_TRUE(test::writeFile(text, "This is a text file, not a picture.\r\n"));
    EXPECT_EQ(readImageInfo(text).result.status, ImageStatus::NotAPicture);
    EXPECT_EQ(loadImage(text).result.status, ImageStatus::NotAPicture);
}

TEST(ImageFile, EmptyAndMissingFiles)
{
    const QString empty = test::tempDir() + "/empty.jpg";
    ASSERT_TRUE(test::writeFile(empty, QByteArray()));
    EXPECT_EQ(readImageInfo(empty).result.status, ImageStatus::NotAPicture);
    EXPECT_EQ(loadImage(empty).result.status, ImageStatus::NotAPicture);
    const QString missing = test::tempDir() + "/missing.jpg";
    EXPECT_EQ(readImageInfo(missing).result.status, ImageStatus::FileMissing);
    EXPECT_EQ(loadImage(missing).result.status, ImageStatus::FileMissing);
    EXPECT_FALSE(loadImage(test::tempDir()).ok()); // a folder is no picture either
}

// A header that claims a huge picture is refused from the header: the answer is TooLarge
// (or, where Qt's own reader already refuses the header, NotAPicture), never a decoded picture,
// and fast, because no pixel memory of that size is ever asked for.
struct HugeCase
{
    const char* name;
    QByteArray (*bytes)();
    QSize claimed;      // what the header says (empty: the reader does not tell it)
    bool ownLimitFirst; // our limit answers before any decoder runs
};

class HugeHeader : public ::testing::TestWithParam<HugeCase>
{
};

TEST_P(HugeHeader, IsRefusedBeforeDecoding)
{
    const HugeCase c = GetParam();
    const QString path = test::tempDir() + "/huge." + c.name;
    ASSERT_TRUE(test::writeFile(path, c.bytes()));
    const ImageLoad load = loadImage(path);
    EXPECT_FALSE(load.ok());
    EXPECT_TRUE(load.image.isNull());
    if (c.ownLimitFirst)
        EXPECT_EQ(load.result.status, ImageStatus::TooLarge) << load.result.message.toStdString();
    else
        EXPECT_TRUE(load.result.status == ImageStatus::TooLarge || load.result.status == ImageStatus::NotAPicture);
    if (!c.claimed.isEmpty()) {
        EXPECT_EQ(load.fullSize, c.claimed);
        EXPECT_EQ(readImageInfo(path).size, c.claimed); // the header itself is readable
    }
    const ImageLoad reduced = loadImageForSize(path, QSize(160, 120));
    EXPECT_FALSE(reduced.ok());
    EXPECT_TRUE(reduced.image.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Types, HugeHeader,
    ::testing::Values(
        HugeCase{"jpg", [] { return test::jpegClaimingSize(test::tinyJpeg(16, 16), 60000, 60000); },
                 QSize(60000, 60000), true},
        HugeCase{"png", [] { return test::pngHeaderClaiming(100000, 100000); }, QSize(100000, 100000), true},
        // Within the side limit but beyond the pixel limit.
        HugeCase{"png", [] { return test::pngHeaderClaiming(60000, 20000); }, QSize(60000, 20000), true},
        HugeCase{"gif", [] { return test::gifHeaderClaiming(65535, 65535); }, QSize(65535, 65535), true},
        HugeCase{"tif", [] { return test::tiffHeaderClaiming(100000, 100000); }, QSize(100000, 100000), true},
        // One unit per inch: 30000 units are 2.88 million pixels at 96 dots per inch.
        HugeCase{"wmf", [] { return test::tinyWmf(30000, 30000, 0xff, 1); }, QSize(2880000, 2880000), true},
        // Qt's BMP reader already refuses such a header.
        HugeCase{"bmp", [] { return test::bmpHeaderClaiming(100000, 100000); }, QSize(), false},
        // The icon's entry says 256 x 256; its PNG claims more, which Qt's allocation limit refuses.
        HugeCase{"ico", [] { return test::icoWithPngClaiming(100000, 100000); }, QSize(), false}),
    [](const auto& info) { return std::string(info.param.name) + std::to_string(info.index); });

// Every prefix of a small file is refused as "not a picture" without a crash, or (once it holds
// some of the picture's data: a JPEG's cut in its scan, a PNG's, GIF's or BMP's in its pixels)
// shown with the rest filled plainly and said to be incomplete, except those that lack only the
// last bytes after the picture data (a PNG's zlib checksum, the CRC of its last data chunk and
// its end chunk; a GIF's end code, block terminator and trailer), which are the whole picture.
struct PrefixCase
{
    const char* ext;
    int trailer; // bytes at the end whose loss still leaves a complete picture
};

class Prefixes : public ::testing::TestWithParam<PrefixCase>
{
};

TEST_P(Prefixes, EveryCutFileIsRefusedCleanly)
{
    const QString ext = QString::fromLatin1(GetParam().ext);
    const QByteArray whole = fileOfType(ext);
    ASSERT_FALSE(whole.isEmpty());
    const QString path = test::tempDir() + "/cut." + ext;
    bool shown = false; // a shorter prefix showed already
    for (qsizetype n = 0; n < whole.size(); ++n) {
        ASSERT_TRUE(test::writeFile(path, whole.left(n)));
        readImageInfo(path);
        const ImageLoad load = loadImage(path);
        const qsizetype sos = ext == QLatin1String("jpg") ? whole.indexOf("\xFF\xDA") : -1;
        const qsizetype scanData = sos < 0 ? -1 : sos + 2 + ((uchar(whole[sos + 2]) << 8) | uchar(whole[sos + 3]));
        if (scanData >= 0 && n >= scanData) {
            ASSERT_TRUE(load.ok()) << "prefix " << n << " " << load.result.message.toStdString();
            if (n < whole.size() - 2) // else it lacks only its end marker
                EXPECT_EQ(load.incomplete, QStringLiteral("JPEG data ends early")) << "prefix " << n;
            EXPECT_EQ(load.image.size(), QSize(12, 8)) << "prefix " << n;
        } else if (n < whole.size() - GetParam().trailer) {
            if (load.ok()) {
                EXPECT_FALSE(load.incomplete.isEmpty()) << "prefix " << n;
                EXPECT_EQ(load.image.size(), QSize(12, 8)) << "prefix " << n;
                shown = true;
                continue;
            }
            EXPECT_FALSE(shown) << "prefix " << n << " refused after a shorter one showed";
            EXPECT_EQ(load.result.status, ImageStatus::NotAPicture) << "prefix " << n;
            EXPECT_TRUE(load.image.isNull()) << "prefix " << n;
        } else {
            ASSERT_TRUE(load.ok()) << "prefix " << n;
            EXPECT_EQ(load.image.size(), QSize(12, 8)) << "prefix " << n;
        }
        // The same bytes from memory.
        const ImageLoad fromMemory = loadImageData(whole.left(n));
        EXPECT_EQ(fromMemory.ok(), load.ok()) << "prefix " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, Prefixes,
                         ::testing::Values(PrefixCase{"jpg", 0}, PrefixCase{"png", 20}, PrefixCase{"tif", 0},
                                           PrefixCase{"gif", 3}, PrefixCase{"bmp", 0}, PrefixCase{"wmf", 0},
                                           PrefixCase{"ico", 0}, PrefixCase{"cur", 0}),
                         [](const auto& info) { return std::string(info.param.ext); });

TEST(ImageFile, JpegDecodedReducedForThumbnails)
{
    const QString path = test::tempDir() + "/large.jpg";
    ASSERT_TRUE(test::writeFile(path, test::tinyJpeg(1600, 1200)));
    const ImageLoad eighth = loadImageForSize(path, QSize(160, 120));
    ASSERT_TRUE(eighth.ok());
    EXPECT_EQ(eighth.image.size(), QSize(200, 150));
    EXPECT_EQ(eighth.fullSize, QSize(1600, 1200));
    const QRgb c = eighth.image.pixel(100, 75);
    EXPECT_NEAR(qRed(c), 0x33, 3);
    EXPECT_NEAR(qGreen(c), 0x66, 3);
    EXPECT_NEAR(qBlue(c), 0xcc, 3);

    EXPECT_EQ(loadImageForSize(path, QSize(300, 200)).image.size(), QSize(400, 300));
    EXPECT_EQ(loadImageForSize(path, QSize(1000, 100)).image.size(), QSize(1600, 1200));
    EXPECT_EQ(loadImageForSize(path, QSize()).image.size(), QSize(1600, 1200));
}

TEST(ImageFile, RealSampleFilesLoad)
{
    const QString root = qEnvironmentVariable("ZV_TESTDATA");
    ASSERT_FALSE(root.isEmpty());
    int count = 0;
    for (const QString sub : {"exif", "formats"}) {
        const QDir dir(root + "/" + sub);
        for (const QString& name : dir.entryList(QDir::Files)) {
            if (name.endsWith(".md") || name.endsWith(".avi"))
                continue;
            const ImageLoad load = loadImage(dir.filePath(name));
            EXPECT_TRUE(load.ok()) << name.toStdString() << ": " << load.result.message.toStdString();
            EXPECT_FALSE(load.image.isNull()) << name.toStdString();
            const ImageInfo info = readImageInfo(dir.filePath(name));
            EXPECT_TRUE(info.ok()) << name.toStdString();
            EXPECT_EQ(info.size, load.image.size()) << name.toStdString();
            ++count;
        }
    }
    EXPECT_EQ(count, 15);
    const QString avi = root + "/formats/Pentax.avi";
    EXPECT_EQ(loadImage(avi).result.status, ImageStatus::NotAPicture);
}

TEST(ImageFile, LoadsOnManyThreadsAtOnce)
{
    // Thumbnails are made on all cores: every type must load from several threads together.
    QStringList paths;
    for (const char* ext : {"jpg", "png", "tif", "gif", "wmf", "ico"})
        paths << test::tempDir() + "/mt." + ext;
    for (const QString& path : paths)
        ASSERT_TRUE(test::writeFile(path, fileOfType(QFileInfo(path).suffix())));
    // The metafile helper's limit is of wall-clock time: eight at once beside a busy machine
    // may pass it. What is tried here is loading together, not time.
    const wmf::HelperLimits saved = wmf::helperLimits();
    wmf::HelperLimits generous = saved;
    generous.wallTime = std::chrono::minutes(2);
    wmf::setHelperLimits(generous);
    std::atomic<int> good{0};
    std::mutex failedLock;
    QStringList failed;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 10; ++round) {
                for (const QString& path : paths) {
                    const ImageLoad load = loadImageForSize(path, QSize(4, 4));
                    if (load.ok() && load.fullSize == QSize(12, 8)) {
                        ++good;
                    } else {
                        const std::lock_guard<std::mutex> hold(failedLock);
                        failed << QFileInfo(path).fileName() + QStringLiteral(": ") + load.result.message;
                    }
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    wmf::setHelperLimits(saved);
    EXPECT_EQ(good, 8 * 10 * int(paths.size())) << failed.join(QLatin1Char('\n')).toStdString();
}

// An 8 x 8 JPEG in CMYK with an Adobe marker (inverted ink values, as Photoshop writes them).
QByteArray cmykJpeg(const uchar ink[4])
{
    QByteArray row;
    for (int x = 0; x < 8; ++x)
        row.append(reinterpret_cast<const char*>(ink), 4);
    return test::libjpegFile(8, 8, 4, JCS_CMYK, row, [](jpeg_compress_struct* cinfo) {
        jpeg_set_colorspace(cinfo, JCS_YCCK);
        jpeg_set_quality(cinfo, 100, TRUE);
    });
}

TEST(ImageFile, CmykJpegBecomesRgb)
{
    const uchar red[4] = {255, 0, 0, 255}; // inverted: no cyan, full magenta and yellow, no black
    const ImageLoad load = loadImageData(cmykJpeg(red));
    ASSERT_TRUE(load.ok()) << load.result.message.toStdString();
    const QRgb c = load.image.pixel(4, 4);
    EXPECT_GT(qRed(c), 245);
    EXPECT_LT(qGreen(c), 10);
    EXPECT_LT(qBlue(c), 10);
}

TEST(ImageFile, TransparentPartsLieOnWhite)
{
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    clear.setPixel(0, 0, qRgba(255, 0, 0, 255));
    const QString path = test::tempDir() + "/clear.png";
    ASSERT_TRUE(test::writeFile(path, test::encodedByQt(clear, "png")));
    const ImageLoad load = loadImage(path);
    ASSERT_TRUE(load.ok());
    EXPECT_EQ(load.image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(load.image.pixel(3, 3), qRgb(255, 255, 255));
}

} // namespace
} // namespace zv
