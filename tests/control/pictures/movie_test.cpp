/*
 * Checks the movie caption, the AVI header reader and drawing of wrapped text. MovieCaption joins
 * a title, a CRLF and a line giving the length and size. ReadAviHeader fills a width, a height and
 * a length in seconds from a file. WrapTextLines splits text into lines with a width measure that
 * the caller supplies, and PrintWrappedText draws those lines on a DrawingSurface around an anchor
 * point. The anchor uses an alignment code from 0 to 9, and afterwards the surface is left with a
 * 9-point font and the palette's window text colour.
 */
#include "control/pictures/aviheader.h"
#include "control/pictures/moviecaption.h"
#include "control/pictures/wrappedtext.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

using namespace orvi;

namespace {

TEST(MovieCaption, LengthAndSizeLine)
{
    // 95.4 seconds shows as 1分35秒. Sizes are shown in whole millions of bytes with the rest
    // dropped: 12345678 gives 12MB and 200000 gives 0MB. 2147483647 gives 2,147MB with a thousands
    // separator, and an hour shows as 60分0秒, without an hours field.
    EXPECT_EQ(MovieCaption(QStringLiteral("Trip"), 95.4f, 12345678), QStringLiteral("Trip\r\n(1分35秒 12MB)"));
    EXPECT_EQ(MovieCaption(QStringLiteral("a"), 45.0f, 3000000), QStringLiteral("a\r\n(45秒 3MB)"));
    EXPECT_EQ(MovieCaption(QStringLiteral("a"), 45.0f, 200000), QStringLiteral("a\r\n(45秒 0MB)"));
    EXPECT_EQ(MovieCaption(QStringLiteral("a"), 3600.0f, 2147483647), QStringLiteral("a\r\n(60分0秒 2,147MB)"));
}

TEST(AviHeader, ReadsTheMainHeaderFields)
{
    int16_t w = 0, h = 0;
    float seconds = 0;
    // The expected length is 600 times 0.041666 seconds.
    ASSERT_TRUE(ReadAviHeader(qEnvironmentVariable("ZV_TESTDATA") + "/formats/Pentax.avi", w, h, seconds));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_NEAR(seconds, 0.041666 * 600, 1e-3);
}

TEST(AviHeader, ShortMissingAndOversizedFiles)
{
    const QString dir = zv::test::tempDir();
    int16_t w = 7, h = 7;
    float seconds = 7;
    // A missing file returns false and leaves every output as it was.
    EXPECT_FALSE(ReadAviHeader(dir + "/missing.avi", w, h, seconds));
    EXPECT_EQ(w, 7);
    // A short file reads as zeros beyond its end.
    zv::test::writeFile(dir + "/short.avi", QByteArray("RIFF", 4));
    ASSERT_TRUE(ReadAviHeader(dir + "/short.avi", w, h, seconds));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(seconds, 0);
    // A height of 32768 stops after the width was set.
    QByteArray head(121, '\0');
    head[64] = char(0x40);
    head[69] = char(0x80);
    zv::test::writeFile(dir + "/big.avi", head);
    w = h = 7;
    EXPECT_FALSE(ReadAviHeader(dir + "/big.avi", w, h, seconds));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 7);
}

// Every character 10 units wide.
double tenEach(const QString& s)
{
    // A fixed measure passed to WrapTextLines makes line widths exact: n characters measure 10n.
    return 10.0 * s.size();
}

TEST(WrapTextLines, BreaksAtCrLfAndAfterTheCharacterThatIsTooWide)
{
    EXPECT_EQ(WrapTextLines("abc", 30, tenEach), QStringList{"abc"});
    // A trailing CRLF leaves an empty last line.
    EXPECT_EQ(WrapTextLines("abc\r\n", 100, tenEach), (QStringList{"abc", ""}));
    // A line ends with the character that made it too wide: lines may exceed by one character.
    EXPECT_EQ(WrapTextLines("abcdefg", 25, tenEach), (QStringList{"abc", "def", "g"}));
    // The space is measured like any other character and stays at the end of the first line.
    EXPECT_EQ(WrapTextLines("ab cd", 25, tenEach), (QStringList{"ab ", "cd"}));
    EXPECT_EQ(WrapTextLines("Trip\r\n(1分35秒 12MB)", 1000, tenEach), (QStringList{"Trip", "(1分35秒 12MB)"}));
    // A lone CR or LF stays in its line.
    EXPECT_EQ(WrapTextLines("a\nb", 100, tenEach), QStringList{"a\nb"});
}

