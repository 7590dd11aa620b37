// A rectangle of a picture read at its own resolution is the same as that rectangle cut from
// the whole picture decoded, for every type the album shows and every form a reader of its
// own may take: rectangles at the corners, on a JPEG block edge and off it, one pixel, the
// whole picture, partly and wholly outside, and a damaged file.

#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QFile>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstring>

namespace zv {
namespace {

// Not a multiple of a JPEG block, a TIFF tile or an interlace step in either direction.
constexpr int kWidth = 203;
constexpr int kHeight = 141;

// Ramps across and down and a fine pattern, so that a shift by one pixel or row shows.
QRgb colourAt(int x, int y)
{
    return qRgb(x * 255 / (kWidth - 1), y * 255 / (kHeight - 1), (x * 7 + y * 13) % 256);
}

QByteArray rgbRow(int y)
{
    return test::rgbRow(kWidth, y, colourAt);
}

QImage rgbPicture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, colourAt(x, y));
    return image;
}

QImage indexedPicture()
{
    return rgbPicture().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    return !bytes.isEmpty() && test::writeFile(path, bytes);
}

bool writeJpeg(const QString& path, bool progressive)
{
    return writeBytes(path,
                      test::libjpegFile(kWidth, kHeight, 3, JCS_RGB, rgbRow, [progressive](jpeg_compress_struct* c) {
                          jpeg_set_quality(c, 90, TRUE);
                          if (progressive)
                              jpeg_simple_progression(c);
                      }));
}

bool writePng(const QString& path, bool interlaced)
{
    return test::writePngFile(path, kWidth, kHeight, PNG_COLOR_TYPE_RGB, 8, interlaced, [](int y, unsigned char* row) {
        std::memcpy(row, rgbRow(y).constData(), size_t(kWidth) * 3);
    });
}

// tileSide 0: strips of 16 rows.
bool writeTiff(const QString& path, int tileSide)
{
    return test::writeTiffFile(path, kWidth, kHeight, COMPRESSION_LZW, rgbRow, 16, tileSide);
}

struct RegionType
{
    const char* name;
    const char* fileName;
    bool (*make)(const QString& path);
    bool lossy;
};

void PrintTo(const RegionType& type, std::ostream* out)
{
    *out << type.name;
}

const RegionType kTypes[] = {
    {"jpeg", "r.jpg", [](const QString& p) { return writeJpeg(p, false); }, true},
    {"jpegProgressive", "rp.jpg", [](const QString& p) { return writeJpeg(p, true); }, true},
    {"png", "r.png", [](const QString& p) { return writePng(p, false); }, false},
    {"pngInterlaced", "ri.png", [](const QString& p) { return writePng(p, true); }, false},
    {"tiffStrips", "r.tif", [](const QString& p) { return writeTiff(p, 0); }, false},
    {"tiffTiles", "rt.tif", [](const QString& p) { return writeTiff(p, 32); }, false},
    {"gif", "r.gif", [](const QString& p) { return writeBytes(p, test::gifFile(indexedPicture(), false)); }, false},
    {"gifInterlaced", "ri.gif", [](const QString& p) { return writeBytes(p, test::gifFile(indexedPicture(), true)); },
     false},
    {"bmp", "r.bmp", [](const QString& p) { return writeBytes(p, test::bmpFile(rgbPicture(), 24, false)); }, false},
    {"bmpIndexed", "ri.bmp", [](const QString& p) { return writeBytes(p, test::bmpFile(indexedPicture(), 8, false)); },
     false},
};

class RegionOfType : public ::testing::TestWithParam<RegionType>
{
protected:
    void SetUp() override
    {
        path = test::tempDir() + QLatin1Char('/') + QLatin1String(GetParam().fileName);
        ASSERT_TRUE(GetParam().make(path));
        whole = loadImage(path);
        ASSERT_TRUE(whole.ok()) << qPrintable(whole.result.message);
        ASSERT_EQ(whole.image.size(), QSize(kWidth, kHeight));
    }
    QString path;
    ImageLoad whole;
};

