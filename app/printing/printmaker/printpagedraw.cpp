/*
 * Draws and prints sheets of the print maker's layout. requestFor turns one list entry and the
 * page context (cell size, cut, borderless flag, the style taken from the print condition) into a
 * CellRequest, and the preview, the actual-size view, the printer and the PDF files all hand that
 * request to the cell rendering or planning. The preview scales sheet twips to the box's width,
 * while the printer and file paths work in sheet twips. Cells are visited row by row with index n
 * = page·rows·cols + y·cols + x, skipping any n at or past TotalCopies or the SheetCells table.
 * Printed copies are counted per entry only for cells that reached the output, and the count is
 * taken back when the document is refused.
 */
#include "app/printing/printmaker/printpagedraw.h"

#include "app/foundation/paralleljobs.h"
#include "app/foundation/textdrawing.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/pathjoin.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/picturebox/picturebox.h"
#include "platform/printing/printcontrol.h"

#include <QPainter>

#include <algorithm>

#include <cmath>

namespace zv {

namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kMagenta = 0xFF00FF;
constexpr int32_t kGreen = 0x00FF00;

// entry must index PrintPics, since nothing here checks it. When the stored name is not a plain
// file name, path stays empty and only the record's texts go with the request.
CellRequest requestFor(const PageContext& ctx, int entry, CellUse use)
{
    CellRequest r;
    const orvi::PictureInfo& rec = ctx.list.PrintPics[size_t(entry)];
    // A name from the list file touches the disk only as one plain name.
    if (orvi::IsPlainFileName(rec.FileName))
        r.path = childPath(ctx.printFolder, rec.FileName);
    r.record = rec;
    r.cellW = ctx.layout.CellW;
    r.cellH = ctx.layout.CellH;
    r.cellCut = ctx.layout.CellCut;
    r.borderless = ctx.borderless;
    r.style = CellStyleOf(ctx.cond);
    r.use = use;
    return r;
}

// std::nearbyint follows the current rounding mode, by default round-half-to-even, so 2.5 becomes
// 2 and 3.5 becomes 4.
int whole(double v)
{
    return int(std::nearbyint(v));
}

} // namespace

// Copied field by field. SizeNo and PicSpace are not part of the style and are not carried over.
CellStyle CellStyleOf(const PrintCondition& c)
{
    CellStyle s;
    s.TitleDisp = c.TitleDisp;
    s.CommentDisp = c.CommentDisp;
    s.DateDisp = c.DateDisp;
    s.TimeDisp = c.TimeDisp;
    s.NengoDisp = c.NengoDisp;
    s.WeekDisp = c.WeekDisp;
    s.TitlePoint = c.TitlePoint;
    s.CommentPoint = c.CommentPoint;
    s.DatePoint = c.DatePoint;
    s.TitleColor = c.TitleColor;
    s.CommentColor = c.CommentColor;
    s.DateColor = c.DateColor;
    s.TitleBold = c.TitleBold;
    s.CommentBold = c.CommentBold;
    s.DateBold = c.DateBold;
    s.TextShift = c.TextShift;
    s.AspectTrim = c.AspectTrim;
    s.MaxOverScan = c.MaxOverScan;
    s.CutMargin = c.CutMargin;
    s.CuttingLine = c.CuttingLine;
    return s;
}

// Yields 2·rows + 2·cols lines, e.g. 10 for a 2×3 grid. Horizontal extents come from row 0's
// columns and vertical positions from column 0, so every line spans the full block plus one
// CellSpace on each side.
std::vector<QLineF> CuttingLines(const PrintLayout& l)
{
    std::vector<QLineF> lines;
    // An empty grid returns at once, which also keeps CellL from being asked for column −1.
    if (l.CellXN <= 0 || l.CellYN <= 0)
        return lines;
    const double xa = l.CellL(0, 0) - l.CellSpace;
    const double xb = l.CellL(0, l.CellXN - 1) + l.CellW + l.CellSpace;
    for (int y = 0; y < l.CellYN; ++y) {
        const double top = l.CellT(y, 0) + l.CellCut;
        const double bottom = l.CellT(y, 0) + l.CellH - l.CellCut;
        lines.emplace_back(xa, top, xb, top);
        lines.emplace_back(xa, bottom, xb, bottom);
    }
    const double ya = l.CellT(0, 0) - l.CellSpace;
    const double yb = l.CellT(l.CellYN - 1, 0) + l.CellH + l.CellSpace;
    for (int x = 0; x < l.CellXN; ++x) {
        const double left = l.CellL(0, x) + l.CellCut;
        const double right = l.CellL(0, x) + l.CellW - l.CellCut;
        lines.emplace_back(left, ya, left, yb);
        lines.emplace_back(right, ya, right, yb);
    }
    return lines;
}

