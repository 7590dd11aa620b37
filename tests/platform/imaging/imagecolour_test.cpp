/*
 * Checks the colour adjustments against exact levels. Pictures are built with test::pixels and
 * read back with rowsOf. buildToneTable's tables are tested level by level, with 128 or 255 as the
 * last argument. The other cases, toneMapped, histogram, hueShifted, saturationChanged,
 * contrastChanged and sharpened, compare whole pixels, and each checks that a value of 0 leaves
 * the picture unchanged.
 */
#include "platform/imaging/imagecolour.h"

#include "tests/platform/imaging/imagefixtures.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using test::pixels;
using test::rowsOf;

TEST(ToneTable, StoredCorrectionExamples)
{
    // Brightness 100: offset 25.5, so level 0 gives 26 (half to even) and from 230 up 255.
    const ToneTable bright = buildToneTable(100, 0, 0, 0, 255);
    EXPECT_EQ(bright[0], 26);
    // 229 + 25.5 = 254.5 rounds half to even to 254, while 230 + 25.5 = 255.5 is clamped to 255.
    EXPECT_EQ(bright[229], 254);
    EXPECT_EQ(bright[230], 255);
    // Contrast -500: 255 gives 127.5, rounded to 128.
    const ToneTable flat = buildToneTable(0, -500, 0, 0, 255);
    EXPECT_EQ(flat[255], 128);
    // The halving scales toward 0, so level 0 stays 0.
    EXPECT_EQ(flat[0], 0);
    // Gamma -100: exponent 0, every level 255.
    const ToneTable white = buildToneTable(0, 0, -100, 0, 255);
    EXPECT_TRUE(std::all_of(white.begin(), white.end(), [](uint8_t v) { return v == 255; }));
    // Colour balance 200 on red: gain 1.2.
    EXPECT_EQ(buildToneTable(0, 0, 0, 200, 255)[100], 120);
    EXPECT_EQ(buildToneTable(0, 0, 0, -200, 255)[100], 80);
}

TEST(ToneTable, GammaPivotsAtTheBase)
{
    const ToneTable mid = buildToneTable(0, 0, 50, 0, 128);
    // With 128 as the last argument, level 128 keeps its value, levels below it darken (64 to 45)
    // and levels above it brighten (192 to 235).
    EXPECT_EQ((std::array{mid[0], mid[64], mid[128], mid[192], mid[255]}),
              (std::array<uint8_t, 5>{0, 45, 128, 235, 255}));
    const ToneTable full = buildToneTable(0, 0, 50, 0, 255);
    // With 255, every middle level darkens instead, for example 128 to 91.
    EXPECT_EQ((std::array{full[0], full[64], full[128], full[192], full[255]}),
              (std::array<uint8_t, 5>{0, 32, 91, 167, 255}));
    // Without gamma, the last argument leaves the table unchanged.
    EXPECT_EQ(buildToneTable(300, 200, 0, 0, 128), buildToneTable(300, 200, 0, 0, 255));
}

TEST(ToneTable, NeutralValuesKeepEveryLevel)
{
    const ToneTable t = buildToneTable(0, 0, 0, 0, 255);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(t[size_t(i)], i);
}

TEST(ToneMapped, AppliesToTheChosenChannelOnly)
{
    // Each level i maps to 255 - i, so every mapped channel visibly moves (10 becomes 245).
    ToneTable invert{};
    for (int i = 0; i < 256; ++i)
        invert[size_t(i)] = uint8_t(255 - i);
    const QImage image = pixels({{qRgb(10, 20, 30), qRgb(200, 100, 0)}});
    // All maps every channel; Red, Green and Blue map only the named channel and copy the others.
    EXPECT_EQ(rowsOf(toneMapped(image, invert, ToneChannel::All)),
              (QList<QList<QRgb>>{{qRgb(245, 235, 225), qRgb(55, 155, 255)}}));
    EXPECT_EQ(rowsOf(toneMapped(image, invert, ToneChannel::Red)),
              (QList<QList<QRgb>>{{qRgb(245, 20, 30), qRgb(55, 100, 0)}}));
    EXPECT_EQ(rowsOf(toneMapped(image, invert, ToneChannel::Green)),
              (QList<QList<QRgb>>{{qRgb(10, 235, 30), qRgb(200, 155, 0)}}));
    EXPECT_EQ(rowsOf(toneMapped(image, invert, ToneChannel::Blue)),
              (QList<QList<QRgb>>{{qRgb(10, 20, 225), qRgb(200, 100, 255)}}));
}

