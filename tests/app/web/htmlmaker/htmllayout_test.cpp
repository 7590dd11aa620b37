// The HTML page maker's arithmetic: display area, thumbnails per row, the count question,
// the lists' look-ups and what a click on the photo table asks for.
#include "app/web/htmlmaker/htmllayout.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Builds a default condition with only the display size, frame use, thumbnail width, border and
// cell padding set, so each case below differs from the defaults in just these fields.
HtmlPageCondition with(int dispW, int dispH, int frame, int thumbW, int border, int padding = 0)
{
    HtmlPageCondition c;
    c.DispWidth = dispW;
    c.DispHeight = dispH;
    c.FrameUse = int16_t(frame);
    c.ThumbWidth = thumbW;
    c.ThumbBorder = int16_t(border);
    c.ThumbCellpadding = int16_t(padding);
    return c;
}

} // namespace

TEST(HtmlLayout, AreaAndThumbnailsPerRow)
{
    // The default condition's label gives an area of 848×522, and 848 / 522 = 1.624… is shown
    // rounded to 1.62.
    EXPECT_EQ(HtmlAreaLabel(HtmlPageCondition{}), QStringLiteral("表示エリア : 848×522 ﾋﾟｸｾﾙ  (ｱｽﾍﾟｸﾄ比 : 1.62)"));
    // Each case checks two results: fit is the count HtmlThumbsThatFit gives, and bound is what
    // ThumbsPerRowBound gives. The frameless page shows that the two can differ (5 against 6).
    const struct
    {
        const char* what;
        HtmlPageCondition cond;
        int fit; // 0: none fits
        int bound;
    } cases[] = {
        {"new page, with frame", with(1024, 768, 1, 160, 1), 5, 5},
        {"new page, no frame", with(1024, 768, 0, 160, 1), 5, 6},
        {"800x600 frame 580, border 1", with(800, 600, 1, 580, 1), 1, 1},
        {"800x600 frame 580, border 20", with(800, 600, 1, 580, 20), 0, 1},
        {"cell padding counts twice", with(1024, 768, 1, 160, 1, 9), 4, 5},
    };
    for (const auto& c : cases) {
        const std::optional<int> fit = HtmlThumbsThatFit(c.cond);
        // value_or(0) makes an empty optional read as 0, so the cases' 0 means that nothing fits.
        EXPECT_EQ(fit.value_or(0), c.fit) << c.what;
        EXPECT_EQ(ThumbsPerRowBound(c.cond), c.bound) << c.what;
    }
    // The two spaces are set so that the usable height comes to exactly 0, which must give no
    // count at all rather than 0 or 1.
    HtmlPageCondition zeroHeight = with(1024, 768, 1, 160, 1);
    zeroHeight.VSpace = 500;
    zeroHeight.FVSpace = 252;
    EXPECT_FALSE(HtmlThumbsThatFit(zeroHeight)) << "a usable height of 0 counts as nothing fitting";
}

TEST(HtmlLayout, UpdatingTheRowLayout)
{
    HtmlPageCondition c;
    // With 9 entries, -1 and the default condition, 5 thumbnails go in a row and the rows round up
    // to 2. A given 3 per row makes 7 entries fill 3 rows, and 0 entries fill none.
    ASSERT_TRUE(UpdateThumbsPerRow(c, 9, -1));
    EXPECT_EQ(c.ThumbsPerRow, 5);
    EXPECT_EQ(c.ThumbRows, 2);
    ASSERT_TRUE(UpdateThumbsPerRow(c, 7, 3));
    EXPECT_EQ(c.ThumbRows, 3);
    ASSERT_TRUE(UpdateThumbsPerRow(c, 0, 3));
    EXPECT_EQ(c.ThumbRows, 0);

    // When nothing fits, the update reports failure and keeps the old per-row count and row count
    // as they were.
    HtmlPageCondition none = with(800, 600, 1, 580, 20);
    none.ThumbsPerRow = 4;
    none.ThumbRows = 7;
    EXPECT_FALSE(UpdateThumbsPerRow(none, 9, -1));
    EXPECT_EQ(none.ThumbsPerRow, 4);
    EXPECT_EQ(none.ThumbRows, 7);

    // The rows round up: 9 entries at 4 a row need 3 rows, 8 need exactly 2, and 0 need none.
    EXPECT_EQ(HtmlThumbRows(9, 4), 3);
    EXPECT_EQ(HtmlThumbRows(8, 4), 2);
    EXPECT_EQ(HtmlThumbRows(0, 4), 0);
}

