// TIFF pictures read by strips, rows or tiles and reduced as they are read, for thumbnails
// and display copies: the result against the whole picture decoded by Qt's reader for every
// common kind of TIFF, the real sample, damaged and cut files, layouts read whole, and the
// memory a thumbnail of a huge picture takes.
#include "platform/imaging/imagefile.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace zv {
namespace {

enum class Alpha { None, Associated, Unassociated };

struct TiffKind
{
    const char* name;
    uint16_t photometric;
    uint16_t samples; // colour samples, without alpha
    uint16_t bits;
    uint16_t compression;
    Alpha alpha = Alpha::None;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint32_t tileSide = 0;     // 0: strips
    uint32_t rowsPerStrip = 0; // 0: one strip for the whole picture
    uint16_t orientation = ORIENTATION_TOPLEFT;
    int width = 403;
    int height = 301;
};

int samplesOf(const TiffKind& k)
{
    return k.samples + (k.alpha == Alpha::None ? 0 : 1);
}

// The 8-bit value of sample c of pixel (x, y): smooth ramps, with an alpha opaque on the left
// and fading on the right; colour is premultiplied where the alpha is associated.
int sampleValue(const TiffKind& k, int x, int y, int c)
{
    const int alpha = x < k.width / 2 ? 255 : (y * 255 / k.height);
    if (k.alpha != Alpha::None && c == k.samples)
        return alpha;
    const int v = ((x * 255 / k.width) + c * 80 + (y * 255 / k.height)) % 256;
    return k.alpha == Alpha::Associated ? v * alpha / 255 : v;
}

// One row of the picture in the file's layout: all samples of a pixel together, or the
// samples of one plane.
std::vector<uint8_t> rowBytes(const TiffKind& k, int y, int plane)
{
    const int perPixel = plane < 0 ? samplesOf(k) : 1;
    std::vector<uint8_t> row((size_t(k.width) * perPixel * k.bits + 7) / 8, 0);
    for (int x = 0; x < k.width; ++x) {
        for (int s = 0; s < perPixel; ++s) {
            const int c = plane < 0 ? s : plane;
            const size_t at = size_t(x) * perPixel + s;
            if (k.bits < 8) { // palette indices or grey levels, the first pixel in the highest bits
                const int v = ((x / 40) + (y / 30)) % (1 << k.bits);
                const size_t bit = at * k.bits;
                row[bit / 8] |= uint8_t(v << (8 - k.bits - bit % 8));
            } else if (k.bits == 16) {
                const uint16_t v = uint16_t(sampleValue(k, x, y, c) * 257 + (x % 7) * 31);
                std::memcpy(&row[at * 2], &v, 2); // native order, as libtiff writes it
            } else {
                row[at] = uint8_t(sampleValue(k, x, y, c));
            }
        }
    }
    return row;
}

// A TIFF opened for writing with libtiff, with the tags every picture has (its samples
// together unless changed); null when it cannot be made.
TIFF* createTiff(const QString& path, uint32_t width, uint32_t height, uint16_t samples, uint16_t bits,
                 uint16_t photometric, uint16_t compression)
{
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tif)
        return nullptr;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    return tif;
}