TEST(PrintWrappedText, CentresTheBlockAndResetsTheSurface)
{
    DrawingSurface surface;
    surface.image = QImage(160, 120, QImage::Format_RGB32);
    surface.image.fill(Qt::white);
    double height = 0;
    // Alignment 8 centres the block on the anchor (80, 60). The height output receives the drawn
    // block's height, which the ink bounds below are checked against.
    PrintWrappedText(surface, MovieCaption(QStringLiteral("Trip"), 95.4f, 12345678), 140, 2, height, 80, 60, 8, 12,
                     Qt::black, 0);
    ASSERT_GT(height, 0);
    // Two lines and one gap; the block's ink lies around the anchor, top and bottom alike.
    int top = 120, bottom = -1, left = 160, right = -1;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            if (qGray(surface.image.pixel(x, y)) < 128) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(bottom, 0);
    EXPECT_GE(top, int(60 - height / 2) - 1);
    EXPECT_LE(bottom, int(60 + height / 2) + 1);
    EXPECT_NEAR((left + right) / 2.0, 80, 20);
    // Drawing leaves the surface with a 9-point font that is not bold and with the palette text
    // colour, not the black used for the text.
    EXPECT_EQ(surface.font.pointSize(), 9);
    EXPECT_FALSE(surface.font.bold());
    EXPECT_EQ(surface.foreColor, QGuiApplication::palette().color(QPalette::WindowText));
}

// Where the ink of a block lies around the anchor, by alignment: -1 left of / above it,
// 1 right of / below it, 0 across it.
struct AlignCase
{
    int alignment;
    int horizontal;
    int vertical;
};

class Alignments : public ::testing::TestWithParam<AlignCase>
{
};

TEST_P(Alignments, PlaceTheBlockByItsAnchor)
{
    DrawingSurface surface;
    surface.image = QImage(200, 200, QImage::Format_RGB32);
    surface.image.fill(Qt::white);
    double height = 0;
    // One line of three squares, far narrower than the 500 allowed, drawn at (100, 100).
    PrintWrappedText(surface, QStringLiteral("■■■"), 500, 0, height, 100, 100, GetParam().alignment, 12, Qt::black, 0);
    int left = 200, right = -1, top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (qGray(surface.image.pixel(x, y)) < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0);
    // Ink ending at or before 101 lies left of or above the anchor, and ink starting at or after
    // 99 lies right of or below it. Anything else spans the anchor, which allows two pixels of
    // slack.
    const auto side = [](int lo, int hi) { return hi <= 101 ? -1 : (lo >= 99 ? 1 : 0); };
    EXPECT_EQ(side(left, right), GetParam().horizontal) << GetParam().alignment;
    EXPECT_EQ(side(top, bottom), GetParam().vertical) << GetParam().alignment;
}

// Codes 1 to 3 put the block right of the anchor, 4 to 6 left of it and 7 to 9 across it. Within
// each group of three the block lies below, across and above the anchor, and code 0 places it like
// 6.
INSTANTIATE_TEST_SUITE_P(Caption, Alignments,
                         ::testing::Values(AlignCase{1, 1, 1}, AlignCase{2, 1, 0}, AlignCase{3, 1, -1},
                                           AlignCase{4, -1, 1}, AlignCase{5, -1, 0}, AlignCase{6, -1, -1},
                                           AlignCase{7, 0, 1}, AlignCase{8, 0, 0}, AlignCase{9, 0, -1},
                                           AlignCase{0, -1, -1}));

TEST(PrintWrappedText, MoreThanTenLinesDrawNothing)
{
    DrawingSurface surface;
    surface.image = QImage(80, 60, QImage::Format_RGB32);
    surface.image.fill(Qt::white);
    const QImage before = surface.image;
    double height = 0;
    // Four hundred W characters in a width of 70 wrap to more than ten lines. The height becomes
    // -1 and the picture is left untouched, while the last argument of 1 still leaves the font
    // bold.
    PrintWrappedText(surface, QString(400, QLatin1Char('W')), 70, 1, height, 40, 30, 8, 8, Qt::black, 1);
    EXPECT_EQ(height, -1);
    EXPECT_EQ(surface.image, before);
    EXPECT_EQ(surface.font.pointSize(), 9);
    EXPECT_TRUE(surface.font.bold());
}

} // namespace
