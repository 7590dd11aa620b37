// Forms whose whole picture, reduced copies and rectangles were read by different readers and
// differed: a TIFF whose alpha is marked associated but whose colours exceed it, a BMP whose
// colour count is beyond what its bits index, 32-bit BMPs with V4 and V5 headers (alpha and
// masks wider than 8 bits), and PNG, GIF and BMP files cut short, which show what decoded and
// the rest plainly. Every road now gives the same pixels, and those are the file's.
#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/platform/imaging/tiffkinds.h"
#include "tests/support/testenv.h"
#include "tests/support/tiffwriting.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QtEndian>

#include <tiffio.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace zv {
namespace {

constexpr int kWidth = 37;
constexpr int kHeight = 23;

void put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

// An RGBA TIFF marked as associated alpha whose colours were written unmultiplied: the colour
// of every pixel is larger than its alpha.
bool unmultipliedTiff(const QString& path)
{
    TIFF* tif = test::createTiff(path, kWidth, kHeight, 4, 8, PHOTOMETRIC_RGB, COMPRESSION_NONE);
    if (!tif)
        return false;
    const uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(4));
    std::vector<uint8_t> row(size_t(kWidth) * 4);
    bool ok = true;
    for (int y = 0; y < kHeight && ok; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = row.data() + size_t(x) * 4;
            p[0] = uint8_t(200 + x);
            p[1] = uint8_t(100 + y);
            p[2] = uint8_t(50 + x + y);
            p[3] = uint8_t(64 + x);
        }
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

QRgb unmultipliedTiffPixel(int x, int y)
{
    // Laid on white as premultiplied colour, each value clamped at white.
    const int a = 64 + x;
    const auto on = [a](int c) { return std::min(255, c + 255 - a); };
    return qRgb(on(200 + x), on(100 + y), on(50 + x + y));
}

// An 8-bit BMP whose colour count says 0xFFFFFFFF.
QByteArray bmpCountingTooMany()
{
    QByteArray bytes = test::bmpFile(test::pictureOf(kWidth, kHeight, true), 8, false);
    qToLittleEndian<quint32>(0xFFFFFFFFu, bytes.data() + 46);
    return bytes;
}

QRgb bmpCountingTooManyPixel(int x, int y)
{
    static const QImage picture = test::pictureOf(kWidth, kHeight, true);
    return picture.pixel(x, y) | 0xff000000u;
}

// A 32-bit BMP with a V4 (108-byte) or V5 (124-byte) header, without compression or with bit
// fields of the masks given; each pixel's 32 bits from valueAt.
QByteArray bmp32(quint32 infoSize, quint32 compression, std::array<quint32, 4> masks,
                 const std::function<quint32(int, int)>& valueAt)
{
    QByteArray out("BM");
    const quint32 dataAt = 14 + infoSize;
    put32(out, dataAt + kWidth * kHeight * 4);
    put32(out, 0);
    put32(out, dataAt);
    put32(out, infoSize);
    put32(out, kWidth);
    put32(out, quint32(-kHeight)); // top-down
    put16(out, 1);
    put16(out, 32);
    put32(out, compression);
    put32(out, kWidth * kHeight * 4);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (const quint32 mask : masks)
        put32(out, mask);
    out.append(QByteArray(qsizetype(infoSize) - 56, '\0'));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            put32(out, valueAt(x, y));
    return out;
}

quint32 argbValue(int x, int y)
{
    return quint32((x * 7) & 0xff) << 24 | quint32(x * 5) << 16 | quint32(y * 9) << 8 | quint32(x + y);
}

QRgb argbOnWhite(int x, int y)
{
    const quint32 v = argbValue(x, y);
    const QImage one(reinterpret_cast<const uchar*>(&v), 1, 1, QImage::Format_ARGB32);
    QImage white(1, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter painter(&white);
    painter.drawImage(0, 0, one);
    painter.end();
    return white.pixel(0, 0);
}

// 10 bits a colour and 2 of alpha (opaque), each scaled to 8 bits: all ones is 255.
quint32 tenBitValue(int x, int y)
{
    return 3u << 30 | quint32(x * 27) << 20 | quint32(y * 44) << 10 | quint32(1023 - x * 20);
}

QRgb tenBitPixel(int x, int y)
{
    const auto scaled = [](int v) { return (v * 255 + 511) / 1023; };
    return qRgb(scaled(x * 27), scaled(y * 44), scaled(1023 - x * 20));
}

struct AgreeCase
{
    const char* name;
    std::function<bool(const QString&)> write;
    QRgb (*pixelAt)(int x, int y);
};

class RoadsAgree : public ::testing::TestWithParam<AgreeCase>
{
};

// The whole picture, a copy for a size it already covers, a copy reduced by 1 (of a box of
// one) and a rectangle give the file's pixels.
TEST_P(RoadsAgree, WholeReducedAndRectangleGiveTheFilesPixels)
{
    const AgreeCase& c = GetParam();
    const QString path = test::tempDir() + QStringLiteral("/agree.img");
    ASSERT_TRUE(c.write(path));
    const QRect rect(5, 3, 20, 17);
    const ImageLoad whole = loadImage(path);
    const ImageLoad sized = loadImageForSize(path, QSize(kWidth, kHeight));
    const ImageLoad part = loadImageRegion(path, rect);
    const ImageLoad half = loadImageForSize(path, QSize(kWidth / 2, kHeight / 2));
    for (const ImageLoad* load : {&whole, &sized, &part, &half})
        ASSERT_TRUE(load->ok()) << load->result.message.toStdString();
    ASSERT_EQ(whole.image.size(), QSize(kWidth, kHeight));
    ASSERT_EQ(sized.image.size(), QSize(kWidth, kHeight));
    ASSERT_EQ(part.image.size(), rect.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(whole.image.pixel(x, y), c.pixelAt(x, y)) << x << "," << y;
            ASSERT_EQ(sized.image.pixel(x, y), c.pixelAt(x, y)) << x << "," << y;
            if (rect.contains(x, y))
                ASSERT_EQ(part.image.pixel(x - rect.x(), y - rect.y()), c.pixelAt(x, y)) << x << "," << y;
        }
    // The reduced copy's first box is the mean of its 2 x 2 pixels.
    int sum[3] = {};
    for (const QPoint at : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
        const QRgb p = c.pixelAt(at.x(), at.y());
        sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
    }
    const QRgb box = half.image.pixel(0, 0);
    EXPECT_NEAR(qRed(box), sum[0] / 4.0, 1.0);
    EXPECT_NEAR(qGreen(box), sum[1] / 4.0, 1.0);
    EXPECT_NEAR(qBlue(box), sum[2] / 4.0, 1.0);
    QFile::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RoadsAgree,
    ::testing::Values(AgreeCase{"tiff_unmultiplied_associated_alpha", unmultipliedTiff, unmultipliedTiffPixel},
                      AgreeCase{"bmp_colour_count_beyond_its_bits",
                                [](const QString& path) { return test::writeFile(path, bmpCountingTooMany()); },
                                bmpCountingTooManyPixel},
                      AgreeCase{"bmp_v5_alpha_without_compression",
                                [](const QString& path) {
                                    return test::writeFile(
                                        path,
                                        bmp32(124, 0, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, argbValue));
                                },
                                argbOnWhite},
                      AgreeCase{"bmp_v4_alpha_bit_fields",
                                [](const QString& path) {
                                    return test::writeFile(
                                        path,
                                        bmp32(108, 3, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, argbValue));
                                },
                                argbOnWhite},
                      AgreeCase{"bmp_v5_ten_bit_fields",
                                [](const QString& path) {
                                    return test::writeFile(
                                        path,
                                        bmp32(124, 3, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}, tenBitValue));
                                },
                                tenBitPixel}),
    [](const auto& info) { return std::string(info.param.name); });

// A file cut short (a transfer that stopped) and its whole picture, large enough that its
// data, not its header, is cut.
constexpr int kCutWidth = 200;
constexpr int kCutHeight = 150;

struct CutCase
{
    const char* name;
    QByteArray (*whole)();
};

class CutShort : public ::testing::TestWithParam<CutCase>
{
};

// Cut at 60 %: every road shows the picture, says it is incomplete, and gives the same pixels:
// those that decoded are the whole file's, the rest kMissingPixel.
TEST_P(CutShort, EveryRoadShowsWhatDecodedAndTheRestPlainly)
{
    const QByteArray whole = GetParam().whole();
    const QString complete = test::tempDir() + QStringLiteral("/complete.img");
    const QString path = test::tempDir() + QStringLiteral("/cut.img");
    ASSERT_TRUE(test::writeFile(complete, whole));
    ASSERT_TRUE(test::writeFile(path, whole.first(whole.size() * 6 / 10)));
    const ImageLoad reference = loadImage(complete);
    ASSERT_TRUE(reference.ok() && reference.incomplete.isEmpty());
    const QSize size(kCutWidth, kCutHeight);
    const ImageLoad cut = loadImage(path);
    const ImageLoad sized = loadImageForSize(path, size);
    const ImageLoad rect = loadImageRegion(path, QRect(QPoint(0, 0), size));
    const ImageLoad reduced = loadImageForSize(path, QSize(kCutWidth / 2, kCutHeight / 2));
    const ImageLoad fromBytes = loadImageData(whole.first(whole.size() * 6 / 10));
    for (const ImageLoad* load : {&cut, &sized, &rect, &reduced, &fromBytes}) {
        ASSERT_TRUE(load->ok()) << load->result.message.toStdString();
        EXPECT_EQ(load->incomplete, QStringLiteral("picture data ends early"));
        EXPECT_EQ(load->fullSize, size);
    }
    EXPECT_EQ(sized.image, cut.image);
    EXPECT_EQ(rect.image, cut.image);
    EXPECT_EQ(fromBytes.image, cut.image);
    EXPECT_EQ(reduced.image.size(), QSize((kCutWidth + 1) / 2, (kCutHeight + 1) / 2));
    int same = 0, missing = 0;
    for (int y = 0; y < kCutHeight; ++y)
        for (int x = 0; x < kCutWidth; ++x) {
            const QRgb p = cut.image.pixel(x, y);
            same += p == reference.image.pixel(x, y);
            missing += p == kMissingPixel && p != reference.image.pixel(x, y);
            ASSERT_TRUE(p == reference.image.pixel(x, y) || p == kMissingPixel) << x << "," << y;
        }
    EXPECT_GT(same, kCutWidth * kCutHeight / 4);
    EXPECT_GT(missing, kCutWidth * kCutHeight / 10);
}

QByteArray pngOf(bool interlaced)
{
    const QString path = test::tempDir() + QStringLiteral("/noise.png");
    uint32_t seed = 7;
    if (!test::writePngFile(path, kCutWidth, kCutHeight, 2, 8, interlaced, [&](int, unsigned char* row) {
            for (int i = 0; i < kCutWidth * 3; ++i)
                row[i] = uchar((seed = seed * 1103515245 + 12345) >> 24);
        }))
        return {};
    return test::readFile(path);
}

// An 8-bit RGB TIFF of the full-colour picture with its directory first, in strips of
// `rowsPerStrip` rows or tiles of `tileSide`.
QByteArray tiffOf(int compression, int rowsPerStrip, int tileSide = 0)
{
    const QImage picture = test::pictureOf(kCutWidth, kCutHeight, false);
    const QString path = test::tempDir() + QStringLiteral("/written.tif");
    if (!test::writeTiffFile(
            path, kCutWidth, kCutHeight, compression,
            [&](int y) { return test::rgbRow(kCutWidth, y, [&](int x, int y) { return picture.pixel(x, y); }); },
            rowsPerStrip, tileSide))
        return {};
    return test::tiffDirectoryFirst(path);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CutShort,
    ::testing::Values(
        CutCase{"png", [] { return pngOf(false); }}, CutCase{"png_interlaced", [] { return pngOf(true); }},
        CutCase{"gif", [] { return test::gifFile(test::pictureOf(kCutWidth, kCutHeight, true), false); }},
        CutCase{"gif_interlaced", [] { return test::gifFile(test::pictureOf(kCutWidth, kCutHeight, true), true); }},
        CutCase{"bmp_bottom_up",
                [] { return test::bmpFile(test::pictureOf(kCutWidth, kCutHeight, false), 24, false); }},
        CutCase{"bmp_top_down_indexed",
                [] { return test::bmpFile(test::pictureOf(kCutWidth, kCutHeight, true), 8, true); }},
        CutCase{"bmp_rle8", [] { return test::rleBmpFile(test::pictureOf(kCutWidth, kCutHeight, true), 8); }},
        CutCase{"bmp_rle4", [] { return test::rleBmpFile(test::pictureOf(kCutWidth, kCutHeight, true), 4); }},
        CutCase{"tiff_strips", [] { return tiffOf(COMPRESSION_NONE, 8); }},
        CutCase{"tiff_one_strip", [] { return tiffOf(COMPRESSION_NONE, kCutHeight); }},
        CutCase{"tiff_lzw_strips", [] { return tiffOf(COMPRESSION_LZW, 16); }},
        CutCase{"tiff_lzw_one_strip", [] { return tiffOf(COMPRESSION_LZW, kCutHeight); }},
        CutCase{"tiff_deflate_one_strip", [] { return tiffOf(COMPRESSION_ADOBE_DEFLATE, kCutHeight); }},
        CutCase{"tiff_packbits_one_strip", [] { return tiffOf(COMPRESSION_PACKBITS, kCutHeight); }},
        CutCase{"tiff_deflate_tiles", [] { return tiffOf(COMPRESSION_ADOBE_DEFLATE, 0, 32); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Floating-point samples (HDR merges, scientific cameras): each value taken within 0..1 (not
// a number: 0) and rounded to 8 bits, any alpha laid on white. The values are levels n / 255,
// so that each colour is n.
double level(int n)
{
    return n / 255.0;
}

// RGB: values below 0, above 1 and not a number in the first columns.
int rgbFloatLevel(int x, int y, int c)
{
    return (x * 7 + y * 3 + c * 80) % 256;
}

double rgbFloatValue(int x, int y, int c)
{
    if (x == 0 && c == 0)
        return -0.5;
    if (x == 1 && c == 1)
        return 1.5;
    if (x == 2 && c == 2)
        return std::nan("");
    return level(rgbFloatLevel(x, y, c));
}

QRgb rgbFloatPixel(int x, int y)
{
    const auto at = [&](int c) {
        return x == 0 && c == 0 ? 0 : x == 1 && c == 1 ? 255 : x == 2 && c == 2 ? 0 : rgbFloatLevel(x, y, c);
    };
    return qRgb(at(0), at(1), at(2));
}

int greyFloatLevel(int x, int y)
{
    return (x * 5 + y * 9) % 256;
}

QRgb greyFloatPixel(int x, int y)
{
    const int n = greyFloatLevel(x, y);
    return qRgb(n, n, n);
}

// Colours in steps of 5, so that laid on white at an alpha of 0.2 (unassociated) or 0.6
// (associated) each is a whole level; opaque on the left.
int alphaFloatLevel(int x, int y, int c)
{
    return 5 * ((x * 3 + y * 2 + c * 7) % 52);
}

bool opaqueAt(int x)
{
    return x < kWidth / 2;
}

QRgb unassociatedFloatPixel(int x, int y)
{
    const auto at = [&](int c) {
        const int n = alphaFloatLevel(x, y, c);
        return opaqueAt(x) ? n : n / 5 + 204; // n * 0.2 + 255 * 0.8
    };
    return qRgb(at(0), at(1), at(2));
}

QRgb associatedFloatPixel(int x, int y)
{
    const int n = alphaFloatLevel(x, y, 0);
    const int v = opaqueAt(x) ? n : n * 3 / 5 + 102; // premultiplied n * 0.6, and 255 * 0.4 of white
    return qRgb(v, v, v);
}

INSTANTIATE_TEST_SUITE_P(
    FloatTiffs, RoadsAgree,
    ::testing::Values(AgreeCase{"tiff_float_rgb_strips_predictor",
                                [](const QString& path) {
                                    test::FloatTiff f{kWidth, kHeight, 3};
                                    f.rowsPerStrip = 4;
                                    f.predictor = PREDICTOR_FLOATINGPOINT;
                                    return test::writeFloatTiff(path, f, rgbFloatValue);
                                },
                                rgbFloatPixel},
                      AgreeCase{"tiff_float_grey_tiles",
                                [](const QString& path) {
                                    test::FloatTiff f{kWidth, kHeight, 1};
                                    f.tileSide = 16;
                                    f.compression = COMPRESSION_LZW;
                                    return test::writeFloatTiff(
                                        path, f, [](int x, int y, int) { return level(greyFloatLevel(x, y)); });
                                },
                                greyFloatPixel},
                      AgreeCase{"tiff_half_rgba_planes_unassociated",
                                [](const QString& path) {
                                    test::FloatTiff f{
                                        kWidth, kHeight, 3, test::Alpha::Unassociated, 16, PLANARCONFIG_SEPARATE};
                                    f.rowsPerStrip = 5;
                                    return test::writeFloatTiff(path, f, [](int x, int y, int c) {
                                        return c == 3 ? (opaqueAt(x) ? 1.0 : 0.2) : level(alphaFloatLevel(x, y, c));
                                    });
                                },
                                unassociatedFloatPixel},
                      AgreeCase{"tiff_double_grey_associated_alpha_tiles_planes",
                                [](const QString& path) {
                                    test::FloatTiff f{
                                        kWidth, kHeight, 1, test::Alpha::Associated, 64, PLANARCONFIG_SEPARATE, 16};
                                    f.compression = COMPRESSION_NONE;
                                    return test::writeFloatTiff(path, f, [](int x, int y, int c) {
                                        const double alpha = opaqueAt(x) ? 1.0 : 0.6;
                                        return c == 1 ? alpha : level(alphaFloatLevel(x, y, 0)) * alpha;
                                    });
                                },
                                associatedFloatPixel}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zv