// Writes the kind with libtiff: by scanlines (strips), plane by plane, or tile by tile.
bool writeTiff(const QString& path, const TiffKind& k)
{
    TIFF* tif = createTiff(path, uint32_t(k.width), uint32_t(k.height), uint16_t(samplesOf(k)), k.bits, k.photometric,
                           k.compression);
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, k.planar);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, k.orientation);
    if (k.alpha != Alpha::None) {
        const uint16_t extra = k.alpha == Alpha::Associated ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (k.photometric == PHOTOMETRIC_PALETTE) {
        std::vector<uint16_t> red(size_t(1) << k.bits), green(red.size()), blue(red.size());
        for (size_t i = 0; i < red.size(); ++i) {
            red[i] = uint16_t((i * 97 % 256) * 257);
            green[i] = uint16_t((i * 53 % 256) * 257);
            blue[i] = uint16_t((255 - i * 31 % 256) * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    if (k.compression == COMPRESSION_ADOBE_DEFLATE)
        TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1); // quick to write
    if (k.compression == COMPRESSION_JPEG) {
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 90);
        if (k.photometric == PHOTOMETRIC_YCBCR)
            TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB); // given RGB rows
    }
    bool ok = true;
    if (k.tileSide) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, k.tileSide);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, k.tileSide);
        const int planes = k.planar == PLANARCONFIG_SEPARATE ? samplesOf(k) : 1;
        const size_t pixelBytes = size_t(k.planar == PLANARCONFIG_SEPARATE ? 1 : samplesOf(k)) * k.bits / 8;
        std::vector<uint8_t> tile(size_t(TIFFTileSize(tif)));
        for (int plane = 0; plane < planes && ok; ++plane) {
            for (uint32_t ty = 0; ty < uint32_t(k.height) && ok; ty += k.tileSide) {
                std::vector<std::vector<uint8_t>> rows;
                for (uint32_t y = ty; y < std::min(ty + k.tileSide, uint32_t(k.height)); ++y)
                    rows.push_back(rowBytes(k, int(y), planes > 1 ? plane : -1));
                for (uint32_t tx = 0; tx < uint32_t(k.width) && ok; tx += k.tileSide) {
                    std::fill(tile.begin(), tile.end(), 0);
                    for (size_t y = 0; y < rows.size(); ++y) {
                        const size_t from = tx * pixelBytes;
                        const size_t bytes = std::min(size_t(k.tileSide) * pixelBytes, rows[y].size() - from);
                        std::memcpy(&tile[y * k.tileSide * pixelBytes], &rows[y][from], bytes);
                    }
                    ok = TIFFWriteTile(tif, tile.data(), tx, ty, 0, uint16_t(plane)) >= 0;
                }
            }
        }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, k.rowsPerStrip ? k.rowsPerStrip : uint32_t(k.height));
        const int planes = k.planar == PLANARCONFIG_SEPARATE ? samplesOf(k) : 1;
        for (int plane = 0; plane < planes && ok; ++plane) {
            for (int y = 0; y < k.height && ok; ++y) {
                auto row = rowBytes(k, y, planes > 1 ? plane : -1);
                ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), uint16_t(plane)) >= 0;
            }
        }
    }
    TIFFClose(tif);
    return ok;
}

// The picture reduced by whole boxes of factor x factor pixels, each the rounded mean.
QImage boxMean(const QImage& image, int factor)
{
    QImage out((image.width() + factor - 1) / factor, (image.height() + factor - 1) / factor, QImage::Format_RGB32);
    for (int oy = 0; oy < out.height(); ++oy) {
        for (int ox = 0; ox < out.width(); ++ox) {
            long sum[3] = {};
            long n = 0;
            for (int y = oy * factor; y < std::min(image.height(), (oy + 1) * factor); ++y) {
                for (int x = ox * factor; x < std::min(image.width(), (ox + 1) * factor); ++x) {
                    const QRgb p = image.pixel(x, y);
                    sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p), ++n;
                }
            }
            out.setPixel(ox, oy, qRgb(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n), int((sum[2] + n / 2) / n)));
        }
    }
    return out;
}

