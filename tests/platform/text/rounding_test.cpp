/*
 * Checks rounding of doubles to whole numbers: ties go to the even neighbour. The roundTo
 * functions return nothing when the rounded value lies outside the integer type or the input is
 * NaN, while the clampTo functions pin such values to the type's limits.
 */
#include "platform/text/rounding.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zv;

struct RoundCase
{
    double in;
    double out;
};

class RoundHalfEven : public ::testing::TestWithParam<RoundCase>
{
};

TEST_P(RoundHalfEven, GivesTheNearestWholeNumberAndHalvesToEven)
{
    EXPECT_EQ(roundHalfEven(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Table, RoundHalfEven,
                         ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{3.5, 4},
                                           RoundCase{-0.5, 0}, RoundCase{-1.5, -2}, RoundCase{-2.5, -2},
                                           RoundCase{2.4999, 2}, RoundCase{2.5001, 3}, RoundCase{-2.6, -3},
                                           RoundCase{1536.0, 1536}, RoundCase{78.4, 78}, RoundCase{0, 0}));

TEST(RoundToInt, RefusesWhatDoesNotFitAndClampsWhereAsked)
{
    EXPECT_EQ(roundToInt16(32767.4), int16_t(32767));
    EXPECT_FALSE(roundToInt16(32767.5).has_value()); // rounds to 32768
    // -32768.5 is a tie that goes to the even -32768, which still fits.
    EXPECT_EQ(roundToInt16(-32768.5), int16_t(-32768));
    EXPECT_FALSE(roundToInt32(2147483648.0).has_value());
    EXPECT_FALSE(roundToInt32(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_EQ(roundToInt32(1.5 * 1024), 1536);
    EXPECT_EQ(clampToInt16(40000.0), int16_t(32767));
    EXPECT_EQ(clampToInt16(-40000.0), int16_t(-32768));
    EXPECT_EQ(clampToInt32(1e12), std::numeric_limits<int32_t>::max());
    // Within range, clamping only rounds, so the tie 100.5 goes to the even 100.
    EXPECT_EQ(clampToInt16(100.5), int16_t(100));
}
