// The rotation and correction windows' rules: the angle entry and options, the mirror
// swap, the values handed back, the tone curve, the histogram tails and the automatic levels.

#include "app/picturetools/editing/picteditrules.h"
#include "platform/imaging/imagecolour.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Each row's text is read as degrees and kept in hundredths, with the third decimal dropped
// (12.345 gives 1234); -180 and 180 both give 18000. Text above 180, below -180, not a number, or
// empty gives no angle. The option is checked only for rows that parse, so the Reset in the
// failing rows is never asserted.
TEST(AngleEntry, TypedDegreesBecomeHundredthsAndSelectTheirOption)
{
    const struct
    {
        const char* text;
        std::optional<int32_t> angle;
        AngleOption option;
    } cases[] = {
        {"-180", 18000, AngleOption::Half},
        {"180", 18000, AngleOption::Half},
        {"45", 4500, AngleOption::Free},
        {"90", 9000, AngleOption::Right},
        {"-90", -9000, AngleOption::Left},
        {"0", 0, AngleOption::Reset},
        {"12.345", 1234, AngleOption::Free},
        {"181", std::nullopt, AngleOption::Reset},
        {"-180.01", std::nullopt, AngleOption::Reset},
        {"abc", std::nullopt, AngleOption::Reset},
        {"", std::nullopt, AngleOption::Reset},
    };
    for (const auto& c : cases) {
        const auto angle = parseAngleEntry(QString::fromUtf8(c.text));
        EXPECT_EQ(angle, c.angle) << c.text;
        if (angle) {
            // The option follows from the angle alone: 18000 is Half, 9000 Right, -9000 Left, 0
            // Reset, and any other angle, such as 4500 or 1234, Free.
            EXPECT_EQ(optionForAngle(*angle), c.option) << c.text;
        }
    }
    // formatAngle turns hundredths back into degrees with two decimals and keeps the sign: -1250
    // gives "-12.50".
    EXPECT_EQ(formatAngle(18000), QStringLiteral("180.00"));
    EXPECT_EQ(formatAngle(-1250), QStringLiteral("-12.50"));
}

// Mirroring negates a Right, Left or Free angle and leaves Half (18000) and Reset (0) as they are.
// angleForOption keeps the given angle only for Free; Left gives -9000 whatever angle is passed.
TEST(AngleEntry, MirrorActsOnThePictureAsShown)
{
    EXPECT_EQ(angleAfterMirror(AngleOption::Right, 9000), -9000);
    EXPECT_EQ(angleAfterMirror(AngleOption::Left, -9000), 9000);
    EXPECT_EQ(angleAfterMirror(AngleOption::Free, 1250), -1250);
    EXPECT_EQ(angleAfterMirror(AngleOption::Half, 18000), 18000);
    EXPECT_EQ(angleAfterMirror(AngleOption::Reset, 0), 0);
    EXPECT_EQ(angleForOption(AngleOption::Free, 1234), 1234);
    EXPECT_EQ(angleForOption(AngleOption::Left, 1234), -9000);
}

// The given fill colour is kept only in the last row, a free angle of 1250 without trimming. A
// quarter turn, a zero turn and a trimmed free turn all expect kFormColour. The trim flag survives
// only for the free angle and is dropped at 9000 and 0.
TEST(RotationResult, QuarterTurnsNeverTrimAndFillWithTheFormColour)
{
    const struct
    {
        int32_t angle;
        bool trim;
        int32_t back;
        RotationValues expected;
    } cases[] = {
        {9000, false, 0xFFFFFF, {9000, false, false, kFormColour}},
        {0, true, 0, {0, false, false, kFormColour}},
        {1250, true, 0xFFFFFF, {1250, false, true, kFormColour}},
        {1250, false, 0x123456, {1250, false, false, 0x123456}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rotationResult(c.angle, false, c.trim, c.back), c.expected) << c.angle;
    // The second argument alone sets RotationFliped in the returned values.
    EXPECT_TRUE(rotationResult(9000, true, false, 0).RotationFliped);
}

TEST(RotationPreview, HairlinesCycleAndTheBaseFitsItsDiagonal)
{
    int divs = 2;
    QList<int> seen;
    for (int i = 0; i < 5; ++i)
        seen << (divs = nextHairlineDivs(divs));
    // The divisions double from 4 up to 32 and then wrap back to 2.
    EXPECT_EQ(seen, (QList<int>{4, 8, 16, 32, 2}));
    // diagonalFit keeps the 300:400 shape at a diagonal of 500 (300² + 400² = 500²). squareFit
    // sets the longer side to the first argument and scales the other: 400 × 300 / 600 = 200.
    EXPECT_EQ(diagonalFit(500, 300, 400), QSize(300, 400));
    EXPECT_EQ(squareFit(300, 600, 400), QSize(300, 200));
    EXPECT_EQ(squareFit(300, 400, 600), QSize(200, 300));
}

// Levels 0 and 255 stay fixed in both tables. The last argument sets where the curve is anchored.
// At 128, level 128 maps to itself, 64 falls to 45 and 192 rises to 235. At 255, every middle
// level falls, and 128 becomes 91.
TEST(ToneTable, GammaPivotsAtTheBase)
{
    const int levels[] = {0, 64, 128, 192, 255};
    const int at128[] = {0, 45, 128, 235, 255};
    const int at255[] = {0, 32, 91, 167, 255};
    const ToneTable pivot = buildToneTable(0, 0, 50, 0, 128);
    const ToneTable stored = buildToneTable(0, 0, 50, 0, 255);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pivot[size_t(levels[i])], at128[i]) << levels[i];
        EXPECT_EQ(stored[size_t(levels[i])], at255[i]) << levels[i];
    }
}

// Starts from a zeroed histogram and sets only the listed levels. A level listed twice keeps its
// last count, and every level must lie inside the histogram's range.
Histogram histogramOf(std::initializer_list<std::pair<int, int64_t>> counts)
{
    Histogram h{};
    for (const auto& [level, count] : counts)
        h[size_t(level)] = count;
    return h;
}

TEST(AutoLevels, TailPointsGiveContrastAndBrightness)
{
    const struct
    {
        int low, high, contrast, brightness;
    } cases[] = {{20, 220, 152, -40}, {0, 255, -96, 50}, {50, 200, 536, -250}, {0, 0, 1000, 50}, {40, 39, -1000, 50}};
    for (const auto& c : cases) {
        const AutoLevels a = autoLevelsFor(c.low, c.high);
        EXPECT_EQ(a.contrast, c.contrast) << c.low << "-" << c.high;
        EXPECT_EQ(a.brightness, c.brightness) << c.low << "-" << c.high;
    }
}

TEST(AutoLevels, TailPointsOfHistograms)
{
    // All pixels at one level v: the low point is v, the high one v - 1.
    const TailPoints one = tailPoints(histogramOf({{40, 1000}}), 0.005);
    EXPECT_EQ(one.low, 40);
    EXPECT_EQ(one.high, 39);
    // 98 % at level 0: the 97 % marker finds no level and stands at 0.
    const TailPoints dark = tailPoints(histogramOf({{0, 98}, {200, 2}}), 0.03);
    EXPECT_EQ(dark.low, 0);
    EXPECT_EQ(dark.high, 0);
    // Tails cut off half a percent at each end.
    const TailPoints spread = tailPoints(histogramOf({{5, 1}, {20, 99}, {220, 99}, {250, 1}}), 0.005);
    EXPECT_EQ(spread.low, 20);
    EXPECT_EQ(spread.high, 219);
}

} // namespace
} // namespace zv
