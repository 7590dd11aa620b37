/*
 * Checks the frame and comment editor's grid rules on a PdsPictureSetting at its defaults and
 * after single changes: column widths taken from the grid's total width, strip heights from
 * millimetres, the texts each column shows, a frame sample drawn from the data folder's bitmaps,
 * range marking on a Shift click, and how a bulk answer typed for a column is clamped and rounded.
 */
#include "app/web/exhibition/editor/framegridrules.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(FrameGridRules, ColumnWidthsStripHeightsAndCellTexts)
{
    // 9000 and 10800 both give 1860; 1000 more twips of total width give the column 500 more, so
    // 11800 gives 2360.
    EXPECT_EQ(FrameTextColumnWidth(9000), 1860);
    EXPECT_EQ(FrameTextColumnWidth(10800), 1860);
    EXPECT_EQ(FrameTextColumnWidth(11800), 2360);
    EXPECT_EQ(FrameTextColumnWidth(10801), 1860); // half a twip goes to the even neighbour

    // Millimetres to pixel rows at about 0.59 a millimetre, rounded: 17 gives 10, 25 gives 15, 100
    // gives 59.
    for (auto [mm, strip] : {std::pair{0, 0}, {1, 1}, {17, 10}, {25, 15}, {100, 59}})
        EXPECT_EQ(FrameStripHeight(mm), strip) << mm;

    PdsPictureSetting p;
    // At the defaults column 0 shows the row number, column 3 the ready-made frame label, column 4
    // the frame width and column 9 the one-colour label.
    EXPECT_EQ(FrameGridCellText(p, 3, 0, {}), QStringLiteral("3"));
    EXPECT_EQ(FrameGridCellText(p, 1, 3, {}), QStringLiteral("既製"));
    EXPECT_EQ(FrameGridCellText(p, 1, 4, {}), QStringLiteral("縁幅 : 17 mm"));
    EXPECT_EQ(FrameGridCellText(p, 1, 5, {}), QStringLiteral("450"));
    EXPECT_EQ(FrameGridCellText(p, 1, 9, {}), QStringLiteral("一色"));
    EXPECT_EQ(FrameGridCellText(p, 1, 10, {}), QStringLiteral("100"));
    EXPECT_EQ(FrameGridCellText(p, 1, 11, QStringLiteral("海")), QStringLiteral("海"));
    // Without a mat, the mat columns 5 to 7 show "---" and the width cell adds a second line after
    // a CR LF.
    p.NoMat = 1;
    for (int col : {5, 6, 7})
        EXPECT_EQ(FrameGridCellText(p, 1, col, {}), QStringLiteral("---")) << col;
    EXPECT_EQ(FrameGridCellText(p, 1, 4, {}), QStringLiteral("縁幅 : 17 mm\r\nマットなし"));
    // A frame picture number replaces the ready-made label and empties the width cell; a
    // background picture replaces the one-colour label; a fractional font percent keeps its
    // decimal.
    p.FramePicNo = 4;
    p.BgPicNo = 2;
    p.TitleFontPercent = 95.5f;
    EXPECT_EQ(FrameGridCellText(p, 1, 3, {}), QStringLiteral("4"));
    EXPECT_EQ(FrameGridCellText(p, 1, 4, {}), QString());
    EXPECT_EQ(FrameGridCellText(p, 1, 9, {}), QStringLiteral("2"));
    EXPECT_EQ(FrameGridCellText(p, 1, 10, {}), QStringLiteral("95.5"));
}

