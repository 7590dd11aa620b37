// TIFF pictures read by strips, rows or tiles and reduced as they are read, for thumbnails
// and display copies: the result against the whole picture decoded by Qt's reader for every
// common kind of TIFF, the real sample, damaged and cut files, layouts read whole, and the
// memory a thumbnail of a huge picture takes.
#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagereasons.h"
#include "platform/imaging/imageregion.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/platform/imaging/tiffkinds.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace zv {
namespace {

using test::Alpha;
using test::boxMean;
using test::createTiff;
using test::sampleValue;
using test::TiffKind;
using test::writeTiff;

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

// A strip the file holds whole that does not decode (its data cut before the directory, or
// damaged) is no picture, with libtiff's reason; floating-point samples, which libtiff's RGBA
// reader does not convert, are reduced as they are read and counted so.
TEST(ReducedTiffFile, DamagedCutAndFloatingPointFiles)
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
    EXPECT_EQ(floats.image.size(), QSize(75, 50));
    EXPECT_EQ(floats.fullSize, QSize(300, 200));
    // Counted by what the read holds, not as a whole decode.
    EXPECT_LT(decodeMemoryEstimate(path, QSize(50, 50)),
              decodeMemoryEstimate(ImageType::Tiff, QSize(300, 200), QSize(50, 50)) / 4);
}

// Rows of noise (which does not compress) for a picture 600 pixels wide.
QByteArray noiseRow(int y)
{
    uint32_t seed = uint32_t(y) * 7919u + 1u;
    QByteArray row(600 * 3, Qt::Uninitialized);
    for (char& b : row)
        b = char((seed = seed * 1103515245 + 12345) >> 24);
    return row;
}

// A file cut short shows the strips it holds on every road, and is incomplete, a strip it holds
// whole that does not decode in the plain fill; one whose directory is past its end, or that
// holds no strip, is no picture, with the reason.
TEST(ReducedTiffFile, CutShortShowsTheStripsHeldUnlessDamaged)
{
    const QString written = test::tempDir() + QStringLiteral("/written.tif");
    ASSERT_TRUE(test::writeTiffFile(written, 600, 400, COMPRESSION_ADOBE_DEFLATE, noiseRow, 40));
    const QByteArray directoryLast = test::readFile(written);
    const QByteArray sound = test::tiffDirectoryFirst(written);
    ASSERT_FALSE(sound.isEmpty());
    const ImageLoad whole = loadImageData(sound);
    ASSERT_TRUE(whole.ok() && whole.incomplete.isEmpty());
    // The fourth strip (rows 120-159) damaged in the middle, the file cut in the seventh.
    QByteArray damaged = sound.first(sound.size() * 65 / 100);
    const qsizetype fourth = sound.size() * 35 / 100;
    for (qsizetype i = fourth; i < fourth + 64; ++i)
        damaged[i] = char(damaged[i] ^ 0x5A);
    struct Case
    {
        const char* name;
        QByteArray file;
        int rowsShown;                    // the top rows the sound picture's; -1: refused
        int filledFrom = 0, filledTo = 0; // of those, the rows of a damaged strip, filled
    };
    const Case cases[] = {
        {"cut in the seventh strip", sound.first(sound.size() * 65 / 100), 240},
        {"cut with its directory", directoryLast.first(directoryLast.size() * 65 / 100), -1},
        {"cut before its strips", sound.first(400), -1},
        {"damaged and cut", damaged, 240, 120, 160},
    };
    const QString path = test::tempDir() + QStringLiteral("/cut.tif");
    for (const Case& c : cases) {
        ASSERT_TRUE(test::writeFile(path, c.file));
        const ImageLoad loads[] = {loadImage(path), loadImageForSize(path, QSize(300, 200)),
                                   loadImageRegion(path, QRect(0, 0, 600, 400)), loadImageData(c.file)};
        for (const ImageLoad& load : loads) {
            if (c.rowsShown < 0) {
                EXPECT_EQ(load.result.status, ImageStatus::NotAPicture) << c.name;
                EXPECT_FALSE(load.result.message.isEmpty()) << c.name;
                EXPECT_TRUE(load.image.isNull()) << c.name;
                continue;
            }
            ASSERT_TRUE(load.ok()) << c.name << ": " << load.result.message.toStdString();
            EXPECT_EQ(load.incomplete, QStringLiteral("picture data ends early")) << c.name;
            EXPECT_EQ(load.fullSize, QSize(600, 400)) << c.name;
        }
        if (c.rowsShown < 0)
            continue;
        // The strips held whole are the sound picture's, the cut one's rows decided by its
        // bytes too, the rest plain.
        const QImage& cut = loads[0].image;
        for (int y = 0; y < c.rowsShown; ++y) {
            if (y >= c.filledFrom && y < c.filledTo) {
                for (int x = 0; x < 600; x += 37)
                    ASSERT_EQ(cut.pixel(x, y), kMissingPixel) << c.name << " " << x << "," << y;
            } else {
                ASSERT_EQ(cut.copy(0, y, 600, 1), whole.image.copy(0, y, 600, 1)) << c.name << " row " << y;
            }
        }
        int rows = c.rowsShown;
        while (rows < 400 && cut.copy(0, rows, 600, 1) == whole.image.copy(0, rows, 600, 1))
            ++rows;
        EXPECT_GT(rows, c.rowsShown) << c.name; // some rows of the cut strip
        for (int y = rows; y < 400; ++y)
            for (int x = 0; x < 600; x += 37)
                ASSERT_EQ(cut.pixel(x, y), kMissingPixel) << c.name << " " << x << "," << y;
        EXPECT_EQ(loads[2].image, cut) << c.name;
        EXPECT_EQ(loads[3].image, cut) << c.name;
        EXPECT_LE(largestDifference(loads[1].image, boxMean(cut, 2)), 1) << c.name;
    }
}