// The largest difference of a channel between two images of one size; 255 when the sizes differ.
int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max(
                {most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return most;
}

class ReducedTiff : public ::testing::TestWithParam<TiffKind>
{
};

// Each kind is reduced by the whole number that still covers the asked size, and is the box
// mean of the whole picture as Qt's reader decodes it (in the file's own row order, transparent
// parts on white), from the file and from its bytes alike.
TEST_P(ReducedTiff, IsTheWholePictureAveragedInBoxes)
{
    const TiffKind k = GetParam();
    const QString path = test::tempDir() + QStringLiteral("/kind.tif");
    ASSERT_TRUE(writeTiff(path, k));
    const ImageLoad whole = loadImage(path);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    ASSERT_EQ(whole.image.size(), QSize(k.width, k.height));
    const QSize asked(k.width / 5, k.height / 4);
    const ImageLoad reduced = loadImageForSize(path, asked);
    ASSERT_TRUE(reduced.ok()) << reduced.result.message.toStdString();
    EXPECT_EQ(reduced.fullSize, QSize(k.width, k.height));
    EXPECT_EQ(reduced.image.format(), QImage::Format_RGB32);
    // 16-bit samples and alpha round to 8 bits a little differently in Qt and libtiff.
    EXPECT_LE(largestDifference(reduced.image, boxMean(whole.image, 4)), 1);
    const ImageLoad fromBytes = loadImageData(test::readFile(path), asked);
    ASSERT_TRUE(fromBytes.ok()) << fromBytes.result.message.toStdString();
    EXPECT_EQ(fromBytes.image, reduced.image);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReducedTiff,
    ::testing::Values(
        TiffKind{"rgb8_strips", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_NONE, Alpha::None, PLANARCONFIG_CONTIG, 0, 16},
        TiffKind{"rgb8_lzw_one_strip", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW},
        TiffKind{"rgb16_deflate", PHOTOMETRIC_RGB, 3, 16, COMPRESSION_ADOBE_DEFLATE, Alpha::None, PLANARCONFIG_CONTIG,
                 0, 8},
        TiffKind{"rgba8_unassociated", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_PACKBITS, Alpha::Unassociated},
        TiffKind{"rgba8_associated", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW, Alpha::Associated},
        TiffKind{"grey8", PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_LZW},
        TiffKind{"grey16", PHOTOMETRIC_MINISBLACK, 1, 16, COMPRESSION_NONE},
        TiffKind{"bilevel_g4", PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4},
        TiffKind{"palette4", PHOTOMETRIC_PALETTE, 1, 4, COMPRESSION_PACKBITS},
        TiffKind{"palette8", PHOTOMETRIC_PALETTE, 1, 8, COMPRESSION_NONE, Alpha::None, PLANARCONFIG_CONTIG, 0, 7},
        TiffKind{"cmyk8", PHOTOMETRIC_SEPARATED, 4, 8, COMPRESSION_LZW},
        TiffKind{"ycbcr_jpeg", PHOTOMETRIC_YCBCR, 3, 8, COMPRESSION_JPEG, Alpha::None, PLANARCONFIG_CONTIG, 0, 32},
        TiffKind{"rgb8_planes", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW, Alpha::None, PLANARCONFIG_SEPARATE, 0, 10},
        TiffKind{"rgb8_tiles", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_ADOBE_DEFLATE, Alpha::None, PLANARCONFIG_CONTIG, 64},
        TiffKind{"rgba8_tiles_planes", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW, Alpha::Unassociated,
                 PLANARCONFIG_SEPARATE, 32},
        TiffKind{"bottom_right", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_LZW, Alpha::None, PLANARCONFIG_CONTIG, 0, 20,
                 ORIENTATION_BOTRIGHT},
        TiffKind{"left_bottom_tiles", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_NONE, Alpha::None, PLANARCONFIG_CONTIG, 32, 0,
                 ORIENTATION_LEFTBOT}),
    [](const auto& info) { return std::string(info.param.name); });

// The real sample reduced by 2 is its whole picture averaged in boxes.
TEST(ReducedTiffFile, RealSampleReducedAsWhole)
{
    const QString data = qEnvironmentVariable("ZV_TESTDATA");
    if (data.isEmpty())
        GTEST_SKIP() << "ZV_TESTDATA is not set";
    const QString path = data + QStringLiteral("/formats/ExifTool.tif");
    const ImageLoad whole = loadImage(path);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    const ImageLoad reduced = loadImageForSize(path, whole.image.size() / 2);
    ASSERT_TRUE(reduced.ok()) << reduced.result.message.toStdString();
    EXPECT_EQ(reduced.fullSize, whole.image.size());
    EXPECT_LE(largestDifference(reduced.image, boxMean(whole.image, 2)), 1);
}

// A cut or damaged strip is no picture, with libtiff's reason; a layout libtiff's RGBA reader
// does not convert (floating-point samples) is read whole by Qt's reader as before.
TEST(ReducedTiffFile, DamagedCutAndUnconvertedFiles)
{
    // The LZW strip of a picture of noise (which does not compress), laid into a file of our
    // own whose directory stays whole when its strip is cut.
    const QString path = test::tempDir() + QStringLiteral("/noise.tif");
    {
        TIFF* tif = createTiff(path, 600, 400, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW);
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 400u);
        uint32_t seed = 1;
        std::vector<uint8_t> row(600 * 3);
        for (uint32_t y = 0; y < 400; ++y) {
            for (uint8_t& b : row)
                b = uint8_t((seed = seed * 1103515245 + 12345) >> 24);
            ASSERT_GE(TIFFWriteScanline(tif, row.data(), y, 0), 0);
        }
        TIFFClose(tif);
    }
    QByteArray strip;
    {
        TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
        ASSERT_NE(tif, nullptr);
        strip.resize(qsizetype(TIFFRawStripSize(tif, 0)));
        ASSERT_EQ(TIFFReadRawStrip(tif, 0, strip.data(), strip.size()), strip.size());
        TIFFClose(tif);
    }
    ASSERT_TRUE(test::writeFile(path, test::tiffWithStrip(600, 400, COMPRESSION_LZW, strip)));
    const ImageLoad sound = loadImageForSize(path, QSize(100, 100));
    ASSERT_TRUE(sound.ok()) << sound.result.message.toStdString();
    EXPECT_EQ(sound.image.size(), QSize(150, 100));

    struct Case
    {
        const char* name;
        QByteArray file;
    };
    const Case cases[] = {
        {"strip cut at 9/10", test::tiffWithStrip(600, 400, COMPRESSION_LZW, strip.left(strip.size() * 9 / 10))},
        {"strip cut at half", test::tiffWithStrip(600, 400, COMPRESSION_LZW, strip.left(strip.size() / 2))},
        {"strip claims more than the file holds",
         test::tiffWithStrip(600, 400, COMPRESSION_LZW, strip.left(strip.size() / 2), strip.size())},
        {"codes beyond any table", test::tiffWithStrip(600, 400, COMPRESSION_LZW, QByteArray(5000, char(0xFF)))},
    };
    for (const Case& c : cases) {
        const QString bad = test::tempDir() + QStringLiteral("/bad.tif");
        ASSERT_TRUE(test::writeFile(bad, c.file));
        const ImageLoad load = loadImageForSize(bad, QSize(100, 100));
        EXPECT_EQ(load.result.status, ImageStatus::NotAPicture) << c.name;
        EXPECT_FALSE(load.result.message.isEmpty()) << c.name;
        EXPECT_TRUE(load.image.isNull()) << c.name;
        const ImageLoad fromBytes = loadImageData(c.file, QSize(100, 100));
        EXPECT_EQ(fromBytes.result.status, ImageStatus::NotAPicture) << c.name;
    }

    TIFF* tif = createTiff(path, 300, 200, 3, 32, PHOTOMETRIC_RGB, COMPRESSION_NONE);
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_IEEEFP));
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16u);
    std::vector<float> row(300 * 3);
    for (uint32_t y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x)
            row[x * 3] = float(x) / 300, row[x * 3 + 1] = float(y) / 200, row[x * 3 + 2] = 0.5f;
        ASSERT_GE(TIFFWriteScanline(tif, row.data(), y, 0), 0);
    }
    TIFFClose(tif);
    const ImageLoad floats = loadImageForSize(path, QSize(50, 50));
    ASSERT_TRUE(floats.ok()) << floats.result.message.toStdString();
    EXPECT_EQ(floats.image.size(), QSize(300, 200));
    // Read whole, so its decode is counted whole.
    EXPECT_EQ(decodeMemoryEstimate(path, QSize(50, 50)),
              decodeMemoryEstimate(ImageType::Tiff, QSize(300, 200), QSize(50, 50)));
}

