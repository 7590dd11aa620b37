// The check of every LZW strip or tile: libtiff's own LZW data, of every bit depth, predictor and
// layout the readers take, is never taken for damaged; a part whose codes decode to more bytes
// than its rows hold is damaged on every road.
#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/platform/imaging/tiffkinds.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zv {
namespace {

// Sample c of pixel (x, y) within 0..1: noise, ramps and flat blocks, so that the codes run
// through every width to the table's end and its clear codes.
double sampleAt(int x, int y, int c)
{
    switch ((x / 24 + y / 24) % 3) {
    case 0: {
        uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u ^ uint32_t(c) * 97u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        return double((h ^ (h >> 15)) & 0xFFFF) / 65535.0;
    }
    case 1:
        return double((x + c * 37) % 200) / 199.0;
    default:
        return 0.5;
    }
}

struct LzwKind
{
    const char* name;
    uint16_t photometric;
    uint16_t samples;
    uint16_t bits;
    uint16_t predictor;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint32_t rowsPerStrip = 16; // 0: one strip for the whole picture
    uint32_t tileSide = 0;      // 0: strips
    bool floating = false;
};

constexpr int kW = 200, kH = 120;

// The samples of row y (of plane `plane`, or of every sample where -1) in the file's layout,
// `width` pixels from column x0 (zero past the picture's edge).
std::vector<uint8_t> rowOf(const LzwKind& k, int y, int plane, int x0, int width)
{
    const int perPixel = plane < 0 ? k.samples : 1;
    std::vector<uint8_t> row((size_t(width) * perPixel * k.bits + 7) / 8, 0);
    for (int x = 0; x < width; ++x) {
        for (int s = 0; s < perPixel; ++s) {
            const size_t at = size_t(x) * perPixel + s;
            const double v = x0 + x < kW && y < kH ? sampleAt(x0 + x, y, plane < 0 ? s : plane) : 0;
            const uint32_t level = uint32_t(v * double((1u << k.bits) - 1) + 0.5);
            if (k.bits < 8) {
                const size_t bit = at * k.bits;
                row[bit / 8] |= uint8_t(level << (8 - k.bits - bit % 8));
            } else if (k.bits == 16) {
                const uint16_t w = uint16_t(level);
                std::memcpy(&row[at * 2], &w, 2);
            } else {
                row[at] = uint8_t(level);
            }
        }
    }
    return row;
}

bool writeLzw(const QString& path, const LzwKind& k)
{
    if (k.floating) {
        test::FloatTiff f{kW, kH, k.samples};
        f.bits = k.bits;
        f.planar = k.planar;
        f.tileSide = k.tileSide;
        f.rowsPerStrip = k.rowsPerStrip ? k.rowsPerStrip : kH;
        f.compression = COMPRESSION_LZW;
        f.predictor = k.predictor;
        return test::writeFloatTiff(path, f, sampleAt);
    }
    TIFF* tif = test::createTiff(path, kW, kH, k.samples, k.bits, k.photometric, COMPRESSION_LZW);
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, k.planar);
    if (k.predictor != PREDICTOR_NONE)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, k.predictor);
    if (k.samples == 4) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (k.photometric == PHOTOMETRIC_PALETTE) {
        std::vector<uint16_t> red(size_t(1) << k.bits), green(red.size()), blue(red.size());
        for (size_t i = 0; i < red.size(); ++i) {
            red[i] = uint16_t(i * 4099);
            green[i] = uint16_t(65535 - i * 4099);
            blue[i] = uint16_t((i % 3) * 30000);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    const int planes = k.planar == PLANARCONFIG_SEPARATE ? k.samples : 1;
    bool ok = true;
    if (k.tileSide) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, k.tileSide);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, k.tileSide);
        for (int p = 0; p < planes; ++p) {
            for (uint32_t ty = 0; ty < uint32_t(kH); ty += k.tileSide) {
                for (uint32_t tx = 0; tx < uint32_t(kW); tx += k.tileSide) {
                    std::vector<uint8_t> tile;
                    for (uint32_t r = 0; r < k.tileSide; ++r) {
                        const std::vector<uint8_t> row =
                            rowOf(k, int(ty + r), planes > 1 ? p : -1, int(tx), int(k.tileSide));
                        tile.insert(tile.end(), row.begin(), row.end());
                    }
                    ok = ok && TIFFWriteTile(tif, tile.data(), tx, ty, 0, uint16_t(p)) >= 0;
                }
            }
        }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, k.rowsPerStrip ? k.rowsPerStrip : uint32_t(kH));
        for (int p = 0; p < planes; ++p) {
            for (int y = 0; y < kH; ++y) {
                std::vector<uint8_t> row = rowOf(k, y, planes > 1 ? p : -1, 0, kW);
                ok = ok && TIFFWriteScanline(tif, row.data(), uint32_t(y), uint16_t(p)) >= 0;
            }
        }
    }
    TIFFClose(tif);
    return ok;
}

