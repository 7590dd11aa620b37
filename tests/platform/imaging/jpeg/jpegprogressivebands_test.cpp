// Progressive JPEGs whose coefficients libjpeg is not given (above
// jpeg::kMaxProgressiveCoefficientBytes) decoded in bands: a 24-megapixel picture in full
// colour and a 50-megapixel one in 4:2:0, at the scale each road asks of the decoder (the
// fitted view, the reduced copy at a half, the print at a print's resolution, the thumbnail),
// give the pixels libjpeg gives the same coefficients coded in one scan, decoded whole; the
// load that the thumbnails and views call, end to end, gives them too; the memory beside the
// result stays bounded.

#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/imaging/jpeg/jpegprogressivebands.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/peakrss.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zv {
namespace {

// A photograph-like picture (waves along each axis and grain), coded in one scan at quality
// 90 with the luma sampled h x v over the chroma (1 1: 4:4:4, 2 2: 4:2:0, 2 1: 4:2:2, 1 2: 4:4:0).
QByteArray photograph(QSize size, int h, int v)
{
    std::vector<float> across(size_t(size.width()) * 3);
    for (int x = 0; x < size.width(); ++x)
        for (int c = 0; c < 3; ++c)
            across[size_t(x) * 3 + size_t(c)] = float(90 * std::sin(x * (0.013 + 0.004 * c)));
    return test::libjpegFile(
        size.width(), size.height(), 3, JCS_RGB,
        [&](int y) {
            QByteArray row(size.width() * 3, '\0');
            uint32_t seed = uint32_t(y) * 2654435761u + 7;
            const float down = float(std::cos(y * 0.021));
            for (int i = 0; i < row.size(); ++i) {
                seed = seed * 1103515245u + 12345u;
                row[i] = char(std::clamp(128 + int(across[size_t(i)] * down) + int((seed >> 16) % 31) - 15, 0, 255));
            }
            return row;
        },
        [h, v](jpeg_compress_struct* cinfo) {
            jpeg_set_quality(cinfo, 90, TRUE);
            cinfo->comp_info[0].h_samp_factor = h;
            cinfo->comp_info[0].v_samp_factor = v;
        });
}

struct Worst
{
    int difference = 0;
    QPoint at;
};

Worst worstDifference(const QImage& a, const QImage& b)
{
    Worst worst;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                    std::abs(qBlue(p[x]) - qBlue(q[x]))});
            if (d > worst.difference)
                worst = {d, QPoint(x, y)};
        }
    }
    return worst;
}

struct Road
{
    const char* name;
    QSize minimumSize; // what the road asks the decoder to cover
};

struct Picture
{
    const char* name;
    QSize size;
    int h, v; // the luma's sampling over the chroma's
    std::vector<Road> roads;
};

class LargeProgressive : public ::testing::TestWithParam<Picture>
{
};

TEST_P(LargeProgressive, EveryRoadGivesTheWholeDecodesPixels)
{
    const Picture& picture = GetParam();
    const QByteArray oneScan = photograph(picture.size, picture.h, picture.v);
    const QByteArray progressive = test::progressiveCopy(oneScan);
    ASSERT_FALSE(progressive.isEmpty());
    for (const Road& road : picture.roads) {
        SCOPED_TRACE(road.name);
        const ImageLoad expected = jpeg::decode(oneScan, road.minimumSize);
        ASSERT_TRUE(expected.ok()) << expected.result.message.toStdString();
        QElapsedTimer timer;
        timer.start();
        const ImageLoad load = jpeg::decode(progressive, road.minimumSize);
        const qint64 ms = timer.elapsed();
        ASSERT_TRUE(load.ok()) << load.result.message.toStdString();
        std::printf("%s, %s: %d x %d in %lld ms\n", picture.name, road.name, load.image.width(), load.image.height(),
                    qlonglong(ms));
        EXPECT_EQ(load.fullSize, picture.size);
        ASSERT_EQ(load.image.size(), expected.image.size());
        const Worst worst = worstDifference(load.image, expected.image);
        EXPECT_EQ(worst.difference, 0) << "at " << worst.at.x() << "," << worst.at.y();
    }
}

// 6000 x 4000 (a 24-megapixel camera; 144 MB of coefficients) and 8660 x 5774 in 4:2:0 (50
// megapixels, 150 MB). Fitted into 1920 x 1080, reduced to a half, printed on A4 at 300 dots
// an inch (3508 x 2480), and the thumbnail's 160 x 120 (an eighth, read from the DC values
// and, for chroma at a half both ways, the few AC values libjpeg's 2 x 2 inverse DCT uses);
// the thumbnail of a 4:2:2 and a 4:4:0 one too.
INSTANTIATE_TEST_SUITE_P(
    Pictures, LargeProgressive,
    ::testing::Values(Picture{"camera24MP444",
                              QSize(6000, 4000),
                              1,
                              1,
                              {{"fitted and reduced to a half", QSize(1920, 1080)},
                               {"print", QSize(3508, 2480)},
                               {"thumbnail", QSize(160, 120)}}},
                      Picture{"camera50MP420",
                              QSize(8660, 5774),
                              2,
                              2,
                              {{"fitted", QSize(1920, 1080)},
                               {"reduced to a half and print", QSize(4330, 2887)},
                               {"thumbnail", QSize(160, 120)}}},
                      Picture{"camera12MP422", QSize(4000, 3000), 2, 1, {{"thumbnail", QSize(160, 120)}}},
                      Picture{"camera12MP440", QSize(4000, 3000), 1, 2, {{"thumbnail", QSize(160, 120)}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LargeProgressiveJpeg, LoadForAViewGivesTheWholeDecodesPixelsInBoundedMemory)
{
    const QSize size(6000, 4000);
    const QByteArray oneScan = photograph(size, 1, 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("progressive.jpg"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray progressive = test::progressiveCopy(oneScan);
        ASSERT_EQ(file.write(progressive), progressive.size());
    }
    const QSize fitted(1920, 1080);
    ImagingComponent lead;
    ASSERT_TRUE(lead.loadForSize(path, fitted).ok());
    const ImageLoad expected = jpeg::decode(oneScan, fitted);
    ASSERT_EQ(lead.bitmap().size(), expected.image.size());
    EXPECT_EQ(worstDifference(lead.bitmap(), expected.image).difference, 0);

    // libjpeg would hold 144 MB of coefficients beside the 3000 x 2000 result.
    const qint64 result = qint64(3000) * 2000 * 4;
    const auto peak = test::runMeasuringPeak([&] {
        const ImageLoad load = loadImageForSize(path, fitted);
        EXPECT_TRUE(load.ok());
    });
    ASSERT_TRUE(peak.has_value());
    std::printf("peak growth %lld MB (result %lld MB)\n", qlonglong(peak->growth() >> 20), qlonglong(result >> 20));
    const qint64 fileBytes = QFile(path).size();
    EXPECT_LT(peak->growth(), result + fileBytes + (qint64(64) << 20));
}

} // namespace
} // namespace zv