// A thumbnail of a 14000 x 14000 TIFF is made within 256 MB (the whole picture would take
// 750 MB in Qt's reader, and 1.5 GB with its 32-bit copy): in one compressed strip, read a
// little at a time, and in tiles, read a row of tiles at a time. Measured in a child process
// of its own.
TEST(ReducedTiffFile, ThumbnailOfAHugePictureWithinItsMemoryBudget)
{
    for (const uint32_t tileSide : {0u, 512u}) {
        TiffKind huge{"huge",      PHOTOMETRIC_RGB,     3,       8, COMPRESSION_ADOBE_DEFLATE,
                      Alpha::None, PLANARCONFIG_CONTIG, tileSide};
        huge.width = huge.height = 14000;
        const QString path = test::tempDir() + QStringLiteral("/huge.tif");
        ASSERT_TRUE(writeTiff(path, huge)) << tileSide;
        const test::ChildLoad load = test::loadForSizeInChild(path, QSize(160, 120));
        ASSERT_TRUE(load.reported) << tileSide;
        EXPECT_TRUE(load.ok) << tileSide;
        // Reduced by 87: 161 x 161, which the caller scales to its thumbnail.
        EXPECT_EQ(load.size, QSize(161, 161)) << tileSide;
        EXPECT_GT(load.peakBytes, 0) << tileSide;
        EXPECT_LT(load.peakBytes, qint64(256) * 1024 * 1024)
            << tileSide << ": peak " << load.peakBytes / (1024 * 1024) << " MB";
        // The decode budget counts what the read holds, not the 1.5 GB of a whole decode, so
        // an album of such pictures has several made at once.
        const qint64 estimate = decodeMemoryEstimate(path, QSize(320, 240));
        EXPECT_GT(estimate, qint64(161) * 161 * 4) << tileSide;
        EXPECT_LT(estimate, qint64(64) * 1024 * 1024) << tileSide;
        EXPECT_EQ(decodeMemoryEstimateData(test::readFile(path), QSize(320, 240)), estimate) << tileSide;
        // The top right box (x from 13920, y below 87) holds the ramps' values there.
        long sum[3] = {};
        long n = 0;
        for (int y = 0; y < 87; ++y)
            for (int x = 13920; x < 14000; ++x, ++n)
                for (int c = 0; c < 3; ++c)
                    sum[c] += sampleValue(huge, x, y, c);
        EXPECT_EQ(load.topRight & 0xffffff,
                  qRgb(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n), int((sum[2] + n / 2) / n)) & 0xffffff)
            << tileSide;
    }
}

} // namespace
} // namespace zv
