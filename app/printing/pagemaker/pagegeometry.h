#pragma once
// The page maker's page: how many pages the list needs for the chosen layout, where the
// picture box lies on the paper (inside the printer's margins, the outer margin and a
// binding margin, below the page title and above the page comment), and the size and place
// of every cell of the layout's grid. Paper sizes and margins are millimetres, positions
// on the page twips (56.666668 to the millimetre). Widget-free: the window measures the
// title lines, turns the printer and keeps the page tabs through PageGeometryHost; the
// refusal messages go through the prompt service.

#include "app/foundation/printtables.h"
#include "app/printing/pagemaker/pagemakerfiles.h"
#include "app/printing/printmaker/printlayout.h"

#include <QString>

#include <vector>

namespace zv {

class PageGeometryHost
{
public:
    virtual ~PageGeometryHost() = default;
    // Height in twips of a line of the text in the font size, bold or not, on the preview.
    virtual double lineHeight(const QString& text, int points, bool bold) = 0;
    // The printing control's orientation: 0 upright, 1 on its side.
    virtual void setPrinterOrientation(int orientation) = 0;
    // One page tab per page (never fewer than one tab).
    virtual void showPageTabs(int sheetN) = 0;
};

// Form-level state of the page maker's window, in twips.
struct PageGeometry
{
    double PageW = 0, PageH = 0;
    double TitleH = 0, CommentH = 0;
    double BoxL = 0, BoxT = 0, BoxW = 0, BoxH = 0;
    double CellW = 0, CellH = 0;
    int CellXN = 0, CellYN = 0;
    std::vector<double> CellLs, CellTs; // row-major, CellYN x CellXN
    int GeometryOK = 0;                 // -1 after a geometry was accepted, 0 after one was refused
    int SheetN = 0;
    int CurSheet = 0;

    double CellL(int y, int x) const { return CellLs[size_t(y * CellXN + x)]; }
    double CellT(int y, int x) const { return CellTs[size_t(y * CellXN + x)]; }
};

// -1 when the geometry was computed; 0 when the list is empty (the page count and tabs stay
// as they were), when the picture box or the cells are under 20 mm (refused with a
// message: the box's only after an accepted geometry, the cells' every time) or when the
// layout row has no grid.
int ComputePageGeometry(PageGeometry& g, int PageN, const PageCondition& cond, const PrintTables& tables,
                        const PrinterPaper& paper, PageGeometryHost& host);

} // namespace zv