void DrawNoFitNotice(PictureBox& pic)
{
    pic.cls();
    PrintAlignedText(pic.canvas(), QStringLiteral("　指定の写真サイズは\r\n　範囲オーバーで書き\r\n　込み出来ません。"),
                     0, 360, 1, 12, kRed, 1);
    pic.update();
}

QString DrawPreviewCell(PictureBox& pic, ImagingComponent& lead, const PageContext& ctx, int entry, double x, double y,
                        double scale)
{
    // An empty list draws nothing and gives no warning.
    if (ctx.list.PrintN < 1)
        return QString();
    CellRequest request = requestFor(ctx, entry, CellUse::Preview);
    // scale maps sheet twips to canvas units, so dividing by the canvas's twips per pixel gives
    // pixels per sheet twip. For example, scale 0.1 at 15 twips per pixel renders at 1/150 pixel
    // per twip, the preview's own resolution.
    request.previewPixelsPerTwip = scale / pic.canvas().twipsPerPixel();
    CellPicture cell;
    const ImageResult result = RenderCellPicture(lead, request, cell);
    // A failed or empty rendering leaves the cell blank and returns no warning.
    if (!result.ok() || cell.image.isNull())
        return QString();
    const CellFit& fit = cell.fit;
    // Centres the picture in its cell, then scales. With CellW 2880, dw 2400, x 1000 and scale
    // 0.5, lp = (240 + 1000)·0.5 = 620.
    const double lp = ((ctx.layout.CellW - fit.dw) / 2 + x) * scale;
    const double tp = ((ctx.layout.CellH - fit.dh) / 2 + y) * scale;
    pic.paintPicture(cell.image, lp, tp, fit.dw * scale, fit.dh * scale);
    // The label keeps inside its own picture: shrunk to it, or left out where it could not be read.
    // It stands in the rows the title above and the comment and date below leave free (a long
    // comment rises past the picture's middle); on a photo turned a quarter (its top to the
    // left) those rows are columns of the preview, and the label keeps within them.
    double left = lp + 240, width = fit.dw * scale - 480;
    // The default room is twice the smaller of 240 and the picture's height less 240. A
    // 1000-unit-high picture gives 480, and a 300-unit one gives 120.
    double middle = tp + fit.dh * scale / 2, room = 2 * std::min(240.0, fit.dh * scale - 240);
    if (!fit.turned && cell.image.height() > 0) {
        // freeTop and freeBottom are rows of the rendered image; k turns them into preview units,
        // so the label centres between them and room never exceeds their distance.
        const double k = fit.dh * scale / cell.image.height();
        middle = tp + (cell.freeTop + cell.freeBottom) / 2 * k;
        room = std::min(room, (cell.freeBottom - cell.freeTop) * k);
    } else if (fit.turned && cell.image.width() > 0) {
        // For a quarter-turned photo the free rows lie along its width, so they bound left and
        // width instead, still ending 240 short of the right edge.
        const double k = fit.dw * scale / cell.image.width();
        left = std::max(left, lp + cell.freeTop * k);
        width = std::min(lp + cell.freeBottom * k, lp + fit.dw * scale - 240) - left;
    }
    PrintReadableTextWithin(pic.canvas(), QStringLiteral("指定の印刷の大きさ"), whole(left), whole(middle), 2, 10,
                            width, room, kMagenta, 0);
    const double e = EnlargementRatio(fit.tw, ctx.list.PrintPics[size_t(entry)], cell.loaded, ctx.twipsPerPixelX);
    QString warning;
    // The threshold is 1.1f widened to double, a little above the double 1.1, so a ratio of
    // exactly 1.1 raises no warning.
    if (e > double(1.1f))
        warning = DrawEnlargementWarning(pic.canvas(), QRectF(lp, tp, fit.dw * scale, fit.dh * scale), 360, e);
    pic.update();
    return warning;
}

