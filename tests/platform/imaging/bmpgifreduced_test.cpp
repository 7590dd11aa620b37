// BMP and GIF pictures read row by row and reduced as they are read, for views, thumbnails
// and display copies: each stored form against the whole picture scaled down, the forms left
// to the whole-picture reader, cut files, and a GIF without a colour table on every road.
#include "platform/imaging/bmpreduced.h"
#include "platform/imaging/boxreduce.h"
#include "platform/imaging/gifreduced.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>

#include <bit>
#include <functional>

namespace zv {
namespace {

using test::pictureOf;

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
    EXPECT_LT(test::meanDifference(reduced.image, expected), 6.0);
    const ImageLoad fromBytes = loadImageData(test::readFile(path), asked);
    ASSERT_TRUE(fromBytes.ok());
    EXPECT_EQ(fromBytes.image, reduced.image);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReducedBmpGif,
    ::testing::Values(
        StoredForm{"bmp24", [](int w, int h) { return test::bmpFile(pictureOf(w, h, false), 24, false); }},
        StoredForm{"bmp24bands", [](int w, int h) { return test::bmpFile(pictureOf(w, h, false), 24, false); }, 1601,
                   1203},
        StoredForm{"bmp24topDown", [](int w, int h) { return test::bmpFile(pictureOf(w, h, false), 24, true); }},
        StoredForm{"bmp32", [](int w, int h) { return test::bmpFile(pictureOf(w, h, false), 32, false); }},
        StoredForm{"bmp8", [](int w, int h) { return test::bmpFile(pictureOf(w, h, true), 8, false); }},
        StoredForm{"bmp4",
                   [](int w, int h) {
                       QImage sixteen = pictureOf(w, h, false)
                                            .convertToFormat(QImage::Format_Indexed8,
                                                             {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0),
                                                              qRgb(0, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)},
                                                             Qt::ThresholdDither);
                       sixteen.setColorCount(16);
                       return test::bmpFile(sixteen, 4, true);
                   }},
        StoredForm{"bmp1",
                   [](int w, int h) {
                       return test::bmpFile(
                           pictureOf(w, h, false).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither), 1, false);
                   },
                   400, 300},
        StoredForm{"gif", [](int w, int h) { return test::gifFile(pictureOf(w, h, true), false); }},
        StoredForm{"gifInterlaced", [](int w, int h) { return test::gifFile(pictureOf(w, h, true), true); }},
        StoredForm{"gifTransparent",
                   [](int w, int h) {
                       // A transparent colour is laid on white, as when the picture is read whole.
                       QImage image = pictureOf(w, h, true);
                       image.setColor(0, qRgba(0, 0, 0, 0));
                       return test::gifFile(image, true);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReducedBmpGifFile, GifImageSmallerThanItsScreenIsReducedToo)
{
    // A GIF whose first image leaves part of its screen is reduced as it is read, like any other.
    const QImage picture = pictureOf(200, 100, true);
    QByteArray gif = test::gifFile(picture, false);
    // The screen made wider than the image: its right part is no part of the first image.
    qToLittleEndian<quint16>(300, reinterpret_cast<uchar*>(gif.data()) + 6);
    const QString path = test::tempDir() + QStringLiteral("/partial.gif");
    ASSERT_TRUE(test::writeFile(path, gif));
    const ImageLoad load = loadImageForSize(path, QSize(50, 25));
    ASSERT_TRUE(load.ok()) << load.result.message.toStdString();
    EXPECT_EQ(load.fullSize, QSize(300, 100));
    EXPECT_EQ(load.image.size(), QSize(75, 25)); // reduced by 4
    // The right part is the screen's background (the table's first colour, no transparency).
    EXPECT_EQ(load.image.pixel(74, 24), picture.color(0) | 0xff000000u);
}

TEST(ReducedBmpGifFile, CutFilesShowWhatDecoded)
{
    const QImage picture = pictureOf(400, 300, true);
    for (const auto& [name, file] :
         {std::pair{"bmp", test::bmpFile(picture, 8, false)}, std::pair{"gif", test::gifFile(picture, false)},
          std::pair{"gifInterlaced", test::gifFile(picture, true)}}) {
        for (const qsizetype keep : {file.size() * 9 / 10, file.size() / 2}) {
            const QString path = test::tempDir() + QStringLiteral("/cut.img");
            ASSERT_TRUE(test::writeFile(path, file.left(keep)));
            const ImageLoad load = loadImageForSize(path, QSize(100, 75));
            ASSERT_TRUE(load.ok()) << name << " " << keep;
            EXPECT_EQ(load.incomplete, QStringLiteral("picture data ends early")) << name << " " << keep;
            EXPECT_EQ(load.image.size(), QSize(100, 75)) << name << " " << keep;
        }
    }
}

// A GIF cut at every byte of its image data (a transfer that stopped) tells on every road alike
// whether a pixel is missing: the whole picture, a thumbnail, the picture from its bytes and
// each 100 % rectangle (the top rows, wholly before most cuts, the bottom rows, one pixel) have
// the same note, and it is given exactly where a pixel is filled. The rectangles are the whole
// picture's pixels.
TEST(ReducedBmpGifFile, EveryCutIsToldIncompleteOnEveryRoad)
{
    constexpr int kW = 40, kH = 30;
    const QImage picture = pictureOf(kW, kH, true);
    const QRect rects[] = {QRect(0, 0, kW, 3), QRect(5, kH - 4, 30, 4), QRect(kW - 1, kH / 2, 1, 1)};
    for (const bool interlaced : {false, true}) {
        const QByteArray file = test::gifFile(picture, interlaced);
        const ImageLoad original = loadImageData(file);
        ASSERT_TRUE(original.ok() && original.incomplete.isEmpty());
        const QString path = test::tempDir() + QStringLiteral("/cut.gif");
        int topWholeButIncomplete = 0; // cuts whose top rows are all there, the picture incomplete
        for (qsizetype size = test::gifImageAt(file) + 11; size <= file.size(); ++size) {
            const QByteArray bytes = file.first(size);
            ASSERT_TRUE(test::writeFile(path, bytes));
            const ImageLoad all = loadImage(path);
            const ImageLoad reduced = loadImageForSize(path, QSize(kW / 2, kH / 2));
            const ImageLoad fromBytes = loadImageData(bytes, QSize(kW / 2, kH / 2));
            for (const ImageLoad* load : {&reduced, &fromBytes}) {
                ASSERT_EQ(load->ok(), all.ok()) << interlaced << " cut at " << size;
                EXPECT_EQ(load->incomplete, all.incomplete) << interlaced << " cut at " << size;
            }
            for (const QRect& rect : rects) {
                const ImageLoad part = loadImageRegion(path, rect);
                ASSERT_EQ(part.ok(), all.ok()) << interlaced << " cut at " << size;
                if (!all.ok())
                    continue;
                EXPECT_EQ(part.incomplete, all.incomplete) << interlaced << " cut at " << size;
                ASSERT_EQ(part.image, all.image.copy(rect)) << interlaced << " cut at " << size;
            }
            if (!all.ok())
                continue;
            int filled = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    filled += all.image.pixel(x, y) != original.image.pixel(x, y);
            EXPECT_EQ(!all.incomplete.isEmpty(), filled > 0) << interlaced << " cut at " << size;
            topWholeButIncomplete +=
                !all.incomplete.isEmpty() && all.image.copy(rects[0]) == original.image.copy(rects[0]);
        }
        EXPECT_GT(topWholeButIncomplete, 0) << interlaced;
    }
}

TEST(ReducedBmpGifFile, DataOffsetInsideTheHeadersIsTakenFromTheirEndAsWhole)
{
    // A data offset that points back into the header or the colour table: the whole decode
    // reads on from their end, and so does the row reader (it read the header's bytes as rows).
    for (const int bits : {24, 8}) {
        QByteArray file = test::bmpFile(pictureOf(37, 23, bits == 8), bits, false);
        qToLittleEndian<quint32>(bits == 8 ? 54 + 100 : 50, file.data() + 10);
        const ImageLoad whole = loadImageData(file);
        ASSERT_TRUE(whole.ok()) << bits;
        QBuffer buffer(&file);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const ImageLoad rows = bmp::readPixels(&buffer, regionSinks(QRect(0, 0, 37, 23)));
        ASSERT_TRUE(rows.ok()) << bits;
        EXPECT_EQ(rows.image, whole.image) << bits;
    }
}

// A GIF whose image has no colour table at all: the screen's packed field names a table of
// 2 << tableBits colours that the file does not hold, and the image has none of its own.
struct TablelessGif
{
    const char* name;
    bool interlaced;
    int tableBits;
    bool transparent; // a graphic control names value 5 transparent
};

class TablelessGifPicture : public ::testing::TestWithParam<TablelessGif>
{
};

// The whole picture (Qt's reader), its rectangles and its reduced copies (our reader) are one
// picture: the values black up to and with the named colour count, white past it; all white
// with a transparent colour.
TEST_P(TablelessGifPicture, EveryRoadShowsOnePicture)
{
    const TablelessGif form = GetParam();
    // Values 0..15 in blocks of 4 x 4, so that a reduction by 4 keeps them apart.
    QImage values(64, 48, QImage::Format_Indexed8);
    values.setColorCount(16);
    for (int i = 0; i < 16; ++i)
        values.setColor(i, qRgb(i * 16, 255 - i * 16, 128));
    if (form.transparent)
        values.setColor(5, qRgba(0, 0, 0, 0));
    for (int y = 0; y < values.height(); ++y)
        for (int x = 0; x < values.width(); ++x)
            values.setPixel(x, y, uint((x / 4 * 3 + y / 4 * 5) % 16));
    QByteArray file = test::gifFile(values, form.interlaced);
    const uchar packed = uchar(file[10]);
    ASSERT_TRUE(packed & 0x80);
    file.remove(13, 3 * (2 << (packed & 7)));
    file[10] = char((packed & 0x70) | form.tableBits);

    QImage expected(values.size(), QImage::Format_RGB32);
    const int blackUpTo = form.transparent ? -1 : 2 << form.tableBits;
    for (int y = 0; y < values.height(); ++y)
        for (int x = 0; x < values.width(); ++x)
            expected.setPixel(x, y, values.pixelIndex(x, y) <= blackUpTo ? qRgb(0, 0, 0) : qRgb(255, 255, 255));

    const ImageLoad whole = loadImageData(file);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    EXPECT_EQ(whole.image, expected);
    for (const QRect rect : {QRect(0, 0, 64, 48), QRect(13, 7, 30, 21), QRect(63, 47, 1, 1)}) {
        QBuffer buffer(&file);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const ImageLoad part = gif::readPixels(&buffer, regionSinks(rect));
        ASSERT_TRUE(part.ok()) << part.result.message.toStdString();
        EXPECT_EQ(part.image, expected.copy(rect)) << rect.x() << "," << rect.y();
    }
    const ImageLoad reduced = loadImageData(file, QSize(16, 12));
    ASSERT_TRUE(reduced.ok()) << reduced.result.message.toStdString();
    EXPECT_EQ(reduced.fullSize, QSize(64, 48));
    EXPECT_EQ(reduced.image, expected.scaled(16, 12));
}

INSTANTIATE_TEST_SUITE_P(Forms, TablelessGifPicture,
                         ::testing::Values(TablelessGif{"inOrder", false, 0, false},
                                           TablelessGif{"interlaced", true, 0, false},
                                           TablelessGif{"namedTableOf8", true, 2, false},
                                           TablelessGif{"namedTableOf256", false, 7, false},
                                           TablelessGif{"transparent", true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 16-bit BMP of 8 x 6 pixels in blocks of 2 x 2 of one value each, with the header and masks
// of its form.
struct SixteenBitForm
{
    const char* name;
    quint32 infoSize;    // 40, or a longer header holding the masks
    quint32 compression; // 0: 5-5-5 without masks, 3: the masks given
    quint32 masks[4];    // red, green, blue, alpha
};

QByteArray sixteenBitBmp(const SixteenBitForm& form, const std::function<quint16(int x, int y)>& value)
{
    const int width = 8, height = 6, stride = 16;
    const bool masksAfter = form.compression == 3 && form.infoSize == 40;
    const quint32 offset = 14 + form.infoSize + (masksAfter ? 12 : 0);
    QByteArray out(qsizetype(offset) + stride * height, '\0');
    auto* p = reinterpret_cast<uchar*>(out.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(out.size()), p + 2);
    qToLittleEndian<quint32>(offset, p + 10);
    qToLittleEndian<quint32>(form.infoSize, p + 14);
    qToLittleEndian<qint32>(width, p + 18);
    qToLittleEndian<qint32>(height, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(16, p + 28);
    qToLittleEndian<quint32>(form.compression, p + 30);
    for (int i = 0; i < (form.infoSize >= 56 ? 4 : form.compression == 3 ? 3 : 0); ++i)
        qToLittleEndian<quint32>(form.masks[i], p + 54 + 4 * i);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            qToLittleEndian<quint16>(value(x / 2, y / 2), p + offset + (height - 1 - y) * stride + x * 2);
    return out;
}

class SixteenBitBmp : public ::testing::TestWithParam<SixteenBitForm>
{
};

// Each field is scaled to 8 bits (v * 255 / max, rounded), so that white is 255, 255, 255
// and not 248 as a field shifted into the top of a byte; on every road alike, a field of
// alpha laid on white as for every transparent picture.
TEST_P(SixteenBitBmp, FieldsAreScaledOnEveryRoad)
{
    const SixteenBitForm& form = GetParam();
    const quint32 red = form.compression ? form.masks[0] : 0x7C00, green = form.compression ? form.masks[1] : 0x03E0,
                  blue = form.compression ? form.masks[2] : 0x001F, alpha = form.infoSize >= 56 ? form.masks[3] : 0;
    // Every value of each field in turn, the others at their largest and at zero.
    const auto value = [&](int bx, int by) {
        const int n = by * 4 + bx; // 12 blocks
        const quint32 all = red | green | blue | alpha;
        const quint32 field[] = {red, green, blue};
        const quint32 f = field[n % 3];
        const quint32 step = f & -f;
        return quint16(n < 3 ? all : n < 6 ? (all & ~f) : n < 9 ? (f / 2 & f) | alpha : (step * (n - 8)) | alpha);
    };
    const auto scaled = [](quint32 v, quint32 mask) {
        if (!mask)
            return 0;
        const quint32 shift = quint32(std::countr_zero(mask)), max = mask >> shift;
        return int((((v & mask) >> shift) * 255 + max / 2) / max);
    };
    const auto expected = [&](int x, int y) {
        const quint16 v = value(x / 2, y / 2);
        const int r = scaled(v, red), g = scaled(v, green), b = scaled(v, blue);
        return alpha ? onWhite8(r, g, b, scaled(v, alpha)) : qRgb(r, g, b);
    };
    const QByteArray file = sixteenBitBmp(form, value);
    const QString path = test::tempDir() + QStringLiteral("/sixteen.bmp");
    ASSERT_TRUE(test::writeFile(path, file));
    const ImageLoad whole = loadImage(path);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(whole.image.pixel(x, y), expected(x, y)) << x << "," << y;
    EXPECT_EQ(qRed(whole.image.pixel(0, 0)), 255);
    // Reduced by 2: each box is one value.
    const ImageLoad reduced = loadImageForSize(path, QSize(4, 3));
    ASSERT_TRUE(reduced.ok());
    ASSERT_EQ(reduced.image.size(), QSize(4, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(reduced.image.pixel(x, y), expected(x * 2, y * 2)) << x << "," << y;
    const QRect rect(3, 1, 4, 4);
    const ImageLoad part = loadImageRegion(path, rect);
    ASSERT_TRUE(part.ok()) << part.result.message.toStdString();
    EXPECT_EQ(part.image, whole.image.copy(rect));
    const ImageLoad fromBytes = loadImageData(file);
    ASSERT_TRUE(fromBytes.ok());
    EXPECT_EQ(fromBytes.image, whole.image);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SixteenBitBmp,
    ::testing::Values(SixteenBitForm{"rgb555", 40, 0, {}},
                      SixteenBitForm{"masks565", 40, 3, {0xF800, 0x07E0, 0x001F, 0}},
                      SixteenBitForm{"masks555InALongerHeader", 108, 3, {0x7C00, 0x03E0, 0x001F, 0}},
                      SixteenBitForm{"masks444WithAlpha", 124, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}},
                      SixteenBitForm{"masks1555WithAlpha", 108, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}}),
    [](const auto& info) { return std::string(info.param.name); });

// A 24-bit picture whose rows carry padding: lacking only its last row's padding it has every
// pixel, and is whole; lacking a byte of that row's pixels, the row is missing.
TEST(BmpPadding, TheLastRowWithoutItsPaddingIsWhole)
{
    const QImage picture = pictureOf(5, 4, false); // 15 bytes a row, padded to 16
    const QByteArray whole = test::bmpFile(picture, 24, false);
    const QString path = test::tempDir() + QStringLiteral("/padding.bmp");
    const QRect rect(1, 0, 3, 2);
    for (const int lacking : {1, 2}) {
        const QByteArray cut = whole.left(whole.size() - lacking);
        ASSERT_TRUE(test::writeFile(path, cut));
        for (const ImageLoad& load : {loadImage(path), loadImageData(cut), loadImageRegion(path, rect)}) {
            ASSERT_TRUE(load.ok()) << load.result.message.toStdString();
            EXPECT_EQ(load.incomplete, lacking == 1 ? QString() : QStringLiteral("picture data ends early"));
            const QRect shown = load.image.size() == rect.size() ? rect : QRect(0, 0, 5, 4);
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    // The top row is stored last.
                    const bool missing = lacking == 2 && shown.top() + y == 0;
                    EXPECT_EQ(load.image.pixel(x, y),
                              missing ? kMissingPixel : picture.pixel(shown.left() + x, shown.top() + y))
                        << lacking << " " << x << "," << y;
                }
        }
    }
}

} // namespace
} // namespace zv
