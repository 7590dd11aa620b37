// Forms that Qt's readers decode wrongly whole (a 16-bit RGB PNG with a tRNS chunk, a 16-bit
// RGB TIFF of planes apart) or refuse (the same in LZW tiles) are read whole by the program's
// own row readers: the whole decode, a decode for a size the picture already covers and the
// row reader give the same pixels, and those are the file's (16-bit values rounded, the
// transparent colour white).

#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"
#include "platform/imaging/pngreduced.h"
#include "platform/imaging/tiffreduced.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/platform/imaging/tiffkinds.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <png.h>
#include <tiffio.h>

#include <cstring>
#include <vector>

namespace zv {
namespace {

constexpr int kWidth = 203;
constexpr int kHeight = 157;

// A 16-bit sample of the PNG: ramps that use the low byte too.
quint16 pngSample(int x, int y, int c)
{
    return quint16((x * 311 + y * 97 + c * 20011) % 65536);
}

// The transparent colour stands at every pixel whose x and y are multiples of 5.
bool transparentAt(int x, int y)
{
    return x % 5 == 0 && y % 5 == 0;
}

const quint16 kTransparent[3] = {4242, 4343, 4444};

bool writePng16(const QString& path)
{
    return test::writePngFile(path, kWidth, kHeight, PNG_COLOR_TYPE_RGB, 16, false,
                              [](int y, unsigned char* row) {
                                  for (int x = 0; x < kWidth; ++x)
                                      for (int c = 0; c < 3; ++c) {
                                          const quint16 v = transparentAt(x, y) ? kTransparent[c] : pngSample(x, y, c);
                                          row[(x * 3 + c) * 2] = uchar(v >> 8); // big-endian, as PNG stores it
                                          row[(x * 3 + c) * 2 + 1] = uchar(v & 0xFF);
                                      }
                              },
                              6, {kTransparent[0], kTransparent[1], kTransparent[2]});
}

int to8(int v)
{
    return (v * 255 + 32767) / 65535;
}

struct Form
{
    const char* name;
    bool png;
    test::TiffKind tiff;
};

class QtMisreadForm : public ::testing::TestWithParam<Form>
{
};

TEST_P(QtMisreadForm, IsReadWholeByTheRowReader)
{
    const Form& form = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(form.png ? QStringLiteral("p.png") : QStringLiteral("p.tif"));
    ASSERT_TRUE(form.png ? writePng16(path) : test::writeTiff(path, form.tiff));
    const QSize size = form.png ? QSize(kWidth, kHeight) : QSize(form.tiff.width, form.tiff.height);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ImageLoad rows = (form.png ? png::readPixels : tiff::readPixels)(&file, regionSinks(QRect(QPoint(), size)));
    ASSERT_TRUE(rows.ok()) << rows.result.message.toStdString();
    ASSERT_EQ(rows.image.size(), size);

    const ImageLoad whole = loadImage(path);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    EXPECT_EQ(whole.image, rows.image);
    const ImageLoad covering = loadImageForSize(path, size * 2);
    ASSERT_TRUE(covering.ok()) << covering.result.message.toStdString();
    EXPECT_EQ(covering.image, rows.image);
    ASSERT_TRUE(file.seek(0));
    const ImageLoad fromBytes = loadImageData(file.readAll());
    ASSERT_TRUE(fromBytes.ok()) << fromBytes.result.message.toStdString();
    EXPECT_EQ(fromBytes.image, rows.image);

    // The file's own pixels.
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(5, 5), QPoint(kWidth - 2, kHeight - 1), QPoint(77, 31)}) {
        const QRgb got = whole.image.pixel(p);
        if (form.png) {
            if (transparentAt(p.x(), p.y())) {
                EXPECT_EQ(got, qRgb(255, 255, 255)) << p.x() << "," << p.y();
                continue;
            }
            EXPECT_EQ(got, qRgb(to8(pngSample(p.x(), p.y(), 0)), to8(pngSample(p.x(), p.y(), 1)),
                                to8(pngSample(p.x(), p.y(), 2))))
                << p.x() << "," << p.y();
        } else {
            // Straight alpha laid on white.
            const int alpha =
                form.tiff.alpha == test::Alpha::None ? 255 : test::sampleValue(form.tiff, p.x(), p.y(), 3);
            for (int c = 0; c < 3; ++c) {
                const int channel = c == 0 ? qRed(got) : c == 1 ? qGreen(got) : qBlue(got);
                const int sample = test::sampleValue(form.tiff, p.x(), p.y(), c);
                EXPECT_NEAR(channel, (sample * alpha + 255 * (255 - alpha)) / 255.0, 1) << p.x() << "," << p.y();
            }
        }
    }
}