// libtiff ends every part's codes with the end code right after its rows, whatever the bit
// depth, the predictor (none, horizontal, floating point) and the layout: the whole picture
// and a rectangle of each show with no note.
TEST(LzwParts, WrittenByLibtiffAreNeverTakenForDamaged)
{
    const LzwKind kinds[] = {
        {"bilevel", PHOTOMETRIC_MINISBLACK, 1, 1, PREDICTOR_NONE},
        {"palette4_one_strip", PHOTOMETRIC_PALETTE, 1, 4, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 0},
        {"grey8", PHOTOMETRIC_MINISBLACK, 1, 8, PREDICTOR_NONE},
        {"grey8_horizontal_tiles", PHOTOMETRIC_MINISBLACK, 1, 8, PREDICTOR_HORIZONTAL, PLANARCONFIG_CONTIG, 0, 64},
        {"rgb8_one_strip", PHOTOMETRIC_RGB, 3, 8, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 0},
        {"rgb8_horizontal", PHOTOMETRIC_RGB, 3, 8, PREDICTOR_HORIZONTAL},
        {"rgba8_horizontal_rows_of_8", PHOTOMETRIC_RGB, 4, 8, PREDICTOR_HORIZONTAL, PLANARCONFIG_CONTIG, 8},
        {"rgb8_planes_horizontal", PHOTOMETRIC_RGB, 3, 8, PREDICTOR_HORIZONTAL, PLANARCONFIG_SEPARATE},
        {"grey16_horizontal", PHOTOMETRIC_MINISBLACK, 1, 16, PREDICTOR_HORIZONTAL},
        {"rgb16_tiles", PHOTOMETRIC_RGB, 3, 16, PREDICTOR_NONE, PLANARCONFIG_CONTIG, 0, 64},
        {"rgb16_horizontal_one_strip", PHOTOMETRIC_RGB, 3, 16, PREDICTOR_HORIZONTAL, PLANARCONFIG_CONTIG, 0},
        {"rgb16_planes_tiles", PHOTOMETRIC_RGB, 3, 16, PREDICTOR_HORIZONTAL, PLANARCONFIG_SEPARATE, 0, 64},
        {"float16_rgb_floating", PHOTOMETRIC_RGB, 3, 16, PREDICTOR_FLOATINGPOINT, PLANARCONFIG_CONTIG, 16, 0, true},
        {"float32_rgb_floating", PHOTOMETRIC_RGB, 3, 32, PREDICTOR_FLOATINGPOINT, PLANARCONFIG_CONTIG, 16, 0, true},
        {"float32_grey_horizontal_tiles", PHOTOMETRIC_MINISBLACK, 1, 32, PREDICTOR_HORIZONTAL, PLANARCONFIG_CONTIG, 0,
         64, true},
        {"float64_grey_floating", PHOTOMETRIC_MINISBLACK, 1, 64, PREDICTOR_FLOATINGPOINT, PLANARCONFIG_CONTIG, 0, 0,
         true},
    };
    const QRect rect(37, 29, 120, 70);
    for (const LzwKind& k : kinds) {
        SCOPED_TRACE(k.name);
        const QString path = test::tempDir() + QStringLiteral("/lzw-%1.tif").arg(QString::fromLatin1(k.name));
        ASSERT_TRUE(writeLzw(path, k));
        const ImageLoad whole = loadImage(path);
        ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
        EXPECT_EQ(whole.incomplete, QString());
        ASSERT_EQ(whole.image.size(), QSize(kW, kH));
        const ImageLoad part = loadImageRegion(path, rect);
        ASSERT_TRUE(part.ok()) << part.result.message.toStdString();
        EXPECT_EQ(part.incomplete, QString());
        EXPECT_EQ(part.image, whole.image.copy(rect));
    }
}

