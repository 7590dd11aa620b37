#include "platform/imaging/bmpheader.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/littleendian.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>

namespace zv {
namespace {

using le::put16;
using le::put32;

// The file and information headers of a BMP with `paletteColours` palette entries after them.
QByteArray bmpHeaders(qint32 width, qint32 height, quint16 bits, quint32 compression, quint32 dataBytes,
                      int paletteColours = 0)
{
    const quint32 offset = 14 + 40 + 4 * quint32(paletteColours);
    QByteArray out("BM", 2);
    put32(out, offset + dataBytes);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, quint32(width));
    put32(out, quint32(height));
    put16(out, 1);
    put16(out, bits);
    put32(out, compression);
    put32(out, dataBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, quint32(paletteColours));
    put32(out, 0);
    return out;
}

// A 24-bit BMP of the picture with its rows stored top row first (negative height) or, as
// usual, bottom row first.
QByteArray bmp24(const QImage& image, bool topDown)
{
    const int stride = (image.width() * 3 + 3) & ~3;
    QByteArray data;
    for (int i = 0; i < image.height(); ++i) {
        const int y = topDown ? i : image.height() - 1 - i;
        QByteArray row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            row.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        }
        row.append(QByteArray(stride - row.size(), '\0'));
        data += row;
    }
    return bmpHeaders(image.width(), topDown ? -image.height() : image.height(), 24, 0, quint32(data.size())) + data;
}