test::TiffKind planar16(const char* name, uint16_t compression, uint32_t tileSide)
{
    test::TiffKind k{name, PHOTOMETRIC_RGB, 3, 16, compression};
    k.planar = PLANARCONFIG_SEPARATE;
    k.tileSide = tileSide;
    k.width = kWidth;
    k.height = kHeight;
    return k;
}

// RGBA of 16 bits a sample, its alpha not multiplied into the colours, in strips or in tiles.
test::TiffKind unassociated16(const char* name, uint32_t tileSide)
{
    test::TiffKind k{name, PHOTOMETRIC_RGB, 3, 16, COMPRESSION_ADOBE_DEFLATE, test::Alpha::Unassociated};
    k.tileSide = tileSide;
    k.width = kWidth;
    k.height = kHeight;
    return k;
}

INSTANTIATE_TEST_SUITE_P(Forms, QtMisreadForm,
                         ::testing::Values(Form{"png16Transparent", true, {}},
                                           Form{"tiff16Planes", false, planar16("planes", COMPRESSION_NONE, 0)},
                                           Form{"tiff16PlanesLzwTiles", false, planar16("tiles", COMPRESSION_LZW, 64)},
                                           Form{"tiff16UnassociatedAlpha", false, unassociated16("strips", 0)},
                                           Form{"tiff16UnassociatedAlphaTiles", false, unassociated16("tiles", 64)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 16-bit RGBA TIFF whose alpha is not multiplied into its colours, where a rectangle of the
// actual-size view differed from the whole picture by a level: every road lays each pixel on
// white by one rule (at 16 bits, then each value to 8), the whole decode as Qt's reader and a
// painter on white gave it.
TEST(Tiff16UnassociatedAlpha, EveryRoadLaysItOnWhiteAlike)
{
    const QString root = qEnvironmentVariable("ZV_TESTDATA");
    ASSERT_FALSE(root.isEmpty()) << "ZV_TESTDATA is not set";
    const QString path = root + QStringLiteral("/tiff/regiondiff-tif16-unassoc-alpha.tif");
    const ImageLoad whole = loadImage(path);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    const QSize size = whole.image.size();
    ASSERT_EQ(size, QSize(37, 23));

    // The rule on the file's own samples.
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
    ASSERT_NE(tif, nullptr);
    std::vector<uint16_t> line(size_t(TIFFScanlineSize(tif)) / 2);
    int translucent = 0;
    for (int y = 0; y < size.height(); ++y) {
        ASSERT_EQ(TIFFReadScanline(tif, line.data(), uint32_t(y), 0), 1);
        for (int x = 0; x < size.width(); ++x) {
            const uint16_t* v = line.data() + x * 4;
            translucent += v[3] != 0 && v[3] != 65535;
            ASSERT_EQ(whole.image.pixel(x, y), onWhite16(v[0], v[1], v[2], v[3])) << x << "," << y;
        }
    }
    TIFFClose(tif);
    EXPECT_GT(translucent, 0);

    for (const QRect rect : {QRect(QPoint(), size), QRect(5, 3, 20, 11), QRect(36, 22, 1, 1), QRect(0, 12, 37, 1)}) {
        const ImageLoad part = loadImageRegion(path, rect);
        ASSERT_TRUE(part.ok()) << part.result.message.toStdString();
        EXPECT_EQ(part.image, whole.image.copy(rect)) << rect.x() << "," << rect.y();
    }
    const ImageLoad covering = loadImageForSize(path, size);
    ASSERT_TRUE(covering.ok());
    EXPECT_EQ(covering.image, whole.image);
}

} // namespace
} // namespace zv
