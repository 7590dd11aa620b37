/*
 * Drives a shown FlexGrid widget through its twip-based interface and checks its signals,
 * selection, cell geometry, scrolling and painting. The fixture lays out a 600 by 300 pixel grid
 * of four columns and 21 rows: a 510-twip heading row over twenty 900-twip rows, with numbers in
 * column 0 and text in column 2. Positions are given in twips, 15 to a pixel, offset by the frame
 * width. Painting is checked on grabbed images, with darkest() finding the darkest grey in an
 * area, and through painted text runs where lines are elided.
 */
#include "platform/grid/flexgrid.h"
#include "tests/support/textchecks.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace zv {
namespace {

class FlexGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.setObjectName("MSFlexGrid1");
        grid.resize(600, 300); // pixels: 9000 x 4500 twips
        grid.setCols(4);
        grid.setRowHeightMin(510);
        for (int c = 0; c < 4; ++c)
            grid.setColWidth(c, c == 0 ? 360 : 1500);
        grid.setRows(21);
        for (int r = 1; r <= 20; ++r) {
            grid.setRowHeight(r, 900);
            grid.setTextMatrix(r, 0, QString::number(r));
            grid.setTextMatrix(r, 2, QStringLiteral("ファイル%1").arg(r));
        }
        grid.show();
        // Processing events lets the shown widget lay itself out before frame widths, positions
        // and pixels are read.
        QApplication::processEvents();
        // frameWidth is in pixels, and multiplying by 15 gives the frame's offset in twips, which
        // is added to every position below.
        frameTwips = grid.frameWidth() * 15.0;
    }

    FlexGrid grid;
    double frameTwips = 0;
};

TEST_F(FlexGridTest, PressSelectsBeforeMouseDownAndClickFollowsRelease)
{
    QStringList events;
    // The handler reads row, col and colSel while mouseDown is being emitted, so its text records
    // the selection as it stands at that moment.
    QObject::connect(&grid, &FlexGrid::mouseDown, [&](int, int, double, double) {
        events << QStringLiteral("down %1,%2,%3").arg(grid.row()).arg(grid.col()).arg(grid.colSel());
    });
    QObject::connect(&grid, &FlexGrid::mouseUp, [&](int, int, double, double) { events << "up"; });
    QObject::connect(&grid, &FlexGrid::click, [&] { events << "click"; });

    // The number cell of row 3 (a fixed column) selects row 3 across.
    const double y = frameTwips + 510 + 2 * 900 + 100;
    // Rows 1 and 2 end 510 + 1800 = 2310 twips below the frame, so y lies 100 twips into row 3,
    // and x lies inside the 360-twip fixed column. The whole row is already selected (col 1 to
    // colSel 3) when mouseDown fires, and click follows mouseUp.
    grid.pressAt(frameTwips + 100, y);
    grid.releaseAt(frameTwips + 100, y);
    EXPECT_EQ(events, (QStringList{"down 3,1,3", "up", "click"}));
    // mouseRow and mouseCol give the cell under the press, column 0, even though the current
    // column moved to 1.
    EXPECT_EQ(grid.mouseRow(), 3);
    EXPECT_EQ(grid.mouseCol(), 0);
}

TEST_F(FlexGridTest, CellGeometryPlacesAnEditorOverTheCell)
{
    // x is 20 twips past 360 + 1500 = 1860, the left edge of column 2, and y is 20 twips past 510
    // + 900 = 1410, the top of row 2. colPos(3) is 1860 + 1500 = 3360.
    grid.pressAt(frameTwips + 360 + 1500 + 20, frameTwips + 510 + 900 + 20);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 2);
    EXPECT_DOUBLE_EQ(grid.cellLeft(), frameTwips + 1860);
    EXPECT_DOUBLE_EQ(grid.cellTop(), frameTwips + 1410);
    EXPECT_DOUBLE_EQ(grid.cellWidth(), 1500);
    EXPECT_DOUBLE_EQ(grid.cellHeight(), 900);
    EXPECT_DOUBLE_EQ(grid.colPos(3), frameTwips + 3360);
}

