#include "platform/imaging/gifheader.h"
#include "platform/imaging/gifwriter.h"
#include "platform/imaging/imagefile.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <sys/resource.h>

namespace zv {
namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// An Indexed8 picture of `colours` colours: noise, or long runs of one colour (which make the
// LZW strings grow to their longest).
QImage indexed(int width, int height, int colours, bool noise)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorCount(colours);
    for (int i = 0; i < colours; ++i)
        image.setColor(i, qRgb(i * 7 % 256, i * 13 % 256, i * 29 % 256));
    QRandomGenerator random(42);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, noise ? random.bounded(colours) : (x / 97 + y / 50) % colours);
    return image;
}

TEST(GifFile, PicturesOfEveryKindCoverTheirSize)
{
    // Written by our own encoder, decoded by Qt's: the LZW count must agree with both, from
    // the shortest codes to full tables.
    for (const auto& [w, h, colours, noise] :
         {std::tuple{1, 1, 2, false}, std::tuple{37, 23, 2, true}, std::tuple{37, 23, 256, true},
          std::tuple{640, 480, 3, false}, std::tuple{300, 200, 200, true}, std::tuple{2000, 1000, 2, false}}) {
        const QImage image = indexed(w, h, colours, noise);
        const auto bytes = gif::encode(image);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_TRUE(gif::firstImageComplete(*bytes)) << w << "x" << h << " " << colours;
        const ImageLoad load = loadImageData(*bytes);
        ASSERT_TRUE(load.ok()) << w << "x" << h << " " << load.result.message.toStdString();
        EXPECT_EQ(load.image.size(), QSize(w, h));
    }
}

TEST(GifFile, DataShorterThanThePictureIsShownIncompleteOrRefusedBeforeAllocating)
{
    // One pixel of LZW data (a whole, well-formed file otherwise) for pictures of every size:
    // a small one shows that pixel and the rest plainly, a huge one cannot be its picture.
    EXPECT_TRUE(loadImageData(test::gifHeaderClaiming(1, 1)).ok());
    const long before = peakKilobytes();
    for (const auto& [w, h] : {std::pair{2, 1}, std::pair{4, 4}, std::pair{14142, 14142}}) {
        const QByteArray bytes = test::gifHeaderClaiming(quint16(w), quint16(h));
        EXPECT_FALSE(gif::firstImageComplete(bytes)) << w;
        const QString path = test::tempDir() + "/short.gif";
        ASSERT_TRUE(test::writeFile(path, bytes));
        const ImageLoad load = loadImageForSize(path, QSize(160, 120));
        if (w < 100)
            EXPECT_TRUE(load.ok() && !load.incomplete.isEmpty()) << w;
        else
            EXPECT_EQ(load.result.status, ImageStatus::NotAPicture) << w;
        EXPECT_EQ(load.fullSize, QSize(w, h));
        EXPECT_EQ(readImageInfo(path).size, QSize(w, h)); // the header alone is still read
    }
    EXPECT_LT(peakKilobytes() - before, 100 * 1024); // 14142 x 14142 alone is 800 MB
}

TEST(GifFile, ScreenSideOfZeroTakesTheFirstImagesEdge)
{
    QImage image = indexed(8, 6, 2, true);
    QByteArray bytes = *gif::encode(image);
    bytes[6] = bytes[7] = 0; // screen width 0
    EXPECT_EQ(gif::pictureSize(bytes), QSize(8, 6));
    const QString path = test::tempDir() + "/noscreen.gif";
    ASSERT_TRUE(test::writeFile(path, bytes));
    EXPECT_EQ(readImageInfo(path).size, QSize(8, 6));
    const ImageLoad load = loadImage(path);
    ASSERT_TRUE(load.ok()) << load.result.message.toStdString();
    EXPECT_EQ(load.image.size(), QSize(8, 6));
}

TEST(GifFile, ScreenSizeNeedsTheWholeHeader)
{
    const QByteArray bytes = test::gifHeaderClaiming(300, 200);
    EXPECT_EQ(gif::screenSize(bytes), QSize(300, 200));
    EXPECT_FALSE(gif::screenSize(bytes.first(9)).has_value());
    EXPECT_FALSE(gif::screenSize(QByteArray("GIF90a\1\0\1\0", 10)).has_value());
}

} // namespace
} // namespace zv