// An 8-bit run-length BMP in black and white whose rows (bottom first) are given as runs of
// (count, palette index), each row ended by an end-of-row mark, then `ending` (normally the
// end-of-picture mark).
QByteArray rle8(qint32 width, qint32 height, const QList<QList<QPair<int, int>>>& rows,
                const QByteArray& ending = QByteArray("\0\1", 2))
{
    QByteArray data;
    for (const auto& row : rows) {
        for (const auto& [count, index] : row)
            data.append(char(count)).append(char(index));
        data.append("\0\0", 2);
    }
    data += ending;
    QByteArray out = bmpHeaders(width, height, 8, 1, quint32(data.size()), 2);
    put32(out, 0x000000); // black
    put32(out, 0xffffff); // white
    return out + data;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QString written(const QString& name, const QByteArray& bytes)
{
    const QString path = test::tempDir() + "/" + name;
    EXPECT_TRUE(test::writeFile(path, bytes));
    return path;
}

// Rows of distinct colours, so that a picture turned upside down is told at once.
QImage stripes()
{
    return test::pixels({{0xff0000, 0xff0000, 0xff0000},
                         {0x00ff00, 0x00ff00, 0x00ff00},
                         {0x0000ff, 0x0000ff, 0x0000ff},
                         {0xffffff, 0x000000, 0xffffff}});
}

TEST(BmpFile, TopDownAndBottomUpRowsGiveTheSamePicture)
{
    for (const bool topDown : {false, true}) {
        const QString path = written(topDown ? "topdown.bmp" : "bottomup.bmp", bmp24(stripes(), topDown));
        const ImageInfo info = readImageInfo(path);
        ASSERT_TRUE(info.ok()) << topDown << " " << info.result.message.toStdString();
        EXPECT_EQ(info.size, QSize(3, 4));
        const ImageLoad load = loadImage(path);
        ASSERT_TRUE(load.ok()) << topDown << " " << load.result.message.toStdString();
        EXPECT_EQ(load.fullSize, QSize(3, 4));
        EXPECT_EQ(test::rowsOf(load.image), test::rowsOf(stripes())) << "top-down " << topDown;
    }
}

TEST(BmpFile, EveryCutHeaderIsRefusedEveryTime)
{
    // The compression word ends at byte 34: a file cut anywhere before is refused the same way
    // each time, whatever lies in memory beyond its end.
    const QByteArray whole = bmp24(stripes(), false);
    for (int round = 0; round < 3; ++round) {
        for (qsizetype n = 0; n <= bmp::kHeaderBytes + 2; ++n) {
            EXPECT_FALSE(bmp::readHeader(whole.first(n)).has_value() && n < bmp::kHeaderBytes) << n;
            const ImageLoad load = loadImageData(whole.first(n));
            EXPECT_FALSE(load.ok()) << n;
            const QString path = written("cut.bmp", whole.first(n));
            EXPECT_FALSE(readImageInfo(path).ok() && n < bmp::kHeaderBytes) << n;
            EXPECT_EQ(loadImage(path).result.status, ImageStatus::NotAPicture) << n;
        }
    }
    EXPECT_TRUE(bmp::readHeader(whole.first(bmp::kHeaderBytes)).has_value());
}

TEST(BmpFile, RunLengthPictureLoads)
{
    // Bottom row: two black, one white; top row: three white.
    const QString path = written("rle.bmp", rle8(3, 2, {{{2, 0}, {1, 1}}, {{3, 1}}}));
    const ImageLoad load = loadImage(path);
    ASSERT_TRUE(load.ok()) << load.result.message.toStdString();
    EXPECT_EQ(test::rowsOf(load.image),
              (QList<QList<QRgb>>{{0xffffffff, 0xffffffff, 0xffffffff}, {0xff000000, 0xff000000, 0xffffffff}}));
}

// The pixels a run-length picture skips (the rest of a row after its end-of-row mark, the
// pixels a delta jumps over) are colour 0, whatever the memory held before: freed memory is
// filled with a pattern (glibc's M_PERTURB) while it is read.
TEST(BmpFile, PixelsARunLengthPictureSkipsAreColourZero)
{
    QByteArray data;
    data.append("\1\1\0\0", 4);         // bottom row: one pixel of colour 1, end of row
    data.append("\1\1\0\2\2\0\1\1", 8); // top row: one pixel, two skipped by a delta, one pixel
    data.append("\0\0\0\1", 4);         // end of row, end of picture
    QByteArray file = bmpHeaders(4, 2, 8, 1, quint32(data.size()), 256);
    put32(file, 0xff0000); // colour 0: red
    for (quint32 i = 1; i < 256; ++i)
        put32(file, 0x010101u * i);
    file += data;
    const QString path = written("skips.bmp", file);
    const QRgb red = 0xffff0000, one = 0xff010101;
    for (const int pattern : {0x5a, 0xa5}) {
        ASSERT_EQ(mallopt(M_PERTURB, pattern), 1);
        const ImageLoad load = loadImage(path);
        const ImageLoad fromBytes = loadImageData(file);
        mallopt(M_PERTURB, 0);
        ASSERT_TRUE(load.ok()) << load.result.message.toStdString();
        const QList<QList<QRgb>> expected{{one, red, red, one}, {one, red, red, red}};
        EXPECT_EQ(test::rowsOf(load.image), expected) << "pattern " << pattern;
        EXPECT_EQ(test::rowsOf(fromBytes.image), expected) << "pattern " << pattern;
    }
}

struct ShortRunCase
{
    const char* name;
    QByteArray bytes;
};

class ShortRunLength : public ::testing::TestWithParam<ShortRunCase>
{
};

// Codes that stop early whose bytes could never have covered the picture they claim (a cut
// file that could, shows its part: RunLengthStops).

TEST_P(ShortRunLength, IsRefusedBeforeThePictureIsAllocated)
{
    const long before = peakKilobytes();
    const ImageLoad load = loadImage(written("short.bmp", GetParam().bytes));
    EXPECT_EQ(load.result.status, ImageStatus::NotAPicture) << load.result.message.toStdString();
    EXPECT_TRUE(load.image.isNull());
    EXPECT_EQ(loadImageForSize(written("short2.bmp", GetParam().bytes), QSize(160, 120)).result.status,
              ImageStatus::NotAPicture);
    EXPECT_LT(peakKilobytes() - before, 100 * 1024); // a 14142 x 14142 picture alone is 800 MB
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortRunLength,
                         ::testing::Values(
                             // Within the 200-megapixel limit, claimed by a handful of bytes.
                             ShortRunCase{"HugeClaimEndsAtOnce", rle8(14142, 14142, {{{200, 1}}})},
                             ShortRunCase{"HugeClaimRunsOut",
                                          rle8(14142, 14142, {{{255, 1}}, {{255, 0}}}, QByteArray())},
                             ShortRunCase{"CutInsideALiteralRun", rle8(8, 1, {}, QByteArray("\0\6\1\1", 4))}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zv
