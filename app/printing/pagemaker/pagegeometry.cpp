#include "app/printing/pagemaker/pagegeometry.h"

#include "platform/prompt/prompt.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr int kMinMm = 20;
constexpr double kMinTwips = kMinMm * kTwipsPerMm;

void syncTabs(PageGeometry& g, PageGeometryHost& host)
{
    host.showPageTabs(g.SheetN);
    if (g.CurSheet >= g.SheetN)
        g.CurSheet = std::max(0, g.SheetN - 1);
}

// The page title's and comment's band heights, zero for a band not shown.
void measureBands(PageGeometry& g, const PageCondition& cond, PageGeometryHost& host)
{
    g.TitleH = cond.PageTitleDisp == 1
                   ? host.lineHeight(QStringLiteral("頁の表題"), cond.PageTitlePoint, cond.PageTitleBold == 1)
                   : 0;
    g.CommentH = cond.PageCommentDisp == 1
                     ? host.lineHeight(QStringLiteral("頁のコメント"), cond.PageCommentPoint, cond.PageCommentBold == 1)
                     : 0;
}

// The page's size and the box the cells fill: the page less the printer margins (or the
// binding on its side), the outer margin and the bands.
void placePrintBox(PageGeometry& g, const PageCondition& cond, const PrinterPaper& paper, int orientation)
{
    const double k = kTwipsPerMm;
    const double om = cond.OuterMargin * k;
    const double bm = cond.BindMargin == 1 ? double(cond.BindWidth) : 0;
    // The page's left, top, right and bottom printer margins: a sheet lying on its side
    // brings its top and bottom edges to the page's left and right.
    double margins[4];
    if (orientation == 0) {
        g.PageW = paper.PaperSizecx * k;
        g.PageH = paper.PaperSizecy * k;
        margins[0] = paper.PaperMarginLeft;
        margins[1] = paper.PaperMarginTop;
        margins[2] = paper.PaperMarginRight;
        margins[3] = paper.PaperMarginBottom;
    } else {
        g.PageW = paper.PaperSizecy * k;
        g.PageH = paper.PaperSizecx * k;
        margins[0] = paper.PaperMarginTop;
        margins[1] = paper.PaperMarginLeft;
        margins[2] = paper.PaperMarginBottom;
        margins[3] = paper.PaperMarginRight;
    }
    // The binding width counts from the paper's edge: it replaces the printer's margin on
    // its side when wider, else the printer's margin already covers it.
    static constexpr int kSideOfBind[4] = {0, 2, 1, 3}; // left, right, top, bottom
    if (cond.BindSide >= 0 && cond.BindSide <= 3) {
        double& side = margins[kSideOfBind[cond.BindSide]];
        if (bm > side)
            side = bm;
    }
    g.BoxL = margins[0] * k + om;
    g.BoxT = margins[1] * k + om + g.TitleH;
    g.BoxW = g.PageW - (margins[0] + margins[2]) * k - 2 * om;
    g.BoxH = g.PageH - (margins[1] + margins[3]) * k - 2 * om - g.TitleH - g.CommentH;
}

void placeCells(PageGeometry& g, int xn, int yn, double cellW, double cellH, double sp)
{
    g.CellW = cellW;
    g.CellH = cellH;
    g.CellXN = xn;
    g.CellYN = yn;
    g.CellLs.assign(size_t(xn * yn), 0);
    g.CellTs.assign(size_t(xn * yn), 0);
    for (int y = 0; y < yn; ++y) {
        for (int x = 0; x < xn; ++x) {
            g.CellLs[size_t(y * xn + x)] = g.BoxL + x * (cellW + sp);
            g.CellTs[size_t(y * xn + x)] = g.BoxT + y * (cellH + sp);
        }
    }
}

void warnPrintBoxTooSmall()
{
    msgBox(QStringLiteral("印刷可能範囲が ") + QString::number(kMinMm) +
               QStringLiteral(" 以下になっていますので、印刷ができません。\r\n") +
               QStringLiteral("用紙が小さすぎるか、マージの設定が不適当ではないかと思われます。"),
           MsgButtons::OK, QStringLiteral("印刷可能範囲不適当"));
}

void warnCellsTooSmall()
{
    msgBox(QStringLiteral("写真の大きさが ") + QString::number(kMinMm) +
               QStringLiteral(" 以下になっていますので、印刷ができません。\r\n") +
               QStringLiteral("一ページの写真数が多すぎるか、用紙が小さすぎるか、\r\n") +
               QStringLiteral("マージの設定が不適当ではないかと思われます。"),
           MsgButtons::OK, QStringLiteral("写真の大きさが小さすぎる"));
}

} // namespace

int ComputePageGeometry(PageGeometry& g, int PageN, const PageCondition& cond, const PrintTables& tables,
                        const PrinterPaper& paper, PageGeometryHost& host)
{
    if (PageN <= 0) {
        syncTabs(g, host);
        return 0;
    }
    if (cond.LayoutNo < 0 || cond.LayoutNo >= int(tables.PageLayouts.size()))
        return 0;
    const PageLayoutEntry& row = tables.PageLayouts[size_t(cond.LayoutNo)];
    const int xn = row.XN, yn = row.YN;
    if (xn < 1 || yn < 1)
        return 0;
    g.SheetN = int(std::floor(double(PageN) / (xn * yn) - 0.001)) + 1;

    measureBands(g, cond, host);
    host.setPrinterOrientation(row.Orientation);
    placePrintBox(g, cond, paper, row.Orientation);
    if (!(g.BoxW > kMinTwips && g.BoxH > kMinTwips)) {
        if (g.GeometryOK == -1)
            warnPrintBoxTooSmall();
        g.GeometryOK = 0;
        return 0;
    }

    g.GeometryOK = -1;
    const double sp = cond.PicSpace * kTwipsPerMm;
    const double cellW = (g.BoxW + sp) / xn - sp;
    const double cellH = (g.BoxH + sp) / yn - sp;
    if (!(cellW > kMinTwips && cellH > kMinTwips)) {
        warnCellsTooSmall();
        g.GeometryOK = 0;
        return 0;
    }
    // The cells change only when accepted: a refused grid leaves the last one whole.
    placeCells(g, xn, yn, cellW, cellH, sp);
    syncTabs(g, host);
    return -1;
}

} // namespace zv