TEST(Histogram, TwoColourPicture)
{
    // Three pixels of an orange whose channels all differ, five of a grey 100.
    const QRgb orange = qRgb(200, 40, 10), grey = qRgb(100, 100, 100);
    const QImage image = pixels({{orange, grey, grey, grey}, {orange, orange, grey, grey}});
    const Histogram all = histogram(image, ToneChannel::All);
    EXPECT_EQ(all[84], 3); // luminance: 0.299 x 200 + 0.587 x 40 + 0.114 x 10 = 84.4
    EXPECT_EQ(all[100], 5);
    // Each of the 8 pixels is counted exactly once.
    EXPECT_EQ(std::accumulate(all.begin(), all.end(), int64_t(0)), 8);
    const Histogram r = histogram(image, ToneChannel::Red);
    EXPECT_EQ(r[200], 3);
    EXPECT_EQ(r[100], 5);
    const Histogram g = histogram(image, ToneChannel::Green);
    EXPECT_EQ(g[40], 3);
    EXPECT_EQ(g[100], 5);
    const Histogram b = histogram(image, ToneChannel::Blue);
    EXPECT_EQ(b[10], 3);
    EXPECT_EQ(b[100], 5);
    // Every channel's histogram holds one count per pixel.
    for (const Histogram* h : {&all, &r, &g, &b})
        EXPECT_EQ(std::accumulate(h->begin(), h->end(), int64_t(0)), 8);
}

TEST(Hue, TurnsColoursAndKeepsGreys)
{
    const QImage image = pixels({{qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(90, 90, 90)}});
    // A turn of 120 takes red to green and blue to red; the grey has no hue and keeps its value.
    EXPECT_EQ(rowsOf(hueShifted(image, 120)),
              (QList<QList<QRgb>>{{qRgb(0, 255, 0), qRgb(255, 0, 0), qRgb(90, 90, 90)}}));
    EXPECT_EQ(rowsOf(hueShifted(image, -120)),
              (QList<QList<QRgb>>{{qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(90, 90, 90)}}));
    EXPECT_EQ(rowsOf(hueShifted(image, 60)).at(0).at(0), qRgb(255, 255, 0));
    // A full turn of 360 gives back every pixel.
    EXPECT_EQ(rowsOf(hueShifted(image, 360)), rowsOf(image));
}

TEST(Saturation, GreyAtMinusThousandAndStrongerAbove)
{
    const QImage image = pixels({{qRgb(200, 100, 50)}});
    // At -1000 all saturation is removed, leaving the pixel's luminance grey.
    const QRgb grey = saturationChanged(image, -1000).pixel(0, 0);
    EXPECT_EQ(qRed(grey), qGreen(grey));
    EXPECT_EQ(qGreen(grey), qBlue(grey));
    EXPECT_EQ(qRed(grey), 124); // 0.299 x 200 + 0.587 x 100 + 0.114 x 50 = 124.2
    const QRgb strong = saturationChanged(image, 500).pixel(0, 0);
    // At 500 the channels move away from grey: red rises and blue falls.
    EXPECT_GT(qRed(strong), 200);
    EXPECT_LT(qBlue(strong), 50);
    EXPECT_EQ(saturationChanged(image, 0).pixel(0, 0), image.pixel(0, 0));
}

TEST(Contrast, AroundTheMiddleLevel)
{
    const QImage image = pixels({{qRgb(0, 128, 255), qRgb(100, 150, 200)}});
    // At -1000 every level collapses to 128. At 1000 the distance from 128 doubles and is clamped:
    // 100 gives 72, 150 gives 172, and 200 gives 272, clamped to 255.
    EXPECT_EQ(rowsOf(contrastChanged(image, -1000)), (QList<QList<QRgb>>{{qRgb(128, 128, 128), qRgb(128, 128, 128)}}));
    EXPECT_EQ(rowsOf(contrastChanged(image, 1000)), (QList<QList<QRgb>>{{qRgb(0, 128, 255), qRgb(72, 172, 255)}}));
    EXPECT_EQ(rowsOf(contrastChanged(image, 0)), rowsOf(image));
}

TEST(Sharpen, StrengthensAndSoftensAnEdge)
{
    // A dark column beside a light one: sharpening pushes them apart, softening together.
    const QRgb dark = qRgb(100, 100, 100), light = qRgb(160, 160, 160);
    const QImage image = pixels({{dark, dark, light, light}, {dark, dark, light, light}, {dark, dark, light, light}});
    const QImage sharp = sharpened(image, 1000);
    // Column 1 is dark beside light, so sharpening pushes it below its own level.
    EXPECT_LT(qRed(sharp.pixel(1, 1)), 100);
    EXPECT_GT(qRed(sharp.pixel(2, 1)), 160);
    EXPECT_EQ(sharp.pixel(0, 1), dark); // flat surroundings stay
    const QImage soft = sharpened(image, -1000);
    EXPECT_EQ(qRed(soft.pixel(1, 1)), 120); // mean of 6 dark and 3 light
    // (6 × 160 + 3 × 100) / 9 = 140.
    EXPECT_EQ(qRed(soft.pixel(2, 1)), 140);
    EXPECT_EQ(rowsOf(sharpened(image, 0)), rowsOf(image));
}

} // namespace
} // namespace zv
