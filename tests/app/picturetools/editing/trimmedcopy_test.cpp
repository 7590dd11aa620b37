// The trimmed copy read from the rectangle alone: the same pixels as cutting the whole
// decoded picture, of every type the album holds, and a huge picture's trim written within
// a quarter of a gigabyte (decoded whole, 14000 x 14000 pixels take 784 MB).

#include "app/picturetools/editing/editcopies.h"
#include "app/picturetools/editing/trimmedcopy.h"
#include "platform/imaging/imagingcomponent.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/peakrss.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <jpeglib.h>
#include <png.h>

#include <cstring>

namespace zv {
namespace {

// The copy as the whole picture decoded at full size gives it: cut, then resized.
QImage cutFromWholePicture(const QString& path, const TrimRect& full, const TrimOutput& output)
{
    // Decodes the whole picture, clamps the rectangle to its real size, crops, and resizes only in
    // the width mode or above. Any failure returns a null image, which the caller asserts against.
    ImagingComponent lead;
    if (!loadCopySource(lead, path))
        return {};
    const TrimRect cut = clampTrimRect(full, lead.bitmapWidth(), lead.bitmapHeight());
    if (!lead.crop(cut.left, cut.top, cut.width, cut.height).ok())
        return {};
    const QSize out = trimOutputSize(output, cut.width, cut.height);
    if (output.mode >= kTrimWidth && !lead.resize(out.width(), out.height()).ok())
        return {};
    return lead.bitmap();
}

// The name becomes the test's suffix, the extension picks both the fixture encoder and the file's
// suffix, and progressive re-encodes a JPEG before it is written.
struct PictureType
{
    const char* name;
    const char* extension;
    bool progressive;
};

class TrimmedCopyOfType : public ::testing::TestWithParam<PictureType>
{
};

TEST_P(TrimmedCopyOfType, EqualsTheCutOfTheWholePicture)
{
    // The 250x200 source stays within an icon's 256-pixel limit.
    const PictureType& type = GetParam();
    // An icon holds 256 x 256 pixels at most.
    const QImage picture = test::pictureOf(250, 200, false);
    QByteArray bytes = test::fileOfType(QLatin1String(type.extension), picture);
    if (type.progressive)
        bytes = test::progressiveCopy(bytes);
    const QString path = test::tempDir() + QStringLiteral("/trimsource.") + QLatin1String(type.extension);
    ASSERT_TRUE(test::writeFile(path, bytes));

    // Output 160 pixels wide; the height is left for trimOutputSize to derive.
    TrimOutput fixedWidth;
    fixedWidth.mode = kTrimWidth;
    fixedWidth.outWidth = 160;
    const struct
    {
        const char* what;
        TrimRect full;
        TrimOutput output;
        // The expected cut is the rectangle after clamping. In the "past the corner" row, 150 +
        // 101 = 251 passes the 250-pixel width, so the left edge moves to 149. Likewise 130 + 71 =
        // 201 moves the top to 129, and the size is kept.
        TrimRect cut;
    } cases[] = {
        // Odd edges, away from the JPEG blocks and the TIFF strips.
        {"inside", {37, 45, 103, 91}, {}, {37, 45, 103, 91}},
        // A pixel past the corner (the working copy's rounding) is moved back in.
        {"past the corner", {150, 130, 101, 71}, {}, {149, 129, 101, 71}},
        {"resized", {13, 9, 181, 150}, fixedWidth, {13, 9, 181, 150}},
    };
    for (const auto& c : cases) {
        const TrimmedCopy copy = makeTrimmedCopy(path, c.full, c.output);
        EXPECT_TRUE(copy.failure.isEmpty()) << c.what;
        EXPECT_EQ(copy.cut, c.cut) << c.what;
        const QImage whole = cutFromWholePicture(path, c.full, c.output);
        ASSERT_FALSE(whole.isNull()) << c.what;
        EXPECT_EQ(copy.image.size(), whole.size()) << c.what;
        // QImage equality compares every pixel and the format, so the copy read from the rectangle
        // must match the whole-picture cut exactly.
        EXPECT_TRUE(copy.image == whole) << c.what;
    }
    QFile::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Types, TrimmedCopyOfType,
                         ::testing::Values(PictureType{"jpeg", "jpg", false},
                                           PictureType{"jpegProgressive", "jpg", true},
                                           PictureType{"png", "png", false}, PictureType{"tiff", "tif", false},
                                           PictureType{"gif", "gif", false}, PictureType{"bmp", "bmp", false},
                                           PictureType{"ico", "ico", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers a missing file, a file holding bytes that are not a picture, and an empty path. The
// failure text is always the path, a CRLF and the reason. An empty path yields the missing-file
// reason after an empty path.
TEST(TrimmedCopy, AnUnreadableSourceIsNamedWithWhy)
{
    const QString missing = test::tempDir() + QStringLiteral("/gone.jpg");
    const QString broken = test::tempDir() + QStringLiteral("/broken.jpg");
    ASSERT_TRUE(test::writeFile(broken, QByteArray("not a picture")));
    const struct
    {
        QString path;
        QString why;
    } cases[] = {
        {missing, QStringLiteral("画像ファイルがありません。")},
        {broken, QStringLiteral("画像ファイルを読み込めません。")},
        {QString(), QStringLiteral("画像ファイルがありません。")},
    };
    for (const auto& c : cases) {
        const TrimmedCopy copy = makeTrimmedCopy(c.path, {0, 0, 10, 10}, {});
        EXPECT_TRUE(copy.image.isNull()) << qPrintable(c.path);
        EXPECT_EQ(copy.failure, c.path + QStringLiteral("\r\n") + c.why);
    }
}

// A huge picture, its colours ramps and blocks.
constexpr int kSide = 14000;
// 256 MiB. The whole picture decoded at 4 bytes a pixel would be 14000 × 14000 × 4 = 784,000,000
// bytes.
constexpr qint64 kBudget = qint64(256) * 1024 * 1024;

// Rebuilds the row only when y enters a new band of 100 rows, and keeps it in static storage, so
// the reference holds only until the next band. Green changes every 700 rows and blue every 1000,
// both multiples of 100, and red depends only on x. Every row in a band is therefore the same, and
// the cache changes no pixel.
const QByteArray& hugeRow(int y)
{
    static QByteArray row;
    static int band = -1;
    if (y / 100 != band) {
        band = y / 100;
        // Red ramps across the width, green steps every 700 rows, and blue alternates 200 and 50
        // over 1000-pixel blocks. At (9500, 10000), 9 + 10 is odd, so blue is 200.
        row = test::rgbRow(kSide, y, [](int x, int y) {
            return qRgb(x * 255 / kSide, (y / 700) * 700 * 255 / kSide, ((x / 1000) + (y / 1000)) % 2 ? 200 : 50);
        });
    }
    return row;
}

// Encodes 3-component RGB at quality 85, limited to baseline tables, adding libjpeg's simple
// progression when asked. An empty encoding or a failed write returns false.
bool writeHugeJpeg(const QString& path, bool progressive)
{
    const QByteArray bytes = test::libjpegFile(
        kSide, kSide, 3, JCS_RGB, [](int y) { return hugeRow(y); },
        [progressive](jpeg_compress_struct* cinfo) {
            jpeg_set_quality(cinfo, 85, TRUE);
            if (progressive)
                jpeg_simple_progression(cinfo);
        });
    return !bytes.isEmpty() && test::writeFile(path, bytes);
}

struct HugePicture
{
    const char* name;
    const char* fileName;
    // Captureless lambdas in the instantiation below convert to this pointer, each writing the
    // huge source file at the given path.
    bool (*make)(const QString& path);
};

class TrimmingHugePicture : public ::testing::TestWithParam<HugePicture>
{
};

TEST_P(TrimmingHugePicture, TakesLessThan256Megabytes)
{
    const HugePicture& p = GetParam();
    const QString path = test::tempDir() + QLatin1Char('/') + QLatin1String(p.fileName);
    const QString out = test::tempDir() + QStringLiteral("/hugetrim.jpg");
    ASSERT_TRUE(p.make(path));
    // An ASSERT inside the lambda returns only from the lambda. The memory check reads VmHWM, the
    // process's peak resident size, while the output file is still open in scope.
    const auto peak = test::runMeasuringPeak([&] {
        // A quarter of the picture's width near its bottom right corner, at 1024 pixels wide.
        TrimOutput output;
        output.mode = kTrimWidth;
        output.outWidth = 1024;
        // The rectangle ends at 13000 by 12625, inside 14000. At 1024 wide, the height is 2625 ×
        // 1024 / 3500 = 768.
        const TrimmedCopy copy = makeTrimmedCopy(path, {9500, 10000, 3500, 2625}, output);
        ASSERT_EQ(copy.image.size(), QSize(1024, 768));
        // The blocks: (9500, 10000) lies in a light one.
        EXPECT_GT(qBlue(copy.image.pixel(10, 10)), 150);
        EXPECT_TRUE(writeCopyFile(copy.image, out, SaveFormat::Jpeg, 24, 2));
        EXPECT_LT(test::statusBytes("VmHWM:"), kBudget);
    });
    ASSERT_TRUE(peak.has_value()) << p.name;
    EXPECT_GT(QFileInfo(out).size(), 0);
    QFile::remove(path);
    QFile::remove(out);
}

INSTANTIATE_TEST_SUITE_P(Types, TrimmingHugePicture,
                         ::testing::Values(HugePicture{"jpeg", "hugetrim-src.jpg",
                                                       [](const QString& path) { return writeHugeJpeg(path, false); }},
                                           HugePicture{"jpegProgressive", "hugetrimp-src.jpg",
                                                       [](const QString& path) { return writeHugeJpeg(path, true); }},
                                           HugePicture{"png", "hugetrim-src.png",
                                                       [](const QString& path) {
                                                           // An 8-bit RGB PNG whose row callback copies 3 bytes
                                                           // per pixel from the cached row.
                                                           return test::writePngFile(
                                                               path, kSide, kSide, PNG_COLOR_TYPE_RGB, 8, false,
                                                               [](int y, unsigned char* row) {
                                                                   std::memcpy(row, hugeRow(y).constData(),
                                                                               size_t(kSide) * 3);
                                                               },
                                                               1);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zv
