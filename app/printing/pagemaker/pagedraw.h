#pragma once
// One page of the page maker: its photos fitted or trimmed into their cells with their
// captions inside or beside them, its text areas, the page title above the cells and the
// page comment below them; drawn scaled into the preview (with the binding band, the
// outer-margin frame and the warnings that are never printed) or printed as one document.
// The fit of a photo in its cell is widget-free (ComputePageCellFit). UI thread.

#include "app/printing/pagemaker/pagegeometry.h"
#include "app/printing/pagemaker/pagemakerfiles.h"
#include "app/printing/photocell.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace zv {

// A caption too wide for its room shrinks to this share of its size before it is cut.
constexpr double kLeastCaptionShare = 2.0 / 3.0;

class ImagingComponent;
class PictureBox;
class PictureCanvas;
class PrintControl;

struct PageCellFit
{
    bool trim = false;
    double Hp = 0;         // the height left between the title and comment bands
    double w = 0, h = 0;   // the photo as placed
    double xo = 0, yo = 0; // its top-left corner in the cell
    double Wf = 0, Hf = 0; // the whole picture scaled before trimming
    double cx = 0, cy = 0; // the kept part's corner inside the scaled picture
};

// W x H the cell, tb and cb its bands, picW x picH the picture's size (any unit).
PageCellFit ComputePageCellFit(double W, double H, double tb, double cb, double picW, double picH, int aspectTrim,
                               float maxOverScan);

// The size whose aspect the fit uses: the record's, unless it has none or it is not the
// loaded copy's (a corrected copy turned, for example).
QSizeF PageCellPictureSize(const orvi::PictureInfo& record, QSize loaded);

// The title and comment bands a photo's cell reserves by the settings alone.
void PageCellBands(const PageCondition& cond, double& tb, double& cb);

// Height in twips of a line of the text in the captions' face.
double CaptionLineHeight(const QString& text, int points, bool bold);

// What a point of the preview hits: the cell (row, col, -1 for none) and its quarter, and
// the entry (-1 none, -10 the page-title band, -20 the page-comment band). Edges belong to
// neither side; scale is preview units per page twip.
struct PageHit
{
    int row = -1, col = -1;
    int qx = 0, qy = 0;
    int entry = -1;
};
PageHit PageCellFromPoint(const PageGeometry& g, int PageN, double x, double y, double scale);

struct PageDrawContext
{
    const PageGeometry& g;
    const PageList& list;
    const PageTexts& texts;
    const PageCondition& cond;
    int orientation = 0; // of the layout row
    QString pageFolder;
    double twipsPerPixelX = 15;
};

// The page into the preview box (cleared first; blank for an empty list or a refused geometry).
void DrawLayoutPreviewPage(PictureBox& pic, ImagingComponent& lead, const PageDrawContext& ctx, int page);

struct PagePrintResult
{
    bool printed = false; // a document was sent
    bool ok = true;
    QString reason;
    QString file; // the PDF written (PrintLayoutPagesToFiles)
};
// The page as one document; a failure ends the document with what was drawn. The photos are
// made on all cores, each in an imaging component of its own, at the resolution they print at.
PagePrintResult PrintLayoutPage(PrintControl& printer, const PageDrawContext& ctx, int page);

// PrintLayoutPage for pages that become files: each page recorded through the printer as
// PrintLayoutPage records it, its photos planned from their sizes, then the pages written on
// all cores while the window paints, as many at once as the photos' memory allows, each photo
// made only as its page is written. The results in the order of pages. written (when given)
// is told how many pages are done.
std::vector<PagePrintResult> PrintLayoutPagesToFiles(PrintControl& printer, const PageDrawContext& ctx,
                                                     const std::vector<DocumentFile>& pages,
                                                     const std::function<void(int done, double drawn)>& written = {});

// The printed photo of the entry with its inside captions as a file's page draws it, handed
// to draw whole or in bands of rows (DrawCellPictureInBands); not at all when there is
// nothing to draw.
ImageResult DrawPrintedPagePhoto(ImagingComponent& lead, const PageDrawContext& ctx, int entry,
                                 const PictureSource::Draw& draw);

// The entry's cell at its printed size on the screen (a photo with its bands, or a text
// area), whole or one quarter (qx, qy 0 or 1) in a box of half the cell.
struct ActualSizeCell
{
    QImage image;
    double widthTwips = 0, heightTwips = 0;
};
ActualSizeCell ActualSizePageCell(ImagingComponent& lead, const PageDrawContext& ctx, int entry, int qx, int qy);

} // namespace zv