// LZW data of the codes given, 9 bits a code, the first in the highest bits. Codes of bytes as
// literals (no code of the table used, which every decoder reads alike) keep the table short
// of 9 bits' end.
QByteArray lzwData(const std::vector<int>& codes)
{
    QByteArray out;
    uint32_t bits = 0;
    int held = 0;
    for (const int code : codes) {
        bits = (bits << 9) | uint32_t(code);
        held += 9;
        while (held >= 8) {
            out.append(char((bits >> (held - 8)) & 0xFF));
            held -= 8;
        }
    }
    if (held > 0)
        out.append(char((bits << (8 - held)) & 0xFF));
    return out;
}

constexpr int kClear = 256, kEnd = 257;

// A clear code, then each byte as a literal, then `after`.
std::vector<int> literals(const QByteArray& bytes, std::initializer_list<int> after)
{
    std::vector<int> codes{kClear};
    for (const char b : bytes)
        codes.push_back(uint8_t(b));
    codes.insert(codes.end(), after);
    return codes;
}

// A picture of 4 x 8 RGB pixels in two LZW strips of 4 rows: the first sound, the second the
// codes given.
QByteArray twoStrips(const QByteArray& rows, const QByteArray& second)
{
    const QString path = test::tempDir() + QStringLiteral("/two-strips.tif");
    TIFF* tif = test::createTiff(path, 4, 8, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW);
    if (!tif)
        return {};
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4);
    const QByteArray first = lzwData(literals(rows, {kEnd}));
    const bool ok = TIFFWriteRawStrip(tif, 0, const_cast<char*>(first.constData()), first.size()) > 0 &&
                    TIFFWriteRawStrip(tif, 1, const_cast<char*>(second.constData()), second.size()) > 0;
    TIFFClose(tif);
    return ok ? test::readFile(path) : QByteArray();
}

// A part whose codes decode to more bytes than its rows hold is damaged on every road; one
// whose codes end with its rows is whole, whether an end code, a clear code or the data's end
// follows them.
TEST(LzwParts, WithCodesPastTheirRowsAreDamagedOnEveryRoad)
{
    QByteArray rows; // 4 rows of 4 RGB pixels
    for (int i = 0; i < 48; ++i)
        rows.append(char(i * 5));
    const struct
    {
        const char* name;
        std::vector<int> codes;
        bool damaged;
    } cases[] = {
        {"ends with its end code", literals(rows, {kEnd}), false},
        // libtiff reads such a part whole; so do writers that clear the table after the rows.
        {"no end code after its rows", literals(rows, {}), false},
        {"a clear code and a stray byte after its rows", literals(rows, {kClear, 0, kEnd}), false},
        {"codes past its rows", literals(rows + QByteArray(7, 'x'), {kEnd}), true},
        {"codes past its rows, no end code", literals(rows + QByteArray(7, 'x'), {}), true},
        {"codes past its rows, then a clear code", literals(rows + QByteArray(7, 'x'), {kClear, kEnd}), true},
        {"end code before its rows end", literals(rows.left(40), {kEnd}), true},
    };
    const QString path = test::tempDir() + QStringLiteral("/lzw-strips.tif");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = twoStrips(rows, lzwData(c.codes));
        ASSERT_FALSE(bytes.isEmpty());
        ASSERT_TRUE(test::writeFile(path, bytes));
        const ImageLoad whole = loadImage(path);
        ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
        ASSERT_EQ(whole.image.size(), QSize(4, 8));
        EXPECT_EQ(whole.incomplete, c.damaged ? QStringLiteral("damaged TIFF data") : QString());
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 4; ++x) {
                const int at = (y % 4) * 12 + x * 3;
                const QRgb sound = qRgb(uchar(rows[at]), uchar(rows[at + 1]), uchar(rows[at + 2]));
                EXPECT_EQ(whole.image.pixel(x, y), y >= 4 && c.damaged ? kMissingPixel : sound) << x << "," << y;
            }
        }
        const ImageLoad top = loadImageRegion(path, QRect(0, 0, 4, 4));
        const ImageLoad fromBytes = loadImageData(bytes);
        const ImageLoad reduced = loadImageForSize(path, QSize(2, 4));
        for (const ImageLoad* load : {&top, &fromBytes, &reduced}) {
            ASSERT_TRUE(load->ok());
            EXPECT_EQ(load->incomplete, whole.incomplete);
        }
        EXPECT_EQ(top.image, whole.image.copy(0, 0, 4, 4));
        EXPECT_EQ(fromBytes.image, whole.image);
    }
}

} // namespace
} // namespace zv