QStringList DrawPreviewPage(PictureBox& pic, ImagingComponent& lead, const PageContext& ctx, int page)
{
    const PrintLayout& l = ctx.layout;
    QStringList warnings;
    // An empty list only clears the box.
    if (ctx.list.PrintN <= 0) {
        pic.cls();
        return warnings;
    }
    // No cell fits on the sheet, so the notice replaces the page.
    if (l.CellXN * l.CellYN == 0) {
        DrawNoFitNotice(pic);
        return warnings;
    }
    // Box width over sheet width, e.g. 6000 units for 12000 twips gives 0.5. A zero sheet width
    // falls back to 1 so the division never happens.
    const double scale = l.SheetW > 0 ? pic.canvas().scaleWidth() / l.SheetW : 1;
    pic.cls();
    PictureCanvas& c = pic.canvas();
    // Cutting lines are drawn only with borders and when CuttingLine is exactly 1.
    if (!ctx.borderless && ctx.cond.CuttingLine == 1) {
        for (const QLineF& line : CuttingLines(l))
            c.line(line.x1() * scale, line.y1() * scale, line.x2() * scale, line.y2() * scale);
    }
    for (int y = 0; y < l.CellYN; ++y) {
        for (int x = 0; x < l.CellXN; ++x) {
            const int n = page * l.CellYN * l.CellXN + y * l.CellXN + x;
            // The last sheet is usually only partly filled, and its trailing cells are skipped.
            if (n >= l.TotalCopies || size_t(n) >= l.SheetCells.size())
                continue;
            const QString warning =
                DrawPreviewCell(pic, lead, ctx, l.SheetCell(page, y, x), l.CellL(y, x), l.CellT(y, x), scale);
            if (!warning.isEmpty())
                warnings << warning;
        }
    }
    // A frame on the sheet's edge (borderless) is kept on the box's last pixels, else its right
    // and bottom sides would fall just outside it.
    const double lastX = c.scaleWidth() - c.unitsPerPixel(), lastY = c.scaleHeight() - c.unitsPerPixel();
    c.box(l.AreaL * scale, l.AreaT * scale, std::min((l.AreaL + l.AreaW) * scale, lastX),
          std::min((l.AreaT + l.AreaH) * scale, lastY), kGreen);
    pic.update();
    return warnings;
}

ActualSizePicture ActualSizeCellPicture(ImagingComponent& lead, const PageContext& ctx, int entry, int qx, int qy)
{
    ActualSizePicture out;
    // A missing or non-positive pixel size falls back to 15 twips per pixel.
    const double twipsPerPixel = ctx.twipsPerPixelX > 0 ? ctx.twipsPerPixelX : 15;
    CellRequest request = requestFor(ctx, entry, CellUse::Preview);
    // One pixel per screen pixel, so the image comes out at its printed size.
    request.previewPixelsPerTwip = 1.0 / twipsPerPixel;
    CellPicture cell;
    if (!RenderCellPicture(lead, request, cell).ok() || cell.image.isNull())
        return out;
    const CellFit& fit = cell.fit;
    // Any negative quadrant asks for the whole picture, sized by its fitted twips.
    if (qx < 0 || qy < 0) {
        out.image = cell.image;
        out.widthTwips = fit.dw;
        out.heightTwips = fit.dh;
        return out;
    }
    const QImage& img = cell.image;
    // Integer halves: for an 801-pixel-wide image with qx 1, the copy starts at 400 and is 400
    // wide, so the last column is dropped.
    const QImage quarter = img.copy(qx * (img.width() / 2), qy * (img.height() / 2), img.width() / 2, img.height() / 2);
    const double boxW = ctx.layout.CellW / 2, boxH = ctx.layout.CellH / 2;
    QImage box(std::max(1, whole(boxW / twipsPerPixel)), std::max(1, whole(boxH / twipsPerPixel)),
               QImage::Format_RGB32);
    box.fill(Qt::white);
    QPainter painter(&box);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The quarter, dw/2 by dh/2 twips, is centred in the half-cell box: (CellW/2 − dw/2)/2 =
    // (CellW − dw)/4. For CellW 2880 and dw 2400 that is a 120-twip margin, 8 pixels at 15 twips
    // per pixel.
    painter.drawImage(QRectF((ctx.layout.CellW - fit.dw) / 4 / twipsPerPixel,
                             (ctx.layout.CellH - fit.dh) / 4 / twipsPerPixel, fit.dw / 2 / twipsPerPixel,
                             fit.dh / 2 / twipsPerPixel),
                      quarter);
    painter.end();
    out.image = box;
    out.widthTwips = boxW;
    out.heightTwips = boxH;
    return out;
}

