/*
 * Tests the picture operations rotated, rotatedSize, mirrored, cropped and resized on pictures
 * built in code. Quarter turns, mirroring and crops use a 4 x 3 picture whose twelve pixels all
 * differ, so comparing rows shows where each pixel went. Free turns are checked for their
 * bounding-box size, fill in the corners, their direction, and agreement with a single QPainter
 * drawing of the same turn. Resizing is checked for exact sizes, kept format and colour, and
 * refusal of sizes that cannot be made.
 */
#include "platform/imaging/imageops.h"

#include "tests/platform/imaging/imagefixtures.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cstdlib>

namespace zv {
namespace {

using test::pixels;
using test::rowsOf;

// Twelve opaque colours that differ only in blue, so each pixel of the test picture can be told
// from every other.
constexpr QRgb A = 0xff000001, B = 0xff000002, C = 0xff000003, D = 0xff000004, E = 0xff000005, F = 0xff000006,
               G = 0xff000007, H = 0xff000008, I = 0xff000009, J = 0xff00000a, K = 0xff00000b, L = 0xff00000c;

// 4 wide, 3 high:  A B C D / E F G H / I J K L
QImage fourByThree()
{
    // Rows run top to bottom, pixels within a row left to right.
    return pixels({{A, B, C, D}, {E, F, G, H}, {I, J, K, L}});
}

struct QuarterCase
{
    const char* what;
    int angle;
    QList<QList<QRgb>> expected;
};

class QuarterTurn : public ::testing::TestWithParam<QuarterCase>
{
};

TEST_P(QuarterTurn, MovesEveryPixelExactly)
{
    // Angles are in hundredths of a degree (9000 is 90 degrees). A quarter turn leaves no
    // uncovered corners, so the red fill must never appear.
    const QImage out = rotated(fourByThree(), GetParam().angle, qRgb(255, 0, 0));
    EXPECT_EQ(rowsOf(out), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, QuarterTurn,
    ::testing::Values(QuarterCase{"clockwise", 9000, {{I, E, A}, {J, F, B}, {K, G, C}, {L, H, D}}},
                      QuarterCase{"anticlockwise", -9000, {{D, H, L}, {C, G, K}, {B, F, J}, {A, E, I}}},
                      QuarterCase{"three quarters is one back", 27000, {{D, H, L}, {C, G, K}, {B, F, J}, {A, E, I}}},
                      QuarterCase{"half", 18000, {{L, K, J, I}, {H, G, F, E}, {D, C, B, A}}},
                      QuarterCase{"minus half", -18000, {{L, K, J, I}, {H, G, F, E}, {D, C, B, A}}},
                      QuarterCase{"none", 0, {{A, B, C, D}, {E, F, G, H}, {I, J, K, L}}},
                      QuarterCase{"full turn", 36000, {{A, B, C, D}, {E, F, G, H}, {I, J, K, L}}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so spaces become underscores.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(Rotate, FreeAngleGrowsToBoundingBoxAndFillsCorners)
{
    QImage white(20, 10, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QRgb fill = qRgb(0, 0, 255);
    const QImage out = rotated(white, 4500, fill);
    // 20 cos 45 + 10 sin 45 = 21.2 in both directions.
    EXPECT_EQ(out.size(), QSize(21, 21));
    // The canvas corners lie outside the turned rectangle and take the fill; the centre stays
    // inside it and stays white.
    EXPECT_EQ(out.pixel(0, 0), fill);
    EXPECT_EQ(out.pixel(20, 0), fill);
    EXPECT_EQ(out.pixel(0, 20), fill);
    EXPECT_EQ(out.pixel(20, 20), fill);
    EXPECT_EQ(out.pixel(10, 10), qRgb(255, 255, 255));
}

TEST(Rotate, SmallClockwiseTurnMovesTheRightEdgeDown)
{
    // A picture whose left half is black and right half white, turned 30 degrees clockwise:
    // the top of the canvas right of centre is fill, and white lies below-right of the centre.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            image.setPixel(x, y, qRgb(255, 255, 255));
    const QRgb fill = qRgb(255, 0, 0);
    const QImage out = rotated(image, 3000, fill);
    // The canvas must be exactly the size rotatedSize predicts for a 30 degree turn.
    EXPECT_EQ(out.size(), rotatedSize(QSize(40, 20), 3000));
    const QPoint c(out.width() / 2, out.height() / 2);
    // This offset is about 13 pixels from the centre, 27 degrees below the horizontal. A clockwise
    // turn swings the white right half downwards, so the point lands on white.
    EXPECT_EQ(out.pixel(c + QPoint(12, 6)), qRgb(255, 255, 255)); // 30 degrees below the axis, right
    EXPECT_EQ(out.pixel(c + QPoint(-12, -6)), qRgb(0, 0, 0));
    // The top-right corner of the canvas lies outside the turned picture.
    EXPECT_EQ(out.pixel(out.width() - 1, 0), fill);
}

// A free turn is drawn in bands of rows (so that its progress moves): it looks as the one
// drawing of the whole picture does, the rows where bands meet included (Qt's smoothing
// rounds a pixel here and there by a level or so differently in a band; no seam, nothing
// moved).
TEST(Rotate, FreeTurnDrawnInBandsLooksAsOneDrawing)
{
    QImage src(1500, 1100, QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            src.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x / 9 + y / 13) % 2) * 200));
    // None of these angles is a whole quarter turn. 17999 is just short of a half turn.
    for (const int angle : {1234, -4500, 17999}) {
        const QSize size = rotatedSize(src.size(), angle);
        QImage whole(size, QImage::Format_RGB32);
        whole.fill(qRgb(10, 20, 30));
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        // Qt applies these three steps last-first: the source centre moves to the origin, is
        // turned, then moves to the canvas centre. This is the reference a banded drawing is
        // compared with.
        QTransform t;
        t.translate(size.width() / 2.0, size.height() / 2.0);
        t.rotate(angle / 100.0);
        t.translate(-src.width() / 2.0, -src.height() / 2.0);
        painter.setTransform(t);
        painter.drawImage(QPointF(0, 0), src);
        painter.end();
        const QImage banded = rotated(src, angle, qRgb(10, 20, 30));
        ASSERT_EQ(banded.size(), whole.size());
        qint64 differing = 0;
        int largest = 0;
        for (int y = 0; y < size.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(banded.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                const int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                        std::abs(qBlue(a[x]) - qBlue(b[x]))});
                // The comparison counts 0 or 1, so this tallies the pixels that differ in any
                // channel.
                differing += d > 0;
                largest = std::max(largest, d);
            }
        }
        // No channel may be off by more than 4 levels, and fewer than 1 pixel in 500 may differ at
        // all.
        EXPECT_LE(largest, 4) << angle;
        EXPECT_LT(differing, qint64(size.width()) * size.height() / 500) << angle;
    }
}

TEST(Rotate, SizeOfFreeTurns)
{
    EXPECT_EQ(rotatedSize(QSize(640, 480), 9000), QSize(480, 640));
    // A turn of -10 degrees needs the same bounding box as +10.
    EXPECT_EQ(rotatedSize(QSize(300, 200), 1000), QSize(330, 249)); // 295.4 + 34.7, 52.1 + 197.0
    EXPECT_EQ(rotatedSize(QSize(300, 200), -1000), QSize(330, 249));
}

TEST(Mirror, ExchangesLeftAndRight)
{
    EXPECT_EQ(rowsOf(mirrored(fourByThree())), (QList<QList<QRgb>>{{D, C, B, A}, {H, G, F, E}, {L, K, J, I}}));
}

struct CropCase
{
    const char* what;
    QRectF rect;
    QList<QList<QRgb>> expected;
};

class Crop : public ::testing::TestWithParam<CropCase>
{
};

TEST_P(Crop, KeepsTheRoundedRectangle)
{
    EXPECT_EQ(rowsOf(cropped(fourByThree(), GetParam().rect)), GetParam().expected);
}

// Position and size are each rounded half to even: (0.5, 0.5, 2.5, 1.5) gives (0, 0, 2, 2), and
// (1.6, 0.4, 1.6, 1.0) gives (2, 0, 2, 1). A rectangle reaching past the picture is clipped to x
// 2..3, y 1..2.
INSTANTIATE_TEST_SUITE_P(Rectangles, Crop,
                         ::testing::Values(CropCase{"inner", QRectF(1, 1, 2, 2), {{F, G}, {J, K}}},
                                           CropCase{"halves_to_even", QRectF(0.5, 0.5, 2.5, 1.5), {{A, B}, {E, F}}},
                                           CropCase{"above_half_rounds_up", QRectF(1.6, 0.4, 1.6, 1.0), {{C, D}}},
                                           CropCase{"limited_to_picture", QRectF(2, 1, 10, 10), {{G, H}, {K, L}}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Crop, RectangleOutsideOrEmptyGivesNoPicture)
{
    // Column 4 is just past the last column.
    EXPECT_TRUE(cropped(fourByThree(), QRectF(4, 0, 2, 2)).isNull());
    // A width of 0.4 rounds to nothing. The rectangle at -5 ends at -2, before the picture. An
    // infinite width must be refused, not rounded.
    EXPECT_TRUE(cropped(fourByThree(), QRectF(1, 1, 0.4, 2)).isNull());
    EXPECT_TRUE(cropped(fourByThree(), QRectF(-5, -5, 3, 3)).isNull());
    EXPECT_TRUE(cropped(fourByThree(), QRectF(0, 0, qInf(), 1)).isNull());
}

TEST(Resize, GivesExactlyTheSizeAskedFor)
{
    QImage image(301, 199, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    // The sizes cover shrinking, one pixel, and growing in one direction while shrinking in the
    // other.
    for (const QSize size : {QSize(160, 106), QSize(80, 53), QSize(1, 1), QSize(700, 5)}) {
        const QImage out = resized(image, size.width(), size.height());
        EXPECT_EQ(out.size(), size);
        EXPECT_EQ(out.format(), QImage::Format_RGB32);
        // A flat picture keeps its colour at the centre after any resampling.
        EXPECT_EQ(out.pixel(out.width() / 2, out.height() / 2), qRgb(10, 200, 30));
    }
    // A zero or negative side, and a size too large to allocate, each give a null picture.
    EXPECT_TRUE(resized(image, 0, 10).isNull());
    EXPECT_TRUE(resized(image, 10, -1).isNull());
    EXPECT_TRUE(resized(image, 100000, 100000).isNull());
}

} // namespace
} // namespace zv