TEST(FrameGridRules, FrameSampleIsAStripOfTheFrameBitmapOverTheMat)
{
    PdsPictureSetting p;
    p.MatColor = pdsRgb(10, 200, 30);
    const QImage sample = MakeFrameThumbnail(QStringLiteral(ZV_SOURCE_DIR "/data"), p);
    // The sample is 79 x 59: a frame strip across the top over the mat colour, which fills the
    // rest.
    ASSERT_EQ(sample.size(), QSize(79, 59));
    EXPECT_EQ(sample.pixelColor(40, 58), QColor(10, 200, 30)); // the mat below the strip
    EXPECT_EQ(sample.pixelColor(40, 10), QColor(10, 200, 30));
    EXPECT_NE(sample.pixelColor(40, 2), QColor(10, 200, 30)); // the 10-pixel frame strip

    // No mat and no frame width leave a plain white sample.
    p.NoMat = 1;
    p.FrameWidthMm = 0;
    const QImage bare = MakeFrameThumbnail(QStringLiteral(ZV_SOURCE_DIR "/data"), p);
    EXPECT_EQ(bare.pixelColor(40, 0), QColor(Qt::white));

    p.FrameWidthMm = 100;
    p.FrameShape = 9; // no such bitmap: the mat alone
    EXPECT_EQ(MakeFrameThumbnail(QStringLiteral(ZV_SOURCE_DIR "/data"), p).pixelColor(40, 0), QColor(Qt::white));
}

TEST(FrameGridRules, AShiftClickMarksTheRangeBothWays)
{
    std::array<bool, kPdsMaxPictures> marks{};
    marks[9] = true;
    // Marks from one row to the other whatever their order, inclusive, and clears every mark
    // outside, so the earlier mark on row 10 is gone.
    MarkPictureRange(marks, 4, 1, 10); // editor on row 5, Shift on row 2
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(marks[size_t(i)], i >= 1 && i <= 4) << i;
    MarkPictureRange(marks, 4, 7, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(marks[size_t(i)], i >= 4 && i <= 7) << i;
}

TEST(FrameGridRules, CommentColumnsTextsAndBulkAnswers)
{
    // The comment column takes what is left after 9120 twips: 10770 gives 1650 and 11770 gives
    // 2650.
    EXPECT_EQ(CommentColumnWidth(10770), 1650);
    EXPECT_EQ(CommentColumnWidth(11770), 2650);

    PdsPictureSetting p;
    // Vertical positions 0, 1 and 2 show as 上, 中 and 下 in columns 11 to 13; horizontal positions
    // 2, 0 and 7 show as 右, 左 and 右 in columns 14 to 16.
    p.CommentVPos = {0, 1, 2};
    p.CommentHPos = {2, 0, 7};
    const std::pair<int, const char*> texts[] = {{2, "98"},  {5, "0"},   {9, "100"}, {11, "上"}, {12, "中"},
                                                 {13, "下"}, {14, "右"}, {15, "左"}, {16, "右"}};
    for (auto [col, text] : texts)
        EXPECT_EQ(CommentGridCellText(p, col), QString::fromUtf8(text)) << col;

    struct Bulk
    {
        int col;
        const char* answer;
        std::optional<double> value;
    };
    // Each column clamps and rounds: 120 in column 2 falls to 100, 10 in column 3 rises to 50,
    // 75.5 and 74.5 round to the even 76 and 74, columns 8 to 10 round to multiples of 5 (37 to
    // 35, 152 to 150, 29 to 30), and a non-number or an empty answer gives no value.
    const Bulk cases[] = {{2, "120", 100}, {3, "10", 50},   {4, "75.5", 76}, {2, "74.5", 74},
                          {8, "37", 35},   {9, "152", 150}, {10, "29", 30},  {5, "-250", -100},
                          {12, "1.5", 2},  {14, "x", {}},   {6, "", {}}};
    for (const Bulk& c : cases)
        EXPECT_EQ(CommentBulkValue(QString::fromLatin1(c.answer), c.col), c.value) << c.col << " " << c.answer;

    // The column decides both the field and which of the three entries is written: column 9 sets
    // CommentFontPercent[1], column 6 FrameTopGapPx[1] and column 4 CommentWidthPercent[2].
    SetCommentValue(p, 9, 35);
    SetCommentValue(p, 6, -100);
    SetCommentValue(p, 4, 50);
    EXPECT_EQ(p.CommentFontPercent[1], 35.0f);
    EXPECT_EQ(p.FrameTopGapPx[1], -100);
    EXPECT_EQ(p.CommentWidthPercent[2], 50);
    // The stored value reads back through the grid as "35".
    EXPECT_EQ(CommentGridCellText(p, 9), QStringLiteral("35"));
}