// Blocks of four colours (a light grey among them), which deflate and LZW store as references
// back: bytes guessed past a cut repeat them in the wrong place. None is the plain fill.
QRgb blockColour(int x, int y)
{
    static const QRgb kColours[] = {qRgb(226, 226, 226), qRgb(226, 136, 214), qRgb(10, 20, 30), qRgb(255, 255, 255)};
    uint32_t h = (uint32_t(x / 4) * 40503u) ^ (uint32_t(y / 2) * 69069u) ^ 4055616904u;
    h = (h ^ (h >> 13)) * 0x5bd1e995u;
    return kColours[(h ^ (h >> 15)) % 4];
}

// Compressions whose data refers back to what it decoded before.
constexpr struct
{
    const char* name;
    int compression;
} kReferringBack[] = {{"deflate", COMPRESSION_ADOBE_DEFLATE}, {"lzw", COMPRESSION_LZW}};

// A file cut at every byte (a transfer that stopped) shows no pixel its bytes do not decide:
// of a strip cut short only the rows that every code up to the cut makes (a back-reference or
// code past the cut may not be guessed), every other pixel the plain fill; it says it is
// incomplete on every road exactly when a pixel is filled, and every road shows the same.
TEST(ReducedTiffFile, EveryCutShowsOnlyWhatItsBytesDecide)
{
    constexpr int kW = 40, kH = 30, kStripRows = 6;
    for (const auto& kind : kReferringBack) {
        const QString written = test::tempDir() + QStringLiteral("/repeating.tif");
        ASSERT_TRUE(test::writeTiffFile(
            written, kW, kH, kind.compression, [](int y) { return test::rgbRow(kW, y, blockColour); }, kStripRows));
        const QByteArray whole = test::tiffDirectoryFirst(written);
        const ImageLoad original = loadImageData(whole);
        ASSERT_TRUE(original.ok() && original.incomplete.isEmpty()) << kind.name;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_NE(original.image.pixel(x, y), kMissingPixel);
        const QString path = test::tempDir() + QStringLiteral("/cut.tif");
        int partlyShownStrips = 0; // cuts whose cut strip shows some of its rows
        int completeCuts = 0;      // cuts that miss no pixel (only the data's end is cut)
        for (qsizetype size = 1; size < whole.size(); ++size) {
            const QByteArray bytes = whole.first(size);
            ASSERT_TRUE(test::writeFile(path, bytes));
            const ImageLoad all = loadImage(path);
            const ImageLoad rect = loadImageRegion(path, QRect(0, 0, kW, kH));
            const ImageLoad reduced = loadImageForSize(path, QSize(kW / 2, kH / 2));
            const ImageLoad fromBytes = loadImageData(bytes, QSize(kW / 2, kH / 2));
            for (const ImageLoad* load : {&rect, &reduced, &fromBytes}) {
                ASSERT_EQ(load->ok(), all.ok()) << kind.name << " cut at " << size;
                EXPECT_EQ(load->incomplete, all.incomplete) << kind.name << " cut at " << size;
            }
            if (!all.ok())
                continue;
            int filled = 0, firstFilledRow = -1;
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const QRgb p = all.image.pixel(x, y);
                    if (p == original.image.pixel(x, y))
                        continue;
                    ASSERT_EQ(p, kMissingPixel) << kind.name << " cut at " << size << ": " << x << "," << y;
                    ++filled;
                    firstFilledRow = firstFilledRow < 0 ? y : firstFilledRow;
                }
            }
            EXPECT_EQ(!all.incomplete.isEmpty(), filled > 0) << kind.name << " cut at " << size;
            EXPECT_EQ(rect.image, all.image) << kind.name << " cut at " << size;
            partlyShownStrips += firstFilledRow % kStripRows != 0;
            completeCuts += filled == 0;
        }
        EXPECT_GT(partlyShownStrips, 0) << kind.name;
        if (kind.compression == COMPRESSION_ADOBE_DEFLATE) {
            EXPECT_GT(completeCuts, 0) << kind.name; // cut in the last strip's checksum
        }
    }
}

