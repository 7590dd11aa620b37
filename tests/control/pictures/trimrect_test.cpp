/*
 * Checks the rectangle InscribedTrimRect places inside a turned picture (angles in hundredths of a
 * degree) and which angles StandsOnSide counts as standing on a side.
 */
#include "control/pictures/trimrect.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {

TEST(TrimRect, QuarterTurnExchangesTheSidesAndCentres)
{
    // 640 x 480 turned 90 degrees: r = 0.75, W = 479, H = 638.67, in the rotated 480 x 640.
    const QRectF rect = InscribedTrimRect(640, 480, 9000, 480, 640);
    EXPECT_FLOAT_EQ(rect.width(), 479.0f);
    EXPECT_NEAR(rect.height(), 638.6667, 1e-3);
    // Centred horizontally: (480 - 479) / 2 = 0.5.
    EXPECT_FLOAT_EQ(rect.left(), 0.5f);
    EXPECT_NEAR(rect.top(), (640 - 638.6667) / 2, 1e-3);
}

TEST(TrimRect, FreeAngleAsThePreviewShowsIt)
{
    // 300 x 200 at 10.00 degrees: X = 240.91, so 239.91 x 159.94, centred.
    const QRectF rect = InscribedTrimRect(300, 200, 1000, 330, 249);
    EXPECT_NEAR(rect.width(), 239.91, 0.01);
    EXPECT_NEAR(rect.height(), 159.94, 0.01);
    EXPECT_NEAR(rect.center().x(), 165, 1e-3);
    EXPECT_NEAR(rect.center().y(), 124.5, 1e-3);
}

TEST(TrimRect, NoTurnStillTrimsOnePixel)
{
    const QRectF rect = InscribedTrimRect(640, 480, 0, 640, 480);
    EXPECT_FLOAT_EQ(rect.width(), 639.0f);
    // The height keeps the 480/640 ratio: 639 × 0.75 = 479.25.
    EXPECT_NEAR(rect.height(), 479.25, 1e-3);
}

TEST(TrimRect, SideBoundsAreIncluded)
{
    // Both 45 and 135 degrees count as on the side, and so do their negatives and their
    // counterparts past 180.
    for (int a : {4500, 13500, -4500, -13500, 22500, 31500, -31500, 9000})
        EXPECT_TRUE(StandsOnSide(a)) << a;
    for (int a : {4499, 13501, 0, 18000, -18000, 22499, 31501, 36000})
        EXPECT_FALSE(StandsOnSide(a)) << a;
    // A zero source width gives a null rectangle.
    EXPECT_TRUE(InscribedTrimRect(0, 480, 0, 1, 1).isNull());
}

} // namespace
