// A rectangle of a PNG, TIFF, GIF or BMP at full resolution, read from only the rows, passes,
// strips or tiles it needs: every stored form's rectangles (corners, a pixel, the whole
// picture, odd parts) against the picture decoded whole and cut, damaged and cut files, and
// the memory a rectangle of a 14000 x 14000 picture takes.
#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"
#include "platform/imaging/regionreaders.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/platform/imaging/tiffkinds.h"
#include "tests/support/peakrss.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

#include <png.h>

#include <cstdio>
#include <string>

namespace zv {
namespace {

constexpr int kWidth = 61;
constexpr int kHeight = 47;

// Bytes that look like noise, so that every rounding of every sample value shows.
uint8_t noise(int x, int y, int c)
{
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(c + 1) * 83492791u;
    h *= 2654435761u;
    return uint8_t(h >> 24);
}

// A PNG of kWidth x kHeight of noise in the colour type and depth (palette indices within the
// writer's four colours).
bool noisyPng(const QString& path, int colourType, int bitDepth, bool interlaced)
{
    return test::writePngFile(path, kWidth, kHeight, colourType, bitDepth, interlaced, [&](int y, png_bytep row) {
        const int channels = colourType == PNG_COLOR_TYPE_RGB          ? 3
                             : colourType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                             : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                       : 1;
        const int bytes = (kWidth * channels * bitDepth + 7) / 8;
        for (int i = 0; i < bytes; ++i)
            row[i] = noise(i, y, 0);
        if (colourType == PNG_COLOR_TYPE_PALETTE && bitDepth == 8)
            for (int i = 0; i < bytes; ++i)
                row[i] &= 3;
    });
}

// Waves of colour and blocks in full colour, or reduced to 256 colours.
QImage wavePicture(bool indexed)
{
    return test::pictureOf(kWidth, kHeight, indexed);
}

// A GIF whose first image (the waves) stands at (left, top) of a screen of screenW x screenH,
// its transparent colour the first when asked.
QByteArray gifOnScreen(int left, int top, int screenW, int screenH, bool transparent, bool interlaced)
{
    QImage picture = wavePicture(true);
    if (transparent)
        picture.setColor(0, qRgba(0, 0, 0, 0));
    QByteArray file = test::gifFile(picture, interlaced);
    auto* p = reinterpret_cast<uchar*>(file.data());
    qToLittleEndian<quint16>(quint16(screenW), p + 6);
    qToLittleEndian<quint16>(quint16(screenH), p + 8);
    p[11] = 5; // the background colour
    const qsizetype at = test::gifImageAt(file);
    qToLittleEndian<quint16>(quint16(left), p + at + 1);
    qToLittleEndian<quint16>(quint16(top), p + at + 3);
    return file;
}

// A GIF of the waves on their own screen whose first image is declared `imageHeight` rows
// high while its data still holds all kHeight rows: the values beyond the image's last row are
// no part of the picture, the screen below the image shows its background colour.
QByteArray gifWithDataPastImage(int imageHeight, bool interlaced)
{
    QByteArray file = gifOnScreen(0, 0, kWidth, kHeight, false, interlaced);
    qToLittleEndian<quint16>(quint16(imageHeight), reinterpret_cast<uchar*>(file.data()) + test::gifImageAt(file) + 7);
    return file;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    return !bytes.isEmpty() && test::writeFile(path, bytes);
}

test::TiffKind smallKind(test::TiffKind k)
{
    k.width = kWidth;
    k.height = kHeight;
    return k;
}

struct RegionForm
{
    const char* name;
    std::function<bool(const QString& path)> make;
    ImageType type; // whose row reader reads it
};

class RegionOfForm : public ::testing::TestWithParam<RegionForm>
{
};

// Where the two images first differ, or nothing when they are the same.
std::string firstDifference(const QImage& got, const QImage& expected)
{
    if (got.size() != expected.size() || got.format() != expected.format())
        return "size or format differs";
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != expected.pixel(x, y)) {
                char text[96];
                std::snprintf(text, sizeof text, "at %d,%d: %08x, not %08x", x, y, got.pixel(x, y),
                              expected.pixel(x, y));
                return text;
            }
    return {};
}

// Each rectangle of the form, read by its own reader, is the picture decoded whole and cut,
// to the bit; the public entry gives the same.
TEST_P(RegionOfForm, IsTheWholePictureCut)
{
    const RegionForm& form = GetParam();
    const QString path = test::tempDir() + QStringLiteral("/form.img");
    ASSERT_TRUE(form.make(path));
    const ImageLoad whole = loadImage(path);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    const QSize size = whole.image.size();
    const int w = size.width(), h = size.height();
    const QRect rects[] = {
        {0, 0, w, h},              // the whole picture
        {0, 0, 7, 5},              // corners
        {w - 9, 0, 9, 6},          //
        {0, h - 4, 11, 4},         //
        {w - 13, h - 7, 13, 7},    //
        {w / 2, h / 3, 1, 1},      // one pixel
        {5, 3, w - 11, h / 2 + 1}, // odd inner parts
        {0, h / 3, w, 5},          // whole rows
        {w - 1, 0, 1, h},          // one column
        {17, 20, 19, 17},          // across tiles of 16
    };
    for (const QRect& rect : rects) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4")
                         .arg(rect.x())
                         .arg(rect.y())
                         .arg(rect.width())
                         .arg(rect.height())
                         .toStdString());
        const std::optional<ImageLoad> read = region::readRowRegion(form.type, path, rect);
        ASSERT_TRUE(read.has_value()) << "left to the whole-picture road";
        ASSERT_TRUE(read->ok()) << read->result.message.toStdString();
        EXPECT_EQ(read->fullSize, size);
        EXPECT_EQ(firstDifference(read->image, whole.image.copy(rect)), "");
    }
    const ImageLoad viaEntry = loadImageRegion(path, QRect(w - 20, h - 15, 40, 40));
    ASSERT_TRUE(viaEntry.ok()) << viaEntry.result.message.toStdString();
    EXPECT_EQ(firstDifference(viaEntry.image, whole.image.copy(w - 20, h - 15, 20, 15)), "");
}