// A tiled file with a byte of a tile's data damaged (bit rot on a card or disk) shows the same
// on every road: the whole picture, each tile's rectangle at 100 %, a thumbnail and the picture
// from its bytes agree on whether it is a picture, on its note and on its pixels, and every
// tile but the damaged one is the sound picture's. A damaged deflate stream may run past its
// tile's end, which libtiff took for a whole tile without writing its last bytes.
TEST(ReducedTiffFile, EveryDamagedTileByteShowsTheSameOnEveryRoad)
{
    constexpr int kW = 40, kH = 30, kTile = 16;
    const QRect tiles[] = {QRect(0, 0, 16, 16),  QRect(16, 0, 16, 16),  QRect(32, 0, 8, 16),
                           QRect(0, 16, 16, 14), QRect(16, 16, 16, 14), QRect(32, 16, 8, 14)};
    for (const auto& kind : kReferringBack) {
        const QString written = test::tempDir() + QStringLiteral("/tiles.tif");
        ASSERT_TRUE(test::writeTiffFile(
            written, kW, kH, kind.compression, [](int y) { return test::rgbRow(kW, y, blockColour); }, 0, kTile));
        const QByteArray whole = test::tiffDirectoryFirst(written);
        const ImageLoad original = loadImageData(whole);
        ASSERT_TRUE(original.ok() && original.incomplete.isEmpty()) << kind.name;
        std::vector<std::pair<uint64_t, uint64_t>> stored; // each tile's offset and byte count
        {
            ASSERT_TRUE(test::writeFile(written, whole));
            TIFF* tif = TIFFOpen(written.toLocal8Bit().constData(), "r");
            ASSERT_NE(tif, nullptr);
            ASSERT_EQ(TIFFNumberOfTiles(tif), std::size(tiles));
            for (uint32_t t = 0; t < TIFFNumberOfTiles(tif); ++t)
                stored.emplace_back(TIFFGetStrileOffset(tif, t), TIFFGetStrileByteCount(tif, t));
            TIFFClose(tif);
        }
        const QString path = test::tempDir() + QStringLiteral("/damaged.tif");
        int shownDamaged = 0; // damaged files shown with their damaged tile unlike the sound one
        for (size_t tile = 0; tile < stored.size(); ++tile) {
            for (uint64_t at = stored[tile].first; at < stored[tile].first + stored[tile].second; ++at) {
                QByteArray bytes = whole;
                bytes[qsizetype(at)] = char(bytes[qsizetype(at)] ^ 0xFF);
                ASSERT_TRUE(test::writeFile(path, bytes));
                const ImageLoad all = loadImage(path);
                const ImageLoad reduced = loadImageForSize(path, QSize(kW / 2, kH / 2));
                const ImageLoad fromBytes = loadImageData(bytes, QSize(kW / 2, kH / 2));
                for (const ImageLoad* load : {&reduced, &fromBytes}) {
                    ASSERT_EQ(load->ok(), all.ok()) << kind.name << " damaged at " << at;
                    EXPECT_EQ(load->incomplete, all.incomplete) << kind.name << " damaged at " << at;
                }
                if (!all.ok())
                    continue;
                for (const QRect& rect : tiles) {
                    const ImageLoad part = loadImageRegion(path, rect);
                    ASSERT_TRUE(part.ok()) << kind.name << " damaged at " << at;
                    EXPECT_EQ(part.incomplete, all.incomplete) << kind.name << " damaged at " << at;
                    ASSERT_EQ(part.image, all.image.copy(rect)) << kind.name << " damaged at " << at;
                    if (rect != tiles[tile])
                        ASSERT_EQ(part.image, original.image.copy(rect)) << kind.name << " damaged at " << at;
                }
                EXPECT_LE(largestDifference(reduced.image, boxMean(all.image, 2)), 1)
                    << kind.name << " damaged at " << at;
                shownDamaged += all.image.copy(tiles[tile]) != original.image.copy(tiles[tile]);
            }
        }
        EXPECT_GT(shownDamaged, 0) << kind.name;
    }
}

