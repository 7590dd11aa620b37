// Run-length BMPs (8 and 4 bits a pixel) read row by row on every road: each row from its own
// codes against Qt's reader of the whole picture (on a picture cleared to colour 0 first, as
// the whole road read them before), rectangles and reduced copies against the whole decode,
// and a thumbnail of a 14000 x 14000 picture of a megabyte and a half within 256 MB.
#include "platform/imaging/bmpreduced.h"
#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"
#include "platform/imaging/littleendian.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/peakrss.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace zv {
namespace {

using le::put16;
using le::put32;

// A run-length BMP of the codes given, with a palette of `colours` entries (entry i is
// paletteColour(i)); bottom-up unless topDown.
QByteArray rleFile(int width, int height, int bits, const QByteArray& codes, int colours, bool topDown = false)
{
    const quint32 offset = 14 + 40 + 4 * quint32(colours);
    QByteArray out("BM", 2);
    put32(out, offset + quint32(codes.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, quint32(width));
    put32(out, quint32(topDown ? -height : height));
    put16(out, 1);
    put16(out, quint16(bits));
    put32(out, bits == 8 ? 1 : 2);
    put32(out, quint32(codes.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, quint32(colours));
    put32(out, 0);
    for (int i = 0; i < colours; ++i)
        put32(out, quint32(0x10 + i * 13) << 16 | quint32(0xF0 - i * 9) << 8 | quint32(i * 31 % 256));
    return out + codes;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

// The picture as the whole road read it before: Qt's reader into a picture cleared to colour
// 0; nothing when Qt's reader refuses it.
std::optional<QImage> qtDecode(QByteArray file, QSize size)
{
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage image(size, reader.imageFormat());
    if (image.isNull())
        return std::nullopt;
    image.fill(0);
    if (!reader.read(&image))
        return std::nullopt;
    return image.convertToFormat(QImage::Format_RGB32);
}

ImageLoad rowsOfFile(QByteArray file, QRect rect)
{
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    return bmp::readPixels(&buffer, regionSinks(rect));
}

// A bottom row of one literal run of 255 values cycling through the palette, a top row of one
// run.
QByteArray longestLiteral(int bits)
{
    QByteArray codes("\0\xFF", 2);
    const int count = bits == 8 ? 255 : 128;
    for (int i = 0; i < count; ++i)
        codes.append(char(bits == 8 ? i % 16 : ((2 * i) % 16) << 4 | (2 * i + 1) % 16));
    if (count % 2)
        codes.append('\0');
    return codes + bytes({0, 0, 9, 3, 0, 1});
}

struct RleCase
{
    const char* name;
    int width, height, bits;
    QByteArray codes; // bottom row first, or top row first in a top-down picture
    int colours = 16;
    bool topDown = false;
};

class RunLengthRows : public ::testing::TestWithParam<RleCase>
{
};

// Every row decoded from its own codes is the row Qt's reader gives; the whole decode, every
// rectangle and the reduced copies are made of those rows.
TEST_P(RunLengthRows, EqualTheWholeDecode)
{
    const RleCase& c = GetParam();
    const QSize size(c.width, c.height);
    const QByteArray file = rleFile(c.width, c.height, c.bits, c.codes, c.colours, c.topDown);
    const std::optional<QImage> qt = qtDecode(file, size);
    ASSERT_TRUE(qt.has_value());
    const ImageLoad rows = rowsOfFile(file, QRect(QPoint(0, 0), size));
    ASSERT_TRUE(rows.ok()) << rows.result.message.toStdString();
    EXPECT_EQ(test::rowsOf(rows.image), test::rowsOf(*qt));

    const QString path = test::tempDir() + QStringLiteral("/rle.bmp");
    ASSERT_TRUE(test::writeFile(path, file));
    const ImageLoad whole = loadImage(path);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    EXPECT_EQ(test::rowsOf(whole.image), test::rowsOf(*qt));
    for (const QRect rect : {QRect(1, 1, c.width - 1, c.height - 1), QRect(c.width - 1, 0, 1, c.height),
                             QRect(0, c.height / 2, c.width, 1)}) {
        const ImageLoad part = loadImageRegion(path, rect);
        ASSERT_TRUE(part.ok()) << part.result.message.toStdString();
        EXPECT_EQ(test::rowsOf(part.image), test::rowsOf(qt->copy(rect)));
    }
    // Reduced by 2 both ways: each pixel the mean of its box of the whole picture's pixels.
    const ImageLoad reduced = loadImageForSize(path, QSize(c.width / 2, c.height / 2));
    ASSERT_TRUE(reduced.ok());
    ASSERT_EQ(reduced.image.size(), QSize((c.width + 1) / 2, (c.height + 1) / 2));
    for (int y = 0; y < reduced.image.height(); ++y) {
        for (int x = 0; x < reduced.image.width(); ++x) {
            int sum[3] = {}, n = 0;
            for (int yy = y * 2; yy < std::min(c.height, y * 2 + 2); ++yy)
                for (int xx = x * 2; xx < std::min(c.width, x * 2 + 2); ++xx, ++n) {
                    const QRgb p = qt->pixel(xx, yy);
                    sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
                }
            const QRgb got = reduced.image.pixel(x, y);
            EXPECT_NEAR(qRed(got), sum[0] / double(n), 0.51) << x << "," << y;
            EXPECT_NEAR(qGreen(got), sum[1] / double(n), 0.51) << x << "," << y;
            EXPECT_NEAR(qBlue(got), sum[2] / double(n), 0.51) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RunLengthRows,
    ::testing::Values(
        // Runs and end-of-row marks, an odd width, the last row without its mark.
        RleCase{"rle8Runs", 7, 4, 8, bytes({3, 1, 4, 2, 0, 0, 7, 3, 0, 0, 2, 4, 5, 5, 0, 0, 1, 6, 6, 7, 0, 1}), 16},
        // Rows ended early by their marks: the rest of each is colour 0.
        RleCase{"rle8ShortRows", 9, 3, 8, bytes({2, 5, 0, 0, 0, 0, 4, 6, 0, 0, 0, 1})},
        // Literal pixels, an odd count padded to 16 bits and an even one.
        RleCase{"rle8Literal", 7, 3, 8, bytes({0, 3, 1,  2, 3, 0, 4, 9, 0, 0, 0, 5, 5, 6, 7, 8, 9,
                                               0, 2, 10, 0, 0, 0, 7, 1, 2, 3, 4, 5, 6, 7, 0, 0, 1})},
        // Deltas within a row and down over rows (which stay colour 0); the end-of-picture
        // mark before the top row ends.
        RleCase{"rle8Deltas", 10, 6, 8,
                bytes({2, 3, 0, 2, 3, 0, 2, 4, 0, 0, 1, 5, 0, 2, 1, 2, 3, 6, 0, 0, 0, 2, 0, 1, 4, 7, 0, 1})},
        // An index past a short palette is black.
        RleCase{"rle8PastThePalette", 4, 2, 8, bytes({2, 1, 2, 9, 0, 0, 4, 0, 0, 1}), 4},
        // Two values a byte, alternating through a run from its first pixel; odd runs.
        RleCase{"rle4Runs", 9, 3, 4, bytes({5, 0x12, 4, 0x34, 0, 0, 3, 0x56, 3, 0x78, 3, 0x9A, 0, 0, 9, 0xBC, 0, 1})},
        // Literal pixels: three in two bytes, five in three padded to four.
        RleCase{"rle4Literal", 8, 2, 4,
                bytes({0, 3, 0x12, 0x30, 0, 5, 0x45, 0x67, 0x80, 0, 0, 0, 0, 3, 0x9A, 0xB0, 5, 0xF1, 0, 1})},
        // A delta to an odd column and over a row, then the end of the codes without a mark.
        RleCase{"rle4Deltas", 11, 4, 4, bytes({3, 0x11, 0, 2, 3, 0, 2, 0x23, 0, 2, 1, 2, 2, 0x45, 0, 0, 11, 0x67})},
        // Runs past the row's end are cut there; a delta past the last column or row stops
        // at it, and the codes after it go on there.
        RleCase{"rle8PastTheEdges", 5, 3, 8, bytes({7, 1, 0, 0, 2, 2, 0, 2, 9, 0, 1, 3, 0, 2, 0, 9, 2, 4, 0, 1})},
        // The longest literal runs: 255 values, in 255 bytes padded to 256 at 8 bits and in
        // 128 bytes at 4.
        RleCase{"rle8LongestLiteral", 255, 2, 8, longestLiteral(8)},
        RleCase{"rle4LongestLiteral", 255, 2, 4, longestLiteral(4)},
        // The format foresees no top-down run-length picture; its rows are read as they come,
        // the first on top.
        RleCase{"rle8TopDown", 4, 3, 8, bytes({4, 1, 0, 0, 2, 2, 0, 0, 3, 3, 0, 1}), 16, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Codes that stop before the last row: a file cut short inside a literal run or a delta, or
// an end-of-picture mark early. Each road shows the rows the codes cover whole and of the row
// they are cut in the pixels they place, the rest kMissingPixel, and says the picture is
// incomplete; codes that cover no row are no picture. A last row whose end marks (or its
// literal's padding) are missing is whole when its pixels are all placed.
using Row = std::array<int, 3>;

Row all(int index)
{
    return {index, index, index};
}

struct StopCase
{
    const char* name;
    QByteArray codes;        // of a 3 x 3 picture of 8 bits, bottom row first
    std::vector<Row> rows;   // each pixel's palette index, top row first; -1: missing
    bool incomplete = false; // empty rows: refused
};

class RunLengthStops : public ::testing::TestWithParam<StopCase>
{
};

TEST_P(RunLengthStops, ShowTheRowsCoveredOnEveryRoad)
{
    const StopCase& c = GetParam();
    const QByteArray file = rleFile(3, 3, 8, c.codes, 4);
    const QString path = test::tempDir() + QStringLiteral("/stops.bmp");
    ASSERT_TRUE(test::writeFile(path, file));
    const auto colour = [](int index) { return qRgb(0x10 + index * 13, 0xF0 - index * 9, index * 31 % 256); };
    const QRect rect(1, 0, 2, 3);
    struct Road
    {
        const char* name;
        ImageLoad load;
        QRect shows; // the part of the picture it holds
    };
    const Road roads[] = {{"whole", loadImage(path), QRect(0, 0, 3, 3)},
                          {"bytes", loadImageData(file), QRect(0, 0, 3, 3)},
                          {"rectangle", loadImageRegion(path, rect), rect},
                          {"rows", rowsOfFile(file, rect), rect},
                          {"reduced", loadImageForSize(path, QSize(1, 1)), {}}};
    for (const Road& road : roads) {
        if (c.rows.empty()) {
            EXPECT_EQ(road.load.result.status, ImageStatus::NotAPicture) << road.name;
            EXPECT_EQ(road.load.result.message, QStringLiteral("picture data ends early")) << road.name;
            EXPECT_TRUE(road.load.image.isNull()) << road.name;
            continue;
        }
        ASSERT_TRUE(road.load.ok()) << road.name << ": " << road.load.result.message.toStdString();
        EXPECT_EQ(road.load.incomplete, c.incomplete ? QStringLiteral("picture data ends early") : QString())
            << road.name;
        EXPECT_EQ(road.load.fullSize, QSize(3, 3)) << road.name;
        if (road.shows.isEmpty()) {
            EXPECT_EQ(road.load.image.size(), QSize(1, 1)) << road.name;
            continue;
        }
        ASSERT_EQ(road.load.image.size(), road.shows.size()) << road.name;
        for (int y = 0; y < road.shows.height(); ++y)
            for (int x = 0; x < road.shows.width(); ++x) {
                const int index = c.rows[size_t(road.shows.top() + y)][size_t(road.shows.left() + x)];
                EXPECT_EQ(road.load.image.pixel(x, y), index < 0 ? kMissingPixel : colour(index))
                    << road.name << " " << x << "," << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RunLengthStops,
    ::testing::Values(
        StopCase{"endMarkBeforeTheLastRow", bytes({3, 1, 0, 0, 3, 2, 0, 1}), {all(-1), all(2), all(1)}, true},
        StopCase{"cutInsideALiteral", bytes({3, 1, 0, 0, 3, 2, 0, 0, 0, 3, 1}), {{1, -1, -1}, all(2), all(1)}, true},
        // The middle row's pixels are all placed before the delta that is cut.
        StopCase{"cutInsideADelta", bytes({3, 1, 0, 0, 3, 2, 0, 2, 1}), {all(-1), all(2), all(1)}, true},
        StopCase{"cutAfterALiteralsCount", bytes({3, 1, 0, 0, 3, 2, 0, 0, 0, 3}), {all(-1), all(2), all(1)}, true},
        StopCase{"cutInsideTheLastRowsLiteral",
                 bytes({3, 1, 0, 0, 3, 2, 0, 0, 0, 3, 3}),
                 {{3, -1, -1}, all(2), all(1)},
                 true},
        // The last row's codes end between two runs: the pixels after them are none of the file's.
        StopCase{
            "cutBetweenTheLastRowsRuns", bytes({3, 1, 0, 0, 3, 2, 0, 0, 1, 3}), {{3, -1, -1}, all(2), all(1)}, true},
        StopCase{"lastRowWithoutItsMarks", bytes({3, 1, 0, 0, 3, 2, 0, 0, 3, 3}), {all(3), all(2), all(1)}},
        StopCase{
            "lastLiteralWithoutItsPadding", bytes({3, 1, 0, 0, 3, 2, 0, 0, 0, 3, 3, 3, 3}), {all(3), all(2), all(1)}},
        StopCase{"noRowWhole", bytes({3, 1}), {}}, StopCase{"noCodes", QByteArray(), {}},
        StopCase{"firstLiteralCut", bytes({0, 3, 1}), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A small picture cut at every byte of its codes: every road shows of it only pixels the
// file's bytes decide, equal to the whole picture's, the rest kMissingPixel, and says it is
// incomplete exactly when some pixel is missing.
class RunLengthEveryCut : public ::testing::TestWithParam<int>
{
};

TEST_P(RunLengthEveryCut, ShowsOnlyTheFilesPixels)
{
    const int bits = GetParam();
    const QByteArray whole = test::rleBmpFile(test::pictureOf(29, 7, true), bits);
    const QString path = test::tempDir() + QStringLiteral("/everycut.bmp");
    ASSERT_TRUE(test::writeFile(path, whole));
    const ImageLoad reference = loadImage(path);
    ASSERT_TRUE(reference.ok() && reference.incomplete.isEmpty()) << reference.result.message.toStdString();
    const QSize size = reference.image.size();
    for (const QList<QRgb>& row : test::rowsOf(reference.image))
        ASSERT_FALSE(row.contains(kMissingPixel));
    const QRect rect(3, 1, 20, 5);
    const qsizetype dataStart = qFromLittleEndian<quint32>(whole.constData() + 10);
    int shown = 0;
    for (qsizetype keep = dataStart; keep < whole.size(); ++keep) {
        const QByteArray cut = whole.left(keep);
        ASSERT_TRUE(test::writeFile(path, cut));
        const ImageLoad load = loadImage(path);
        if (!load.ok()) {
            EXPECT_EQ(load.result.message, QStringLiteral("picture data ends early")) << keep;
            continue;
        }
        ++shown;
        ASSERT_EQ(load.image.size(), size) << keep;
        int missing = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb p = load.image.pixel(x, y);
                missing += p == kMissingPixel;
                ASSERT_TRUE(p == reference.image.pixel(x, y) || p == kMissingPixel) << keep << " at " << x << "," << y;
            }
        EXPECT_EQ(load.incomplete.isEmpty(), missing == 0) << keep << ": " << missing << " missing";
        const ImageLoad fromBytes = loadImageData(cut);
        const ImageLoad part = loadImageRegion(path, rect);
        ASSERT_TRUE(fromBytes.ok() && part.ok()) << keep;
        EXPECT_EQ(fromBytes.image, load.image) << keep;
        EXPECT_EQ(part.image, load.image.copy(rect)) << keep;
        EXPECT_EQ(fromBytes.incomplete, load.incomplete) << keep;
        EXPECT_EQ(part.incomplete, load.incomplete) << keep;
    }
    EXPECT_GT(shown, (whole.size() - dataStart) / 2);
}

INSTANTIATE_TEST_SUITE_P(Bits, RunLengthEveryCut, ::testing::Values(8, 4),
                         [](const auto& info) { return "rle" + std::to_string(info.param); });

constexpr int kHugeSide = 14000;

// Columns of 255 pixels of one colour (a run each), changing every 53 rows.
int hugeIndex(int x, int y)
{
    return (x / 255 + y / 53 * 3) % 256;
}

// A 14000 x 14000 run-length picture, a megabyte and a half of runs of 255 (or 4 bits: of
// two colours alternating), written a row at a time.
bool hugeRle(const QString& path, int bits)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int colours = 1 << bits;
    bool ok = file.write(rleFile(kHugeSide, kHugeSide, bits, {}, colours)) > 0;
    QByteArray row;
    for (int stored = 0; stored < kHugeSide && ok; ++stored) {
        const int y = kHugeSide - 1 - stored;
        row.clear();
        for (int x = 0; x < kHugeSide; x += 255) {
            const int index = hugeIndex(x, y) % colours;
            row.append(char(std::min(255, kHugeSide - x))).append(char(bits == 8 ? index : index << 4 | index));
        }
        row.append("\0\0", 2);
        ok = file.write(row) == row.size();
    }
    return ok && file.write(QByteArray("\0\1", 2)) == 2 && file.flush();
}

class HugeRunLength : public ::testing::TestWithParam<int>
{
};

// The thumbnail maker's read of a 14000 x 14000 run-length picture (twice the thumbnail box)
// holds a few rows and the result, as its estimate tells, never the picture's 784 MB; a
// rectangle at full size holds the rectangle.
TEST_P(HugeRunLength, ThumbnailAndRectangleWithin256Megabytes)
{
    const int bits = GetParam();
    const QString path = test::tempDir() + QStringLiteral("/huge-rle.bmp");
    ASSERT_TRUE(hugeRle(path, bits));
    ASSERT_LT(QFileInfo(path).size(), 2 * 1024 * 1024);
    const QSize wanted(320, 240);
    const qint64 estimate = decodeMemoryEstimate(path, wanted);
    EXPECT_GT(estimate, 0);
    EXPECT_LT(estimate, qint64(16) << 20);
    const QByteArray palette = rleFile(1, 1, bits, {}, 1 << bits).mid(54);
    const auto colourOf = [&](int x, int y) {
        const int i = hugeIndex(x, y) % (1 << bits);
        const auto* e = reinterpret_cast<const uchar*>(palette.constData()) + i * 4;
        return qRgb(e[2], e[1], e[0]);
    };
    const auto peak = test::runMeasuringPeak([&] {
        QElapsedTimer timer;
        timer.start();
        const ImageLoad thumb = loadImageForSize(path, wanted);
        std::printf("rle%d thumbnail: %lld ms\n", bits, qint64(timer.elapsed()));
        ASSERT_TRUE(thumb.ok()) << thumb.result.message.toStdString();
        EXPECT_EQ(thumb.fullSize, QSize(kHugeSide, kHugeSide));
        ASSERT_GE(thumb.image.width(), wanted.width());
        ASSERT_GE(thumb.image.height(), wanted.height());
        // The first box's mean of the picture's pixels.
        const int factor = reductionFor(QSize(kHugeSide, kHugeSide), wanted);
        double sum[3] = {};
        for (int y = 0; y < factor; ++y)
            for (int x = 0; x < factor; ++x) {
                const QRgb p = colourOf(x, y);
                sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
            }
        const QRgb first = thumb.image.pixel(0, 0);
        EXPECT_NEAR(qRed(first), sum[0] / (factor * factor), 1.0);
        EXPECT_NEAR(qGreen(first), sum[1] / (factor * factor), 1.0);
        EXPECT_NEAR(qBlue(first), sum[2] / (factor * factor), 1.0);
        const QRect rect(kHugeSide - 2000, 5000, 1500, 1500);
        const ImageLoad part = loadImageRegion(path, rect);
        ASSERT_TRUE(part.ok()) << part.result.message.toStdString();
        for (const QPoint at : {QPoint(0, 0), QPoint(1499, 0), QPoint(0, 1499), QPoint(1499, 1499), QPoint(777, 555)})
            EXPECT_EQ(part.image.pixel(at), colourOf(rect.x() + at.x(), rect.y() + at.y())) << at.x() << "," << at.y();
    });
    ASSERT_TRUE(peak.has_value());
    std::printf("rle%d: estimate %lld KB, peak growth %lld MB\n", bits, estimate / 1024, peak->growth() >> 20);
    EXPECT_LT(peak->growth(), qint64(256) << 20);
    QFile::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Bits, HugeRunLength, ::testing::Values(8, 4),
                         [](const auto& info) { return "rle" + std::to_string(info.param); });

} // namespace
} // namespace zv