TEST_F(FlexGridTest, ScrollingMovesRowsUnderTheFixedRowAndIsReported)
{
    int scrolls = 0;
    QObject::connect(&grid, &FlexGrid::scroll, [&] { ++scrolls; });
    grid.setRow(5);
    grid.setCol(1);
    const double before = grid.cellTop();
    // Row 5's top is frame + 510 + 4 × 900. With row 3 first under the heading, every scrollable
    // row moves up two rows, or 1800 twips, while row 0 stays at the frame.
    grid.setTopRow(3);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(grid.topRow(), 3);
    EXPECT_DOUBLE_EQ(grid.cellTop(), before - 2 * 900);
    EXPECT_DOUBLE_EQ(grid.rowPos(0), frameTwips) << "the heading row stays";
    // An out-of-range top row is clamped so that the view stays full: row 20's bottom must lie at
    // least 3000 twips below the frame.
    grid.setTopRow(1000);
    EXPECT_LE(grid.topRow(), 20);
    EXPECT_GE(grid.rowPos(20) + 900, frameTwips + 3000) << "the last row is at the bottom, not alone at the top";
}

TEST_F(FlexGridTest, DrawsCellColoursAndCentredPictures)
{
    QImage thumb(20, 10, QImage::Format_RGB32);
    thumb.fill(Qt::green);
    grid.setRow(1);
    grid.setCol(1);
    grid.setCellPicture(thumb);
    grid.setCellPictureAlignment(GridAlign::CenterCenter);
    grid.setRow(2);
    grid.setCol(3);
    // 0xFF0000 is expected to paint as Qt::blue, so blue sits in the value's high byte.
    grid.setCellBackColor(0xFF0000); // blue
    // Moving the current cell to (5, 2) leaves neither checked cell current.
    grid.setRow(5);
    grid.setCol(2);
    QApplication::processEvents();
    const QImage shot = grid.grab().toImage();
    const int f = grid.frameWidth();
    // Column 1 spans pixels 24..124, row 1 spans 34..94: the picture centred at (74, 64).
    EXPECT_EQ(QColor(shot.pixel(f + 74, f + 64)), QColor(Qt::green));
    // Pixel (30, 40) is inside cell (1, 1) but off the 20 by 10 picture centred at (74, 64).
    EXPECT_NE(QColor(shot.pixel(f + 30, f + 40)), QColor(Qt::green));
    // Column 3 starts at pixel 24 + 100 + 100 = 224 and row 2 at pixel 94, so (274, 124) lies
    // inside cell (2, 3).
    EXPECT_EQ(QColor(shot.pixel(f + 224 + 50, f + 94 + 30)), QColor(Qt::blue));
}

// The darkest pixel of a cell's inside, as grey 0 (black) .. 255 (white).
int darkest(const QImage& shot, const QRect& area)
{
    // Starts at white and keeps the lowest grey over the inclusive rectangle, so an empty area
    // gives 255.
    int dark = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark = std::min(dark, qGray(shot.pixel(x, y)));
    return dark;
}

TEST_F(FlexGridTest, ASelectedCellOfItsOwnColourKeepsItsTextReadable)
{
    for (int r = 1; r <= 3; ++r) {
        grid.setRow(r);
        grid.setCol(2);
        grid.setCellBackColor(0xE1FFE1); // pastel
    }
    // The column selected from row 1 to 3, as a click on its header and a bulk change leave it.
    grid.setRow(1);
    grid.setCol(2);
    // Cell (2, 2) is inside the selection but is not the current cell (1, 2), and it has its own
    // pastel back colour.
    grid.setRowSel(3);
    grid.setColSel(2);
    QApplication::processEvents();
    const QImage shot = grid.grab().toImage();
    const QPoint origin = grid.viewport()->geometry().topLeft();
    // cellTextRect is in viewport coordinates. Translating it by the viewport's top-left maps it
    // onto the grabbed widget image.
    const QRect text = grid.cellTextRect(2, 2).translated(origin);
    EXPECT_LT(darkest(shot, text), 100) << "dark text on the cell's own pastel, not white";
}