SheetPrintResult PrintSheet(PrintControl& printer, const PageContext& ctx, int page,
                            std::array<int32_t, kMaxMakerEntries>& printedCopies)
{
    SheetPrintResult result;
    const PrintLayout& l = ctx.layout;
    // An empty list or a sheet with no cells prints nothing and still reports ok.
    if (ctx.list.PrintN <= 0 || l.CellXN * l.CellYN == 0)
        return result;
    // Margins are zeroed and preview is turned off before startDoc, so cell positions are sheet
    // twips from the paper's edge.
    printer.setMargins(0, 0, 0, 0);
    printer.setPreview(false);
    printer.startDoc();
    if (!ctx.borderless && ctx.cond.CuttingLine == 1) {
        printer.setPenColor(0);
        printer.setPenWidth(0);
        for (const QLineF& line : CuttingLines(l))
            printer.drawLine(line.x1(), line.y1(), line.x2(), line.y2());
    }
    // The cells of the sheet in print order.
    struct Cell
    {
        int entry;
        int y, x;
    };
    // Cells are gathered first so their pictures can be rendered in parallel, each into its own
    // slot of pictures.
    std::vector<Cell> cells;
    for (int y = 0; y < l.CellYN; ++y) {
        for (int x = 0; x < l.CellXN; ++x) {
            const int n = page * l.CellYN * l.CellXN + y * l.CellXN + x;
            if (n < l.TotalCopies && size_t(n) < l.SheetCells.size())
                cells.push_back({l.SheetCell(page, y, x), y, x});
        }
    }
    // The photos are independent: each is made on a core of its own while the window paints,
    // then they are drawn in order up to the first that could not be made.
    std::vector<CellPicture> pictures(cells.size());
    QString failure;
    const int madeOrStopped = MakeOnAllCores(
        printer, int(cells.size()),
        [&](ImagingComponent& own, int i) {
            return RenderCellPicture(own, requestFor(ctx, cells[size_t(i)].entry, CellUse::Print), pictures[size_t(i)]);
        },
        failure);
    if (madeOrStopped < 0) {
        // The program ends: nothing was printed, and no cell counts.
        result.ok = false;
        return result;
    }
    const size_t made = size_t(madeOrStopped);
    std::vector<int> counted;
    for (size_t i = 0; i < cells.size(); ++i) {
        // made is the index of the first cell that could not be rendered. When every cell
        // rendered, it equals cells.size() and the loop runs to the end.
        if (i == made) {
            result.ok = false;
            // The photo that failed, named with why.
            result.reason = requestFor(ctx, cells[i].entry, CellUse::Print).path + QStringLiteral("\r\n") + failure;
            break;
        }
        const CellPicture& cell = pictures[i];
        const int y = cells[i].y, x = cells[i].x;
        // A cell whose picture came out empty is not drawn but still counts as a printed copy.
        if (!cell.image.isNull()) {
            printer.drawPicture(cell.image, l.CellL(y, x) + (l.CellW - cell.fit.dw) / 2,
                                l.CellT(y, x) + (l.CellH - cell.fit.dh) / 2, cell.fit.dw, cell.fit.dh, cell.fit.turned);
        }
        ++printedCopies[size_t(cells[i].entry)];
        // counted keeps exactly the increments made here, so a refused document can undo them one
        // by one.
        counted.push_back(cells[i].entry);
        ++result.cellsPrinted;
    }
    if (!printer.endDoc()) {
        // Nothing reached the printer: the cells drawn were not printed after all.
        for (int entry : counted)
            --printedCopies[size_t(entry)];
        result.cellsPrinted = 0;
        result.ok = false;
        // The printer's error replaces any earlier cell failure reason.
        result.reason = printer.lastError();
    }
    return result;
}

