/*
 * Computes the print maker's layout in two stages that must run in order. ComputePrintableArea
 * derives the printable area in millimetres from the paper and its margins, or takes the whole
 * sheet when borderless, and refreshes each size row's photos-per-sheet count. LayoutPrintPages
 * then uses that area: it picks the grid and orientation for the effective size, converts to
 * twips, places each cell's corner and gives every copy of every list entry a cell, sheet after
 * sheet. FitCount and PhotosPerSheet are the counting rules both stages share. The last few
 * functions parse and format size text.
 */
#include "app/printing/printmaker/printlayout.h"

#include "platform/prompt/prompt.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr int kMinArea = 20;

int intOf(double v)
{
    // Floors toward minus infinity, so a negative quotient gives a negative count, which callers
    // lift with max(0, ...).
    return int(std::floor(v));
}

} // namespace

int FitCount(double a, double l, double space, double cut, bool borderless)
{
    // Borderless photos touch edge to edge: a = 297, l = 89 gives floor(3.34) = 3.
    if (borderless)
        return l > 0 ? std::max(0, intOf(a / l)) : 0;
    // One leading space, then each photo takes its side, both cut margins and a trailing space.
    // With a = 200, l = 89, space = 3 and cut = 2, step = 96 and floor(197 / 96) = 2.
    const double step = space + l + 2 * cut;
    int n = step > 0 ? std::max(0, intOf((a - space) / step)) : 0;
    // If not even one photo fits with spaces, count again without them. With a = 95, l = 89, space
    // = 5 and cut = 2: first floor(90 / 98) = 0, then floor(95 / 93) = 1.
    if (n == 0 && l + 2 * cut > 0)
        n = std::max(0, intOf(a / (l + 2 * cut)));
    return n;
}

int PhotosPerSheet(double w, double h, double aw, double ah, double space, double cut, bool borderless, bool* turned)
{
    // The turned count swaps the photo's sides against the area. The comparison is strict, so a
    // tie reports upright.
    const int upright = FitCount(aw, w, space, cut, borderless) * FitCount(ah, h, space, cut, borderless);
    const int side = FitCount(aw, h, space, cut, borderless) * FitCount(ah, w, space, cut, borderless);
    if (turned)
        *turned = side > upright;
    return std::max(upright, side);
}

int EffectiveSizeNo(const PrintCondition& cond, const PrinterPaper& paper)
{
    // Out-of-range numbers go to the nearest end, so -3 gives 0 and 20 gives 15, which then
    // becomes 11 unless borderless.
    const int size = std::clamp<int>(cond.SizeNo, 0, 15);
    return size == 15 && paper.NonEdgePrint != 1 ? 11 : size;
}

