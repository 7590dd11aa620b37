// BMP and GIF pictures read row by row and reduced as they are read, for views, thumbnails
// and display copies: each stored form against the whole picture scaled down, the forms left
// to the whole-picture reader, and cut files.
#include "platform/imaging/gifwriter.h"
#include "platform/imaging/imagefile.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cmath>

namespace zv {
namespace {

// Mean difference per channel of two images of one size; 255 when the sizes differ.
double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// Waves of colour and blocks, as an Indexed8 picture of 256 colours (a GIF's or an
// 8-bit BMP's) or in full colour.
QImage pictureOf(int width, int height, bool indexed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(int(127 + 120 * std::sin(x * 0.05)), int(127 + 120 * std::cos(y * 0.07)),
                                ((x / 23 + y / 17) % 3) * 30));
    return indexed ? image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither) : image;
}

// A BMP with a 40-byte header of 1, 4, 8, 24 or 32 bits a pixel, its rows bottom-up or
// top-down. The palette of an indexed one is the picture's colour table.
QByteArray bmpFile(const QImage& picture, int bits, bool topDown)
{
    const QImage image = bits <= 8 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    const int colours = bits <= 8 ? 1 << bits : 0;
    const qint64 stride = (qint64(width) * bits + 31) / 32 * 4;
    const quint32 offset = 54 + colours * 4;
    QByteArray file(offset + stride * height, '\0');
    auto* p = reinterpret_cast<uchar*>(file.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(file.size()), p + 2);
    qToLittleEndian<quint32>(offset, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(width, p + 18);
    qToLittleEndian<qint32>(topDown ? -height : height, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(quint16(bits), p + 28);
    for (int i = 0; i < colours && i < image.colorCount(); ++i) {
        const QRgb c = image.color(i);
        p[54 + i * 4] = uchar(qBlue(c));
        p[55 + i * 4] = uchar(qGreen(c));
        p[56 + i * 4] = uchar(qRed(c));
    }
    for (int y = 0; y < height; ++y) {
        uchar* row = p + offset + (topDown ? y : height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            if (bits > 8) {
                const QRgb c = image.pixel(x, y);
                uchar* px = row + x * (bits / 8);
                px[0] = uchar(qBlue(c));
                px[1] = uchar(qGreen(c));
                px[2] = uchar(qRed(c));
                continue;
            }
            const int index = image.pixelIndex(x, y) & (colours - 1);
            const int bit = x * bits;
            row[bit / 8] |= uchar(index << (8 - bits - bit % 8));
        }
    }
    return file;
}

// Where a GIF's first image descriptor starts (after the screen, its table and extensions).
qsizetype gifImageAt(const QByteArray& file)
{
    const auto* p = reinterpret_cast<const uchar*>(file.constData());
    qsizetype at = 13 + ((p[10] & 0x80) ? 3 * (2 << (p[10] & 7)) : 0);
    while (at < file.size() && p[at] == 0x21) {
        at += 2;
        while (at < file.size() && p[at] != 0)
            at += 1 + p[at];
        ++at;
    }
    return at;
}

// A GIF of the indexed picture, its rows stored interlaced when asked.
QByteArray gifFile(const QImage& indexed, bool interlaced)
{
    if (!interlaced)
        return gif::encode(indexed).value_or(QByteArray());
    QImage stored = indexed.copy();
    int n = 0;
    for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
        for (int y = start; y < indexed.height(); y += step, ++n)
            std::memcpy(stored.scanLine(n), indexed.constScanLine(y), size_t(indexed.width()));
    QByteArray file = gif::encode(stored).value_or(QByteArray());
    const qsizetype at = gifImageAt(file);
    file[at + 9] = char(uchar(file[at + 9]) | 0x40);
    return file;
}

struct StoredForm
{
    const char* name;
    QByteArray (*make)(int width, int height);
    // Odd sizes leave the last boxes partial (but a black and white picture's edges would
    // differ in them much from Qt's scaling); the large one is read in several bands.
    int width = 403, height = 301;
};

class ReducedBmpGif : public ::testing::TestWithParam<StoredForm>
{
};

// Each form is reduced to the size that still covers the asked one and looks as the whole
// picture does at that size.
TEST_P(ReducedBmpGif, LooksAsTheWholePictureAtTheReducedSize)
{
    const int kWidth = GetParam().width, kHeight = GetParam().height;
    const QString path = test::tempDir() + QStringLiteral("/form.img");
    ASSERT_TRUE(test::writeFile(path, GetParam().make(kWidth, kHeight)));
    const ImageLoad whole = loadImage(path);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    ASSERT_EQ(whole.image.size(), QSize(kWidth, kHeight));
    const QSize asked(kWidth / 5, kHeight / 4);
    const ImageLoad reduced = loadImageForSize(path, asked);
    ASSERT_TRUE(reduced.ok()) << reduced.result.message.toStdString();
    EXPECT_EQ(reduced.fullSize, QSize(kWidth, kHeight));
    EXPECT_EQ(reduced.image.size(), QSize((kWidth + 3) / 4, (kHeight + 3) / 4));
    EXPECT_EQ(reduced.image.format(), QImage::Format_RGB32);
    const QImage expected = whole.image.scaled(reduced.image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(meanDifference(reduced.image, expected), 6.0);
    const ImageLoad fromBytes = loadImageData(test::readFile(path), asked);
    ASSERT_TRUE(fromBytes.ok());
    EXPECT_EQ(fromBytes.image, reduced.image);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReducedBmpGif,
    ::testing::Values(
        StoredForm{"bmp24", [](int w, int h) { return bmpFile(pictureOf(w, h, false), 24, false); }},
        StoredForm{"bmp24bands", [](int w, int h) { return bmpFile(pictureOf(w, h, false), 24, false); }, 1601, 1203},
        StoredForm{"bmp24topDown", [](int w, int h) { return bmpFile(pictureOf(w, h, false), 24, true); }},
        StoredForm{"bmp32", [](int w, int h) { return bmpFile(pictureOf(w, h, false), 32, false); }},
        StoredForm{"bmp8", [](int w, int h) { return bmpFile(pictureOf(w, h, true), 8, false); }},
        StoredForm{"bmp4",
                   [](int w, int h) {
                       QImage sixteen = pictureOf(w, h, false)
                                            .convertToFormat(QImage::Format_Indexed8,
                                                             {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0),
                                                              qRgb(0, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)},
                                                             Qt::ThresholdDither);
                       sixteen.setColorCount(16);
                       return bmpFile(sixteen, 4, true);
                   }},
        StoredForm{"bmp1",
                   [](int w, int h) {
                       return bmpFile(pictureOf(w, h, false).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither),
                                      1, false);
                   },
                   400, 300},
        StoredForm{"gif", [](int w, int h) { return gifFile(pictureOf(w, h, true), false); }},
        StoredForm{"gifInterlaced", [](int w, int h) { return gifFile(pictureOf(w, h, true), true); }},
        StoredForm{"gifTransparent",
                   [](int w, int h) {
                       // A transparent colour is laid on white, as when the picture is read whole.
                       QImage image = pictureOf(w, h, true);
                       image.setColor(0, qRgba(0, 0, 0, 0));
                       return gifFile(image, true);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReducedBmpGifFile, FormsReadWholeStillShowTheirPicture)
{
    // A GIF whose first image leaves part of its screen is left to the whole-picture reader,
    // as before.
    const QImage picture = pictureOf(200, 100, true);
    QByteArray gif = gifFile(picture, false);
    // The screen made wider than the image: its right part is no part of the first image.
    qToLittleEndian<quint16>(300, reinterpret_cast<uchar*>(gif.data()) + 6);
    const QString path = test::tempDir() + QStringLiteral("/partial.gif");
    ASSERT_TRUE(test::writeFile(path, gif));
    const ImageLoad load = loadImageForSize(path, QSize(50, 25));
    ASSERT_TRUE(load.ok()) << load.result.message.toStdString();
    EXPECT_EQ(load.fullSize, QSize(300, 100));
    EXPECT_EQ(load.image.size(), QSize(300, 100));
}

TEST(ReducedBmpGifFile, CutFilesAreRefused)
{
    const QImage picture = pictureOf(400, 300, true);
    for (const auto& [name, file] :
         {std::pair{"bmp", bmpFile(picture, 8, false)}, std::pair{"gif", gifFile(picture, false)},
          std::pair{"gifInterlaced", gifFile(picture, true)}}) {
        for (const qsizetype keep : {file.size() * 9 / 10, file.size() / 2}) {
            const QString path = test::tempDir() + QStringLiteral("/cut.img");
            ASSERT_TRUE(test::writeFile(path, file.left(keep)));
            const ImageLoad load = loadImageForSize(path, QSize(100, 75));
            EXPECT_EQ(load.result.status, ImageStatus::NotAPicture) << name << " " << keep;
            EXPECT_TRUE(load.image.isNull()) << name << " " << keep;
        }
    }
}

} // namespace
} // namespace zv