TEST_F(FlexGridTest, ADefaultRowHoldsTheLineOfItsFont)
{
    // This case builds its own grid with only row and column counts set, so row 1 keeps its
    // default height.
    FlexGrid plain;
    plain.setRows(2);
    plain.setCols(2);
    EXPECT_GE(plain.cellTextRect(1, 1).height(), plain.fontMetrics().height());
}

TEST_F(FlexGridTest, RowsGrowToTheirWrappedTextAndLongWordsBreakInsteadOfBeingCut)
{
    grid.setWordWrap(true);
    grid.setColWidth(1, 480); // 32 pixels: two characters a line
    grid.setTextMatrix(0, 1, QStringLiteral("印刷部数"));
    grid.setColWidth(2, 600);
    grid.setTextMatrix(0, 2, QStringLiteral("FinePix2400Zoom"));
    grid.setRowHeight(0, 300);
    grid.fitRowToText(0);
    const QFontMetrics fm = grid.fontMetrics();
    const QRect room = grid.cellTextRect(0, 1);
    EXPECT_GE(room.height(), fm.height() + fm.lineSpacing()) << "two lines of two characters";
    // The model name, wider than its cell, breaks across lines: the row holds them all.
    const int w = grid.cellTextRect(0, 2).width();
    // This is ceiling division of the name's pixel width by the text width. For example, 130
    // pixels in 50 gives (130 + 49) / 50 = 3 lines.
    const int nameLines = (fm.horizontalAdvance(QStringLiteral("FinePix2400Zoom")) + w - 1) / w;
    ASSERT_GE(nameLines, 2);
    EXPECT_GE(grid.cellTextRect(0, 2).height(), fm.height() + (nameLines - 1) * fm.lineSpacing());
    // Growing only: a row already high enough keeps its height.
    grid.setRowHeight(5, 3000);
    grid.fitRowToText(5);
    EXPECT_EQ(grid.rowHeight(5), 3000);
    // The name is drawn over more than one line, none of it beyond the cell.
    QApplication::processEvents();
    const QImage shot = grid.grab().toImage();
    const QRect cell = grid.cellTextRect(0, 2).translated(grid.viewport()->geometry().topLeft());
    // The band starts one line spacing below the text's top and is half a font height tall, so a
    // dark pixel there belongs to a glyph of the second line.
    EXPECT_LT(darkest(shot, QRect(cell.left(), cell.top() + fm.lineSpacing(), cell.width(), fm.height() / 2)), 128)
        << "a second line of the name";
}

// A wrapped text taller than its row (a long comment in a picture's row): whole lines from the
// cell's top, none cut through at the top or the bottom edge, the last ending in an ellipsis.
TEST_F(FlexGridTest, ATextTallerThanItsRowShowsWholeLinesFromItsStart)
{
    grid.setWordWrap(true);
    grid.setColWidth(1, 1500);
    const QString comment = QStringLiteral("十一月の三連休を使って京都と奈良を巡りました。紅葉の見頃に重なり、"
                                           "どこも大変な人出でしたが、早朝を中心に撮影しています。");
    grid.setTextMatrix(1, 1, comment);
    // Centred and bottom alignments must look the same as left-centre: text too tall for its row
    // starts at the top. Row 2 is set before the grab so that cell (1, 1) is not current.
    for (const GridAlign align : {GridAlign::LeftCenter, GridAlign::CenterCenter, GridAlign::LeftBottom}) {
        grid.setRow(1);
        grid.setCol(1);
        grid.setCellAlignment(align);
        grid.setRow(2);
        QApplication::processEvents();
        const QImage shot = grid.grab().toImage();
        const QRect text = grid.cellTextRect(1, 1).translated(grid.viewport()->geometry().topLeft());
        const QFontMetrics fm = grid.fontMetrics();
        // The comment's width on one line exceeds four text widths, so wrapping yields more than
        // four lines.
        ASSERT_GT(fm.horizontalAdvance(comment), 4 * text.width()) << "more lines than the row holds";
        // Two-pixel bands along the top and bottom edges must stay near white, which means no
        // glyph is drawn across either edge.
        EXPECT_GT(darkest(shot, QRect(text.left(), text.top(), text.width(), 2)), 200) << "no line cut at the top";
        EXPECT_GT(darkest(shot, QRect(text.left(), text.bottom() - 1, text.width(), 2)), 200)
            << "no line cut at the bottom";
        EXPECT_LT(darkest(shot, QRect(text.left(), text.top(), text.width() / 4, fm.height())), 128)
            << "the first line starts at the top";
    }
}

