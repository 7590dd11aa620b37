#pragma once
// Where the print maker's photos go: the printable area of the paper, how many photos of
// each print size fit on a sheet, and for the chosen size the grid of cells, the number of
// sheets and the list entry of every cell. Lengths of paper, margins and print sizes are
// millimetres; positions on the sheet are twips (56.666668 to the millimetre). Widget-free;
// the refusal message goes through the prompt service.

#include "app/foundation/printtables.h"
#include "app/printing/makerlist.h"
#include "app/printing/printmaker/printmakerfiles.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace zv {

constexpr double kTwipsPerMm = 56.666668;

// The main window's printer state that the layout reads.
struct PrinterPaper
{
    int PaperSizecx = 210, PaperSizecy = 297; // mm, the sheet standing upright
    int PaperOrientation = 0;                 // 0 upright, 1 on its side
    int PaperMarginLeft = 3, PaperMarginTop = 3, PaperMarginRight = 3, PaperMarginBottom = 3;
    int NonEdgePrint = 0; // 1 borderless
};

// Photos of one side: as many cells of l + 2c as fit with a space before, between and after
// them, else one without spaces; borderless Int(a / l).
int FitCount(double a, double l, double space, double cut, bool borderless);
// Photos per sheet of w x h on aw x ah: the larger of upright and turned, upright on a tie.
int PhotosPerSheet(double w, double h, double aw, double ah, double space, double cut, bool borderless,
                   bool* turned = nullptr);

struct PrintLayout
{
    // Millimetres.
    int PrintAreaLeft = 0, PrintAreaTop = 0, PrintAreaWidth = 0, PrintAreaHeight = 0;
    // Twips.
    bool CellTurned = false;
    int CellXN = 0, CellYN = 0;
    double SheetW = 0, SheetH = 0;
    double CellSpace = 0, CellCut = 0;
    double AreaL = 0, AreaT = 0, AreaW = 0, AreaH = 0;
    std::vector<double> CellLs, CellTs; // row-major, CellYN x CellXN
    double CellW = 0, CellH = 0;
    bool AreaOK = false;
    bool LayoutChanged = true;
    int32_t TotalCopies = 0;
    int PerSheet = 1;
    int SheetN = 1;
    std::vector<int16_t> SheetCells; // sheet-major, then row, then column
    int CurSheet = 0;

    double CellL(int y, int x) const { return CellLs[size_t(y * CellXN + x)]; }
    double CellT(int y, int x) const { return CellTs[size_t(y * CellXN + x)]; }
    int SheetCell(int p, int y, int x) const { return SheetCells[size_t((p * CellYN + y) * CellXN + x)]; }
};

// The size row the layout uses: row 15 stands for the whole printable area (row 11) while
// borderless printing is off.
int EffectiveSizeNo(const PrintCondition& cond, const PrinterPaper& paper);

// True when the area was computed (or borderless is on); false when refused (the message
// is shown only when the area was usable before).
bool ComputePrintableArea(PrintLayout& layout, const PrinterPaper& paper, PrintTables& tables, PrintCondition& cond);
// Photos per sheet of a user size on the current area (with spaces and cut margins).
bool CountPerPageForSize(const PrintLayout& layout, const PrintCondition& cond, double width, double height,
                         int& count);
// False when no photo of the chosen size fits (CellXN or CellYN 0).
bool LayoutPrintPages(PrintLayout& layout, const PrinterPaper& paper, const PrintTables& tables,
                      const PrintCondition& cond, const PrintList& list);

// The pages an entry's copies fall on: "a" or "a-b".
QString EntryPagesText(const PrintList& list, int entry, int perPage);

// A typed user size "w,h" (separators blank, ",", full-width blank, "×", "/"), 20 to 600 mm.
bool ParseUserPrintSize(const QString& answer, double& width, double& height);

// The number of a number-like size in its shortest form ("127", "82.5").
QString ShortNumber(double value);
// "Ｌ(127.0×89.0 mm)[4]"
QString PrintSizeCaption(const PrintSizeEntry& row);

} // namespace zv
