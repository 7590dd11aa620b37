// Forms that Qt's readers decode wrongly whole (a 16-bit RGB PNG with a tRNS chunk, a 16-bit
// RGB TIFF of planes apart) or refuse (the same in LZW tiles) are read whole by the program's
// own row readers: the whole decode, a decode for a size the picture already covers and the
// row reader give the same pixels, and those are the file's (16-bit values rounded, the
// transparent colour white).

#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imagefile.h"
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
            for (int c = 0; c < 3; ++c) {
                const int channel = c == 0 ? qRed(got) : c == 1 ? qGreen(got) : qBlue(got);
                EXPECT_NEAR(channel, test::sampleValue(form.tiff, p.x(), p.y(), c), 1) << p.x() << "," << p.y();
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

INSTANTIATE_TEST_SUITE_P(Forms, QtMisreadForm,
                         ::testing::Values(Form{"png16Transparent", true, {}},
                                           Form{"tiff16Planes", false, planar16("planes", COMPRESSION_NONE, 0)},
                                           Form{"tiff16PlanesLzwTiles", false, planar16("tiles", COMPRESSION_LZW, 64)}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zv
