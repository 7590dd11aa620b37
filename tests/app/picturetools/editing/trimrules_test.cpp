// The trimming window's rules: its entries, the rectangle under each mode's constraints,
// the output size and magnification, and the output names.

#include "app/picturetools/editing/trimrules.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(TrimEntries, RatiosAreReadAsWholeNumberPartsOrDecimals)
{
    const struct
    {
        const char* text;
        double value;
        bool message;
    } cases[] = {
        {"1.5/1", 2.0, false},     {"1.5", 1.5, false}, {"1/10", 0.1, false}, {"10", 10.0, false},
        {"4/3", 4.0 / 3.0, false}, {"1/11", 0, true},   {"11", 0, true},      {"abc", 0, true},
        {"4/x", 0, true},          {"", -1, false},     {"1/0", -1, false},   {"99999/1", -1, false},
    };
    for (const auto& c : cases) {
        const TrimEntry e = ParseAspectRatio(QString::fromUtf8(c.text));
        EXPECT_NEAR(e.value, c.value, 1e-9) << c.text;
        EXPECT_EQ(!e.message.isEmpty(), c.message) << c.text;
    }
    EXPECT_EQ(ParseAspectRatio(QStringLiteral("1/11")).message,
              QStringLiteral("アスペクト比が範囲外です。\r\n範囲は 0.1～10 です。\r\n入力をやりなおしてください。"));
    EXPECT_EQ(entryText(QStringLiteral("4/3(通常ﾊﾟｿｺﾝ画面)")), QStringLiteral("4/3"));
}

TEST(TrimEntries, SizesAndOutputLengthsKeepTheirRanges)
{
    const TrimSizeEntry ok = ParseTrimSize(QStringLiteral("640,480"));
    EXPECT_EQ(ok.width, 640);
    EXPECT_EQ(ok.height, 480);
    EXPECT_EQ(ParseTrimSize(QStringLiteral("640")).width, 0);
    EXPECT_EQ(ParseTrimSize(QStringLiteral("9,480")).width, 0);
    EXPECT_EQ(ParseTrimSize(QStringLiteral("2401,480")).message,
              QStringLiteral("画像サイズが範囲外です。\r\n範囲は 10～2400 です。\r\n入力をやりなおしてください。"));
    EXPECT_EQ(ParseTrimSize(QString()).width, -1);
    EXPECT_EQ(ParseOutputLength(QStringLiteral("3072"), true).value, 3072);
    EXPECT_EQ(ParseOutputLength(QStringLiteral("3073"), true).message,
              QStringLiteral("幅出力サイズが範囲外です。\r\n範囲は 10～3072 です。\r\n入力をやりなおしてください。"));
    EXPECT_EQ(ParseOutputLength(QStringLiteral("x"), false).message,
              QStringLiteral("高さ出力サイズ入力が形式に合っていません。\r\n入力をやりなおしてください。"));
}

TEST(TrimRectangle, DragsStopAtTheBordersAndTheMinimum)
{
    TrimConstraints free{kTrimNormal, 1, 400, 300, 60};
    const TrimRect start{100, 100, 200, 100};
    // Left edge dragged right stops at the minimum width, its right side fixed.
    EXPECT_EQ(resizeTrimRect(7, start, 190, 0, free), (TrimRect{240, 100, 60, 100}));
    // Left edge dragged past the picture's left stops at 0.
    EXPECT_EQ(resizeTrimRect(7, start, -150, 0, free), (TrimRect{0, 100, 300, 100}));
    // Moving past a border stops flush with it, the size unchanged.
    EXPECT_EQ(resizeTrimRect(9, start, 500, -500, free), (TrimRect{200, 0, 200, 100}));
    // A fixed-ratio corner against the right border: the width stops there, the height follows;
    // when the height then passes the bottom, it stops there and the width follows.
    TrimConstraints locked{kTrimAspect, 2.0, 400, 300, 60};
    EXPECT_EQ(resizeTrimRect(2, TrimRect{100, 100, 120, 60}, 500, 0, locked), (TrimRect{100, 100, 300, 150}));
    EXPECT_EQ(resizeTrimRect(2, TrimRect{100, 200, 120, 60}, 500, 0, locked), (TrimRect{100, 200, 200, 100}));
    // Part 0 changes nothing.
    EXPECT_EQ(resizeTrimRect(0, start, 50, 50, free), start);
}

TEST(TrimRectangle, HitTestFindsCornersEdgesAndInside)
{
    const TrimRect r{10, 10, 100, 50};
    const TrimView view{0, 0, 1};
    const struct
    {
        double x, y;
        int part;
    } cases[] = {{10, 10, 1}, {110, 60, 2}, {110, 10, 3}, {10, 60, 4}, {50, 10, 5},
                 {50, 60, 6}, {10, 30, 7},  {110, 30, 8}, {50, 30, 9}, {200, 200, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(hitTestTrimRect(c.x, c.y, r, view), c.part) << c.x << "," << c.y;
}

TEST(TrimOutput, SizesAndMagnificationByMode)
{
    TrimOutput fixedWidth{kTrimWidth, 640, 480, 640, 480};
    EXPECT_EQ(trimOutputSize(fixedWidth, 1000, 750), QSize(640, 480));
    EXPECT_EQ(trimOutputSize(TrimOutput{kTrimHeight, 640, 480, 0, 0}, 800, 600), QSize(640, 480));
    EXPECT_EQ(trimOutputSize(TrimOutput{kTrimSize, 0, 0, 320, 240}, 1000, 100), QSize(320, 240));
    EXPECT_EQ(trimOutputSize(TrimOutput{}, 252, 168), QSize(252, 168));
    // Working pixels times the scale, halves to even.
    EXPECT_EQ(fullSizeRect(TrimRect{0, 0, 101, 67}, 2.5), (TrimRect{0, 0, 252, 168}));
    EXPECT_DOUBLE_EQ(trimMagnification(fixedWidth, TrimRect{0, 0, 400, 300}, 1.0), 1.6);
    EXPECT_DOUBLE_EQ(trimMagnification(TrimOutput{}, TrimRect{0, 0, 400, 300}, 1.0), 1.0);
    EXPECT_EQ(defaultTrimRect(500, 400), (TrimRect{100, 80, 300, 240}));
    EXPECT_EQ(clampTrimRect(TrimRect{450, 350, 100, 100}, 500, 400), (TrimRect{400, 300, 100, 100}));
}

TEST(TrimOutput, FileNames)
{
    EXPECT_EQ(defaultTrimFile(QStringLiteral("/a"), QStringLiteral("photo.01.JPG")),
              QStringLiteral("/a/photo.01-t.jpg"));
    EXPECT_EQ(withDefaultJpg(QStringLiteral("/a.b/photo")), QStringLiteral("/a.b/photo.jpg"));
    EXPECT_EQ(withDefaultJpg(QStringLiteral("/a/photo.png")), QStringLiteral("/a/photo.png"));
    EXPECT_EQ(withJpgExtension(QStringLiteral("/a/photo.jpeg")), QStringLiteral("/a/photo.jpg"));
    EXPECT_TRUE(hasJpgExtension(QStringLiteral("/a/photo.JPG")));
    EXPECT_FALSE(hasJpgExtension(QStringLiteral("/a/photo.png")));
}

} // namespace
} // namespace zv
