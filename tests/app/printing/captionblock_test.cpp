/*
 * Tests caption layout and drawing. LayoutCaptionBlock gets a fixed-width measure so each case can
 * be traced by hand: line breaks, CR LF handling, cutting text that does not fit, centring,
 * anchoring and a 99-line cap. DrawCaptionBlock then draws into an ImagingComponent's bitmap, and
 * the test counts coloured pixels there instead of comparing exact glyphs.
 */
#include "app/printing/captionblock.h"

#include "platform/imaging/imagingcomponent.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace zv;

namespace {

// Every character 10 wide, lines 20 high.
double tenEach(const QString& text)
{
    // QString::size counts UTF-16 units, so "abcde" measures 50 and exactly fills a 50-wide box.
    return 10.0 * text.size();
}

// Only the texts are kept, so the table cases compare line contents and not positions.
QStringList texts(const std::vector<CaptionLine>& lines)
{
    QStringList t;
    for (const CaptionLine& l : lines)
        t << l.text;
    return t;
}

} // namespace

TEST(CaptionBlock, BreaksCentresAndCutsWhatDoesNotFit)
{
    struct Case
    {
        const char* what;
        QString text;
        double w, h;
        CaptionAnchor anchor;
        QStringList lines;
    } cases[] = {
        {"a line exactly as wide as the box", QStringLiteral("abcde"), 50, 100, CaptionAnchor::Top, {"abcde"}},
        {"one more breaks before the last", QStringLiteral("abcdef"), 50, 100, CaptionAnchor::Top, {"abcde", "f"}},
        {"CR LF breaks, CR or LF alone does not",
         QStringLiteral("ab\r\ncd\ref"),
         100,
         100,
         CaptionAnchor::Top,
         {"ab", "cd\ref"}},
        {"the first lines are kept, the cut marked",
         QStringLiteral("a\r\nb\r\nc"),
         50,
         45,
         CaptionAnchor::Top,
         {"a", "b…"}},
        {"standing on the bottom edge too: a reader misses the end, not the start",
         QStringLiteral("a\r\nb\r\nc"),
         50,
         45,
         CaptionAnchor::Bottom,
         {"a", "b…"}},
        {"a reading is not broken", QStringLiteral("ab 1/4000"), 60, 100, CaptionAnchor::Top, {"ab ", "1/4000"}},
        {"a box narrower than one character", QStringLiteral("ab"), 9, 100, CaptionAnchor::Top, {}},
        {"an empty text", QString(), 50, 100, CaptionAnchor::Top, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(texts(LayoutCaptionBlock(c.text, 0, 0, c.w, c.h, c.anchor, tenEach, 10, 20)), c.lines);
    }
    // Centred lines; a trailing CR LF leaves an empty last line at the bottom.
    const auto bottom =
        LayoutCaptionBlock(QStringLiteral("ab\r\n"), 100, 200, 60, 100, CaptionAnchor::Bottom, tenEach, 10, 20);
    ASSERT_EQ(bottom.size(), 2u);
    EXPECT_EQ(bottom[0].text, QStringLiteral("ab"));
    // Centring: box left 100, width 60, "ab" 20 wide, so 100 + (60 - 20) / 2 = 120.
    EXPECT_DOUBLE_EQ(bottom[0].left, 120);
    // Bottom anchor: the box ends at 200 + 100 = 300, and two lines of 20 start at 300 - 40 = 260.
    EXPECT_DOUBLE_EQ(bottom[0].top, 260);
    EXPECT_EQ(bottom[1].text, QString());
    EXPECT_DOUBLE_EQ(bottom[1].top, 280);
}

TEST(CaptionBlock, NinetyNineLinesDrawHundredDoNot)
{
    QString lines99 = QStringLiteral("x");
    for (int i = 1; i < 99; ++i)
        lines99 += QStringLiteral("\r\nx");
    // 99 lines of 20 take 1980 of the 10000 height, so the empty result for 100 lines comes from a
    // line count and not from the height.
    EXPECT_EQ(LayoutCaptionBlock(lines99, 0, 0, 50, 10000, CaptionAnchor::Top, tenEach, 10, 20).size(), 99u);
    EXPECT_TRUE(
        LayoutCaptionBlock(lines99 + QStringLiteral("\r\nx"), 0, 0, 50, 10000, CaptionAnchor::Top, tenEach, 10, 20)
            .empty());
}

TEST(CaptionBlock, DrawsIntoThePictureInItsColour)
{
    ImagingComponent lead;
    QImage blue(400, 200, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    lead.setBitmap(blue);
    lead.setPixelsPerPoint(4);
    DrawCaptionBlock(lead, QStringLiteral("TEST"), 0, 0, 400, 100, CaptionAnchor::Top, 10, 0x0000FF, 1);
    int red = 0, black = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 400; ++x) {
            const QRgb p = lead.bitmap().pixel(x, y);
            // Each comparison adds 1 or 0, so these count matching pixels.
            red += qRed(p) > 200 && qBlue(p) < 60;
            black += qRed(p) < 40 && qBlue(p) < 40;
            if (y >= 100) {
                // Rows 100 and below are outside the 100-high box and must keep the blue fill.
                ASSERT_EQ(p, qRgb(0, 0, 255)) << "nothing below the box";
            }
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(black, 20) << "the edging";
    // Measuring follows the points: twice the size, about twice as wide.
    const double small = LEAD1DrawTextWidth(lead, QStringLiteral("漢字"), 10, 0);
    EXPECT_NEAR(LEAD1DrawTextWidth(lead, QStringLiteral("漢字"), 20, 0), 2 * small, 4);
}
