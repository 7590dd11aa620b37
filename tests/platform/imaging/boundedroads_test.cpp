// Pictures that hold far more pixels than their bytes, or more data than their pixels: a GIF
// whose small first image stands on a huge screen, a huge GIF with a screen of 0 x 0, an icon
// of huge PNG entries, a 32-bit BMP with a V5 header, a PNG whose data runs on for gigabytes
// past its last row, a huge run-length BMP, a huge TIFF cut short and huge TIFFs of
// floating-point samples. Each is read on the thumbnail, view and rectangle
// roads within 256 MB and with the estimate the thumbnail maker admits it by covering what the read holds.
#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/platform/imaging/tiffkinds.h"
#include "tests/support/peakrss.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace zv {
namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr QRgb kRed = qRgb(200, 30, 30);
constexpr QRgb kBlue = qRgb(0, 0, 255);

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

// LZW codes packed least significant bit first into sub-blocks, as a GIF holds them.
class GifCodes
{
public:
    void put(int code, int bits)
    {
        m_acc |= quint64(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_bytes.append(char(m_acc & 0xff));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    QByteArray blocks()
    {
        if (m_count > 0)
            m_bytes.append(char(m_acc & 0xff));
        QByteArray out;
        for (qsizetype at = 0; at < m_bytes.size(); at += 255) {
            const QByteArray block = m_bytes.mid(at, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append('\0');
        return out;
    }

private:
    QByteArray m_bytes;
    quint64 m_acc = 0;
    int m_count = 0;
};

// The LZW data of `count` pixels of value 0 at a code size of 2: each code one value longer
// than the one before (each new code is its predecessor's string and a 0), then the longest
// code again and again once the table is full, as encoders that do not clear it write.
QByteArray zeroRunLzw(qint64 count)
{
    const int clear = 4, end = 5;
    GifCodes codes;
    int bits = 3;
    int next = end + 1;
    codes.put(clear, bits);
    qint64 lastLength = 0; // of the previous code; 0 right after the clear code
    while (count > 0) {
        // The code of a run of `length` zeros: 0 for one, else the one made for it (code c
        // holds c - 4 zeros); up to the code being made, or the last once the table is full.
        const qint64 longest = lastLength == 0 ? 1 : next < 4096 ? lastLength + 1 : 4095 - 4;
        const qint64 length = std::min(count, longest);
        const int code = length == 1 ? 0 : int(4 + length);
        codes.put(code, bits);
        if (lastLength > 0 && next < 4096) {
            ++next;
            if (next == (1 << bits) && bits < 12)
                ++bits;
        }
        count -= length;
        lastLength = length;
    }
    codes.put(end, bits);
    return codes.blocks();
}

// A GIF of one image of zeros (red) at (left, top) on a screen whose background is blue.
QByteArray gifOnScreen(QSize screen, QRect image)
{
    QByteArray out("GIF89a");
    put16(out, quint16(screen.width()));
    put16(out, quint16(screen.height()));
    out.append(char(0x80)); // a global table of two colours
    out.append(char(1));    // background: the second
    out.append(char(0));
    out.append(char(qRed(kRed))).append(char(qGreen(kRed))).append(char(qBlue(kRed)));
    out.append(char(qRed(kBlue))).append(char(qGreen(kBlue))).append(char(qBlue(kBlue)));
    out.append(char(0x2c));
    put16(out, quint16(image.left()));
    put16(out, quint16(image.top()));
    put16(out, quint16(image.width()));
    put16(out, quint16(image.height()));
    out.append(char(0));
    out.append(char(2)); // code size
    out.append(zeroRunLzw(qint64(image.width()) * image.height()));
    out.append(char(0x3b));
    return out;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    return test::writeFile(path, bytes);
}

// A grey PNG of side x side zeros (black) written by libpng, as its bytes.
QByteArray blackPng(int side)
{
    const QString path = test::tempDir() + QStringLiteral("/black.png");
    if (!test::writePngFile(
            path, side, side, PNG_COLOR_TYPE_GRAY, 8, false,
            [side](int, unsigned char* row) { std::memset(row, 0, size_t(side)); }, 9))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An icon of `entries` entries that all name one PNG (each saying 256 x 256).
QByteArray iconOfPng(const QByteArray& png, int entries)
{
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, quint16(entries));
    const quint32 dataAt = quint32(6 + 16 * entries);
    for (int i = 0; i < entries; ++i) {
        out.append(QByteArray(4, '\0'));
        put16(out, 1);
        put16(out, 32);
        put32(out, quint32(png.size()));
        put32(out, dataAt);
    }
    out.append(png);
    return out;
}

// A 32-bit BMP with a V5 header (BI_BITFIELDS, alpha mask set), every pixel opaque red but
// its top-left quarter blue.
QByteArray bmpV5(int width, int height)
{
    QByteArray out("BM");
    const quint32 dataAt = 14 + 124;
    put32(out, dataAt + quint32(width) * quint32(height) * 4);
    put32(out, 0);
    put32(out, dataAt);
    put32(out, 124);
    put32(out, quint32(width));
    put32(out, quint32(height));
    put16(out, 1);
    put16(out, 32);
    put32(out, 3); // bit fields
    put32(out, quint32(width) * quint32(height) * 4);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0x00ff0000);
    put32(out, 0x0000ff00);
    put32(out, 0x000000ff);
    put32(out, 0xff000000);
    put32(out, 0x73524742); // sRGB
    out.append(QByteArray(124 - 60, '\0'));
    QByteArray row;
    for (int y = height - 1; y >= 0; --y) { // bottom-up
        for (int x = 0; x < width; ++x) {
            const QRgb c = x < width / 2 && y < height / 2 ? kBlue : kRed;
            row.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(0xff));
        }
        out.append(row);
        row.clear();
    }
    return out;
}

constexpr int kRleSide = 14000;
// Of the 14000 rows of a blue run-length picture cut short, the bottom ones held.
constexpr int kRleRowsHeld = 7000;

// An 8-bit run-length BMP of 14000 x 14000 pixels cut short: its bottom 7000 rows of blue
// runs of 50 pixels (7.9 MB), and half a row more; `keep` of its code bytes are kept (all:
// the rows and the half).
QByteArray cutRle(qint64 keep = -1)
{
    QByteArray row;
    for (int x = 0; x < kRleSide; x += 50)
        row.append(char(50)).append('\1');
    row.append("\0\0", 2);
    QByteArray data;
    data.reserve(row.size() * (kRleRowsHeld + 1));
    for (int y = 0; y < kRleRowsHeld; ++y)
        data.append(row);
    data.append(row.first(row.size() / 2));
    if (keep >= 0)
        data.truncate(keep);
    QByteArray out("BM");
    put32(out, 14 + 40 + 8 + quint32(data.size()));
    put32(out, 0);
    put32(out, 14 + 40 + 8);
    put32(out, 40);
    put32(out, kRleSide);
    put32(out, kRleSide);
    put16(out, 1);
    put16(out, 8);
    put32(out, 1); // RLE8
    put32(out, quint32(data.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 2);
    put32(out, 0);
    put32(out, 0x000000);
    put32(out, kBlue);
    return out + data;
}

// A blue TIFF of 14000 x 14000 pixels in one Deflate strip (about 600 KB), its directory
// first, cut at half its bytes (the rows of the half held show, the rest is missing) or to
// its first `keep` bytes.
QByteArray cutTiff(qsizetype keep = -1)
{
    const QString path = test::tempDir() + QStringLiteral("/huge.tif");
    const QByteArray row = test::rgbRow(14000, 0, [](int, int) { return kBlue; });
    if (!test::writeTiffFile(
            path, 14000, 14000, 8, [&](int) { return row; }, 14000))
        return {};
    const QByteArray file = test::tiffDirectoryFirst(path);
    QFile::remove(path);
    return file.first(keep >= 0 ? keep : file.size() / 2);
}

// The zlib stream of `rows` zero bytes and then `tail` more zero bytes: pieces of 64 MB
// compressed once and repeated (each after a full flush stands alone).
QByteArray zerosStream(qint64 total)
{
    constexpr qint64 kPiece = 64 * kMiB;
    const QByteArray zeros(kPiece, '\0');
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray piece(kPiece / 512, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
    z.avail_in = uInt(kPiece);
    z.next_out = reinterpret_cast<Bytef*>(piece.data());
    z.avail_out = uInt(piece.size());
    deflate(&z, Z_FULL_FLUSH);
    piece.resize(piece.size() - z.avail_out);
    deflateEnd(&z);
    // The zlib header of the first piece, the pieces, an empty last block and the checksum.
    QByteArray out = piece; // starts with the zlib header
    const QByteArray body = piece.mid(2);
    qint64 done = kPiece;
    for (; done + kPiece <= total; done += kPiece)
        out.append(body);
    out.append("\x03\x00", 2);
    const quint32 adler = quint32(total % 65521) << 16 | 1u;
    out.append(char(adler >> 24)).append(char(adler >> 16)).append(char(adler >> 8)).append(char(adler));
    return out;
}

// A TIFF of floating-point samples (an HDR merge's), red in its top left 16 x 16 pixels and
// blue elsewhere: RGB, or one channel (grey levels of 0.25 and 0.75); in strips, or in tiles of
// `tileSide`.
QByteArray floatTiff(int side, int colours, uint32_t tileSide = 0)
{
    const QString path = test::tempDir() + QStringLiteral("/float.tif");
    test::FloatTiff f{side, side, colours};
    f.tileSide = tileSide;
    const bool written = test::writeFloatTiff(path, f, [colours](int x, int y, int c) {
        const bool corner = x < 16 && y < 16;
        if (colours == 1)
            return corner ? 0.25 : 0.75;
        const QRgb colour = corner ? kRed : kBlue;
        return (c == 0 ? qRed(colour) : c == 1 ? qGreen(colour) : qBlue(colour)) / 255.0;
    });
    const QByteArray bytes = written ? test::readFile(path) : QByteArray();
    QFile::remove(path);
    return bytes;
}

// A TIFF of floating-point samples of one colour in an unusual layout: decoded a part at a time,
// each part takes more than a band.
QByteArray floatTiffLaidOut(test::FloatTiff f)
{
    const QString path = test::tempDir() + QStringLiteral("/float-layout.tif");
    const bool written = test::writeFloatTiff(path, f, [](int, int, int) { return 0.5; });
    const QByteArray bytes = written ? test::readFile(path) : QByteArray();
    QFile::remove(path);
    return bytes;
}

// One file of a kind and what every road must give: its size and a test of its pixels in
// picture coordinates, or a refusal.
struct Hostile
{
    const char* name;
    std::function<QByteArray()> bytes;
    QSize fullSize;
    std::function<QRgb(int x, int y)> colourAt; // empty: refused with a reason
};

class BoundedRoads : public ::testing::TestWithParam<Hostile>
{
};

// The thumbnail (320 x 240), the view (1920 x 1080) and a 1024 x 1024 rectangle at the top left
// each within 256 MB, the first two within their estimate too; each shows the picture or
// refuses with the reason.
TEST_P(BoundedRoads, EachRoadWithin256Megabytes)
{
    const Hostile& c = GetParam();
    const QString path = test::tempDir() + QStringLiteral("/hostile.") + QString::fromLatin1(c.name);
    ASSERT_TRUE(writeBytes(path, c.bytes()));
    const ImageInfo info = readImageInfo(path);
    ASSERT_TRUE(info.ok()) << info.result.message.toStdString();
    EXPECT_EQ(info.size, c.fullSize);
    struct Road
    {
        const char* name;
        QSize wanted; // empty: the rectangle; invalid: the whole picture
    };
    // A file refused is refused whole too, before the picture's memory is made.
    std::vector<Road> roads{Road{"thumbnail", QSize(320, 240)}, Road{"view", QSize(1920, 1080)},
                            Road{"rectangle", QSize(0, 0)}};
    if (!c.colourAt)
        roads.push_back(Road{"whole", QSize(-1, -1)});
    for (const Road& road : roads) {
        const qint64 estimate =
            road.wanted.isEmpty() || !road.wanted.isValid() ? -1 : decodeMemoryEstimate(path, road.wanted);
        const auto peak = test::runMeasuringPeak([&] {
            QElapsedTimer timer;
            timer.start();
            const QRect rect(0, 0, std::min(1024, c.fullSize.width()), std::min(1024, c.fullSize.height()));
            const ImageLoad load = !road.wanted.isValid()  ? loadImage(path)
                                   : road.wanted.isEmpty() ? loadImageRegion(path, rect)
                                                           : loadImageForSize(path, road.wanted);
            std::printf("%s %s: %lld ms\n", c.name, road.name, qint64(timer.elapsed()));
            if (!c.colourAt) {
                EXPECT_FALSE(load.ok()) << road.name;
                EXPECT_FALSE(load.result.message.isEmpty()) << road.name;
                return;
            }
            ASSERT_TRUE(load.ok()) << road.name << ": " << load.result.message.toStdString();
            EXPECT_EQ(load.fullSize, c.fullSize) << road.name;
            if (road.wanted.isEmpty()) {
                ASSERT_EQ(load.image.size(), rect.size());
                for (const QPoint at : {QPoint(0, 0), QPoint(rect.width() - 1, rect.height() - 1), QPoint(15, 15),
                                        QPoint(16, 16), QPoint(rect.width() / 2, 3)})
                    EXPECT_EQ(load.image.pixel(at), c.colourAt(at.x(), at.y()))
                        << road.name << " " << at.x() << "," << at.y();
                return;
            }
            ASSERT_GE(load.image.width(), std::min(road.wanted.width(), c.fullSize.width())) << road.name;
            ASSERT_GE(load.image.height(), std::min(road.wanted.height(), c.fullSize.height())) << road.name;
            // The bottom right box is of one colour in every picture here.
            const QRgb corner = c.colourAt(c.fullSize.width() - 1, c.fullSize.height() - 1);
            EXPECT_EQ(load.image.pixel(load.image.width() - 1, load.image.height() - 1), corner) << road.name;
        });
        ASSERT_TRUE(peak.has_value()) << road.name;
        std::printf("%s %s: estimate %lld MB, peak growth %lld MB\n", c.name, road.name, estimate / kMiB,
                    peak->growth() / kMiB);
        EXPECT_LT(peak->growth(), 256 * kMiB) << road.name;
        if (estimate >= 0 && c.colourAt) {
            // The estimate is what the thumbnail maker admits the read by: never far below it.
            EXPECT_GE(estimate + 16 * kMiB, peak->growth()) << road.name;
            EXPECT_LT(estimate, 256 * kMiB) << road.name;
        }
    }
    QFile::remove(path);
}

QRgb redCornerOnBlue(int x, int y)
{
    return x < 16 && y < 16 ? kRed : kBlue;
}

QRgb black(int, int)
{
    return qRgb(0, 0, 0);
}

QRgb blueQuarterOnRed(int x, int y, QSize size)
{
    return x < size.width() / 2 && y < size.height() / 2 ? kBlue : kRed;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BoundedRoads,
    ::testing::Values(
        // 54 bytes: a screen of 14000 x 14000, one image of 16 x 16 at its top left.
        Hostile{"gif_small_image", [] { return gifOnScreen(QSize(14000, 14000), QRect(0, 0, 16, 16)); },
                QSize(14000, 14000), redCornerOnBlue},
        // 43 bytes: a screen of 14000 x 14000 whose first image is empty (no column, or no row
        // either), so the screen is all background.
        Hostile{"gif_empty_image", [] { return gifOnScreen(QSize(14000, 14000), QRect(0, 0, 0, 0)); },
                QSize(14000, 14000), [](int, int) { return kBlue; }},
        Hostile{"gif_image_no_column", [] { return gifOnScreen(QSize(14000, 14000), QRect(20, 20, 0, 16)); },
                QSize(14000, 14000), [](int, int) { return kBlue; }},
        // About 75 KB: an image of 14000 x 14000 on a screen of 0 x 0, which takes its size.
        Hostile{"gif_no_screen", [] { return gifOnScreen(QSize(0, 0), QRect(0, 0, 14000, 14000)); },
                QSize(14000, 14000), [](int, int) { return kRed; }},
        // 255 entries naming one PNG of 14000 x 14000.
        Hostile{"ico_png", [] { return iconOfPng(blackPng(14000), 255); }, QSize(14000, 14000), black},
        Hostile{"cur_png",
                [] {
                    QByteArray icon = iconOfPng(blackPng(14000), 3);
                    icon[2] = 2; // a cursor
                    return icon;
                },
                QSize(14000, 14000), black},
        Hostile{"bmp_v5", [] { return bmpV5(4000, 3000); }, QSize(4000, 3000),
                [](int x, int y) { return blueQuarterOnRed(x, y, QSize(4000, 3000)); }},
        // About 4 MB: 1000 x 1000 grey rows, and then 4 GB more zeros in the same stream.
        Hostile{"png_runs_on", [] { return test::pngWithData(1000, 1000, zerosStream(qint64(4) << 30), 0); },
                QSize(1000, 1000), black},
        // Cut short: the rows held show on every road, the rest is the plain colour of a part
        // missing (the rectangle at the top left lies all in it).
        Hostile{"bmp_rle_cut", [] { return cutRle(); }, QSize(kRleSide, kRleSide),
                [](int, int y) { return y >= kRleSide - kRleRowsHeld ? kBlue : kMissingPixel; }},
        Hostile{"tiff_cut", [] { return cutTiff(); }, QSize(14000, 14000),
                [](int, int y) { return y < 2000 ? kBlue : kMissingPixel; }},
        // Floating-point samples are read in bands as the other TIFFs, never whole at 16
        // bytes a pixel.
        Hostile{"tiff_float", [] { return floatTiff(7000, 3); }, QSize(7000, 7000), redCornerOnBlue},
        Hostile{"tiff_float_grey_tiles", [] { return floatTiff(7000, 1, 256); }, QSize(7000, 7000),
                [](int x, int y) { return x < 16 && y < 16 ? qRgb(64, 64, 64) : qRgb(191, 191, 191); }},
        // A row of its tiles would take more than a band: refused, never read whole.
        Hostile{"tiff_float_huge_tiles", [] { return floatTiff(4100, 1, 4096); }, QSize(4100, 4100), {}},
        // One tile of 64-bit RGB samples (245 MB decoded), and one strip a plane (3 x 64 MB
        // decoded): refused, never decoded whole.
        Hostile{"tiff_float64_one_tile",
                [] {
                    test::FloatTiff f{3200, 3200, 3};
                    f.bits = 64;
                    f.tileSide = 3200;
                    return floatTiffLaidOut(f);
                },
                QSize(3200, 3200),
                {}},
        Hostile{"tiff_float_strip_a_plane",
                [] {
                    test::FloatTiff f{4000, 4000, 3};
                    f.planar = PLANARCONFIG_SEPARATE;
                    f.rowsPerStrip = 4000;
                    return floatTiffLaidOut(f);
                },
                QSize(4000, 4000),
                {}},
        // A kilobyte of it: too few bytes to be the start of it.
        Hostile{"tiff_cut_claiming", [] { return cutTiff(1024); }, QSize(14000, 14000), {}},
        // Two rows of codes claiming 14000 x 14000 pixels: too few bytes to be the start of it.
        Hostile{"bmp_rle_cut_claiming", [] { return cutRle(2 * 562); }, QSize(kRleSide, kRleSide), {}},
        // One pixel of data for a picture of 14000 x 14000.
        Hostile{"gif_claiming", [] { return test::gifHeaderClaiming(14000, 14000); }, QSize(14000, 14000), {}},
        // The icon's PNG claims more pixels than its data can hold.
        Hostile{"ico_png_claiming", [] { return test::icoWithPngClaiming(14000, 14000); }, QSize(14000, 14000), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole of a floating-point TIFF takes what the whole of an 8-bit one of its size takes
// (its picture), and the estimate counts it.
TEST(BoundedRoadsFloatTiff, WholeTakesWhatAnEightBitTiffTakes)
{
    const QString floats = test::tempDir() + QStringLiteral("/whole-float.tif");
    const QString bytes = test::tempDir() + QStringLiteral("/whole-8bit.tif");
    ASSERT_TRUE(writeBytes(floats, floatTiff(7000, 3)));
    const QByteArray row = test::rgbRow(7000, 0, [](int, int) { return kBlue; });
    ASSERT_TRUE(test::writeTiffFile(bytes, 7000, 7000, 8, [&](int) { return row; }));
    qint64 growth[2] = {};
    for (const int i : {0, 1}) {
        const QString path = i == 0 ? floats : bytes;
        const auto peak = test::runMeasuringPeak([&] {
            const ImageLoad load = loadImage(path);
            ASSERT_TRUE(load.ok()) << load.result.message.toStdString();
            ASSERT_EQ(load.image.size(), QSize(7000, 7000));
            EXPECT_EQ(load.image.pixel(6999, 6999), kBlue);
            if (i == 0) {
                EXPECT_EQ(load.image.pixel(15, 15), kRed);
            }
        });
        ASSERT_TRUE(peak.has_value()) << path.toStdString();
        growth[i] = peak->growth();
    }
    std::printf("whole float TIFF: peak growth %lld MB; 8-bit: %lld MB\n", growth[0] / kMiB, growth[1] / kMiB);
    EXPECT_LE(growth[0], growth[1] + 16 * kMiB);
    EXPECT_GE(decodeMemoryEstimate(floats, QSize()) + 16 * kMiB, growth[0]);
    QFile::remove(floats);
    QFile::remove(bytes);
}

// Data running on past the last row is never read: a file cut inside it shows its whole
// picture on every road, as it would if it stopped at the last row.
TEST(BoundedRoadsPng, DataAfterTheLastRowIsNotRead)
{
    const QByteArray whole = test::pngWithData(100, 100, zerosStream(64 * kMiB), 0);
    const QString path = test::tempDir() + QStringLiteral("/runs-on-cut.png");
    ASSERT_TRUE(writeBytes(path, whole.first(8 + 25 + 8 + 2000)));
    for (const QSize wanted : {QSize(), QSize(40, 40)}) {
        const ImageLoad load = loadImageForSize(path, wanted);
        ASSERT_TRUE(load.ok()) << load.result.message.toStdString();
        EXPECT_EQ(load.fullSize, QSize(100, 100));
        EXPECT_EQ(load.image.pixel(load.image.width() - 1, load.image.height() - 1), black(0, 0));
    }
    const ImageLoad part = loadImageRegion(path, QRect(50, 90, 50, 10));
    ASSERT_TRUE(part.ok()) << part.result.message.toStdString();
    EXPECT_EQ(part.image.pixel(49, 9), black(0, 0));
}

} // namespace
} // namespace zv