TEST(HtmlLayout, AnswersToTheCountQuestion)
{
    const struct
    {
        const char* answer;
        PerRowAnswer expected;
        int value;
    } cases[] = {
        {"", PerRowAnswer::Cancelled, 0},     {"0", PerRowAnswer::BelowOne, 0},    {"-3", PerRowAnswer::BelowOne, 0},
        {"abc", PerRowAnswer::NotNumeric, 0}, {"３", PerRowAnswer::NotNumeric, 0}, {"7", PerRowAnswer::AboveBound, 0},
        {"4", PerRowAnswer::Same, 0},         {"6", PerRowAnswer::Accepted, 6},    {" 2 ", PerRowAnswer::Accepted, 2},
        {"99999", PerRowAnswer::TooLarge, 0},
    };
    for (const auto& c : cases) {
        int value = 0;
        // The current count is 4 and the bound is 6. Blank input cancels and full-width digits are
        // not numeric. Spaces around a number are trimmed. 99999 is its own case, apart from
        // simply exceeding the bound.
        EXPECT_EQ(ReadThumbsPerRow(QString::fromUtf8(c.answer), 4, 6, value), c.expected) << c.answer;
        if (c.expected == PerRowAnswer::Accepted)
            EXPECT_EQ(value, c.value) << c.answer;
    }
}

TEST(HtmlLayout, ListLookUps)
{
    // Overscan factors 1.00 to 1.20 in steps of 0.02 map to indexes 0 to 10, so 1.06 gives 3.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(OverScanListIndex(float(1 + 0.02 * i)), i) << i;
    EXPECT_EQ(OverScanListIndex(1.06f), 3);
    EXPECT_EQ(FontPointToListIndex(11), 0);
    EXPECT_EQ(FontPointToListIndex(36), 6);
    EXPECT_EQ(ColorListIndex(0x808080), 9);
    EXPECT_EQ(ColorListIndex(0xFFFFFF), 8);
    EXPECT_EQ(ColorListIndex(rgb(236, 233, 216)), 0);
    EXPECT_EQ(HtmlMakerCaption(5, QString()), QStringLiteral("HTMLページメーカー　写真枚数 : 5　HTMLページ : "));
}

TEST(HtmlLayout, WhatAClickOnThePhotoTableAsksFor)
{
    using A = PhotoTableAction;
    const struct
    {
        const char* what;
        // row and col are where the click landed; rowSel and colSel are the selection's other
        // corner, and n is the number of entries.
        int row, col, rowSel, colSel, n;
        A::Kind kind;
        int first, last;
    } cases[] = {
        {"number cell", 3, 1, 3, 6, 6, A::DeleteOne, 3, 3},
        {"corner cell", 1, 1, 6, 6, 6, A::DeleteAll, 1, 6},
        {"corner cell, one entry", 1, 1, 1, 6, 1, A::DeleteOne, 1, 1},
        {"rows 5 up to 3", 5, 1, 3, 6, 6, A::DeleteRange, 3, 5},
        {"thumbnail of 2 to comment of 4", 2, 1, 4, 6, 6, A::DeleteRange, 2, 4},
        {"comment of 4 back to thumbnail of 2", 4, 6, 2, 1, 6, A::None, 0, 0},
        {"header of column 3", 1, 3, 6, 3, 6, A::Number, 0, 0},
        {"header of column 3, one entry", 1, 3, 1, 3, 1, A::Number, 0, 0},
        {"source name cell", 2, 2, 2, 2, 6, A::Insert, 2, 2},
        {"title cell", 4, 5, 4, 5, 6, A::Edit, 4, 4},
        {"thumbnail cell", 4, 1, 4, 1, 6, A::None, 0, 0},
        {"empty table", 0, 1, 0, 6, 0, A::None, 0, 0},
    };
    for (const auto& c : cases) {
        const A a = PhotoTableClickAction(c.row, c.col, c.rowSel, c.colSel, c.n);
        EXPECT_EQ(a.kind, c.kind) << c.what;
        // first and last are checked only for the kinds that act on rows. A reversed drag (comment
        // back to thumbnail) asks for nothing, and an empty table also gives None.
        if (c.kind != A::None && c.kind != A::Number) {
            EXPECT_EQ(a.first, c.first) << c.what;
            EXPECT_EQ(a.last, c.last) << c.what;
        }
    }
}
