#pragma once
// One sheet of the print maker's layout, drawn into the preview box (scaled to it) or
// printed as one document through the printing control; the cells of the sheet, the
// cutting lines between them, and the actual-size picture of one cell. UI thread.

#include "app/printing/photocell.h"
#include "app/printing/printmaker/printlayout.h"

#include <QImage>
#include <QLineF>
#include <QString>
#include <QStringList>

#include <vector>

namespace zv {

class ImagingComponent;
class PictureBox;
class PrintControl;

struct PageContext
{
    const PrintLayout& layout;
    const PrintList& list;
    const PrintCondition& cond;
    bool borderless = false;
    QString printFolder;
    double twipsPerPixelX = 15;
};

CellStyle CellStyleOf(const PrintCondition& cond);

// Each cutting line runs across the whole block of cells and one space beyond it: per row
// the photo's top and bottom edges, per column its left and right edges (twips).
std::vector<QLineF> CuttingLines(const PrintLayout& layout);

// The preview of a sheet (the box cleared first; nothing more for an empty list, the
// red notice for a size that does not fit). Returns the enlargement warnings it wrote into
// photos, in the order of the cells.
QStringList DrawPreviewPage(PictureBox& pic, ImagingComponent& lead, const PageContext& ctx, int page);
// The red notice that the chosen size cannot be placed.
void DrawNoFitNotice(PictureBox& pic);

// One copy in the preview at (x, y) of the sheet, scale preview twips per sheet twip. A
// photo enlarged more than 1.1 times gets a red frame and the warning with its ratio
// (returned; empty when none), and a red cross beyond twice.
QString DrawPreviewCell(PictureBox& pic, ImagingComponent& lead, const PageContext& ctx, int entry, double x, double y,
                        double scale);

// The cell's picture at its printed size on the screen: the whole photo, or with a quarter
// (qx 0 left / 1 right, qy 0 upper / 1 lower) that quarter in a box of half the cell.
struct ActualSizePicture
{
    QImage image;
    double widthTwips = 0, heightTwips = 0;
};
ActualSizePicture ActualSizeCellPicture(ImagingComponent& lead, const PageContext& ctx, int entry, int qx, int qy);

// Prints the sheet as one document; every cell drawn counts a printed copy of its entry.
// The photos are made on all cores, each in an imaging component of its own, at the
// resolution they print at; a photo turned for its cell is drawn turned. A failure ends the
// document (what was drawn is sent) and is returned with its reason; a document the
// printer refused counts nothing.
struct SheetPrintResult
{
    bool ok = true;
    int cellsPrinted = 0;
    QString reason;
    QString file; // the PDF written (PrintSheetsToFiles)
};
SheetPrintResult PrintSheet(PrintControl& printer, const PageContext& ctx, int page,
                            std::array<int32_t, kMaxMakerEntries>& printedCopies);

// PrintSheet for sheets that become files: the sheets are written on all cores while the
// window paints, as many at once as the photos' memory allows, each photo made only as its
// sheet's file is written and let go of right after. Each sheet as PrintSheet prints it
// (paper in twips); the results in the order of sheets. written (when given) is told how
// many sheets are done.
std::vector<SheetPrintResult> PrintSheetsToFiles(const PageContext& ctx, QSizeF paper,
                                                 const std::vector<DocumentFile>& sheets,
                                                 std::array<int32_t, kMaxMakerEntries>& printedCopies,
                                                 const std::function<void(int done, double drawn)>& written = {});

} // namespace zv
