// PNG pictures read row by row and reduced as they are read, for thumbnails and display
// copies: the result against the whole picture, every kind of PNG, interlaced files (read pass
// by pass), cut files, and the memory a thumbnail of a huge picture takes.
#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagereasons.h"
#include "platform/imaging/imageregion.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace zv {
namespace {

struct PngKind
{
    const char* name;
    int colourType;
    int bitDepth;
    int width, height;
    bool interlaced = false;
};

class ReducedPng : public ::testing::TestWithParam<PngKind>
{
};

// Each kind is reduced to the size that still covers the asked one, and looks as the whole
// picture does at that size (transparent parts on white).
TEST_P(ReducedPng, LooksAsTheWholePictureAtTheReducedSize)
{
    const PngKind k = GetParam();
    const QString path = test::tempDir() + QStringLiteral("/kind.png");
    const int channels = k.colourType == PNG_COLOR_TYPE_RGB          ? 3
                         : k.colourType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : k.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                     : 1;
    const int bytesPerSample = k.bitDepth == 16 ? 2 : 1;
    ASSERT_TRUE(
        test::writePngFile(path, k.width, k.height, k.colourType, k.bitDepth, k.interlaced, [&](int y, png_bytep row) {
            if (k.bitDepth < 8) { // indices packed, the first pixel in the highest bits
                std::fill(row, row + (k.width * k.bitDepth + 7) / 8, png_byte(0));
                for (int x = 0; x < k.width; ++x) {
                    const int bit = x * k.bitDepth;
                    row[bit / 8] |= png_byte((((x / 40) + (y / 30)) % 4) << (8 - k.bitDepth - bit % 8));
                }
                return;
            }
            for (int x = 0; x < k.width; ++x) {
                for (int c = 0; c < channels; ++c) {
                    int v = ((x * 255 / k.width) + c * 80 + (y * 255 / k.height)) % 256;
                    if ((channels == 4 && c == 3) || (channels == 2 && c == 1))
                        v = x < k.width / 2 ? 255 : (y * 255 / k.height); // opaque left, fading right
                    for (int b = 0; b < bytesPerSample; ++b)
                        row[(x * channels + c) * bytesPerSample + b] = png_byte(v);
                }
            }
        }));
    const ImageLoad whole = loadImage(path);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    const QSize asked(k.width / 5, k.height / 4);
    const ImageLoad reduced = loadImageForSize(path, asked);
    ASSERT_TRUE(reduced.ok()) << reduced.result.message.toStdString();
    EXPECT_EQ(reduced.fullSize, QSize(k.width, k.height));
    // Reduced by 4 (the whole number that still covers both sides), the last box partial.
    EXPECT_EQ(reduced.image.size(), QSize((k.width + 3) / 4, (k.height + 3) / 4));
    EXPECT_EQ(reduced.image.format(), QImage::Format_RGB32);
    const QImage expected = whole.image.scaled(reduced.image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(test::meanDifference(reduced.image, expected), k.colourType == PNG_COLOR_TYPE_PALETTE ? 10.0 : 6.0);
    // The same from the file's bytes in memory.
    const ImageLoad fromBytes = loadImageData(test::readFile(path), asked);
    ASSERT_TRUE(fromBytes.ok());
    EXPECT_EQ(fromBytes.image, reduced.image);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReducedPng,
                         ::testing::Values(PngKind{"rgb8", PNG_COLOR_TYPE_RGB, 8, 403, 301},
                                           PngKind{"rgb16", PNG_COLOR_TYPE_RGB, 16, 400, 300},
                                           PngKind{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, 402, 299},
                                           PngKind{"grey8", PNG_COLOR_TYPE_GRAY, 8, 400, 300},
                                           PngKind{"greyalpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 400, 300},
                                           PngKind{"palette2", PNG_COLOR_TYPE_PALETTE, 2, 401, 303},
                                           // Sizes that leave the last passes' columns and rows short.
                                           PngKind{"rgb8interlaced", PNG_COLOR_TYPE_RGB, 8, 403, 301, true},
                                           PngKind{"rgba16interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, 402, 299, true},
                                           PngKind{"palette2interlaced", PNG_COLOR_TYPE_PALETTE, 2, 401, 303, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReducedPngFile, CutFilesShowWhatDecodedOrAreRefused)
{
    // Noise does not compress: a cut leaves rows (or a later pass) without data. What decoded
    // shows, the rest plainly; a cut before any row is no picture.
    for (const bool interlaced : {false, true}) {
        const QString path = test::tempDir() + QStringLiteral("/noisy.png");
        uint32_t seed = 1;
        ASSERT_TRUE(test::writePngFile(path, 600, 400, PNG_COLOR_TYPE_RGB, 8, interlaced, [&](int, png_bytep row) {
            for (int i = 0; i < 600 * 3; ++i)
                row[i] = png_byte((seed = seed * 1103515245 + 12345) >> 24);
        }));
        const QByteArray whole = test::readFile(path);
        for (const qsizetype keep : {whole.size() * 9 / 10, whole.size() / 2, qsizetype(200)}) {
            const QString cut = test::tempDir() + QStringLiteral("/cut.png");
            ASSERT_TRUE(test::writeFile(cut, whole.left(keep)));
            const ImageLoad load = loadImageForSize(cut, QSize(100, 100));
            if (keep == 200) {
                EXPECT_EQ(load.result.status, ImageStatus::NotAPicture) << keep << " interlaced " << interlaced;
                EXPECT_TRUE(load.image.isNull()) << keep;
                continue;
            }
            ASSERT_TRUE(load.ok()) << keep << " interlaced " << interlaced;
            EXPECT_EQ(load.incomplete, QStringLiteral("picture data ends early"));
            EXPECT_EQ(load.image.size(), QSize(150, 100));
        }
    }
}

// A thumbnail of a 14000 x 14000 PNG (of a few hundred kilobytes) is made within 256 MB: the
// whole picture would take 750 MB. Measured in a child process of its own, whose peak is
// that of the thumbnail alone and this test program.
TEST(ReducedPngFile, ThumbnailOfAHugePictureWithinItsMemoryBudget)
{
    const QString path = test::tempDir() + QStringLiteral("/huge.png");
    constexpr int kSide = 14000;
    ASSERT_TRUE(test::writePngFile(
        path, kSide, kSide, PNG_COLOR_TYPE_RGB, 8, false,
        [](int y, png_bytep row) {
            for (int x = 0; x < kSide; ++x) {
                row[x * 3] = png_byte(x * 255 / kSide);
                row[x * 3 + 1] = png_byte(y * 255 / kSide);
                row[x * 3 + 2] = png_byte(((x / 1000) + (y / 1000)) % 2 ? 200 : 50);
            }
        },
        1));
    const test::ChildLoad load = test::loadForSizeInChild(path, QSize(160, 120));
    ASSERT_TRUE(load.reported);
    EXPECT_TRUE(load.ok);
    // Reduced by 87 (14000 / 160, which still covers 120 too): 161 x 161, which the caller
    // scales to its thumbnail.
    EXPECT_EQ(load.size, QSize(161, 161));
    EXPECT_GT(load.peakBytes, 0);
    EXPECT_LT(load.peakBytes, qint64(256) * 1024 * 1024) << "peak " << load.peakBytes / (1024 * 1024) << " MB";
    // The decode budget counts what the read holds, not the 1.5 GB of a whole decode, so an
    // album of such pictures has several made at once.
    const qint64 estimate = decodeMemoryEstimate(path, QSize(320, 240));
    EXPECT_GT(estimate, qint64(161) * 161 * 4);
    EXPECT_LT(estimate, qint64(64) * 1024 * 1024);
    EXPECT_EQ(decodeMemoryEstimateData(test::readFile(path), QSize(320, 240)), estimate);
    // The top right box: red high, green low, the blue of its square.
    const QRgb corner = load.topRight;
    EXPECT_GT(qRed(corner), 240);
    EXPECT_LT(qGreen(corner), 15);
    EXPECT_NEAR(qBlue(corner), 200, 2);
}

// A PNG with a damaged byte (bit rot on a card or disk) shows what the same file cut at that
// byte shows, saying it is damaged: the rows decoded before the damage, the rest plainly.
struct PngChunk
{
    qsizetype at; // its length field
    QByteArray type;
    qsizetype length;
};

std::vector<PngChunk> chunksOf(const QByteArray& png)
{
    std::vector<PngChunk> chunks;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        chunks.push_back({at, png.mid(at + 4, 4), length});
        at += 12 + length;
    }
    return chunks;
}

PngChunk nthIdat(const QByteArray& png, int n)
{
    for (const PngChunk& chunk : chunksOf(png))
        if (chunk.type == "IDAT" && n-- == 0)
            return chunk;
    return {};
}

QByteArray noisePng(bool interlaced)
{
    const QString path = test::tempDir() + QStringLiteral("/noise.png");
    uint32_t seed = 5;
    if (!test::writePngFile(path, 300, 200, PNG_COLOR_TYPE_RGB, 8, interlaced, [&](int, png_bytep row) {
            for (int i = 0; i < 300 * 3; ++i)
                row[i] = png_byte((seed = seed * 1103515245 + 12345) >> 24);
        }))
        return {};
    return test::readFile(path);
}

// The file with `bytes` flipped, and where the first of them stands.
std::pair<QByteArray, qsizetype> flipped(QByteArray png, std::initializer_list<qsizetype> bytes)
{
    for (const qsizetype at : bytes)
        png[at] = char(png[at] ^ 0x5A);
    return {png, *bytes.begin()};
}

struct PngDamage
{
    const char* name;
    // The damaged file, and the byte its reader must stop before.
    std::function<std::pair<QByteArray, qsizetype>()> make;
};

class DamagedPng : public ::testing::TestWithParam<PngDamage>
{
};

TEST_P(DamagedPng, ShowsTheRowsBeforeTheDamageOnEveryRoad)
{
    const auto [damaged, stop] = GetParam().make();
    ASSERT_GT(stop, 0);
    const QString path = test::tempDir() + QStringLiteral("/damaged.png");
    const QString cutPath = test::tempDir() + QStringLiteral("/cut.png");
    ASSERT_TRUE(test::writeFile(path, damaged));
    ASSERT_TRUE(test::writeFile(cutPath, damaged.left(stop)));
    const ImageLoad cut = loadImage(cutPath);
    ASSERT_TRUE(cut.ok()) << cut.result.message.toStdString();
    ASSERT_EQ(cut.incomplete, QStringLiteral("picture data ends early"));
    const QSize size = cut.image.size();
    const QRect rect(size.width() / 3, size.height() / 4, size.width() / 2, size.height() / 2);
    const QSize half(size.width() / 2, size.height() / 2);
    const ImageLoad whole = loadImage(path);
    const ImageLoad sized = loadImageForSize(path, size);
    const ImageLoad fromBytes = loadImageData(damaged);
    const ImageLoad part = loadImageRegion(path, rect);
    const ImageLoad reduced = loadImageForSize(path, half);
    for (const ImageLoad* load : {&whole, &sized, &fromBytes, &part, &reduced}) {
        ASSERT_TRUE(load->ok()) << load->result.message.toStdString();
        EXPECT_EQ(load->incomplete, QStringLiteral("PNG data is damaged"));
        EXPECT_EQ(load->fullSize, size);
    }
    EXPECT_EQ(whole.image, cut.image);
    EXPECT_EQ(sized.image, cut.image);
    EXPECT_EQ(fromBytes.image, cut.image);
    EXPECT_EQ(part.image, cut.image.copy(rect));
    EXPECT_EQ(reduced.image, loadImageForSize(cutPath, half).image);
    EXPECT_EQ(incompleteReasonForUser(whole.incomplete),
              QStringLiteral("不完全な画像: PNG のデータが途中から壊れています"));
    // The note is the picture's: a rectangle above the damage, or above the cut, says it too.
    const QRect top(0, 0, size.width() / 2, 2);
    const ImageLoad topPart = loadImageRegion(path, top);
    const ImageLoad topOfCut = loadImageRegion(cutPath, top);
    ASSERT_TRUE(topPart.ok() && topOfCut.ok());
    EXPECT_EQ(topPart.image, cut.image.copy(top));
    EXPECT_EQ(topPart.incomplete, QStringLiteral("PNG data is damaged"));
    EXPECT_EQ(topOfCut.incomplete, QStringLiteral("picture data ends early"));
    // Some rows show, some are missing.
    EXPECT_NE(cut.image.pixel(0, 0), kMissingPixel);
    EXPECT_EQ(cut.image.pixel(size.width() - 1, size.height() - 1), kMissingPixel);
}

// A picture of 40 x 30 stored uncompressed, row 17's filter a value no encoder writes.
std::pair<QByteArray, qsizetype> badFilterPng()
{
    constexpr int kWidth = 40, kHeight = 30, kBadRow = 17;
    QByteArray rows;
    for (int y = 0; y < kHeight; ++y) {
        rows.append(char(y == kBadRow ? 9 : 0));
        for (int i = 0; i < kWidth * 3; ++i)
            rows.append(char((i * 7 + y * 13) & 0xFF));
    }
    // A zlib stream of stored blocks: its header, then the block's five bytes, then the rows.
    const QByteArray png = test::pngWithData(kWidth, kHeight, qCompress(rows, 0).mid(4));
    const PngChunk idat = nthIdat(png, 0);
    return {png, idat.at + 8 + 2 + 5 + qsizetype(kBadRow) * (kWidth * 3 + 1)};
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedPng,
    ::testing::Values(PngDamage{"data_byte",
                                [] {
                                    const QByteArray png = noisePng(false);
                                    const PngChunk idat = nthIdat(png, 3);
                                    return flipped(png, {idat.at + 8 + idat.length / 3});
                                }},
                      PngDamage{"data_byte_interlaced",
                                [] {
                                    const QByteArray png = noisePng(true);
                                    const PngChunk idat = nthIdat(png, 9);
                                    return flipped(png, {idat.at + 8 + idat.length / 2});
                                }},
                      // No single byte explains the check: nothing of the chunk is trusted.
                      PngDamage{"two_bytes_of_a_chunk",
                                [] {
                                    const QByteArray png = noisePng(false);
                                    const PngChunk idat = nthIdat(png, 4);
                                    auto [bytes, first] = flipped(png, {idat.at + 8 + 100, idat.at + 8 + 2000});
                                    return std::pair(bytes, idat.at);
                                }},
                      PngDamage{"filter_byte", badFilterPng},
                      // The format keeps the data's chunks together: a chunk between two of
                      // them is damage, whatever it is, and the rows after it are not known.
                      PngDamage{"chunk_between_data_chunks",
                                [] {
                                    QByteArray png = noisePng(false);
                                    const PngChunk idat = nthIdat(png, 4);
                                    png.insert(idat.at, test::pngChunk("tEXt", QByteArray("Title\0x", 7)));
                                    return std::pair(png, idat.at);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Bit rot in place (the file's length unchanged) in the same picture stored in one IDAT chunk of
// over half a megabyte, as optimisers write it, and in libpng's chunks of 8 KB; also interlaced,
// in one chunk. Every road shows what the undamaged file cut where its bytes stop being known
// good shows, with the damage noted exactly where rows are missing; one that leaves no row known
// good is refused as damaged.
struct PngOriginal
{
    const char* name;
    bool oneChunk;
    bool interlaced;
};

// The file with its IDAT chunks made one.
QByteArray inOneChunk(const QByteArray& png)
{
    QByteArray data;
    for (const PngChunk& chunk : chunksOf(png))
        if (chunk.type == "IDAT")
            data += png.mid(chunk.at + 8, chunk.length);
    const PngChunk header = chunksOf(png).front();
    QByteArray out = png.left(header.at + 12 + header.length);
    const QByteArray typed = QByteArrayLiteral("IDAT") + data;
    char be[4];
    qToBigEndian(quint32(data.size()), be);
    out.append(be, 4);
    out.append(typed);
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))), be);
    out.append(be, 4);
    return out + QByteArray("\0\0\0\0IEND\xae\x42\x60\x82", 12);
}

QByteArray bitRotPicture(const PngOriginal& original)
{
    const auto make = [](bool interlaced) {
        const QString path = test::tempDir() + QStringLiteral("/bitrot.png");
        uint32_t seed = 11;
        // A gradient under noise: about six bits of every eight do not compress.
        if (!test::writePngFile(path, 560, 420, PNG_COLOR_TYPE_RGB, 8, interlaced, [&](int y, png_bytep row) {
                for (int i = 0; i < 560 * 3; ++i)
                    row[i] = png_byte(((i / 3 + y) & 0xC0) ^ ((seed = seed * 1103515245 + 12345) >> 26));
            }))
            return QByteArray();
        return test::readFile(path);
    };
    static const QByteArray chunked[2] = {make(false), make(true)};
    const QByteArray& png = chunked[original.interlaced ? 1 : 0];
    return original.oneChunk ? inOneChunk(png) : png;
}

// The chunk that holds the file's byte `at` (from its length field to its check).
PngChunk chunkHolding(const QByteArray& png, qsizetype at)
{
    for (const PngChunk& chunk : chunksOf(png))
        if (at >= chunk.at && at < chunk.at + 12 + chunk.length)
            return chunk;
    return {};
}

// The file's byte at `share` of the pixels' data.
qsizetype idatByteAt(const QByteArray& png, double share)
{
    qsizetype total = 0;
    for (const PngChunk& chunk : chunksOf(png))
        total += chunk.type == "IDAT" ? chunk.length : 0;
    auto left = qsizetype(double(total) * share);
    for (const PngChunk& chunk : chunksOf(png)) {
        if (chunk.type != "IDAT")
            continue;
        if (left < chunk.length)
            return chunk.at + 8 + left;
        left -= chunk.length;
    }
    return -1;
}

// A middle IDAT chunk: the only one of a one-chunk file.
PngChunk middleIdat(const QByteArray& png)
{
    int count = 0;
    for (const PngChunk& chunk : chunksOf(png))
        count += chunk.type == "IDAT" ? 1 : 0;
    return nthIdat(png, count / 2);
}

struct InPlaceDamage
{
    const char* name;
    // The damaged file, and the length of the undamaged file's part that every road must show
    // (its size where every row is known good).
    std::function<std::pair<QByteArray, qsizetype>(QByteArray)> make;
};

const InPlaceDamage kInPlaceDamages[] = {
    {"bit_at_30_percent",
     [](QByteArray png) {
         const qsizetype at = idatByteAt(png, 0.3);
         png[at] = char(png[at] ^ 0x10);
         return std::pair(png, at);
     }},
    {"bit_at_70_percent",
     [](QByteArray png) {
         const qsizetype at = idatByteAt(png, 0.7);
         png[at] = char(png[at] ^ 0x01);
         return std::pair(png, at);
     }},
    // The check cannot tell where in its chunk a sector lies: the rows before the chunk show.
    {"zeroed_sector",
     [](QByteArray png) {
         qsizetype at = (png.size() / 2) & ~qsizetype(511);
         while (at < chunkHolding(png, at).at + 8 || at >= chunkHolding(png, at).at + 8 + chunkHolding(png, at).length)
             at += 512;
         const PngChunk chunk = chunkHolding(png, at);
         png.replace(at, 512, QByteArray(512, '\0'));
         return std::pair(png, chunk.at);
     }},
    // Every byte of the data is whole, and zlib's own check tells so: the whole picture shows.
    {"stored_check_bit",
     [](QByteArray png) {
         const PngChunk chunk = middleIdat(png);
         const qsizetype at = chunk.at + 8 + chunk.length + 2;
         png[at] = char(png[at] ^ 0x08);
         const qsizetype whole = png.size();
         return std::pair(png, whole);
     }},
    // A length pointing past the file's end: the chunk's check finds where its data ends.
    {"length_high_bit",
     [](QByteArray png) {
         const PngChunk chunk = middleIdat(png);
         png[chunk.at] = char(png[chunk.at] ^ 0x01);
         return std::pair(png, chunk.at + 8 + chunk.length);
     }},
    // A length a few bytes off: the data up to the shorter of the two ends is known good.
    {"length_low_bit",
     [](QByteArray png) {
         const PngChunk chunk = middleIdat(png);
         png[chunk.at + 3] = char(png[chunk.at + 3] ^ 0x04);
         const qsizetype damaged = qFromBigEndian<quint32>(png.constData() + chunk.at);
         return std::pair(png, chunk.at + 8 + std::min(chunk.length, damaged));
     }},
    // A bit of an IDAT's type flipped ("IDaT"): its data is missing from the stream, so the rows
    // from it on are damaged wherever the chunk stands, the only one too.
    {"idat_type_bit",
     [](QByteArray png) {
         const PngChunk chunk = middleIdat(png);
         png[chunk.at + 6] = char(png[chunk.at + 6] ^ 0x20);
         return std::pair(png, chunk.at);
     }},
    // A length beyond the file and a second damage in the chunk: no check finds the data's end,
    // and the end chunk after it tells that the file is not cut there.
    {"length_high_bit_and_data_byte",
     [](QByteArray png) {
         const PngChunk chunk = middleIdat(png);
         png[chunk.at] = char(png[chunk.at] ^ 0x01);
         const qsizetype at = chunk.at + 8 + chunk.length / 2;
         png[at] = char(png[at] ^ 0x04);
         return std::pair(png, chunk.at);
     }},
};

class PngDamagedInPlace : public ::testing::TestWithParam<std::tuple<PngOriginal, InPlaceDamage>>
{
};

TEST_P(PngDamagedInPlace, EveryRoadShowsTheRowsKnownGoodAndNotesWhatIsMissing)
{
    const auto& [kind, damage] = GetParam();
    const QByteArray original = bitRotPicture(kind);
    ASSERT_FALSE(original.isEmpty());
    ASSERT_EQ(chunksOf(original).size() == 3, kind.oneChunk); // IHDR, IDAT, IEND
    const auto [damaged, knownGood] = damage.make(original);
    ASSERT_EQ(damaged.size(), original.size());
    const QString path = test::tempDir() + QStringLiteral("/rotten.png");
    const QString goodPath = test::tempDir() + QStringLiteral("/knowngood.png");
    ASSERT_TRUE(test::writeFile(path, damaged));
    ASSERT_TRUE(test::writeFile(goodPath, original.left(knownGood)));
    const QImage picture = loadImageData(original).image;
    ASSERT_EQ(picture.size(), QSize(560, 420));

    const QSize thumbnail(160, 120);
    const QSize fitted(280, 210);
    const QRect middle(100, 80, 300, 260);
    const QRect top(0, 0, 280, 2);
    const ImageLoad good = loadImage(goodPath);
    struct Road
    {
        const char* name;
        ImageLoad load;
        ImageLoad expected;
    };
    const Road roads[] = {
        {"whole", loadImage(path), good},
        {"from bytes", loadImageData(damaged), good},
        {"thumbnail", loadImageForSize(path, thumbnail), loadImageForSize(goodPath, thumbnail)},
        {"fitted view", loadImageForSize(path, fitted), loadImageForSize(goodPath, fitted)},
        {"100 % rectangle", loadImageRegion(path, middle), loadImageRegion(goodPath, middle)},
        {"rectangle at the top", loadImageRegion(path, top), loadImageRegion(goodPath, top)},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        if (!good.ok()) {
            // No row is known good.
            EXPECT_EQ(road.load.result.status, ImageStatus::NotAPicture);
            EXPECT_EQ(road.load.result.message, QStringLiteral("PNG data is damaged"));
            EXPECT_TRUE(road.load.image.isNull());
            continue;
        }
        ASSERT_TRUE(road.load.ok()) << road.load.result.message.toStdString();
        ASSERT_TRUE(road.expected.ok());
        EXPECT_EQ(road.load.fullSize, picture.size());
        EXPECT_EQ(road.load.image, road.expected.image);
        // The note is the picture's, on a rectangle above the damage too.
        EXPECT_EQ(road.load.incomplete, good.incomplete.isEmpty() ? QString() : QStringLiteral("PNG data is damaged"));
    }
    if (!good.ok())
        return;
    // Every pixel is the picture's or the plain fill, and the fill only where the note is.
    const QImage& shown = roads[0].load.image;
    qsizetype missing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            missing += pixel == kMissingPixel ? 1 : 0;
            ASSERT_TRUE(pixel == picture.pixel(x, y) || pixel == kMissingPixel) << x << ", " << y;
        }
    EXPECT_EQ(missing > 0, !roads[0].load.incomplete.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Originals, PngDamagedInPlace,
                         ::testing::Combine(::testing::Values(PngOriginal{"one_chunk", true, false},
                                                              PngOriginal{"many_chunks", false, false},
                                                              PngOriginal{"one_chunk_interlaced", true, true}),
                                            ::testing::ValuesIn(kInPlaceDamages)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// Damage before the first row leaves no picture, and says so.
TEST(DamagedPngFile, BeforeItsFirstRowIsRefusedAsDamaged)
{
    const QByteArray png = noisePng(false);
    const PngChunk idat = nthIdat(png, 0);
    const QString path = test::tempDir() + QStringLiteral("/damaged.png");
    ASSERT_TRUE(test::writeFile(path, flipped(png, {idat.at + 8}).first));
    for (const ImageLoad& load : {loadImage(path), loadImageForSize(path, QSize(50, 50))}) {
        EXPECT_EQ(load.result.status, ImageStatus::NotAPicture);
        EXPECT_EQ(load.result.message, QStringLiteral("PNG data is damaged"));
        EXPECT_EQ(imageReasonForUser(load.result), QStringLiteral("PNG のデータが途中から壊れています"));
    }
}

} // namespace
} // namespace zv
