/*
 * Tests saveImage for JPEG, BMP, GIF and PNG by reading each written file back, through Qt's
 * QImageReader and through the project's own loadImage. Each test writes into test::tempDir().
 * SaveOptions is passed as a brace triple: the depth in bits, the JPEG factor, and an optional
 * colour to make transparent. Most tests save blocks(), so their pixel checks depend on its
 * layout. The last tests cover depths a format refuses, a null image, and writes that fail while
 * leaving an existing file as it was.
 */
#include "platform/imaging/imagesave.h"

#include "platform/imaging/imagefile.h"
#include "platform/imaging/jpegcodec.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QtEndian>

#include <cmath>

namespace zv {
namespace {

// 7 x 5 (odd sizes exercise the row padding), four colour blocks.
QImage blocks()
{
    // Columns 0..2 are black in rows 0..1 and white below them, and columns 3..6 are red above and
    // blue below. So (0,0) is black, (0,4) white, (6,0) red and (6,4) blue, which are the pixels
    // the checks below read.
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y,
                           x < 3 ? (y < 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                                 : (y < 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255)));
    return image;
}

TEST(JpegQuality, FactorMapsOntoLibjpegQuality)
{
    // Factor 2 is the best setting and maps to quality 100, as 100 - (2 - 2) / 2.53 = 100.
    EXPECT_EQ(jpeg::qualityFromFactor(2), 100);
    EXPECT_EQ(jpeg::qualityFromFactor(20), 93);  // 100 - 18 / 2.53 = 92.9
    EXPECT_EQ(jpeg::qualityFromFactor(255), 1);  // 0 is raised to 1
    EXPECT_EQ(jpeg::qualityFromFactor(129), 50); // 100 - 127 / 2.53 = 49.8
    // A factor below 2 would give more than 100 (0 gives 100.8), but the result stays at 100.
    EXPECT_EQ(jpeg::qualityFromFactor(0), 100);
}

TEST(JpegQuality, UndoesTheFactorTheShrinkToolComputes)
{
    // The shrink tool turns a typed quality q (0..100) into factor round((100 - q) x 2.53 + 2),
    // halves to even; saving at that factor must write at quality q again (0 becomes 1).
    for (int q = 0; q <= 100; ++q) {
        // For q = 0 this gives 100 x 2.53 + 2 = 255, which maps back to 0 and is raised to 1,
        // hence std::max(q, 1).
        const int factor = int(std::nearbyint((100 - q) * 2.53 + 2));
        EXPECT_EQ(jpeg::qualityFromFactor(factor), std::max(q, 1)) << "quality " << q << ", factor " << factor;
    }
    // And the save itself writes at that quality: factor 53 is quality 80.
    const QString path = test::tempDir() + "/q80.jpg";
    ASSERT_TRUE(saveImage(blocks(), path, SaveFormat::Jpeg, {24, 53, {}}).ok());
    // Comparing the bytes with a direct encode at 80, and requiring them to differ from one at 79,
    // pins the exact quality and not only a nearby one.
    EXPECT_EQ(test::readFile(path), jpeg::encode(blocks(), 80).value());
    EXPECT_NE(test::readFile(path), jpeg::encode(blocks(), 79).value());
}

TEST(SaveJpeg, WritesAFileThatReadsBackAndShrinksWithTheFactor)
{
    // A random blue channel keeps the picture from compressing away, so file size follows the
    // factor. Factor 200 maps to 100 - 198 / 2.53 = 21.7, about quality 22.
    QImage photo(64, 48, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            photo.setPixel(x, y, qRgb(x * 4, y * 5, int(rng.bounded(256))));
    const QString best = test::tempDir() + "/best.jpg";
    const QString small = test::tempDir() + "/small.jpg";
    ASSERT_TRUE(saveImage(photo, best, SaveFormat::Jpeg, {24, 2, {}}).ok());
    ASSERT_TRUE(saveImage(photo, small, SaveFormat::Jpeg, {24, 200, {}}).ok());
    EXPECT_GT(QFile(best).size(), 2 * QFile(small).size());
    const ImageLoad back = loadImage(best);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.image.size(), QSize(64, 48));
    // Pixel (40, 10) was drawn as red 40 x 4 = 160 and green 10 x 5 = 50. The tolerance of 6
    // allows for JPEG loss.
    EXPECT_NEAR(qRed(back.image.pixel(40, 10)), 160, 6);
    EXPECT_NEAR(qGreen(back.image.pixel(40, 10)), 50, 6);
}

class BmpDepth : public ::testing::TestWithParam<int>
{
};

TEST_P(BmpDepth, ReReadsWithSizeAndBitCount)
{
    const int bits = GetParam();
    const QString path = test::tempDir() + QStringLiteral("/d%1.bmp").arg(bits);
    ASSERT_TRUE(saveImage(blocks(), path, SaveFormat::Bmp, {bits, 80, {}}).ok());
    const QByteArray bytes = test::readFile(path);
    // A BMP starts with a 14-byte file header and a 40-byte info header, 54 bytes in all. Offset
    // 28 holds the bit count and offset 2 the total file size.
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), bits);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 2), quint32(bytes.size()));

    // Qt's own reader checks that the file is a well-formed BMP. loadImage then checks that the
    // project reads it too.
    QImageReader reader(path, "bmp");
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(back.size(), QSize(7, 5));
    const ImageLoad ours = loadImage(path);
    ASSERT_TRUE(ours.ok());
    // Black, white, red and blue survive every depth exactly (16 bits keep the top 5 bits of
    // each colour, which the reader scales back: 31 is 255), except that one bit keeps black
    // and white only.
    EXPECT_EQ(ours.image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(ours.image.pixel(0, 4), qRgb(255, 255, 255));
    if (bits > 1) {
        EXPECT_EQ(ours.image.pixel(6, 0), qRgb(255, 0, 0));
        EXPECT_EQ(ours.image.pixel(6, 4), qRgb(0, 0, 255));
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpDepth, ::testing::Values(32, 24, 16, 8, 4, 1));

// The gradient has far more than 256 colours, so the 8-, 4- and 1-bit palettes must drop colours.
// Only the size is checked, because the pixels cannot survive exactly.
TEST(SaveBmp, ManyColoursAtPaletteDepthsStillReadBack)
{
    QImage photo(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            photo.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
    for (int bits : {8, 4, 1}) {
        const QString path = test::tempDir() + QStringLiteral("/p%1.bmp").arg(bits);
        ASSERT_TRUE(saveImage(photo, path, SaveFormat::Bmp, {bits, 0, {}}).ok());
        const ImageLoad back = loadImage(path);
        ASSERT_TRUE(back.ok()) << bits;
        EXPECT_EQ(back.image.size(), QSize(40, 30));
    }
}

TEST(SaveGif, RoundTripsExactlyAndKeepsTheTransparentColour)
{
    const QString path = test::tempDir() + "/blocks.gif";
    // Depth 8, no JPEG factor, and white as the transparent colour.
    SaveOptions options{8, 0, qRgb(255, 255, 255)};
    ASSERT_TRUE(saveImage(blocks(), path, SaveFormat::Gif, options).ok());
    QImageReader reader(path, "gif");
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(7, 5));
    EXPECT_EQ(qAlpha(back.pixel(0, 4)), 0); // white became transparent
    EXPECT_EQ(back.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(back.pixel(6, 0), qRgb(255, 0, 0));
    EXPECT_EQ(back.pixel(6, 4), qRgb(0, 0, 255));
}

TEST(SaveGif, LargeNoisyPictureRunsThroughTableResets)
{
    // Enough distinct runs to fill the 4096-entry code table several times.
    QImage noise(300, 200, QImage::Format_RGB32);
    QRandomGenerator rng(11);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            noise.setPixel(x, y, qRgb(int(rng.bounded(4)) * 80, int(rng.bounded(4)) * 80, int(rng.bounded(4)) * 80));
    const QString path = test::tempDir() + "/noise.gif";
    ASSERT_TRUE(saveImage(noise, path, SaveFormat::Gif, {8, 0, {}}).ok());
    const QImage back = QImageReader(path, "gif").read();
    ASSERT_EQ(back.size(), noise.size());
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(back.pixel(x, y) | 0xff000000u, noise.pixel(x, y)) << x << "," << y;
}

TEST(SavePng, PaletteWithTransparentColour)
{
    const QString path = test::tempDir() + "/blocks.png";
    // Red is made transparent, so (6,0) reads back with alpha 0, while blue and white stay opaque
    // in the indexed image.
    ASSERT_TRUE(saveImage(blocks(), path, SaveFormat::Png, {8, 0, qRgb(255, 0, 0)}).ok());
    QImageReader reader(path, "png");
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.format(), QImage::Format_Indexed8);
    EXPECT_EQ(qAlpha(back.pixel(6, 0)), 0);
    EXPECT_EQ(back.pixel(6, 4), qRgb(0, 0, 255));
    EXPECT_EQ(back.pixel(0, 4), qRgb(255, 255, 255));
}

TEST(Save, DepthsAFormatDoesNotTakeAreRefused)
{
    // Each call breaks one rule: JPEG at 8 bits, BMP at 12, GIF at 24, and a null image. The last
    // check shows a refusal creates no file at all.
    const QString path = test::tempDir() + "/x";
    EXPECT_EQ(saveImage(blocks(), path, SaveFormat::Jpeg, {8, 2, {}}).status, ImageStatus::BadArgument);
    EXPECT_EQ(saveImage(blocks(), path, SaveFormat::Bmp, {12, 2, {}}).status, ImageStatus::BadArgument);
    EXPECT_EQ(saveImage(blocks(), path, SaveFormat::Gif, {24, 2, {}}).status, ImageStatus::BadArgument);
    EXPECT_EQ(saveImage(QImage(), path, SaveFormat::Bmp, {24, 2, {}}).status, ImageStatus::BadArgument);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Save, ReplacesAnExistingFileButNotAReadOnlyOne)
{
    const QString path = test::tempDir() + "/thumb.jpg";
    // The "old" text file must be replaced by a valid JPEG.
    ASSERT_TRUE(test::writeFile(path, "old"));
    ASSERT_TRUE(saveImage(blocks(), path, SaveFormat::Jpeg, {24, 20, {}}).ok());
    EXPECT_TRUE(loadImage(path).ok());

    const QByteArray before = test::readFile(path);
    // With the file made read-only, the save must fail with WriteFailed and leave its bytes
    // exactly as they were.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    const ImageResult r = saveImage(QImage(3, 3, QImage::Format_RGB32), path, SaveFormat::Jpeg, {24, 20, {}});
    EXPECT_EQ(r.status, ImageStatus::WriteFailed);
    EXPECT_EQ(test::readFile(path), before);

    // A folder that does not exist is a write failure, not a bad argument.
    EXPECT_EQ(saveImage(blocks(), test::tempDir() + "/no/such/folder/a.bmp", SaveFormat::Bmp, {24, 0, {}}).status,
              ImageStatus::WriteFailed);
}

} // namespace
} // namespace zv