bool ComputePrintableArea(PrintLayout& layout, const PrinterPaper& paper, PrintTables& tables, PrintCondition& cond)
{
    // Only rows 0 to 14 are updated here, whatever PrintSizeN holds.
    const int rows = std::min<int>(tables.PrintSizeN, 15);
    if (paper.NonEdgePrint != 1) {
        // A sheet on its side has its upright height as its width, so the top and bottom margins
        // bound the width and the left and right margins bound the height.
        if (paper.PaperOrientation == 0) {
            layout.PrintAreaLeft = paper.PaperMarginLeft;
            layout.PrintAreaTop = paper.PaperMarginTop;
            layout.PrintAreaWidth = paper.PaperSizecx - paper.PaperMarginLeft - paper.PaperMarginRight;
            layout.PrintAreaHeight = paper.PaperSizecy - paper.PaperMarginTop - paper.PaperMarginBottom;
        } else {
            layout.PrintAreaLeft = paper.PaperMarginTop;
            layout.PrintAreaTop = paper.PaperMarginLeft;
            layout.PrintAreaWidth = paper.PaperSizecy - paper.PaperMarginTop - paper.PaperMarginBottom;
            layout.PrintAreaHeight = paper.PaperSizecx - paper.PaperMarginLeft - paper.PaperMarginRight;
        }
        // The message appears only when the area goes from usable to unusable. Recomputing with
        // the same bad margins stays silent because AreaOK is already false.
        if (layout.PrintAreaWidth < kMinArea || layout.PrintAreaHeight < kMinArea) {
            if (layout.AreaOK) {
                msgBox(QStringLiteral("印刷可能範囲が ") + QString::number(kMinArea) +
                           QStringLiteral(" 以下になっていますので、印刷ができません。\r\n") +
                           QStringLiteral("用紙が小さすぎるか、マージの設定が不適当ではないかと思われます。"),
                       MsgButtons::OK, QStringLiteral("印刷可能範囲不適当"));
            }
            layout.LayoutChanged = true;
            layout.AreaOK = false;
            return false;
        }
        layout.AreaOK = true;
        for (int i = 0; i < rows; ++i) {
            PrintSizeEntry& row = tables.PrintSizes[size_t(i)];
            // Row 11 takes the area's size instead of a count, so its PerPage is left as it was.
            if (i == 11) {
                row.Width = float(layout.PrintAreaWidth);
                row.Height = float(layout.PrintAreaHeight);
            } else {
                row.PerPage = int16_t(PhotosPerSheet(row.Width, row.Height, layout.PrintAreaWidth,
                                                     layout.PrintAreaHeight, cond.PicSpace, cond.CutMargin, false));
            }
        }
        return true;
    }
    // Borderless ignores the margins, and the counts use no spaces or cut margins.
    layout.PrintAreaLeft = 0;
    layout.PrintAreaTop = 0;
    layout.PrintAreaWidth = paper.PaperOrientation == 0 ? paper.PaperSizecx : paper.PaperSizecy;
    layout.PrintAreaHeight = paper.PaperOrientation == 0 ? paper.PaperSizecy : paper.PaperSizecx;
    for (int i = 0; i < rows; ++i) {
        if (i == 11)
            continue;
        PrintSizeEntry& row = tables.PrintSizes[size_t(i)];
        row.PerPage =
            int16_t(PhotosPerSheet(row.Width, row.Height, layout.PrintAreaWidth, layout.PrintAreaHeight, 0, 0, true));
    }
    // PrintSizeN serves as the not-found value. The first row matching the sheet in either
    // orientation replaces it, so a 210 x 297 sheet also matches a 297 x 210 row.
    cond.SizeNo = int16_t(tables.PrintSizeN);
    for (int i = 0; i < rows; ++i) {
        const PrintSizeEntry& row = tables.PrintSizes[size_t(i)];
        if ((row.Width == float(paper.PaperSizecx) && row.Height == float(paper.PaperSizecy)) ||
            (row.Width == float(paper.PaperSizecy) && row.Height == float(paper.PaperSizecx))) {
            cond.SizeNo = int16_t(i);
            break;
        }
    }
    return true;
}

bool CountPerPageForSize(const PrintLayout& layout, const PrintCondition& cond, double width, double height, int& count)
{
    // Reads the millimetre area as it stands, so ComputePrintableArea must have run first.
    count = PhotosPerSheet(width, height, layout.PrintAreaWidth, layout.PrintAreaHeight, cond.PicSpace, cond.CutMargin,
                           false);
    return count > 0;
}