// A text of more lines than its row holds whose last lines fit on the last line shown
// together: all of it is shown, with no mark that something is left out.
TEST_F(FlexGridTest, TheLastLineShownIsMarkedOnlyWhenSomethingIsLeftOut)
{
    grid.setWordWrap(true);
    grid.setColWidth(1, 1500);
    const QFontMetrics fm = grid.fontMetrics();
    // This counts the whole font heights that fit in the text area, by integer division. The texts
    // below have one line more than that.
    const int rowLines = grid.cellTextRect(1, 1).height() / fm.height();
    ASSERT_GE(rowLines, 1);
    QStringList lines;
    for (int i = 0; i < rowLines + 1; ++i)
        lines << QStringLiteral("行%1").arg(i + 1);
    const struct
    {
        QString text;
        bool marked;
    } cases[] = {{lines.join(QLatin1Char('\n')), false},
                 {lines.join(QLatin1Char('\n')) + QStringLiteral("\n") + QStringLiteral("長い行").repeated(20), true}};
    for (const auto& c : cases) {
        grid.setTextMatrix(1, 1, c.text);
        QString shown;
        // Joins every painted text run with '|', so that one string can be searched for both the
        // ellipsis and the line.
        for (const test::PaintedText& t : test::paintedTexts(&grid))
            shown += t.text + QLatin1Char('|');
        EXPECT_EQ(shown.contains(QChar(0x2026)), c.marked) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("行%1").arg(rowLines + 1))) << shown.toStdString();
    }
}

TEST_F(FlexGridTest, DragOverTheNumberColumnSelectsRowsAndScrollsPastTheBottom)
{
    const double x = frameTwips + 100;
    grid.pressAt(x, frameTwips + 510 + 100);          // row 1's number
    grid.dragTo(x, frameTwips + 510 + 2 * 900 + 100); // row 3's number
    // Dragging down the fixed column from row 1 to row 3 keeps row 1 as the anchor and selects
    // whole rows, columns 1 to 3.
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.rowSel(), 3);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(grid.colSel(), 3);

    // The viewport's height in twips plus 200 puts the point below the last visible row. Each move
    // there scrolls one row, so two moves take topRow from 1 to 3 and extend rowSel along with it.
    const double below = frameTwips + grid.viewport()->height() * 15.0 + 200;
    grid.dragTo(x, below);
    grid.dragTo(x, below);
    EXPECT_EQ(grid.topRow(), 3) << "two moves below the view scroll two rows";
    EXPECT_GT(grid.rowSel(), 3);
    const int lastSel = grid.rowSel();
    grid.releaseAt(x, below);
    // After the release, the same move scrolls nothing and selects nothing.
    grid.dragTo(x, below); // no button held: nothing moves
    EXPECT_EQ(grid.topRow(), 3);
    EXPECT_EQ(grid.rowSel(), lastSel);
}

TEST_F(FlexGridTest, ToolTipAndHiddenFilling)
{
    grid.setToolTipText(QStringLiteral("クリックすると編集できます"));
    EXPECT_EQ(grid.toolTip(), QStringLiteral("クリックすると編集できます"));
    // Texts set while the grid is hidden are still there once it is shown again: row 20 of column
    // 3 reads back 20 × 2.
    grid.setVisible(false);
    for (int r = 1; r <= 20; ++r)
        grid.setTextMatrix(r, 3, QString::number(r * 2));
    grid.setVisible(true);
    EXPECT_EQ(grid.textMatrix(20, 3), "40");
}

} // namespace
} // namespace zv