TEST_P(RegionOfType, EqualsTheRectangleCutFromTheWholePicture)
{
    const QRect rects[] = {
        {0, 0, 37, 23},                        // top-left corner
        {kWidth - 41, kHeight - 29, 41, 29},   // bottom-right corner
        {kWidth - 19, 0, 19, 33},              // top-right corner
        {16, 32, 48, 32},                      // on block and MCU edges
        {13, 7, 50, 41},                       // off them
        {101, 77, 1, 1},                       // one pixel
        {kWidth - 1, kHeight - 1, 1, 1},       // the last pixel
        {0, 0, kWidth, kHeight},               // the whole picture
        {0, 70, kWidth, 1},                    // one whole row
        {kWidth - 30, kHeight - 20, 100, 100}, // partly outside: clipped
        {-10, -5, 30, 20},                     // partly outside above and left
    };
    for (const QRect& asked : rects) {
        SCOPED_TRACE(testing::Message() << asked.x() << "," << asked.y() << " " << asked.width() << "x"
                                        << asked.height());
        const QRect rect = asked.intersected(QRect(0, 0, kWidth, kHeight));
        const ImageLoad part = loadImageRegion(path, asked);
        ASSERT_TRUE(part.ok()) << qPrintable(part.result.message);
        EXPECT_EQ(part.fullSize, QSize(kWidth, kHeight));
        ASSERT_EQ(part.image.size(), rect.size());
        EXPECT_EQ(part.image.format(), QImage::Format_RGB32);
        const QImage expected = whole.image.copy(rect).convertToFormat(QImage::Format_RGB32);
        if (GetParam().lossy)
            EXPECT_LT(test::meanDifference(part.image, expected), 1.0);
        else
            EXPECT_EQ(part.image, expected);
    }
}

TEST_P(RegionOfType, OutsideThePictureIsABadArgument)
{
    for (const QRect& rect :
         {QRect(kWidth, 0, 10, 10), QRect(0, kHeight + 5, 10, 10), QRect(-20, -20, 10, 10), QRect(10, 10, 0, 0)}) {
        const ImageLoad part = loadImageRegion(path, rect);
        EXPECT_EQ(part.result.status, ImageStatus::BadArgument);
        EXPECT_TRUE(part.image.isNull());
    }
}

TEST_P(RegionOfType, ACutFileFailsWithAReasonOrAJpegShowsWhatDecoded)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The header stays; the picture's data ends in its first half.
    ASSERT_TRUE(file.resize(std::max<qint64>(64, file.size() / 3)));
    file.close();
    const ImageLoad part = loadImageRegion(path, QRect(kWidth - 40, kHeight - 30, 40, 30));
    if (QByteArray(GetParam().name).startsWith("jpeg")) {
        // A JPEG shows what decoded, grey past it, and says it is incomplete.
        ASSERT_TRUE(part.ok()) << part.result.message.toStdString();
        EXPECT_EQ(part.incomplete, QStringLiteral("JPEG data ends early"));
        if (QByteArray(GetParam().name) == "jpeg") // a progressive one keeps its first scans there
            EXPECT_EQ(part.image.pixel(39, 29), qRgb(128, 128, 128));
        return;
    }
    EXPECT_FALSE(part.ok());
    EXPECT_FALSE(part.result.message.isEmpty());
    EXPECT_TRUE(part.image.isNull());
}

INSTANTIATE_TEST_SUITE_P(Types, RegionOfType, ::testing::ValuesIn(kTypes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageRegion, AMissingFileFailsWithAReason)
{
    const ImageLoad part = loadImageRegion(test::tempDir() + QStringLiteral("/none.jpg"), QRect(0, 0, 4, 4));
    EXPECT_EQ(part.result.status, ImageStatus::FileMissing);
    EXPECT_FALSE(part.result.message.isEmpty());
}

} // namespace
} // namespace zv