namespace {

// How many photos across and down fit the printable area, and whether they lie turned; a
// borderless photo fills the sheet alone.
void chooseCellGrid(PrintLayout& layout, double w, double h, int size, bool borderless, const PrintCondition& cond)
{
    const double aw = layout.PrintAreaWidth, ah = layout.PrintAreaHeight;
    int xn = 1, yn = 1;
    bool turned = false;
    // A borderless size other than 11 keeps the 1 x 1 grid. Row 11 is counted gap-free because it
    // is the whole area.
    if (size == 11 || !borderless) {
        const bool plain = size == 11;
        const double sp = plain ? 0 : cond.PicSpace, cut = plain ? 0 : cond.CutMargin;
        const int ux = FitCount(aw, w, sp, cut, plain), uy = FitCount(ah, h, sp, cut, plain);
        const int tx = FitCount(aw, h, sp, cut, plain), ty = FitCount(ah, w, sp, cut, plain);
        turned = tx * ty > ux * uy;
        xn = turned ? tx : ux;
        yn = turned ? ty : uy;
    }
    layout.CellTurned = turned;
    layout.CellXN = xn;
    layout.CellYN = yn;
}

// The sheet and the area the cells fill, in twips.
void placeSheetArea(PrintLayout& layout, const PrinterPaper& paper, const PrintCondition& cond, bool borderless)
{
    const bool sideways = paper.PaperOrientation != 0;
    layout.SheetW = (sideways ? paper.PaperSizecy : paper.PaperSizecx) * kTwipsPerMm;
    layout.SheetH = (sideways ? paper.PaperSizecx : paper.PaperSizecy) * kTwipsPerMm;
    if (!borderless) {
        layout.AreaL = layout.PrintAreaLeft * kTwipsPerMm;
        layout.AreaT = layout.PrintAreaTop * kTwipsPerMm;
        layout.AreaW = layout.PrintAreaWidth * kTwipsPerMm;
        layout.AreaH = layout.PrintAreaHeight * kTwipsPerMm;
        layout.CellSpace = cond.PicSpace * kTwipsPerMm;
        layout.CellCut = cond.CutMargin * kTwipsPerMm;
    } else {
        layout.AreaL = layout.AreaT = 0;
        layout.AreaW = layout.SheetW;
        layout.AreaH = layout.SheetH;
        layout.CellSpace = layout.CellCut = 0;
    }
}

// The cells' size (the photo and its cut margins) and their corners, row by row.
void placeCells(PrintLayout& layout, double w, double h, int size, bool borderless)
{
    const bool turned = layout.CellTurned;
    const int xn = layout.CellXN, yn = layout.CellYN;
    if (size == 11) {
        layout.CellW = (turned ? h : w) * kTwipsPerMm;
        layout.CellH = (turned ? w : h) * kTwipsPerMm;
    } else if (!borderless) {
        // A framed cell adds a cut margin on both sides: an 89 mm side with a 2 mm cut gives 89 *
        // 56.666668 + 2 * 113.333336 twips.
        layout.CellW = (turned ? h : w) * kTwipsPerMm + 2 * layout.CellCut;
        layout.CellH = (turned ? w : h) * kTwipsPerMm + 2 * layout.CellCut;
    } else {
        layout.CellW = layout.AreaW;
        layout.CellH = layout.AreaH;
    }
    const double stepX = layout.CellW + layout.CellSpace, stepY = layout.CellH + layout.CellSpace;
    layout.CellLs.assign(size_t(xn * yn), 0);
    layout.CellTs.assign(size_t(xn * yn), 0);
    for (int y = 0; y < yn; ++y) {
        for (int x = 0; x < xn; ++x) {
            // With more than one column a leading space comes before the first cell; a single
            // column starts flush at AreaL. Rows follow the same rule.
            layout.CellLs[size_t(y * xn + x)] =
                xn == 1 ? layout.AreaL + x * stepX : layout.AreaL + layout.CellSpace + x * stepX;
            layout.CellTs[size_t(y * xn + x)] =
                yn == 1 ? layout.AreaT + y * stepY : layout.AreaT + layout.CellSpace + y * stepY;
        }
    }
}

// Every copy of every entry in turn fills the next cell, sheet after sheet.
void assignSheetCells(PrintLayout& layout, const PrintList& list)
{
    // Kept at least 1 so the sheet count below never divides by zero.
    layout.PerSheet = std::max(1, layout.CellXN * layout.CellYN);
    int32_t total = 0;
    for (int i = 0; i < list.PrintN; ++i)
        total += std::max<int32_t>(0, list.PrintCopies[size_t(i)]);
    layout.TotalCopies = total;
    // The 0.001 keeps an exact multiple from opening an empty sheet. 8 copies at 4 per sheet give
    // floor(1.999) + 1 = 2 sheets and 9 give 3. 0 copies give 0, which is lifted to 1.
    layout.SheetN = std::max(1, intOf(double(total) / layout.PerSheet - 0.001) + 1);
    layout.SheetCells.assign(size_t(layout.SheetN) * size_t(layout.PerSheet), 0);
    size_t cell = 0;
    for (int i = 0; i < list.PrintN; ++i) {
        // Entries go in list order, each repeated by its copy count. The size check stops writing
        // once the allocated cells are full.
        for (int32_t c = 0; c < list.PrintCopies[size_t(i)] && cell < layout.SheetCells.size(); ++c)
            layout.SheetCells[cell++] = int16_t(i);
    }
}

} // namespace

