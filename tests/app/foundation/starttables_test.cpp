/*
 * Checks the start-up tables and print tables once their Init calls fill them, and that a repeated
 * Init restores rows edited since. Anchors 1 to 9 place a w by h text box at a point. Anchors 1 to
 * 3 keep x, 4 to 6 subtract w, and 7 to 9 subtract w/2. In each group the first keeps y, the
 * second subtracts h/2 and the third subtracts h. Any other anchor gives the origin 0,0. The last
 * test prints two texts on a printing control, then checks its recorded page and its font state
 * afterwards.
 */
#include "app/foundation/printtables.h"
#include "app/foundation/starttables.h"
#include "platform/printing/printcontrol.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zv;

TEST(StartTables, InitTablesFillsEveryTable)
{
    StartTables t;
    t.InitTables();
    EXPECT_EQ(t.PicExtN, 10);
    EXPECT_EQ(t.PicExt.join(QLatin1Char(',')), QStringLiteral("jpg,gif,bmp,wmf,ico,cur,tif,png,jpeg,tiff"));
    // Every trash slot starts at 9999.
    EXPECT_TRUE(std::all_of(t.TrashNos.begin(), t.TrashNos.end(), [](int16_t n) { return n == 9999; }));
    EXPECT_EQ(t.RealSizeMagList, (std::array<int16_t, 11>{10, 25, 50, 75, 100, 125, 150, 200, 400, 800, 1600}));
    ASSERT_EQ(t.SearchItems.size(), 23);
    EXPECT_EQ(t.SearchItems[3].Key, QStringLiteral("FileName≠OriginalFileName"));
    EXPECT_EQ(t.SearchItems[9].Caption, QStringLiteral("面積(幅×高さ)"));
    EXPECT_EQ(t.SearchItems[22].Caption, QStringLiteral("ｼｬｰﾌﾟﾈｽ補正"));
    EXPECT_TRUE(std::all_of(t.SearchItems.begin(), t.SearchItems.end(),
                            [](const SearchItem& i) { return i.MatchMode == 0 && !i.ConditionA.isValid(); }));
    EXPECT_EQ(t.SearchResultMax, 300);
    // StartTables holds its print tables as the print member, and InitTables fills its 30 paper
    // rows too.
    EXPECT_EQ(t.print.PaperN, 30);
}

TEST(PrintTables, RowsAsFilledAndRefilled)
{
    PrintTables p;
    p.InitPrintSizeTable();
    // PrintSizeN is 15 while row 15 is filled, so the rows run from 0 through PrintSizeN.
    EXPECT_EQ(p.PrintSizeN, 15);
    EXPECT_EQ(p.PrintSizes[15].Name, QStringLiteral("e"));
    EXPECT_EQ(p.PrintSizes[15].PerPage, 1);
    EXPECT_EQ(p.PrintSizes[6].Height, 82.5f);
    EXPECT_EQ(p.PrintSizes[7].Name, QStringLiteral("PAL(ﾊﾟﾉﾗﾏ）"));
    p.PrintSizes[11].Width = 190;
    p.PrintSizes[12] = {QStringLiteral("mine"), 50, 50, 4};
    // The second Init overwrites both the edited width of row 11 and the whole replaced row 12
    // with their built-in values.
    p.InitPrintSizeTable();
    EXPECT_EQ(p.PrintSizes[11].Width, 30);
    EXPECT_EQ(p.PrintSizes[12].Name, QStringLiteral("ﾕｰｻﾞｰ1"));
    EXPECT_EQ(p.PrintSizes[12].PerPage, 0);

    p.InitPaperSizeTable();
    EXPECT_EQ(p.PaperSizes[0].Name, QStringLiteral("2Ｌ"));
    EXPECT_EQ(p.PaperSizes[29].Name, QStringLiteral("六切"));
    EXPECT_EQ(p.PaperSizes[4].Width, 210);
    EXPECT_EQ(p.PaperSizes[4].Height, 297);

    p.InitPageLayoutTable();
    p.PageLayouts[4].XN = 5;
    p.InitPageLayoutTable();
    EXPECT_EQ(p.PageLayouts[4].XN, 3);
    EXPECT_EQ(p.PageLayouts[9].Name, QStringLiteral("H12"));
    EXPECT_EQ(p.PageLayouts[9].Orientation, 1);
}

TEST(PrintTables, AnchorsPlaceTheTextBox)
{
    const double w = 100, h = 40;
    const struct
    {
        int anchor;
        double x, y;
    } cases[] = {{1, 1000, 500}, {2, 1000, 480}, {3, 1000, 460}, {4, 900, 500}, {5, 900, 480}, {6, 900, 460},
                 {7, 950, 500},  {8, 950, 480},  {9, 950, 460},  {0, 0, 0},     {10, 0, 0}};
    for (const auto& c : cases) {
        // For example, anchor 8 with w 100 and h 40 at (1000, 500) gives (1000 − 50, 500 − 20) =
        // (950, 480).
        const QPointF at = alignedTextOrigin(1000, 500, c.anchor, w, h);
        EXPECT_EQ(at, QPointF(c.x, c.y)) << "anchor " << c.anchor;
    }
    // Halves are not rounded.
    EXPECT_EQ(alignedTextOrigin(0, 0, 8, 3, 5), QPointF(-1.5, -2.5));
}

TEST(PrintTables, PrintAlignedTextOnThePrintingControl)
{
    PrintControl printer;
    printer.startDoc();
    printer.setFontBold(false);
    // Anchor 9 at the top of an area: the text stands wholly above it, centred on x.
    PrintAlignedTextOnPrinter(printer, QStringLiteral("題名"), 3000, 3000, 9, 12, 0xFF, 1);
    // Bold 2 keeps the bold setting of the text before.
    PrintAlignedTextOnPrinter(printer, QStringLiteral("x"), 500, 600, 1, 10, 0, 2);
    // After the calls the printer's font size is 9 and its text colour is 0x80000008, not the
    // values the calls printed with.
    EXPECT_EQ(printer.fontSize(), 9);
    EXPECT_EQ(printer.textColor(), int32_t(0x80000008));
    ASSERT_EQ(printer.pageCount(), 1);
    const auto& ops = printer.pages()[0].ops;
    ASSERT_EQ(ops.size(), 2u);
    // Anchor 9 moves the text left by half its measured width and up by one line height; bold 1
    // turns bold on.
    const PrintText& title = std::get<PrintText>(ops[0]);
    PrintFont font = title.font;
    EXPECT_EQ(font.size, 12);
    EXPECT_TRUE(font.bold);
    EXPECT_EQ(title.colour, 0xFF);
    EXPECT_NEAR(title.topLeft.x(), 3000 - font.textWidth(title.text) / 2, 0.5);
    EXPECT_NEAR(title.topLeft.y(), 3000 - font.lineHeight(), 0.5);
    const PrintText& second = std::get<PrintText>(ops[1]);
    // Bold 2 keeps the bold state left by the call before, not the false set at the start of the
    // document.
    EXPECT_TRUE(second.font.bold);
    EXPECT_EQ(second.topLeft, QPointF(500, 600));
}
