/*
 * Tests the table layout used for printing: page breaks, text placement, spans, borders and
 * wrapping. A table is filled cell by cell with texts and fonts. layout then places it from a
 * Placement of left, top and page limits, and returns the drawing operations of each page, the
 * page of each row and the bottom of the last row. The helpers pick out the text operations and
 * build a six-column picture table.
 */
#include "platform/printing/printtable.h"

#include <gtest/gtest.h>

#include <QHash>

namespace zv {
namespace {

constexpr double kMm = 56.666668; // twips per millimetre, as the printed tables count

// Returns pointers into ops, so they stay valid only while ops lives.
std::vector<const PrintText*> textsOf(const std::vector<PrintOp>& ops)
{
    std::vector<const PrintText*> out;
    for (const PrintOp& op : ops) {
        if (const auto* t = std::get_if<PrintText>(&op))
            out.push_back(t);
    }
    return out;
}

// The picture table's print: 6 columns, a title row, a header row and one row per picture.
PrintTable pictureTable(int pictures)
{
    PrintFont nine;
    nine.size = 9;
    PrintFont fourteen;
    fourteen.size = 14;
    PrintTable table(nine);
    // The rows are the title, the header and one per picture, so 300 pictures give 302 rows.
    table.setSize(6, pictures + 2);
    // The column widths add up to 9760 twips.
    const double widths[] = {420, 1440, 1120, 2700, 3420, 660};
    for (int c = 1; c <= 6; ++c)
        table.setColWidth(c, widths[c - 1]);
    table.setText(1, 1, QStringLiteral("アルバム情報一覧(/home/u/写真)"), fourteen, 0);
    table.setSpan(1, 1, 6);
    table.setBold(1, 1, true);
    table.setAlign(1, 1, TableAlign::CentreMiddle);
    const char* heads[] = {"No", "ファイル名", "撮影日時", "タイトル", "コメント", "画像ｻｲｽﾞ"};
    for (int c = 1; c <= 6; ++c)
        table.setText(2, c, QString::fromUtf8(heads[c - 1]), nine, 0);
    for (int p = 0; p < pictures; ++p) {
        table.setText(p + 3, 1, QString::number(p + 1), nine, 0);
        table.setText(p + 3, 2, QStringLiteral("IMG_%1.JPG").arg(p + 1, 4, 10, QLatin1Char('0')), nine, 0);
        // A cell text with a line break prints as two texts, one per line.
        table.setText(p + 3, 3, QStringLiteral("2004/05/06\r\n12:34:56"), nine, 0);
        table.setText(p + 3, 6, QStringLiteral("640\r\n *480"), nine, 0);
    }
    table.setBorder(7);
    return table;
}

TEST(PrintTable, ThreeHundredRowsBreakOverPagesWithNoRowLost)
{
    const PrintTable table = pictureTable(300);
    PrintTable::Placement place;
    place.left = 1133.3334;
    place.top = 1133.3334;
    place.pageTop = 1133.3334;
    // The page bottom is 20 mm above the foot of an A4 page, counted with kMm twips per
    // millimetre.
    place.pageBottom = 297 * kMm - 1133.3334;
    const PrintTable::Layout layout = table.layout(place);
    ASSERT_GT(layout.pages.size(), 3u);

    QHash<QString, int> seen;
    int lastRowPage = 0;
    for (int row = 1; row <= 302; ++row) {
        // rowPage holds a zero-based page index for each row, and it must never fall as rows go
        // on.
        EXPECT_GE(layout.rowPage[size_t(row - 1)], lastRowPage) << "rows keep their order";
        lastRowPage = layout.rowPage[size_t(row - 1)];
    }
    for (const auto& page : layout.pages) {
        double top = 1e9;
        for (const PrintText* t : textsOf(page)) {
            ++seen[t->text];
            EXPECT_GE(t->topLeft.y(), place.pageTop - 0.01);
            // No text may end below the page bottom, allowing a hundredth of a twip.
            EXPECT_LE(t->topLeft.y() + t->font.lineHeight(), place.pageBottom + 0.01) << t->text.toStdString();
            top = std::min(top, t->topLeft.y());
        }
        // The highest text on each page sits one kPadY below the page top, on continuation pages
        // too.
        EXPECT_NEAR(top, place.pageTop + PrintTable::kPadY, 0.01) << "every page starts at its top margin";
    }
    for (int p = 1; p <= 300; ++p) {
        EXPECT_EQ(seen.value(QStringLiteral("IMG_%1.JPG").arg(p, 4, 10, QLatin1Char('0'))), 1) << p;
        EXPECT_EQ(seen.value(QString::number(p)), 1) << p;
    }
    // Each date-time cell is split at its line break, so its second line appears once per picture
    // row.
    EXPECT_EQ(seen.value(QStringLiteral("12:34:56")), 300);
    EXPECT_EQ(seen.value(QStringLiteral(" *480")), 300);
    EXPECT_EQ(seen.value(QStringLiteral("アルバム情報一覧(/home/u/写真)")), 1);
    EXPECT_GT(layout.bottom, place.pageTop);
    EXPECT_LE(layout.bottom, place.pageBottom);
}

TEST(PrintTable, SpanCentresTheTitleAndBordersCloseEveryPage)
{
    const PrintTable table = pictureTable(2);
    PrintTable::Placement place{1000, 2000, 1000, 15000};
    const PrintTable::Layout layout = table.layout(place);
    ASSERT_EQ(layout.pages.size(), 1u);
    const auto texts = textsOf(layout.pages[0]);
    const PrintText* title = texts.front();
    EXPECT_TRUE(title->font.bold);
    EXPECT_DOUBLE_EQ(title->font.size, 14);
    const double width = 9760;
    // The title's centre must fall within half a twip of the table's centre, 1000 + 9760 / 2 =
    // 5880.
    EXPECT_NEAR(title->topLeft.x() + title->font.textWidth(title->text) / 2, 1000 + width / 2, 0.5);
    EXPECT_GT(title->topLeft.y(), 2000 + PrintTable::kPadY - 0.01) << "middle alignment in a taller row is not above";

    // Border 7: the outline's left edge and a line under the last row across its width.
    int verticalAtLeft = 0;
    double lowest = 0;
    for (const PrintOp& op : layout.pages[0]) {
        if (const auto* l = std::get_if<PrintLine>(&op)) {
            if (l->from.x() == 1000 && l->to.x() == 1000)
                ++verticalAtLeft;
            lowest = std::max(lowest, l->from.y());
        }
    }
    // Two pictures, a title and a header make four rows, each with its own left border line.
    EXPECT_EQ(verticalAtLeft, 4); // one per row
    // The lowest line is the one under the last row, at the layout's bottom.
    EXPECT_NEAR(lowest, layout.bottom, 0.01);
}

TEST(PrintTable, RowsTooLowForThePageStartANewPageAtItsTop)
{
    PrintFont font;
    PrintTable table(font);
    table.setSize(1, 3);
    table.setColWidth(1, 2000);
    for (int r = 1; r <= 3; ++r)
        table.setText(r, 1, QStringLiteral("row %1").arg(r), font, 0);
    // One row is a line of text plus padding above and below.
    const double rowH = font.lineHeight() + 2 * PrintTable::kPadY;
    // Room for two rows below the start; the third goes to the next page.
    PrintTable::Placement place{0, 1000, 500, 1000 + 2 * rowH + 1};
    const PrintTable::Layout layout = table.layout(place);
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.rowPage, (std::vector<int>{0, 0, 1}));
    // The third row starts the second page at its top, 500, so the table ends at 500 + rowH.
    EXPECT_NEAR(layout.bottom, 500 + rowH, 0.01);
}

TEST(PrintTable, WrapsLongTextsAndKeepsLineBreaks)
{
    PrintFont font;
    const QString longTitle = QString(40, QChar(u'写'));
    const double width = font.textWidth(QString(10, QChar(u'写'))) + 1;
    const QStringList lines = PrintTable::wrapText(longTitle, font, width);
    // A width of ten characters plus one twip splits forty characters into four lines.
    ASSERT_EQ(lines.size(), 4);
    for (const QString& line : lines)
        EXPECT_LE(font.textWidth(line), width);
    // Wrapping only splits the text: joined back, it is unchanged.
    EXPECT_EQ(lines.join(QString()), longTitle);

    EXPECT_EQ(PrintTable::wrapText("a\r\nb", font, 1000), (QStringList{"a", "b"}));
    // Empty text gives one empty line, not an empty list.
    EXPECT_EQ(PrintTable::wrapText(QString(), font, 1000), QStringList{QString()});
    // Latin text breaks at the blank, and the blank at the break is dropped.
    const QStringList words = PrintTable::wrapText("alpha beta gamma", font, font.textWidth("alpha beta") + 1);
    EXPECT_EQ(words, (QStringList{"alpha beta", "gamma"}));
    // Japanese text fills the line even when a blank stands early in it.
    const QStringList mixed = PrintTable::wrapText(QStringLiteral("行 1 ") + longTitle, font, width);
    EXPECT_TRUE(mixed.first().startsWith(QStringLiteral("行 1 写"))) << mixed.first().toStdString();
    // A column narrower than one letter still shows every letter, one a line.
    EXPECT_EQ(PrintTable::wrapText("abc", font, 1).join(QString()), "abc");
}

} // namespace
} // namespace zv