bool LayoutPrintPages(PrintLayout& layout, const PrinterPaper& paper, const PrintTables& tables,
                      const PrintCondition& cond, const PrintList& list)
{
    // An empty list leaves the previous grid and sheets as they were and still succeeds.
    if (list.PrintN >= 1) {
        const bool borderless = paper.NonEdgePrint == 1;
        const int size = EffectiveSizeNo(cond, paper);
        const PrintSizeEntry& row = tables.PrintSizes[size_t(size)];
        const double w = row.Width, h = row.Height;
        chooseCellGrid(layout, w, h, size, borderless, cond);
        // Returns before the sheet area, cells or sheet assignment are touched.
        if (layout.CellXN == 0 || layout.CellYN == 0)
            return false;
        placeSheetArea(layout, paper, cond, borderless);
        placeCells(layout, w, h, size, borderless);
        assignSheetCells(layout, list);
    }
    // Pulls CurSheet back onto the last sheet when the sheet count has shrunk.
    if (layout.CurSheet >= layout.SheetN)
        layout.CurSheet = std::max(0, layout.SheetN - 1);
    return true;
}

QString EntryPagesText(const PrintList& list, int entry, int perPage)
{
    const int p = perPage > 0 ? perPage : 1;
    int32_t before = 0;
    for (int i = 0; i < entry; ++i)
        before += list.PrintCopies[size_t(i)];
    // Pages are 1-based. With 4 per page and 6 copies before, an entry of 3 copies starts at
    // floor(6 / 4) + 1 = 2 and ends at floor(2.249) + 1 = 3, giving "2-3".
    const int a = intOf(double(before) / p) + 1;
    const int b = intOf(double(before + list.PrintCopies[size_t(entry)]) / p - 0.001) + 1;
    return a == b ? QString::number(a) : QString::number(a) + QLatin1Char('-') + QString::number(b);
}

bool ParseUserPrintSize(const QString& answer, double& width, double& height)
{
    int at = -1;
    // Splits at the first separator only. In "127,89,5" the height text "89,5" must still read as
    // a number.
    for (int i = 0; i < answer.size() && at < 0; ++i) {
        const QChar c = answer.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QChar(0x3000) || c == QChar(0x00D7) ||
            c == QLatin1Char('/'))
            at = i;
    }
    if (at < 0)
        return false;
    if (!ReadsAsNumber(answer.left(at), width) || !ReadsAsNumber(answer.mid(at + 1), height))
        return false;
    return width >= 20 && width <= 600 && height >= 20 && height <= 600;
}

QString ShortNumber(double value)
{
    // Rounding to float precision and printing at most 7 significant digits in 'g' form leaves no
    // trailing zeros, so 127.0 prints as 127.
    return QString::number(float(value), 'g', 7);
}

QString PrintSizeCaption(const PrintSizeEntry& row)
{
    return row.Name + QLatin1Char('(') + QString::number(row.Width, 'f', 1) + QChar(0x00D7) +
           QString::number(row.Height, 'f', 1) + QStringLiteral(" mm)[") + QString::number(row.PerPage) +
           QLatin1Char(']');
}

} // namespace zv
