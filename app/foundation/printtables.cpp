/*
 * Fills the fixed print tables and places anchored text on a printing surface. Each Init method
 * replaces a whole table in its stored row order. PrintSizeN and PaperN give how many of the rows
 * are offered. alignedTextOrigin is plain arithmetic on an anchor from 1 to 9.
 * PrintAlignedTextOnPrinter passes its arguments to the shared PrintAlignedText routine.
 */
#include "app/foundation/printtables.h"

#include "app/foundation/textdrawing.h"

namespace zv {

void PrintTables::InitPrintSizeTable()
{
    // Sixteen rows are written but the count is 15, so the row at index 15 stays out of the
    // offered range.
    PrintSizeN = 15;
    // Widths and heights are in millimetres. Row order must not change, because callers store row
    // numbers.
    PrintSizes = {{
        {QStringLiteral("六切"), 254, 203, 0},
        {QStringLiteral("キャビネ"), 180, 130, 0},
        {QStringLiteral("２Ｌ"), 178, 127, 0},
        {QStringLiteral("ＫＧ"), 152, 102, 0},
        {QStringLiteral("手札"), 130, 90, 0},
        {QStringLiteral("Ｌ"), 127, 89, 0},
        {QStringLiteral("Ｅ"), 117, 82.5f, 0},
        {QStringLiteral("PAL(ﾊﾟﾉﾗﾏ）"), 254, 89, 0},
        {QStringLiteral("Ａ４"), 210, 297, 0},
        {QStringLiteral("葉書"), 100, 148, 0},
        {QStringLiteral("免許"), 30, 24, 0},
        {QStringLiteral("用紙一杯"), 30, 24, 1},
        {QStringLiteral("ﾕｰｻﾞｰ1"), 127, 89, 0},
        {QStringLiteral("ﾕｰｻﾞｰ2"), 127, 89, 0},
        {QStringLiteral("ﾕｰｻﾞｰ3"), 127, 89, 0},
        {QStringLiteral("e"), 100, 100, 1},
    }};
}

void PrintTables::InitPaperSizeTable()
{
    // The count equals the array size, so every paper row is offered.
    PaperN = 30;
    PaperSizes = {{
        {QStringLiteral("2Ｌ"), 127, 178},
        {QStringLiteral("A2"), 420, 594},
        {QStringLiteral("A3"), 297, 420},
        {QStringLiteral("A3ﾉﾋﾞ"), 329, 483},
        {QStringLiteral("A4"), 210, 297},
        {QStringLiteral("A5"), 148, 210},
        {QStringLiteral("A6"), 105, 148},
        {QStringLiteral("B3"), 364, 514},
        {QStringLiteral("B4"), 257, 364},
        {QStringLiteral("B5"), 182, 257},
        {QStringLiteral("Legal"), 216, 356},
        {QStringLiteral("Letter"), 216, 279},
        {QStringLiteral("Ｌ"), 89, 127},
        {QStringLiteral("カード"), 54, 86},
        {QStringLiteral("葉書"), 100, 148},
        {QStringLiteral("ﾌｫﾄｱﾙﾊﾞﾑ2L"), 127, 178},
        {QStringLiteral("ﾌｫﾄｱﾙﾊﾞﾑA4"), 210, 297},
        {QStringLiteral("ﾌｫﾄｱﾙﾊﾞﾑA5(横)"), 210, 148},
        {QStringLiteral("ﾌｫﾄｱﾙﾊﾞﾑA5表紙"), 210, 303},
        {QStringLiteral("ﾌｫﾄｱﾙﾊﾞﾑAL(横)"), 127, 89},
        {QStringLiteral("ﾌｫﾄｱﾙﾊﾞﾑL判表紙"), 127, 184},
        {QStringLiteral("往復葉書"), 200, 148},
        {QStringLiteral("長形3号封筒"), 120, 235},
        {QStringLiteral("長形4号封筒"), 90, 205},
        {QStringLiteral("名刺"), 55, 91},
        {QStringLiteral("洋形1号封筒"), 120, 176},
        {QStringLiteral("洋形2号封筒"), 114, 162},
        {QStringLiteral("洋形3号封筒"), 98, 148},
        {QStringLiteral("洋形4号封筒"), 105, 235},
        {QStringLiteral("六切"), 203, 254},
    }};
}

void PrintTables::InitPageLayoutTable()
{
    // In each row, XN times YN equals the number in its name. Each H row swaps its V row's pair;
    // for example, V6 is 2,3 and H6 is 3,2.
    PageLayouts = {{
        {QStringLiteral("V1"), 0, 1, 1},
        {QStringLiteral("V2"), 0, 1, 2},
        {QStringLiteral("V4"), 0, 2, 2},
        {QStringLiteral("V6"), 0, 2, 3},
        {QStringLiteral("V12"), 0, 3, 4},
        {QStringLiteral("H1"), 1, 1, 1},
        {QStringLiteral("H2"), 1, 2, 1},
        {QStringLiteral("H4"), 1, 2, 2},
        {QStringLiteral("H6"), 1, 3, 2},
        {QStringLiteral("H12"), 1, 4, 3},
    }};
}

QPointF alignedTextOrigin(double x, double y, int anchor, double width, double height)
{
    if (anchor < 1 || anchor > 9)
        return {0, 0};
    // For example, anchor 5 gives group 1 and row 1. The origin is then (x − width, y − height/2):
    // the right edge, vertically centred.
    const int group = (anchor - 1) / 3; // 0 left, 1 right, 2 centre
    const int row = (anchor - 1) % 3;   // 0 top, 1 middle, 2 bottom
    const double dx = group == 0 ? 0 : group == 1 ? width : width / 2;
    const double dy = row == 0 ? 0 : row == 1 ? height / 2 : height;
    // Single precision, as the printing control's positions are.
    return {double(float(x - dx)), double(float(y - dy))};
}

void PrintAlignedTextOnPrinter(DrawingSurface& printer, const QString& text, int32_t x, int32_t y, int anchor,
                               int points, int32_t color, int bold)
{
    // points becomes float for the shared routine. The other arguments pass unchanged.
    PrintAlignedText(printer, text, x, y, anchor, float(points), color, bold);
}

} // namespace zv
