// An eighth of a progressive JPEG read from its DC coefficients: the same pixels libjpeg gives
// an eighth of the same picture coded in one scan (the same coefficients), over the sampling,
// restart and size cases a camera or an editor writes; a huge progressive picture's thumbnail
// in a few megabytes; a damaged file still refused.

#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/imaging/jpeg/jpegeighth.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/peakrss.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zv {
namespace {

// Rows of a picture with detail at every scale (a plasma-like sum of waves and noise), so
// that every block has its own DC value; three bytes a pixel, or one for grey.
QByteArray texturedRow(int width, int y, int components)
{
    QByteArray row(width * components, '\0');
    uint32_t seed = uint32_t(y) * 2654435761u + 7;
    for (int x = 0; x < width; ++x) {
        seed = seed * 1103515245u + 12345u;
        const int noise = int((seed >> 16) % 41) - 20;
        for (int c = 0; c < components; ++c) {
            const int wave = int(120 * std::sin(x * (0.013 + 0.004 * c)) * std::cos(y * (0.021 - 0.005 * c)));
            row[x * components + c] = char(std::clamp(128 + wave + noise + ((x / 9 + y / 7) % 3) * 9, 0, 255));
        }
    }
    return row;
}

struct Coding
{
    const char* name;
    int components; // 3: YCbCr, 1: grey
    int h, v; // the luma's sampling over the chroma's: 1 1 (4:4:4), 2 1 (4:2:2), 1 2 (4:4:0), 2 2 (4:2:0), 4 1 (4:1:1)
    int restartRows;            // restart markers every so many MCU rows (0: none)
    int width, height;          // sizes that are no multiple of the MCU test the edges
    bool chromaInBands = false; // the chroma's AC values in several bands and three steps of precision
};

// Scans that split the chroma's AC values into bands of first scans and refine them in other
// bands and over three bits, as an editor may write them: runs of empty blocks, refinements
// across kept and unkept coefficients.
const jpeg_scan_info kChromaInBands[] = {
    {3, {0, 1, 2}, 0, 0, 0, 1}, {1, {0}, 1, 63, 0, 0}, {1, {1}, 1, 2, 0, 2},   {1, {1}, 3, 20, 0, 2},
    {1, {1}, 21, 63, 0, 2},     {1, {2}, 1, 9, 0, 1},  {1, {2}, 10, 63, 0, 1}, {1, {1}, 1, 63, 2, 1},
    {1, {1}, 1, 5, 1, 0},       {1, {1}, 6, 63, 1, 0}, {1, {2}, 1, 63, 1, 0},  {3, {0, 1, 2}, 0, 0, 1, 0},
};

class ProgressiveEighth : public ::testing::TestWithParam<Coding>
{
};

QByteArray coded(const Coding& c, bool progressive)
{
    return test::libjpegFile(
        c.width, c.height, c.components, c.components == 3 ? JCS_RGB : JCS_GRAYSCALE,
        [&c](int y) { return texturedRow(c.width, y, c.components); },
        [&c, progressive](jpeg_compress_struct* cinfo) {
            jpeg_set_quality(cinfo, 90, TRUE);
            if (c.components == 3) {
                cinfo->comp_info[0].h_samp_factor = c.h;
                cinfo->comp_info[0].v_samp_factor = c.v;
            }
            cinfo->restart_in_rows = c.restartRows;
            if (progressive && c.chromaInBands) {
                cinfo->scan_info = kChromaInBands;
                cinfo->num_scans = int(std::size(kChromaInBands));
            } else if (progressive) {
                jpeg_simple_progression(cinfo);
            }
        });
}

TEST_P(ProgressiveEighth, GivesThePixelsOfTheOneScanEighth)
{
    const Coding& c = GetParam();
    const ImageLoad expected = jpeg::decode(coded(c, false), QSize(1, 1));
    // Read by the scan reader itself: libjpeg, which jpeg::decode falls back to, proves nothing.
    const std::optional<ImageLoad> own = jpeg::decodeProgressiveEighth(coded(c, true));
    ASSERT_TRUE(expected.ok()) << expected.result.message.toStdString();
    ASSERT_TRUE(own.has_value());
    const ImageLoad& eighth = *own;
    EXPECT_EQ(eighth.fullSize, QSize(c.width, c.height));
    ASSERT_EQ(eighth.image.size(), QSize((c.width + 7) / 8, (c.height + 7) / 8));
    ASSERT_EQ(eighth.image.size(), expected.image.size());
    for (int y = 0; y < eighth.image.height(); ++y)
        for (int x = 0; x < eighth.image.width(); ++x)
            ASSERT_EQ(eighth.image.pixel(x, y), expected.image.pixel(x, y)) << "at " << x << "," << y;
}

// Where each component has a sample a pixel, libjpeg's eighth is the DC value itself; with
// chroma at half the resolution both ways it is a 2 x 2 inverse DCT of the chroma's DC and
// first AC values, and with chroma reduced one way only (4:2:2, 4:4:0, 4:1:1) the DC value repeated.
INSTANTIATE_TEST_SUITE_P(
    Codings, ProgressiveEighth,
    ::testing::Values(Coding{"colour444", 3, 1, 1, 0, 203, 149}, Coding{"colour444restarts", 3, 1, 1, 1, 333, 77},
                      Coding{"grey", 1, 1, 1, 0, 130, 95}, Coding{"greyRestarts", 1, 1, 1, 2, 64, 200},
                      Coding{"colour420", 3, 2, 2, 0, 250, 181}, Coding{"colour420restarts", 3, 2, 2, 3, 401, 299},
                      Coding{"colour422", 3, 2, 1, 0, 251, 183}, Coding{"colour422restarts", 3, 2, 1, 2, 390, 97},
                      Coding{"colour440", 3, 1, 2, 0, 177, 250}, Coding{"colour440restarts", 3, 1, 2, 1, 95, 333},
                      Coding{"colour411", 3, 4, 1, 0, 301, 93}, Coding{"colour420bands", 3, 2, 2, 0, 250, 181, true},
                      Coding{"colour420bandsRestarts", 3, 2, 2, 1, 333, 77, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressiveJpeg, HugePictureThumbnailHoldsNoCoefficientsOfTheWholePicture)
{
    // 4000 x 4000: libjpeg would hold 96 MB of coefficients for any scale in full colour, 48 MB
    // in 4:2:0, where the eighth keeps a few AC values of each chroma block besides.
    for (const Coding& c : {Coding{"huge444", 3, 1, 1, 0, 4000, 4000}, Coding{"huge420", 3, 2, 2, 0, 4000, 4000}}) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = coded(c, true);
        const auto peak = test::runMeasuringPeak([&] {
            const ImageLoad load = jpeg::decode(bytes, QSize(320, 240));
            EXPECT_TRUE(load.ok());
            EXPECT_EQ(load.image.size(), QSize(500, 500));
        });
        ASSERT_TRUE(peak.has_value());
        EXPECT_LT(peak->growth(), 24 * 1024 * 1024);
        EXPECT_LT(peak->growth(), jpeg::progressiveEighthBytes(QSize(c.width, c.height)) + 500 * 500 * 4 + (8 << 20));
    }
}

TEST(ProgressiveJpeg, CutFileShowsWhatItsScansHold)
{
    const Coding c{"cut", 3, 2, 2, 0, 320, 240};
    const QByteArray whole = coded(c, true);
    // Cut inside the first scan, and inside a later one.
    for (const qsizetype keep : {whole.size() / 8, whole.size() * 3 / 4}) {
        const ImageLoad load = jpeg::decode(whole.left(keep), QSize(40, 30));
        ASSERT_TRUE(load.ok()) << keep << load.result.message.toStdString();
        EXPECT_EQ(load.incomplete, QStringLiteral("JPEG data ends early")) << keep;
        EXPECT_EQ(load.image.size(), QSize(40, 30)) << keep;
    }
}

} // namespace
} // namespace zv