std::vector<SheetPrintResult> PrintSheetsToFiles(const PageContext& ctx, QSizeF paper,
                                                 const std::vector<DocumentFile>& sheets,
                                                 std::array<int32_t, kMaxMakerEntries>& printedCopies,
                                                 const std::function<void(int, double)>& written)
{
    // One result per sheet in the input order, each starting as ok with no cells.
    std::vector<SheetPrintResult> results(sheets.size());
    const PrintLayout& l = ctx.layout;
    if (ctx.list.PrintN <= 0 || l.CellXN * l.CellYN == 0)
        return results;
    struct Planned
    {
        std::vector<int> entries;   // the cells planned, in order
        std::vector<size_t> cellOf; // the cell of each picture
        QString failure;            // why the cell after the planned ones could not be
    };
    std::vector<Planned> planned(sheets.size());
    std::vector<RunDocument> documents;
    for (const DocumentFile& sheet : sheets) {
        RunDocument d;
        d.path = sheet.path;
        d.title = sheet.title;
        documents.push_back(std::move(d));
    }
    // Computed once and only read by the planning jobs.
    const std::vector<QLineF> cutting =
        !ctx.borderless && ctx.cond.CuttingLine == 1 ? CuttingLines(l) : std::vector<QLineF>();
    // The sheets are planned from their photos' headers on all cores (as many at once as
    // pictures loaded whole to be measured allow), then written as many at once as the photos
    // they will hold allow.
    ParallelJobsOptions planning;
    // The number of sheets planned at once is limited by the photos' total bytes.
    planning.threads = PhotosAtOnce(PhotoBytesOf(ctx.list.PrintPics, ctx.list.PrintN));
    runWindowJobs(
        int(sheets.size()),
        [&](int i) {
            const size_t k = size_t(i);
            // Each job writes only planned[k] and documents[k], so no two jobs share mutable
            // state.
            Planned& w = planned[k];
            const int page = sheets[k].page;
            // The cutting lines go into the page's operations before any picture.
            PrintPage sheet{paper, {}};
            for (const QLineF& line : cutting)
                sheet.ops.push_back(PrintLine{line.p1(), line.p2(), 0, 0});
            // A planning failure breaks the column loop, and this condition stops the remaining
            // rows, so entries holds only the cells before the failure.
            for (int y = 0; y < l.CellYN && w.failure.isEmpty(); ++y) {
                for (int x = 0; x < l.CellXN; ++x) {
                    const int n = page * l.CellYN * l.CellXN + y * l.CellXN + x;
                    if (n >= l.TotalCopies || size_t(n) >= l.SheetCells.size())
                        continue;
                    const int entry = l.SheetCell(page, y, x);
                    PlannedCell cell;
                    const ImageResult made = PlanPrintedCell(requestFor(ctx, entry, CellUse::Print), cell);
                    if (!made.ok()) {
                        w.failure = PhotoFailure(requestFor(ctx, entry, CellUse::Print).path, made);
                        break;
                    }
                    // A cell without a source adds no picture operation but still goes into
                    // entries.
                    if (cell.source) {
                        const CellFit& fit = cell.fit;
                        sheet.ops.push_back(PrintPicture{QImage(),
                                                         QRectF(l.CellL(y, x) + (l.CellW - fit.dw) / 2,
                                                                l.CellT(y, x) + (l.CellH - fit.dh) / 2, fit.dw, fit.dh),
                                                         fit.turned, cell.source});
                        // cellOf holds how many cells precede each picture. Entries A, B (no
                        // source) and C give cellOf {0, 2}.
                        w.cellOf.push_back(w.entries.size());
                    }
                    w.entries.push_back(entry);
                }
            }
            documents[k].pages.push_back(std::move(sheet));
            return true;
        },
        planning);
    WriteRunDocuments(documents, DocumentsAtOnce(documents), written);

    for (size_t k = 0; k < sheets.size(); ++k) {
        const RunDocument& d = documents[k];
        const Planned& w = planned[k];
        SheetPrintResult& r = results[k];
        // A sheet whose file was not written counts no cells.
        if (!d.written) {
            // Nothing was written: no cell of the sheet counts.
            r.ok = false;
            r.reason = d.written.text;
            continue;
        }
        r.file = d.path;
        size_t counted = w.entries.size();
        if (!d.painted.complete()) {
            // Painting stopped at picture j, so only the cells before it count. With cellOf {0,
            // 2}, a failure at picture 1 counts A and B.
            counted = w.cellOf[size_t(d.painted.failedPicture)];
            r.ok = false;
            r.reason = d.painted.reason;
        } else if (!w.failure.isEmpty()) {
            r.ok = false;
            r.reason = w.failure;
        }
        for (size_t i = 0; i < counted; ++i)
            ++printedCopies[size_t(w.entries[i])];
        r.cellsPrinted = int(counted);
    }
    return results;
}

} // namespace zv