RegionForm pngForm(const char* name, int colourType, int depth, bool interlaced)
{
    return {name, [=](const QString& path) { return noisyPng(path, colourType, depth, interlaced); }, ImageType::Png};
}

RegionForm tiffForm(const test::TiffKind& kind)
{
    return {kind.name, [kind](const QString& path) { return test::writeTiff(path, smallKind(kind)); }, ImageType::Tiff};
}

RegionForm bytesForm(const char* name, QByteArray (*make)(), ImageType type)
{
    return {name, [make](const QString& path) { return writeBytes(path, make()); }, type};
}

using test::Alpha;
using test::TiffKind;

INSTANTIATE_TEST_SUITE_P(
    Forms, RegionOfForm,
    ::testing::Values(
        pngForm("png_rgb8", PNG_COLOR_TYPE_RGB, 8, false), pngForm("png_rgb16", PNG_COLOR_TYPE_RGB, 16, false),
        pngForm("png_rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false),
        pngForm("png_rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false),
        pngForm("png_grey1", PNG_COLOR_TYPE_GRAY, 1, false), pngForm("png_grey8", PNG_COLOR_TYPE_GRAY, 8, false),
        pngForm("png_grey16", PNG_COLOR_TYPE_GRAY, 16, false),
        pngForm("png_greyalpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false),
        pngForm("png_greyalpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false),
        pngForm("png_palette2", PNG_COLOR_TYPE_PALETTE, 2, false),
        pngForm("png_palette8", PNG_COLOR_TYPE_PALETTE, 8, false),
        bytesForm("png_palette_alpha",
                  [] {
                      // A palette with a transparency of each entry, as Qt's writer stores it.
                      QImage image = wavePicture(true);
                      QList<QRgb> table = image.colorTable();
                      for (qsizetype i = 0; i < table.size(); ++i)
                          table[i] = qRgba(qRed(table[i]), qGreen(table[i]), qBlue(table[i]), int(i * 37 % 256));
                      image.setColorTable(table);
                      return test::encodedByQt(image, "png");
                  },
                  ImageType::Png),
        pngForm("png_rgb8_interlaced", PNG_COLOR_TYPE_RGB, 8, true),
        pngForm("png_rgba16_interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true),
        pngForm("png_grey1_interlaced", PNG_COLOR_TYPE_GRAY, 1, true),
        pngForm("png_palette2_interlaced", PNG_COLOR_TYPE_PALETTE, 2, true),
        tiffForm({"tiff_rgb8_strips", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_NONE, Alpha::None, PLANARCONFIG_CONTIG, 0, 4}),
        tiffForm({"tiff_rgb8_lzw_one_strip", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW}),
        tiffForm({"tiff_rgb16_deflate", PHOTOMETRIC_RGB, 3, 16, COMPRESSION_ADOBE_DEFLATE, Alpha::None,
                  PLANARCONFIG_CONTIG, 0, 8}),
        tiffForm({"tiff_rgba8_unassociated", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_PACKBITS, Alpha::Unassociated}),
        tiffForm({"tiff_rgba8_associated", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW, Alpha::Associated}),
        tiffForm({"tiff_grey8", PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_LZW}),
        tiffForm({"tiff_grey16", PHOTOMETRIC_MINISBLACK, 1, 16, COMPRESSION_NONE}),
        tiffForm({"tiff_bilevel_g4", PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4}),
        tiffForm({"tiff_palette4", PHOTOMETRIC_PALETTE, 1, 4, COMPRESSION_PACKBITS}),
        tiffForm({"tiff_palette8", PHOTOMETRIC_PALETTE, 1, 8, COMPRESSION_NONE, Alpha::None, PLANARCONFIG_CONTIG, 0,
                  7}),
        tiffForm({"tiff_cmyk8", PHOTOMETRIC_SEPARATED, 4, 8, COMPRESSION_LZW}),
        tiffForm({"tiff_ycbcr_jpeg", PHOTOMETRIC_YCBCR, 3, 8, COMPRESSION_JPEG, Alpha::None, PLANARCONFIG_CONTIG, 0,
                  16}),
        tiffForm({"tiff_rgb8_planes", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW, Alpha::None, PLANARCONFIG_SEPARATE, 0,
                  10}),
        tiffForm({"tiff_rgb8_tiles", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_ADOBE_DEFLATE, Alpha::None,
                  PLANARCONFIG_CONTIG, 16}),
        tiffForm({"tiff_rgba8_tiles_planes", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW, Alpha::Unassociated,
                  PLANARCONFIG_SEPARATE, 16}),
        tiffForm({"tiff_bottom_right", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW, Alpha::None, PLANARCONFIG_CONTIG, 0, 5,
                  ORIENTATION_BOTRIGHT}),
        tiffForm({"tiff_bottom_left_tiles", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW, Alpha::None,
                  PLANARCONFIG_CONTIG, 16, 0, ORIENTATION_BOTLEFT}),
        bytesForm("gif", [] { return test::gifFile(wavePicture(true), false); }, ImageType::Gif),
        bytesForm("gif_interlaced", [] { return test::gifFile(wavePicture(true), true); }, ImageType::Gif),
        bytesForm("gif_transparent_interlaced",
                  [] {
                      QImage image = wavePicture(true);
                      image.setColor(0, qRgba(0, 0, 0, 0));
                      return test::gifFile(image, true);
                  },
                  ImageType::Gif),
        // First images that leave part of their screen in the background colour, or in white
        // where the picture has a transparent colour; one runs past the screen's edges.
        bytesForm("gif_image_inside_screen", [] { return gifOnScreen(9, 6, kWidth + 20, kHeight + 15, false, false); },
                  ImageType::Gif),
        bytesForm("gif_image_inside_screen_transparent",
                  [] { return gifOnScreen(3, 11, kWidth + 7, kHeight + 20, true, true); }, ImageType::Gif),
        bytesForm("gif_image_past_screen", [] { return gifOnScreen(20, 9, kWidth, kHeight, false, false); },
                  ImageType::Gif),
        // Image data that holds more rows than its image, the screen going on below it.
        bytesForm("gif_data_past_image", [] { return gifWithDataPastImage(kHeight - 13, false); }, ImageType::Gif),
        bytesForm("gif_data_past_image_interlaced", [] { return gifWithDataPastImage(kHeight - 13, true); },
                  ImageType::Gif),
        bytesForm("bmp24", [] { return test::bmpFile(wavePicture(false), 24, false); }, ImageType::Bmp),
        bytesForm("bmp24_top_down", [] { return test::bmpFile(wavePicture(false), 24, true); }, ImageType::Bmp),
        bytesForm("bmp32", [] { return test::bmpFile(wavePicture(false), 32, false); }, ImageType::Bmp),
        bytesForm("bmp8", [] { return test::bmpFile(wavePicture(true), 8, false); }, ImageType::Bmp),
        bytesForm("bmp4_top_down",
                  [] {
                      QImage sixteen = wavePicture(false).convertToFormat(
                          QImage::Format_Indexed8,
                          {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)},
                          Qt::ThresholdDither);
                      sixteen.setColorCount(16);
                      return test::bmpFile(sixteen, 4, true);
                  },
                  ImageType::Bmp),
        bytesForm("bmp1",
                  [] {
                      return test::bmpFile(wavePicture(false).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither),
                                           1, false);
                  },
                  ImageType::Bmp)),
    [](const auto& info) { return std::string(info.param.name); });

// Rectangles of the real samples read by their own readers are their pictures cut.
TEST(RegionOfFile, RealSamplesAreTheirPicturesCut)
{
    const QString data = qEnvironmentVariable("ZV_TESTDATA");
    if (data.isEmpty())
        GTEST_SKIP() << "ZV_TESTDATA is not set";
    const std::pair<const char*, ImageType> samples[] = {{"PNG.png", ImageType::Png},
                                                         {"ExifTool.tif", ImageType::Tiff},
                                                         {"GIF.gif", ImageType::Gif},
                                                         {"BMP.bmp", ImageType::Bmp}};
    for (const auto& [name, type] : samples) {
        SCOPED_TRACE(name);
        const QString path = data + QStringLiteral("/formats/") + QLatin1String(name);
        const ImageLoad whole = loadImage(path);
        ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
        const QSize size = whole.image.size();
        for (const QRect rect : {QRect(QPoint(0, 0), size),
                                 QRect(size.width() / 3, size.height() / 4, size.width() / 2, size.height() / 2)}) {
            const std::optional<ImageLoad> region = region::readRowRegion(type, path, rect);
            ASSERT_TRUE(region.has_value() && region->ok());
            EXPECT_EQ(firstDifference(region->image, whole.image.copy(rect)), "");
        }
    }
}

// An interlaced first image that runs past the screen's bottom has its rows placed by the
// image's own passes, as the same image stored row by row shows, read whole or in part. (Qt's
// reader of whole pictures places them by the passes of the part on the screen, which
// shuffles them.)
TEST(RegionOfFile, InterlacedGifImagePastTheScreenKeepsItsRowsInPlace)
{
    const QString rows = test::tempDir() + QStringLiteral("/rows.gif");
    ASSERT_TRUE(writeBytes(rows, gifOnScreen(20, 9, kWidth, kHeight, false, false)));
    const QString passes = test::tempDir() + QStringLiteral("/passes.gif");
    ASSERT_TRUE(writeBytes(passes, gifOnScreen(20, 9, kWidth, kHeight, false, true)));
    const ImageLoad expected = loadImage(rows);
    ASSERT_TRUE(expected.ok()) << expected.result.message.toStdString();
    const ImageLoad whole = loadImage(passes);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    EXPECT_EQ(firstDifference(whole.image, expected.image), "");
    for (const QRect rect : {QRect(0, 0, kWidth, kHeight), QRect(25, 30, 20, 17)}) {
        const std::optional<ImageLoad> read = region::readRowRegion(ImageType::Gif, passes, rect);
        ASSERT_TRUE(read.has_value() && read->ok());
        EXPECT_EQ(firstDifference(read->image, expected.image.copy(rect)), "");
    }
}

// Image data that holds more rows than its image shows only the image's rows, the screen below
// them in its background colour, whole and reduced, in rectangles and from bytes alike. (Qt's
// reader wrote the values past the image's last row on the screen.)
TEST(RegionOfFile, GifDataPastItsImageIsNoPartOfThePicture)
{
    constexpr int kImageHeight = kHeight - 13;
    const QByteArray file = gifWithDataPastImage(kImageHeight, false);
    const QString path = test::tempDir() + QStringLiteral("/pastimage.gif");
    ASSERT_TRUE(writeBytes(path, file));
    const QImage waves = wavePicture(true);
    QImage expected(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            expected.setPixel(x, y, y < kImageHeight ? waves.pixel(x, y) : waves.color(5));
    ASSERT_NE(waves.copy(0, kImageHeight, kWidth, 13).convertToFormat(QImage::Format_RGB32),
              expected.copy(0, kImageHeight, kWidth, 13)); // the data's rows would show

    const QSize small(kWidth / 4, kHeight / 4), tiny(8, 6);
    for (const auto& [whole, factor] :
         {std::pair{loadImage(path), 1}, std::pair{loadImageForSize(path, small), reductionFor(expected.size(), small)},
          std::pair{loadImageData(file), 1},
          std::pair{loadImageData(file, tiny), reductionFor(expected.size(), tiny)}}) {
        ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
        EXPECT_EQ(whole.fullSize, QSize(kWidth, kHeight));
        EXPECT_EQ(firstDifference(whole.image, factor == 1 ? expected : test::boxMean(expected, factor)), "");
    }
    for (const QRect rect : {QRect(0, 0, kWidth, kHeight), QRect(5, kImageHeight - 3, 20, 10)}) {
        const std::optional<ImageLoad> read = region::readRowRegion(ImageType::Gif, path, rect);
        ASSERT_TRUE(read.has_value() && read->ok());
        EXPECT_EQ(firstDifference(read->image, expected.copy(rect)), "");
        const ImageLoad viaEntry = loadImageRegion(path, rect);
        ASSERT_TRUE(viaEntry.ok()) << viaEntry.result.message.toStdString();
        EXPECT_EQ(firstDifference(viaEntry.image, expected.copy(rect)), "");
    }
}

// A damaged file, or a cut TIFF, fails with a reason when the rectangle needs what is missing,
// from the reader and from the public entry alike; a cut PNG, GIF or BMP (or one whose codes
// break off) shows what decoded and the rest plainly, incomplete; a header beyond the size
// limits is refused.
TEST(RegionOfFile, DamagedCutAndOversizedFilesFail)
{
    const QString png = test::tempDir() + QStringLiteral("/noise.png");
    ASSERT_TRUE(noisyPng(png, PNG_COLOR_TYPE_RGB, 8, false));
    const QString pngInterlaced = test::tempDir() + QStringLiteral("/noisei.png");
    ASSERT_TRUE(noisyPng(pngInterlaced, PNG_COLOR_TYPE_RGB, 8, true));
    const QString tiff = test::tempDir() + QStringLiteral("/noise.tif");
    ASSERT_TRUE(test::writeTiff(tiff, smallKind({"lzw", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW})));
    const QString tiles = test::tempDir() + QStringLiteral("/tiles.tif");
    ASSERT_TRUE(test::writeTiff(tiles, smallKind({"tiles", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_ADOBE_DEFLATE,
                                                  Alpha::None, PLANARCONFIG_CONTIG, 16})));
    const QByteArray gif = test::gifFile(wavePicture(true), false);
    const QByteArray gifInterlaced = test::gifFile(wavePicture(true), true);
    const QByteArray bmp = test::bmpFile(wavePicture(false), 24, true);
    QByteArray pngFlipped = test::readFile(png);
    pngFlipped[pngFlipped.size() / 2] = char(~pngFlipped[pngFlipped.size() / 2]);
    QByteArray gifGarbage = gif;
    for (qsizetype i = test::gifImageAt(gif) + 12; i < gif.size() - 2; i += 7)
        gifGarbage[i] = char(0xFF);

    const QRect bottom(0, kHeight - 3, kWidth, 3);
    struct Case
    {
        const char* name;
        QByteArray file;
        ImageType type;  // whose row reader reads it
        bool incomplete; // shown with its missing part filled
        const char* note = "picture data ends early";
    };
    const Case cases[] = {
        {"png cut", test::readFile(png).left(test::readFile(png).size() * 2 / 3), ImageType::Png, true},
        {"png interlaced cut", test::readFile(pngInterlaced).left(test::readFile(pngInterlaced).size() * 9 / 10),
         ImageType::Png, true},
        {"png with a damaged byte", pngFlipped, ImageType::Png, true, "PNG data is damaged"},
        {"tiff cut", test::readFile(tiff).left(test::readFile(tiff).size() / 2), ImageType::Tiff, false},
        {"tiff tiles cut", test::readFile(tiles).left(test::readFile(tiles).size() / 2), ImageType::Tiff, false},
        {"gif cut", gif.left(gif.size() * 2 / 3), ImageType::Gif, true},
        {"gif interlaced cut", gifInterlaced.left(gifInterlaced.size() * 9 / 10), ImageType::Gif, true},
        {"gif codes beyond its table", gifGarbage, ImageType::Gif, false},
        {"bmp cut", bmp.left(bmp.size() - 100), ImageType::Bmp, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = test::tempDir() + QStringLiteral("/bad.img");
        ASSERT_TRUE(test::writeFile(path, c.file));
        const std::optional<ImageLoad> read = region::readRowRegion(c.type, path, bottom);
        ASSERT_TRUE(read.has_value());
        if (c.incomplete) {
            ASSERT_TRUE(read->ok()) << read->result.message.toStdString();
            EXPECT_EQ(read->incomplete, QLatin1String(c.note));
            ASSERT_EQ(read->image.size(), bottom.size());
            bool filled = false;
            for (int y = 0; y < bottom.height(); ++y)
                for (int x = 0; x < bottom.width(); ++x)
                    filled = filled || read->image.pixel(x, y) == kMissingPixel;
            EXPECT_TRUE(filled);
            const ImageLoad viaEntry = loadImageRegion(path, bottom);
            ASSERT_TRUE(viaEntry.ok());
            EXPECT_EQ(viaEntry.image, read->image);
            continue;
        }
        EXPECT_EQ(read->result.status, ImageStatus::NotAPicture);
        EXPECT_FALSE(read->result.message.isEmpty());
        EXPECT_TRUE(read->image.isNull());
        const ImageLoad viaEntry = loadImageRegion(path, bottom);
        EXPECT_FALSE(viaEntry.ok());
        EXPECT_TRUE(viaEntry.image.isNull());
    }

    // Headers claiming pictures beyond the limits: refused, nothing allocated for them.
    const QRect corner(0, 0, 100, 100);
    const std::pair<QByteArray, ImageType> huge[] = {
        {test::pngHeaderClaiming(70000, 70000), ImageType::Png},
        {test::tiffHeaderClaiming(70000, 70000), ImageType::Tiff},
        {test::gifHeaderClaiming(65535, 65535), ImageType::Gif},
        {test::bmpHeaderClaiming(70000, 70000), ImageType::Bmp},
    };
    for (const auto& [file, type] : huge) {
        const QString path = test::tempDir() + QStringLiteral("/huge.img");
        ASSERT_TRUE(test::writeFile(path, file));
        const std::optional<ImageLoad> load = region::readRowRegion(type, path, corner);
        ASSERT_TRUE(load.has_value());
        EXPECT_FALSE(load->ok());
        EXPECT_TRUE(load->image.isNull());
        EXPECT_FALSE(loadImageRegion(path, corner).ok());
    }
}

// A rectangle of 4096 x 4096 near the bottom right of a 14000 x 14000 picture of each type is
// read within 256 MB (the whole picture would take 784 MB, and as much again for its copy),
// measured in a child process of its own, and holds the picture's pixels there.
constexpr int kHugeSide = 14000;
constexpr QRect kHugeRect(kHugeSide - 4096 - 301, kHugeSide - 4096 - 197, 4096, 4096);

// The index of a pixel of the huge indexed pictures, and the colour of each index.
int hugeIndex(int x, int y)
{
    return (x / 37 + y / 53 * 3) % 256;
}

QRgb hugeColour(int index)
{
    return qRgb(index, 255 - index, (index * 7) % 256);
}

QRgb hugeRgb(int x, int y)
{
    return qRgb(x * 255 / kHugeSide, y * 255 / kHugeSide, ((x / 1000) + (y / 1000)) % 2 ? 200 : 50);
}

bool hugePng(const QString& path, bool interlaced)
{
    return test::writePngFile(
        path, kHugeSide, kHugeSide, PNG_COLOR_TYPE_RGB, 8, interlaced,
        [](int y, png_bytep row) {
            for (int x = 0; x < kHugeSide; ++x) {
                const QRgb c = hugeRgb(x, y);
                row[x * 3] = png_byte(qRed(c));
                row[x * 3 + 1] = png_byte(qGreen(c));
                row[x * 3 + 2] = png_byte(qBlue(c));
            }
        },
        1);
}

test::TiffKind hugeTiffKind(uint32_t tileSide)
{
    test::TiffKind k{"huge",      PHOTOMETRIC_RGB,     3,        8, COMPRESSION_ADOBE_DEFLATE,
                     Alpha::None, PLANARCONFIG_CONTIG, tileSide, 16};
    k.width = k.height = kHugeSide;
    return k;
}

QRgb hugeTiffRgb(int x, int y)
{
    const test::TiffKind k = hugeTiffKind(0);
    return qRgb(test::sampleValue(k, x, y, 0), test::sampleValue(k, x, y, 1), test::sampleValue(k, x, y, 2));
}

QImage hugeIndexed()
{
    QImage image(kHugeSide, kHugeSide, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << hugeColour(i);
    image.setColorTable(table);
    for (int y = 0; y < kHugeSide; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < kHugeSide; ++x)
            line[x] = uchar(hugeIndex(x, y));
    }
    return image;
}

// An 8-bit BMP written a row at a time, bottom row first.
bool hugeBmp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray head(54 + 1024, '\0');
    auto* p = reinterpret_cast<uchar*>(head.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(head.size() + qint64(kHugeSide) * kHugeSide), p + 2);
    qToLittleEndian<quint32>(quint32(head.size()), p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(kHugeSide, p + 18);
    qToLittleEndian<qint32>(kHugeSide, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(8, p + 28);
    for (int i = 0; i < 256; ++i) {
        p[54 + i * 4] = uchar(qBlue(hugeColour(i)));
        p[55 + i * 4] = uchar(qGreen(hugeColour(i)));
        p[56 + i * 4] = uchar(qRed(hugeColour(i)));
    }
    bool ok = file.write(head) == head.size();
    QByteArray row(kHugeSide, '\0');
    for (int y = kHugeSide - 1; y >= 0 && ok; --y) {
        for (int x = 0; x < kHugeSide; ++x)
            row[x] = char(hugeIndex(x, y));
        ok = file.write(row) == row.size();
    }
    return ok && file.flush();
}

struct HugeForm
{
    const char* name;
    std::function<bool(const QString& path)> make;
    ImageType type; // whose row reader reads it
    QRgb (*colourAt)(int x, int y);
};

class HugeRegion : public ::testing::TestWithParam<HugeForm>
{
};

TEST_P(HugeRegion, ReadsWithin256Megabytes)
{
    const HugeForm& form = GetParam();
    const QString path = test::tempDir() + QStringLiteral("/huge.img");
    ASSERT_TRUE(form.make(path));
    const auto peak = test::runMeasuringPeak([&] {
        QElapsedTimer timer;
        timer.start();
        const std::optional<ImageLoad> read = region::readRowRegion(form.type, path, kHugeRect);
        const qint64 ms = timer.elapsed();
        ASSERT_TRUE(read.has_value()) << "left to the whole-picture road";
        ASSERT_TRUE(read->ok()) << read->result.message.toStdString();
        ASSERT_EQ(read->image.size(), kHugeRect.size());
        for (const QPoint at : {QPoint(0, 0), QPoint(4095, 0), QPoint(0, 4095), QPoint(4095, 4095), QPoint(1234, 2345)})
            EXPECT_EQ(read->image.pixel(at), form.colourAt(kHugeRect.x() + at.x(), kHugeRect.y() + at.y()))
                << at.x() << "," << at.y();
        std::printf("%s: %lld ms\n", form.name, ms);
    });
    ASSERT_TRUE(peak.has_value());
    std::printf("%s: peak %lld MB\n", form.name, peak->peakBytes / (1024 * 1024));
    EXPECT_LT(peak->peakBytes, qint64(256) * 1024 * 1024);
    QFile::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Types, HugeRegion,
    ::testing::Values(
        HugeForm{"png", [](const QString& path) { return hugePng(path, false); }, ImageType::Png, hugeRgb},
        HugeForm{"png_interlaced", [](const QString& path) { return hugePng(path, true); }, ImageType::Png, hugeRgb},
        HugeForm{"tiff_strips", [](const QString& path) { return test::writeTiff(path, hugeTiffKind(0)); },
                 ImageType::Tiff, hugeTiffRgb},
        HugeForm{"tiff_tiles", [](const QString& path) { return test::sharedTiff(path, hugeTiffKind(512)); },
                 ImageType::Tiff, hugeTiffRgb},
        HugeForm{"gif", [](const QString& path) { return writeBytes(path, test::gifFile(hugeIndexed(), false)); },
                 ImageType::Gif, [](int x, int y) { return hugeColour(hugeIndex(x, y)); }},
        HugeForm{"gif_interlaced",
                 [](const QString& path) { return writeBytes(path, test::gifFile(hugeIndexed(), true)); },
                 ImageType::Gif, [](int x, int y) { return hugeColour(hugeIndex(x, y)); }},
        HugeForm{"bmp", hugeBmp, ImageType::Bmp, [](int x, int y) { return hugeColour(hugeIndex(x, y)); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zv