// A file damaged in place (bit rot on an old CD or card: its length unchanged), of each kind
// of data, by each kind of damage.
struct InPlaceCase
{
    const char* name;
    int compression;
    int stripRows; // 0: in tiles
    int tileSide;
    // Whether the data tells a damaged part: deflate's checksum does, LZW and PackBits may
    // decode damage into other colours unknown.
    bool told;
    // Whether some of the damages fill a part: deflate's checksum tells, LZW codes that run past
    // their part's rows or lose their end code do.
    bool fills;
};

enum class Damage { BitAt30, BitAt70, SectorZeroed };

class DamagedInPlaceTiff : public ::testing::TestWithParam<InPlaceCase>
{
};

// Every road (the whole picture, a thumbnail, the fitted view, 100 % rectangles and the
// picture from its bytes) shows the same pixels and the same note: each strip or tile that
// decodes is the sound picture's, a damaged one the plain fill, and the note says the data is
// damaged exactly where pixels are filled or (where the data tells) wrong.
TEST_P(DamagedInPlaceTiff, ShowsItsSoundPartsTheSameOnEveryRoad)
{
    const InPlaceCase c = GetParam();
    constexpr int kW = 256, kH = 160;
    const QString written = test::tempDir() + QStringLiteral("/in-place.tif");
    ASSERT_TRUE(test::writeTiffFile(
        written, kW, kH, c.compression, [](int y) { return test::rgbRow(kW, y, blockColour); }, c.stripRows,
        c.tileSide));
    const QByteArray sound = test::tiffDirectoryFirst(written);
    const ImageLoad original = loadImageData(sound);
    ASSERT_TRUE(original.ok() && original.incomplete.isEmpty()) << c.name;
    qint64 dataStart = sound.size(), dataEnd = 0;
    {
        ASSERT_TRUE(test::writeFile(written, sound));
        TIFF* tif = TIFFOpen(written.toLocal8Bit().constData(), "r");
        ASSERT_NE(tif, nullptr);
        const uint32_t parts = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
        ASSERT_GT(parts, 4u) << c.name;
        for (uint32_t i = 0; i < parts; ++i) {
            dataStart = std::min<qint64>(dataStart, qint64(TIFFGetStrileOffset(tif, i)));
            dataEnd = std::max<qint64>(dataEnd, qint64(TIFFGetStrileOffset(tif, i) + TIFFGetStrileByteCount(tif, i)));
        }
        TIFFClose(tif);
    }
    ASSERT_GT(dataEnd - dataStart, 2048) << c.name;
    const QString path = test::tempDir() + QStringLiteral("/damaged-in-place.tif");
    const QRect quarters[] = {QRect(0, 0, kW / 2, kH / 2), QRect(kW / 2, 0, kW / 2, kH / 2),
                              QRect(0, kH / 2, kW / 2, kH / 2), QRect(kW / 2, kH / 2, kW / 2, kH / 2)};
    int shown = 0;
    for (const Damage damage : {Damage::BitAt30, Damage::BitAt70, Damage::SectorZeroed}) {
        // Several places near each share of the data, so that a damage that happens to change
        // nothing does not decide the case.
        for (int shift = 0; shift < 5; ++shift) {
            QByteArray bytes = sound;
            const qint64 span = dataEnd - dataStart;
            std::string where;
            if (damage == Damage::SectorZeroed) {
                const qint64 at = (dataStart + span / 2 + shift * 512) / 512 * 512;
                for (qint64 i = at; i < std::min<qint64>(at + 512, bytes.size()); ++i)
                    bytes[qsizetype(i)] = 0;
                where = "sector at " + std::to_string(at);
            } else {
                const qint64 at = dataStart + span * (damage == Damage::BitAt30 ? 30 : 70) / 100 + shift * 7;
                bytes[qsizetype(at)] = char(bytes[qsizetype(at)] ^ (1 << (shift % 8)));
                where = "bit at " + std::to_string(at);
            }
            ASSERT_EQ(bytes.size(), sound.size());
            ASSERT_TRUE(test::writeFile(path, bytes));
            const ImageLoad all = loadImage(path);
            ASSERT_TRUE(all.ok()) << c.name << " " << where << ": " << all.result.message.toStdString();
            ASSERT_EQ(all.image.size(), QSize(kW, kH)) << c.name << " " << where;
            const ImageLoad fromBytes = loadImageData(bytes);
            const ImageLoad fitted = loadImageForSize(path, QSize(kW / 2, kH / 2));
            const ImageLoad thumbnail = loadImageForSize(path, QSize(kW / 8, kH / 8));
            const ImageLoad thumbnailFromBytes = loadImageData(bytes, QSize(kW / 8, kH / 8));
            for (const ImageLoad* load : {&fromBytes, &fitted, &thumbnail, &thumbnailFromBytes}) {
                ASSERT_TRUE(load->ok()) << c.name << " " << where << ": " << load->result.message.toStdString();
                EXPECT_EQ(load->incomplete, all.incomplete) << c.name << " " << where;
            }
            EXPECT_EQ(fromBytes.image, all.image) << c.name << " " << where;
            EXPECT_LE(largestDifference(fitted.image, boxMean(all.image, 2)), 1) << c.name << " " << where;
            EXPECT_LE(largestDifference(thumbnail.image, boxMean(all.image, 8)), 1) << c.name << " " << where;
            EXPECT_EQ(thumbnailFromBytes.image, thumbnail.image) << c.name << " " << where;
            for (const QRect& rect : quarters) {
                const ImageLoad part = loadImageRegion(path, rect);
                ASSERT_TRUE(part.ok()) << c.name << " " << where;
                EXPECT_EQ(part.incomplete, all.incomplete) << c.name << " " << where;
                EXPECT_EQ(part.image, all.image.copy(rect)) << c.name << " " << where;
            }
            int filled = 0, wrong = 0;
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const QRgb p = all.image.pixel(x, y);
                    filled += p == kMissingPixel;
                    wrong += p != kMissingPixel && p != original.image.pixel(x, y);
                }
            }
            shown += filled > 0 && filled < kW * kH;
            if (c.told) {
                EXPECT_EQ(wrong, 0) << c.name << " " << where;
                EXPECT_EQ(all.incomplete.isEmpty(), filled == 0) << c.name << " " << where;
            } else if (filled > 0) {
                EXPECT_FALSE(all.incomplete.isEmpty()) << c.name << " " << where;
            }
            if (!all.incomplete.isEmpty()) {
                EXPECT_EQ(all.incomplete, QStringLiteral("damaged TIFF data")) << c.name << " " << where;
                EXPECT_EQ(incompleteReasonForUser(all.incomplete),
                          QStringLiteral("不完全な画像: TIFF のデータが壊れています"));
            }
        }
    }
    // Damage that the data tells fills a part and shows the rest.
    if (c.fills) {
        EXPECT_GT(shown, 0) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Originals, DamagedInPlaceTiff,
                         ::testing::Values(InPlaceCase{"deflate_strips", COMPRESSION_ADOBE_DEFLATE, 16, 0, true, true},
                                           InPlaceCase{"deflate_tiles", COMPRESSION_ADOBE_DEFLATE, 0, 64, true, true},
                                           InPlaceCase{"lzw_strips", COMPRESSION_LZW, 16, 0, false, true},
                                           InPlaceCase{"lzw_tiles", COMPRESSION_LZW, 0, 64, false, true},
                                           InPlaceCase{"packbits_strips", COMPRESSION_PACKBITS, 16, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// PackBits runs that cross a row's end (from damage, or a writer that packs a strip whole)
// decode to the same pixels on every road: the whole picture, the fitted view, a rectangle at
// 100 % and the picture from its bytes.
TEST(ReducedTiffFile, PackBitsRunsAcrossRowsShowTheSameOnEveryRoad)
{
    // Four RGB pixels a row: a run of 24 bytes (two rows), then a run of 12 bytes.
    const QByteArray data("\xE9\x40\xF5\x80", 4);
    const QByteArray bytes = test::tiffWithStrip(4, 2, COMPRESSION_PACKBITS, data);
    const QString path = test::tempDir() + QStringLiteral("/packbits-across.tif");
    ASSERT_TRUE(test::writeFile(path, bytes));
    const ImageLoad all = loadImage(path);
    ASSERT_TRUE(all.ok()) << all.result.message.toStdString();
    ASSERT_EQ(all.image.size(), QSize(4, 2));
    // The first run goes on into the second row, as a strip decoded whole reads it.
    EXPECT_EQ(all.image.pixel(0, 0), qRgb(0x40, 0x40, 0x40));
    EXPECT_EQ(all.image.pixel(3, 1), qRgb(0x40, 0x40, 0x40));
    const ImageLoad fromBytes = loadImageData(bytes);
    const ImageLoad fitted = loadImageForSize(path, QSize(2, 1));
    const ImageLoad second = loadImageRegion(path, QRect(0, 1, 4, 1));
    for (const ImageLoad* load : {&fromBytes, &fitted, &second})
        ASSERT_TRUE(load->ok()) << load->result.message.toStdString();
    EXPECT_EQ(fromBytes.image, all.image);
    EXPECT_EQ(second.image, all.image.copy(0, 1, 4, 1));
    EXPECT_LE(largestDifference(fitted.image, boxMean(all.image, 2)), 1);
}

// A file cut short whose directory was written after its pixels (as libtiff writes it) is
// refused on every road as a file that ends before its directory, and told so to the user; a
// file whose directory is whole is not.
TEST(ReducedTiffFile, CutBeforeItsDirectoryIsToldSo)
{
    const QString written = test::tempDir() + QStringLiteral("/directory-last.tif");
    ASSERT_TRUE(test::writeTiffFile(
        written, 200, 150, COMPRESSION_LZW, [](int y) { return test::rgbRow(200, y, blockColour); }, 16));
    const QByteArray whole = test::readFile(written);
    const QString path = test::tempDir() + QStringLiteral("/cut-directory.tif");
    for (const qsizetype size : {qsizetype(8), whole.size() * 6 / 10, whole.size() - 40}) {
        const QByteArray bytes = whole.first(size);
        ASSERT_TRUE(test::writeFile(path, bytes));
        const ImageResult results[] = {readImageInfo(path).result,
                                       loadImage(path).result,
                                       loadImageForSize(path, QSize(100, 100)).result,
                                       loadImageRegion(path, QRect(0, 0, 10, 10)).result,
                                       readImageInfoData(bytes).result,
                                       loadImageData(bytes, QSize(100, 100)).result};
        for (const ImageResult& result : results) {
            EXPECT_EQ(result.status, ImageStatus::NotAPicture) << size;
            EXPECT_EQ(result.message, QStringLiteral("the TIFF file ends before its directory")) << size;
            EXPECT_EQ(imageReasonForUser(result),
                      QStringLiteral("ファイルが途中で終わっていて、TIFF の画像の情報（ディレクトリ）がありません"))
                << size;
        }
    }
    const ImageLoad claiming = loadImageData(test::tiffHeaderClaiming(14000, 14000), QSize(100, 100));
    EXPECT_FALSE(claiming.ok());
    EXPECT_NE(claiming.result.message, QStringLiteral("the TIFF file ends before its directory"));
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
        ASSERT_TRUE(test::sharedTiff(path, huge)) << tileSide;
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
