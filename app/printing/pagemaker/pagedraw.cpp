/*
 * Lays out and draws the page maker's pages in three places: the preview box, a single cell at its
 * printed size, and printed pages that are either sent to the printer or recorded and written as
 * files. walkCells visits the entries of one sheet in row-major order and stops at the end of the
 * list; each entry is either a text area or a photo. A photo is planned by planPagePhoto (its fit
 * from ComputePageCellFit, its crop and pixel size) and made by renderPhotoWith, whose finish
 * callback either builds the whole image or draws it band by band as a page is written. Captions
 * inside the photo go into its pixels, captions outside it go onto the target surface, and the
 * page's title and comment are drawn after the cells.
 */
#include "app/printing/pagemaker/pagedraw.h"

#include "app/foundation/formatting.h"
#include "app/foundation/printtables.h"
#include "app/foundation/textdrawing.h"
#include "app/printing/captionblock.h"
#include "app/printing/pagemaker/pagelist.h"
#include "app/printing/pagemaker/textarea.h"
#include "app/printing/photocell.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/pathjoin.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/picturebox/picturebox.h"
#include "platform/printing/printcontrol.h"
#include "platform/text/fontalias.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <new>

namespace zv {

namespace {

// Colours are written with red in the low byte and blue in the high byte.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kCyan = 0xFFFF00;
// 600 pixels per inch for text areas on paper, at 1440 twips per inch.
constexpr double kTextAreaPrintPixelsPerTwip = 600.0 / 1440.0;

// Nearest integer in the current rounding mode; with the default mode halves go to the even
// neighbour.
int whole(double v)
{
    return int(std::nearbyint(v));
}

// Where the picture is drawn and on what: the preview box (scaled, origin at the page's
// corner), a canvas of one cell at its printed size, or the printed page.
struct CellTarget
{
    // Text goes to surface. Pictures go to canvas on the preview and at actual size, or to printer
    // when printing, which also keeps caption sizes unscaled.
    DrawingSurface* surface = nullptr;
    PictureCanvas* canvas = nullptr; // preview and actual size
    PrintControl* printer = nullptr;
    // Target units per page twip; it stays 1 for the printer and for the actual-size canvas.
    double scale = 1;
    // Only the preview draws the enlargement warning.
    bool preview = false; // warnings
};

struct CellRender
{
    QImage image;
    PageCellFit fit;
    // Heights of the title band above the photo (tb) and the caption band below it (cb), in twips.
    double tb = 0, cb = 0;
    // Pixel size of the picture as loaded.
    QSize loaded;
};

QString dateLine(const orvi::PictureInfo& rec, const PageCondition& c, bool inside)
{
    // Date and time are each formatted only when shown.
    const QString date = c.DateDisp == 1 ? FormatPictureDate(rec.TakeDate, 1, 0, c.NengoDisp, c.WeekDisp) : QString();
    const QString time = c.TimeDisp == 1 ? FormatPictureDate(rec.TakeDate, 0, 1, c.NengoDisp, c.WeekDisp) : QString();
    // Inside the photo the date and time take two lines; outside they share one line with a space
    // between.
    if (c.DateDisp == 1 && c.TimeDisp == 1)
        return date + (inside ? QStringLiteral("\r\n") : QStringLiteral(" ")) + time;
    // With neither shown, the empty time string is returned.
    return c.DateDisp == 1 ? date : time;
}

// The captions drawn into the photo of ww x hw pixels at k pixels per twip: the title at
// the top, the date at the bottom right, the comment at the bottom left beside it.
void drawInsideCaptions(ImagingComponent& lead, const orvi::PictureInfo& rec, const PageCondition& c, double ww,
                        double hw, double k)
{
    // Points become pixels as 20 twips per point times k pixels per twip.
    lead.setPixelsPerPoint(20.0 * k);
    lead.setFontFamily(fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    // TextShift is a percentage inset from the photo's edges: 2 on a 3000-pixel-wide photo gives
    // 60 pixels.
    const double sx = ww * c.TextShift * 0.01, sy = hw * c.TextShift * 0.01;
    // titleBottom starts at the inset and moves to the title's lower edge when a title is drawn;
    // the comment may then fill everything below it.
    double titleBottom = sy;
    // TextPosition 0 puts all captions inside the photo. 2 puts only the date inside, as the test
    // below allows.
    if (c.TextPosition == 0 && c.TitleDisp == 1 && !rec.Title.isEmpty()) {
        titleBottom = DrawCaptionBlock(lead, rec.Title, sx, sy, ww - 2 * sx, hw / 2 - sy, CaptionAnchor::Top,
                                       c.TitlePoint, c.TitleColor, c.TitleBold);
    }
    double bw = 0;
    if ((c.TextPosition == 0 || c.TextPosition == 2) && (c.DateDisp == 1 || c.TimeDisp == 1)) {
        const QString text = dateLine(rec, c, true);
        double width = 0;
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            width = std::max(width, LEAD1DrawTextWidth(lead, line, c.DatePoint, c.DateBold));
        // The height tested is that of the last line only, scaled to pixels by k.
        const double bh = CaptionLineHeight(text.section(QStringLiteral("\r\n"), -1), c.DatePoint, c.DateBold == 1) * k;
        // The date is drawn only when it is narrower than three quarters of the photo and its last
        // line fits in the lower half less the inset. Otherwise bw stays 0 and the comment takes
        // the full width.
        if (float(0.75 * ww) > width && float(hw / 2 - sy) > bh) {
            bw = width;
            DrawCaptionBlock(lead, text, ww - bw - sx, hw / 2, bw, hw / 2 - sy, CaptionAnchor::Bottom, c.DatePoint,
                             c.DateColor, c.DateBold);
        }
    }
    if (c.TextPosition == 0 && c.CommentDisp == 1 && !rec.Comment.isEmpty()) {
        // Beside a drawn date, the comment leaves the date's width plus one millimetre
        // (kTwipsPerMm at k pixels per twip).
        const double width = bw == 0 ? ww - 2 * sx : ww - bw - 2 * sx - kTwipsPerMm * k;
        // A long comment rises into what the title leaves free rather than losing its first lines.
        DrawCaptionBlock(lead, rec.Comment, sx, titleBottom, width, hw - sy - titleBottom, CaptionAnchor::Bottom,
                         c.CommentPoint, c.CommentColor, c.CommentBold);
    }
}

// How the photo of a picture of loaded pixels lies in a W x H cell: its fit (nothing to draw
// when it has no size), the loaded pixels per twip of the scaled picture (q), the working
// pixels per twip (k: the printed resolution when print), the part kept in loaded pixels and
// its size in pixels. The same for the photo planned and the photo made.
struct PagePhotoPlan
{
    PageCellFit fit;
    double tb = 0, cb = 0;
    double q = 0, k = 0;
    QRectF crop;
    double ww = 0, hw = 0;
};
PagePhotoPlan planPagePhoto(const PageCondition& c, const orvi::PictureInfo& rec, QSize loaded, double W, double H,
                            bool print, double previewPixelsPerTwip)
{
    // The caption bands are found first, because the fit uses the cell height left after them.
    PagePhotoPlan plan;
    PageCellBands(c, plan.tb, plan.cb);
    const QSizeF size = PageCellPictureSize(rec, loaded);
    plan.fit = ComputePageCellFit(W, H, plan.tb, plan.cb, size.width(), size.height(), c.AspectTrim, c.MaxOverScan);
    const PageCellFit& fit = plan.fit;
    if (fit.w <= 0 || fit.h <= 0)
        return plan;
    // q is loaded pixels per twip of the whole scaled picture: 4000 loaded pixels over a Wf of
    // 8000 twips gives 0.5.
    plan.q = loaded.width() / fit.Wf;
    // On paper k follows from q through PrintPixelsPerTwip; the preview passes its own resolution.
    plan.k = print ? PrintPixelsPerTwip(plan.q) : previewPixelsPerTwip;
    // The crop is in loaded pixels, and the trim offsets cx and cy remove equal parts from both
    // sides.
    plan.crop = QRectF(fit.cx * plan.q, fit.cy * plan.q, fit.w * plan.q, fit.h * plan.q);
    // The photo's size in working pixels at k.
    plan.ww = PrintedPixels(fit.w, plan.k);
    plan.hw = PrintedPixels(fit.h, plan.k);
    return plan;
}

// The photo with its inside captions; an empty image leaves the cell blank. The photo is
// brought to its size and decorated with its captions by finish (whole, or band by band).
ImageResult renderPhotoWith(ImagingComponent& lead, const PageDrawContext& ctx, int entry, double W, double H,
                            bool print, double previewPixelsPerTwip, CellRender& out,
                            const std::function<ImageResult(const CellSource&, bool, const QRectF&, double, double,
                                                            const std::function<void(ImagingComponent&)>&)>& finish)
{
    // The entry indexes PagePics directly; the callers call this only for entries that are not
    // text areas.
    const orvi::PictureInfo& rec = ctx.list.PagePics[size_t(entry)];
    const PageCondition& c = ctx.cond;
    QString path;
    // A name from the list file touches the disk only as one plain name.
    if (orvi::IsPlainFileName(rec.FileName))
        path = childPath(ctx.pageFolder, rec.FileName);
    bool drawable = false;
    CellSource source;
    const ImageResult loaded = LoadCellSource(lead, path, source, drawable);
    out.loaded = source.loaded;
    // A failed load returns its error. A load that succeeded but left nothing drawable returns
    // that success with no image, and the cell stays blank.
    if (!loaded.ok() || !drawable)
        return loaded;
    const PagePhotoPlan plan = planPagePhoto(c, rec, out.loaded, W, H, print, previewPixelsPerTwip);
    out.tb = plan.tb;
    out.cb = plan.cb;
    out.fit = plan.fit;
    // A fit without size is a success with no image, which leaves a blank cell.
    if (plan.fit.w <= 0 || plan.fit.h <= 0)
        return ImageResult::success();
    // The captions are drawn at the photo's working pixel size (ww x hw at k).
    return finish(source, plan.fit.trim, plan.crop, plan.ww, plan.hw,
                  [&](ImagingComponent& photo) { drawInsideCaptions(photo, rec, c, plan.ww, plan.hw, plan.k); });
}

// Makes the whole photo at once and, on success, takes the component's bitmap as the image.
ImageResult renderPhoto(ImagingComponent& lead, const PageDrawContext& ctx, int entry, double W, double H, bool print,
                        double previewPixelsPerTwip, CellRender& out)
{
    return renderPhotoWith(lead, ctx, entry, W, H, print, previewPixelsPerTwip, out,
                           [&](const CellSource& source, bool trim, const QRectF& crop, double ww, double hw,
                               const std::function<void(ImagingComponent&)>& decorate) {
                               const ImageResult made =
                                   MakeCellPictureWhole(lead, source, trim, crop, ww, hw, decorate);
                               if (made.ok())
                                   out.image = lead.bitmap();
                               return made;
                           });
}

// The captions above and below the photo, on the page at (X, Y) scaled by t.scale.
void drawOutsideCaptions(CellTarget& t, const PageDrawContext& ctx, int entry, double X, double Y, double W,
                         const CellRender& r)
{
    const orvi::PictureInfo& rec = ctx.list.PagePics[size_t(entry)];
    const PageCondition& c = ctx.cond;
    // Captions outside the photo exist only for TextPosition 1 and 2.
    if (c.TextPosition != 1 && c.TextPosition != 2)
        return;
    const PageCellFit& f = r.fit;
    const double s = t.scale;
    // A caption longer than its room would run over the neighbouring cell or off the paper.
    auto text = [&](const QString& msg, double x, double y, int anchor, int points, int32_t colour, int bold,
                    double room) {
        if (msg.isEmpty())
            return;
        // On the printer, coordinates and point sizes stay in page twips; on a canvas they are
        // multiplied by the scale.
        const double k = t.printer ? 1 : s;
        PrintAlignedTextInWidth(*t.surface, msg, whole(x * k), whole(y * k), anchor, points * k,
                                points * k * kLeastCaptionShare, room * k, colour, bold);
    };
    // The title is centred over the cell at the photo's top edge and gets the cell's width as its
    // room.
    if (c.TitleDisp == 1)
        text(rec.Title, X + W / 2, Y + f.yo, 9, c.TitlePoint, c.TitleColor, c.TitleBold, W);
    // The lower edge of the photo, in page twips.
    const double bottom = Y + f.yo + f.h;
    // For TextPosition 1, the date line sits at the photo's right edge and the comment is centred
    // in the photo's width left of it. With a photo 6000 twips wide and a date 1500 wide, the
    // comment's centre is 2250 from the photo's left and its room is 4500.
    if (c.TextPosition == 1) {
        const QString line = c.DateDisp == 1 || c.TimeDisp == 1 ? dateLine(rec, c, false) : QString();
        double dw = 0;
        if (!line.isEmpty()) {
            double height = 0;
            // The width is measured in target units and, on a canvas, divided by the scale back
            // into page twips.
            MeasureText(*t.surface, line, t.printer ? c.CommentPoint : c.CommentPoint * s, c.CommentBold, dw, height);
            if (!t.printer && s > 0)
                dw /= s;
            text(line, X + f.xo + f.w, bottom, 4, c.CommentPoint, c.CommentColor, c.CommentBold, f.xo + f.w);
        }
        if (c.CommentDisp == 1)
            text(rec.Comment, X + f.xo + (f.w - dw) / 2, bottom, 7, c.CommentPoint, c.CommentColor, c.CommentBold,
                 f.w - dw);
    } else if (c.CommentDisp == 1) {
        text(rec.Comment, X + W / 2, bottom, 7, c.CommentPoint, c.CommentColor, c.CommentBold, W);
    }
}

// The photo's cell on a canvas (the preview, or a canvas of the cell's own size).
void drawPhotoCell(CellTarget& t, ImagingComponent& lead, const PageDrawContext& ctx, int entry, double X, double Y,
                   double W, double H)
{
    // Working pixels per twip for the preview: the page scale divided by the canvas's twips per
    // pixel.
    const double pixelsPerTwip = t.scale / t.canvas->twipsPerPixel();
    CellRender r;
    // A failed or empty photo leaves the cell blank, without captions.
    if (!renderPhoto(lead, ctx, entry, W, H, false, pixelsPerTwip, r).ok() || r.image.isNull())
        return;
    const PageCellFit& f = r.fit;
    const double s = t.scale;
    t.canvas->paintPicture(r.image, (X + f.xo) * s, (Y + f.yo) * s, f.w * s, f.h * s);
    drawOutsideCaptions(t, ctx, entry, X, Y, W, r);
    if (!t.preview)
        return;
    // The warning appears only on the preview, and only when the picture is enlarged beyond its
    // own size.
    const double e = EnlargementRatio(f.Wf, ctx.list.PagePics[size_t(entry)], r.loaded, ctx.twipsPerPixelX);
    if (e > 1.0)
        DrawEnlargementWarning(*t.canvas, QRectF((X + f.xo) * s, (Y + f.yo) * s, f.w * s, f.h * s), 120, e);
}

// Calls cell(n, left, top) for each entry of the sheet in row-major order and stops at the end of
// the list or at kMaxMakerEntries. In a 3 x 2 grid, page 1 starts at entry 6.
template <typename Cell> void walkCells(const PageDrawContext& ctx, int page, Cell&& cell)
{
    const PageGeometry& g = ctx.g;
    const int per = g.CellXN * g.CellYN;
    for (int y = 0; y < g.CellYN; ++y) {
        for (int x = 0; x < g.CellXN; ++x) {
            const int n = page * per + y * g.CellXN + x;
            if (n >= ctx.list.PageN || n >= kMaxMakerEntries)
                return;
            cell(n, g.CellL(y, x), g.CellT(y, x));
        }
    }
}

} // namespace

// Fits a picture of picW x picH into a W x H cell less the tb and cb bands. With no width, no
// height left or no picture size, the fit is returned as default-constructed.
PageCellFit ComputePageCellFit(double W, double H, double tb, double cb, double picW, double picH, int aspectTrim,
                               float maxOverScan)
{
    PageCellFit f;
    f.Hp = H - (cb + tb);
    if (W <= 0 || f.Hp <= 0 || picW <= 0 || picH <= 0)
        return f;
    const float cellAspect = float(W / f.Hp);
    const float picAspect = float(picW / picH);
    const float ratio = cellAspect / picAspect;
    // Trimming needs AspectTrim 1 and a cell-to-picture aspect ratio strictly between
    // 1/maxOverScan and maxOverScan. With maxOverScan 1.2, a cell of 1.5 and a picture of 1.333
    // give 1.125, so the picture is trimmed.
    f.trim = aspectTrim == 1 && float(1.0f / maxOverScan) < ratio && ratio < maxOverScan;
    if (f.trim) {
        // A trimmed picture is scaled to cover the cell. A wider picture matches the height and
        // loses equal parts left and right: W 6000, Hp 4000 and aspect 1.6 give Wf 6400 and cx
        // 200.
        if (picAspect > cellAspect) {
            f.Wf = f.Hp * picAspect;
            f.Hf = f.Hp;
            f.cx = (f.Wf - W) / 2;
        } else {
            f.Wf = W;
            f.Hf = W / picAspect;
            f.cy = (f.Hf - f.Hp) / 2;
        }
        f.w = W;
        f.h = f.Hp;
    } else {
        // Without a trim the whole picture is shown. A wider picture fills the width and is
        // centred vertically through yo; a taller one fills the height and is centred horizontally
        // through xo.
        if (picAspect > cellAspect) {
            f.w = W;
            f.h = W / picAspect;
        } else {
            f.h = f.Hp;
            f.w = f.Hp * picAspect;
            f.xo = (W - f.w) / 2;
        }
        f.Wf = f.w;
        f.Hf = f.h;
    }
    // yo is the title band plus half of the height the photo leaves free.
    f.yo = tb + (f.Hp - f.h) / 2;
    return f;
}

// Tests only the entries of the current sheet. The comparisons are strict, so a point on an edge
// hits no cell; a band hit then replaces the entry with -10 or -20.
PageHit PageCellFromPoint(const PageGeometry& g, int PageN, double x, double y, double scale)
{
    PageHit hit;
    const int per = g.CellXN * g.CellYN;
    bool found = false;
    for (int r = 0; r < g.CellYN && !found; ++r) {
        for (int c = 0; c < g.CellXN && !found; ++c) {
            const int e = per * g.CurSheet + g.CellXN * r + c;
            // Past the last entry no further column can hit, and the row test below stops the
            // remaining rows.
            if (e >= PageN)
                break;
            const double l = scale * g.CellL(r, c), t = scale * g.CellT(r, c);
            if (!(l < x && x < scale * (g.CellL(r, c) + g.CellW) && t < y && y < scale * (g.CellT(r, c) + g.CellH)))
                continue;
            hit.row = r;
            hit.col = c;
            hit.entry = e;
            found = true;
            // Finds the quarter of the cell under the point; setting v and h to 2 leaves both
            // loops.
            for (int v = 0; v < 2; ++v) {
                for (int h = 0; h < 2; ++h) {
                    const double ql = scale * (g.CellL(r, c) + g.CellW / 2 * h);
                    const double qt = scale * (g.CellT(r, c) + g.CellH / 2 * v);
                    if (ql < x && x < ql + scale * g.CellW / 2 && qt < y && y < qt + scale * g.CellH / 2) {
                        hit.qx = h;
                        hit.qy = v;
                        v = h = 2;
                    }
                }
            }
        }
        if (!found && per * g.CurSheet + g.CellXN * (r + 1) > PageN)
            break;
    }
    // The bands span the box's width: the title band is TitleH tall above BoxT, and the comment
    // band is CommentH tall below the box.
    if (scale * g.BoxL < x && x < scale * (g.BoxL + g.BoxW)) {
        if (scale * (g.BoxT - g.TitleH) < y && y < scale * g.BoxT)
            hit.entry = -10;
        else if (scale * (g.BoxT + g.BoxH) < y && y < scale * (g.BoxT + g.BoxH + g.CommentH))
            hit.entry = -20;
    }
    return hit;
}

// The recorded size is used unless its aspect differs from the loaded one by more than 2%. A
// record of 4000 x 3000 against a loaded 3000 x 4000 uses the loaded size.
QSizeF PageCellPictureSize(const orvi::PictureInfo& record, QSize loaded)
{
    if (record.PicWidth <= 0 || record.PicHeight <= 0)
        return QSizeF(loaded);
    if (loaded.width() > 0 && loaded.height() > 0) {
        const double recordAspect = double(record.PicWidth) / record.PicHeight;
        const double loadedAspect = double(loaded.width()) / loaded.height();
        if (std::abs(recordAspect / loadedAspect - 1) > 0.02)
            return QSizeF(loaded);
    }
    return QSizeF(record.PicWidth, record.PicHeight);
}

// The font's pixel size is points × 20, so the height is in twips; the text itself does not change
// the result.
double CaptionLineHeight(const QString& text, int points, bool bold)
{
    QFont font(fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPixelSize(std::max(1, points * 20));
    font.setBold(bold);
    Q_UNUSED(text);
    return QFontMetricsF(font).height();
}

// Bands are reserved only when captions sit outside the photo. For TextPosition 1, the comment
// band is also needed for a date or time even without a comment.
void PageCellBands(const PageCondition& c, double& tb, double& cb)
{
    tb = cb = 0;
    if (c.TextPosition == 1 || c.TextPosition == 2) {
        if (c.TitleDisp == 1)
            tb = CaptionLineHeight(QStringLiteral("写真の表題"), c.TitlePoint, c.TitleBold == 1);
        const bool comment = c.CommentDisp == 1 || (c.TextPosition == 1 && (c.DateDisp == 1 || c.TimeDisp == 1));
        if (comment)
            cb = CaptionLineHeight(QStringLiteral("写真のコメント"), c.CommentPoint, c.CommentBold == 1);
    }
}

namespace {

// A text area in the preview, with a red warning when its text overflows the cell.
void drawPreviewTextArea(PictureCanvas& c, const PageDrawContext& ctx, int n, double X, double Y, double s,
                         double textPixelsPerTwip)
{
    const PageGeometry& g = ctx.g;
    const PageTextArea& a = ctx.texts.PageTextAreas[size_t(n)];
    int msgH = -1;
    const QImage image = RenderTextAreaImage(a, g.CellW, g.CellH, textPixelsPerTwip, &msgH);
    c.paintPicture(image, s * X, s * Y, s * g.CellW, s * g.CellH);
    // msgH is the height the text needs; the warning shows when it is taller than the cell less
    // the space around it at top and bottom.
    if (msgH > g.CellH - 2 * a.AroundSpace) {
        PrintAlignedText(c, QStringLiteral("テキストが多すぎて範囲"), whole(s * X + 60), whole(s * Y + 60), 1, 12, kRed,
                         1);
        PrintAlignedText(c, QStringLiteral("をはみ出しています。"), whole(s * X + 60), whole(s * Y + 360), 1, 12, kRed,
                         1);
    }
}

// The page's title above the cells and its comment below them.
void drawPreviewPageBands(PictureCanvas& c, const PageDrawContext& ctx, int page, double s)
{
    const PageGeometry& g = ctx.g;
    const PageCondition& cond = ctx.cond;
    // The page index is clamped into the range of the per-page text arrays.
    const size_t p = size_t(std::clamp(page, 0, kMaxMakerEntries - 1));
    if (cond.PageTitleDisp == 1) {
        PrintAlignedTextInWidth(c, ctx.texts.PageTitles[p], whole(s * (g.BoxL + g.BoxW / 2)),
                                whole(s * (g.BoxT - g.TitleH)), 7, cond.PageTitlePoint * s,
                                cond.PageTitlePoint * s * kLeastCaptionShare, s * g.BoxW, cond.PageTitleColor,
                                cond.PageTitleBold);
    }
    if (cond.PageCommentDisp == 1) {
        PrintAlignedTextInWidth(c, ctx.texts.PageComments[p], whole(s * (g.BoxL + g.BoxW / 2)),
                                whole(s * (g.BoxT + g.BoxH)), 7, cond.PageCommentPoint * s,
                                cond.PageCommentPoint * s * kLeastCaptionShare, s * g.BoxW, cond.PageCommentColor,
                                cond.PageCommentBold);
    }
}

// The binding band in cyan and the green frame around what is printed.
void drawPreviewGuides(PictureCanvas& c, const PageDrawContext& ctx, double s)
{
    const PageGeometry& g = ctx.g;
    const PageCondition& cond = ctx.cond;
    // The outer margin is set in millimetres and converted to twips.
    const double om = cond.OuterMargin * kTwipsPerMm;
    if (cond.BindMargin == 1) {
        QRectF band;
        // The binding band runs from the paper's edge to the box less the outer margin: 0 left, 1
        // right, 2 top and 3 bottom. Any other side gives no band.
        switch (cond.BindSide) {
        case 0:
            band = QRectF(QPointF(0, 0), QPointF(g.BoxL - om, g.PageH));
            break;
        case 1:
            band = QRectF(QPointF(g.BoxL + g.BoxW + om, 0), QPointF(g.PageW, g.PageH));
            break;
        case 2:
            band = QRectF(QPointF(0, 0), QPointF(g.PageW, g.BoxT - g.TitleH - om));
            break;
        case 3:
            band = QRectF(QPointF(0, g.BoxT + g.BoxH + g.CommentH + om), QPointF(g.PageW, g.PageH));
            break;
        default:
            break;
        }
        if (!band.isNull())
            c.box(band.left() * s, band.top() * s, band.right() * s, band.bottom() * s, kCyan, true);
    }
    // The green frame takes in the box, its title and comment bands and the outer margin.
    c.box(s * (g.BoxL - om), s * (g.BoxT - g.TitleH - om), s * (g.BoxL + g.BoxW + om),
          s * (g.BoxT + g.BoxH + g.CommentH + om), kGreen);
}

} // namespace

// Clears the box and leaves it blank when nothing can be laid out. An allocation failure keeps
// whatever had been drawn before it.
void DrawLayoutPreviewPage(PictureBox& pic, ImagingComponent& lead, const PageDrawContext& ctx, int page)
{
    const PageGeometry& g = ctx.g;
    pic.cls();
    if (g.GeometryOK == 0 || ctx.list.PageN <= 0 || g.PageW <= 0 || g.CellXN * g.CellYN == 0) {
        pic.update();
        return;
    }
    PictureCanvas& c = pic.canvas();
    const double s = c.scaleWidth() / g.PageW;
    CellTarget t;
    t.surface = &c;
    t.canvas = &c;
    t.scale = s;
    t.preview = true;
    const double textPixelsPerTwip = s / c.twipsPerPixel();
    try {
        walkCells(ctx, page, [&](int n, double X, double Y) {
            if (IsTextArea(ctx.list, n))
                drawPreviewTextArea(c, ctx, n, X, Y, s, textPixelsPerTwip);
            else
                drawPhotoCell(t, lead, ctx, n, X, Y, g.CellW, g.CellH);
        });
        drawPreviewPageBands(c, ctx, page, s);
        drawPreviewGuides(c, ctx, s);
    } catch (const std::bad_alloc&) {
        // The preview stays as far as it was drawn.
    }
    pic.update();
}

namespace {

// A photo of a printed page: made already (image) or made when the page is drawn (source).
struct PagePhoto
{
    // At most one of image and source is set; with neither, the cell stays blank.
    QImage image;
    std::shared_ptr<const PictureSource> source;
    CellRender render; // its fit, for the placement and the captions outside it
};

// Records the page into the printer's open document: the text areas, each photo from
// photo(i, n) (false ends the page there with result's reason) with its captions outside it,
// the page's title and comment.
void recordLayoutPage(PrintControl& printer, const PageDrawContext& ctx, int page, bool textAreasWhenDrawn,
                      const std::function<bool(size_t, int, PagePhoto&)>& photo, PagePrintResult& result)
{
    const PageGeometry& g = ctx.g;
    CellTarget t;
    t.surface = &printer;
    t.printer = &printer;
    // next counts only photo entries, so it matches the index of the photos gathered in
    // PrintLayoutPage.
    size_t next = 0;
    walkCells(ctx, page, [&](int n, double X, double Y) {
        // After a failed photo, the rest of the cells are skipped.
        if (!result.ok)
            return;
        if (IsTextArea(ctx.list, n) && textAreasWhenDrawn) {
            // The area and the cell size are copied into the callback, because the text area's
            // image is made only when the document is written.
            const PageTextArea area = ctx.texts.PageTextAreas[size_t(n)];
            const double w = g.CellW, h = g.CellH;
            printer.drawPicture(std::make_shared<MadeWhenDrawn>(
                                    [area, w, h](QString&) {
                                        return RenderTextAreaImage(area, w, h, kTextAreaPrintPixelsPerTwip, nullptr);
                                    },
                                    QSize(std::max(1, int(std::lround(w * kTextAreaPrintPixelsPerTwip))),
                                          std::max(1, int(std::lround(h * kTextAreaPrintPixelsPerTwip))))),
                                X, Y, w, h);
            return;
        }
        if (IsTextArea(ctx.list, n)) {
            const QImage image = RenderTextAreaImage(ctx.texts.PageTextAreas[size_t(n)], g.CellW, g.CellH,
                                                     kTextAreaPrintPixelsPerTwip, nullptr);
            printer.drawPicture(image, X, Y, g.CellW, g.CellH);
            return;
        }
        PagePhoto p;
        if (!photo(next++, n, p)) {
            result.ok = false;
            return;
        }
        // A photo without an image or a source leaves its cell and its captions out.
        if (p.image.isNull() && !p.source)
            return;
        const PageCellFit& f = p.render.fit;
        if (p.source)
            printer.drawPicture(p.source, X + f.xo, Y + f.yo, f.w, f.h);
        else
            printer.drawPicture(p.image, X + f.xo, Y + f.yo, f.w, f.h);
        drawOutsideCaptions(t, ctx, n, X, Y, g.CellW, p.render);
    });
    if (!result.ok)
        return;
    const PageCondition& cond = ctx.cond;
    const size_t p = size_t(std::clamp(page, 0, kMaxMakerEntries - 1));
    const int cx = whole(g.BoxL + g.BoxW * 0.5);
    // On paper an empty title or comment is not drawn at all.
    if (cond.PageTitleDisp == 1 && !ctx.texts.PageTitles[p].isEmpty()) {
        PrintAlignedTextInWidth(printer, ctx.texts.PageTitles[p], cx, whole(g.BoxT), 9, cond.PageTitlePoint,
                                cond.PageTitlePoint * kLeastCaptionShare, g.BoxW, cond.PageTitleColor,
                                cond.PageTitleBold);
    }
    if (cond.PageCommentDisp == 1 && !ctx.texts.PageComments[p].isEmpty()) {
        PrintAlignedTextInWidth(printer, ctx.texts.PageComments[p], cx, whole(g.BoxT + g.BoxH), 7,
                                cond.PageCommentPoint, cond.PageCommentPoint * kLeastCaptionShare, g.BoxW,
                                cond.PageCommentColor, cond.PageCommentBold);
    }
}

void startPageDoc(PrintControl& printer, const PageDrawContext& ctx)
{
    // Zero margins make the page coordinates twips from the paper's corner, matching the geometry.
    printer.setMargins(0, 0, 0, 0);
    printer.setPreview(false);
    printer.setOrientation(ctx.orientation);
    printer.startDoc();
}

bool pagePrintable(const PageDrawContext& ctx)
{
    return ctx.g.GeometryOK != 0 && ctx.list.PageN > 0 && ctx.g.CellXN * ctx.g.CellYN != 0;
}

} // namespace

// Prints one sheet as its own document. An unprintable layout returns the default result without
// starting a document, and printed turns true only once the document is started.
PagePrintResult PrintLayoutPage(PrintControl& printer, const PageDrawContext& ctx, int page)
{
    PagePrintResult result;
    const PageGeometry& g = ctx.g;
    if (!pagePrintable(ctx))
        return result;
    startPageDoc(printer, ctx);
    result.printed = true;
    try {
        // The photos of the page are independent: each is made on a core of its own while the
        // window paints; then the cells are drawn in order up to the first that failed.
        std::vector<int> photos;
        walkCells(ctx, page, [&](int n, double, double) {
            if (!IsTextArea(ctx.list, n))
                photos.push_back(n);
        });
        std::vector<CellRender> renders(photos.size());
        QString failure;
        // As used here, the result is the number of photos made in order before the first failure,
        // or negative when the run was stopped.
        const int madeOrStopped = MakeOnAllCores(
            printer, int(photos.size()),
            [&](ImagingComponent& own, int i) {
                return renderPhoto(own, ctx, photos[size_t(i)], g.CellW, g.CellH, true, 1, renders[size_t(i)]);
            },
            failure);
        if (madeOrStopped < 0) {
            // The program ends: the page was not sent.
            result.printed = false;
            result.ok = false;
            return result;
        }
        const size_t made = size_t(madeOrStopped);
        recordLayoutPage(
            printer, ctx, page, false,
            [&](size_t i, int, PagePhoto& p) {
                // The photo at index made is the one that failed. Cells before it are recorded and
                // the page ends there, carrying the photo's path and the failure.
                if (i == made) {
                    // The photo that failed, named with why.
                    const orvi::PictureInfo& rec = ctx.list.PagePics[size_t(photos[i])];
                    result.reason =
                        (orvi::IsPlainFileName(rec.FileName) ? childPath(ctx.pageFolder, rec.FileName) : QString()) +
                        QStringLiteral("\r\n") + failure;
                    return false;
                }
                p.image = renders[i].image;
                p.render = renders[i];
                return true;
            },
            result);
    } catch (const std::bad_alloc&) {
        result.ok = false;
        result.reason = OutOfMemoryReason();
    }
    // endDoc runs after a successful record and after an allocation failure alike; its error fills
    // the reason only when no earlier reason exists.
    if (!printer.endDoc()) {
        result.ok = false;
        if (result.reason.isEmpty())
            result.reason = printer.lastError();
    }
    return result;
}

// Records each page as a document of its own, takes it from the printer, then writes all the
// documents together. results[k] always describes pages[k].
std::vector<PagePrintResult> PrintLayoutPagesToFiles(PrintControl& printer, const PageDrawContext& ctx,
                                                     const std::vector<DocumentFile>& pages,
                                                     const std::function<void(int, double)>& written)
{
    std::vector<PagePrintResult> results(pages.size());
    if (!pagePrintable(ctx))
        return results;
    const PageGeometry& g = ctx.g;
    std::vector<RunDocument> documents;
    for (size_t k = 0; k < pages.size(); ++k) {
        PagePrintResult& result = results[k];
        result.printed = true;
        startPageDoc(printer, ctx);
        try {
            // The pages are all recorded before any is written: their pictures are made only
            // as their page is written.
            recordLayoutPage(
                printer, ctx, pages[k].page, true,
                [&](size_t, int n, PagePhoto& p) {
                    // Planned from the picture's size; the photo is made as the page is written.
                    const orvi::PictureInfo& rec = ctx.list.PagePics[size_t(n)];
                    const QString path =
                        orvi::IsPlainFileName(rec.FileName) ? childPath(ctx.pageFolder, rec.FileName) : QString();
                    PrintedHeader header;
                    // Only the picture's header is read here to plan the fit; the pixels are
                    // loaded when the page is written.
                    const ImageResult measured = PrintedPictureHeader(path, header);
                    if (!measured.ok()) {
                        result.reason = PhotoFailure(path, measured);
                        return false;
                    }
                    // A picture without a size leaves a blank cell rather than failing the page.
                    if (header.loaded.isEmpty())
                        return true;
                    const PagePhotoPlan plan = planPagePhoto(ctx.cond, rec, header.loaded, g.CellW, g.CellH, true, 1);
                    if (plan.fit.w <= 0 || plan.fit.h <= 0)
                        return true;
                    p.render.fit = plan.fit;
                    // The planned pixel size is truncated to whole pixels.
                    const QSize printed(int(plan.ww), int(plan.hw));
                    p.source = std::make_shared<MadeWhenDrawn>(
                        [ctx, n, path](const PictureSource::Draw& draw, QString& reason) {
                            return MakePrintedPhoto(
                                [&](ImagingComponent& own) { return DrawPrintedPagePhoto(own, ctx, n, draw); }, path,
                                reason);
                        },
                        printed, PrintedPhotoBytes(header, plan.fit.trim, plan.crop, plan.ww, plan.hw));
                    return true;
                },
                result);
        } catch (const std::bad_alloc&) {
            result.ok = false;
            result.reason = OutOfMemoryReason();
        }
        // A document is kept even for a page that failed while being recorded, so documents[k]
        // still lines up with pages[k].
        RunDocument d;
        d.path = pages[k].path;
        d.title = pages[k].title;
        d.pages = printer.takeDoc();
        documents.push_back(std::move(d));
    }
    WriteRunDocuments(documents, DocumentsAtOnce(documents), written);
    for (size_t k = 0; k < pages.size(); ++k) {
        const RunDocument& d = documents[k];
        PagePrintResult& result = results[k];
        // A document that was not written fails with the write's text, unless recording had
        // already given a reason.
        if (!d.written) {
            result.ok = false;
            if (result.reason.isEmpty())
                result.reason = d.written.text;
            continue;
        }
        result.file = d.path;
        // A written file is still reported when its painting was incomplete, but the page fails
        // with the painting's reason.
        if (!d.painted.complete()) {
            result.ok = false;
            result.reason = d.painted.reason;
        }
    }
    return results;
}

// Makes the same plan as the recorded page, at print resolution, and draws the photo band by band
// into draw.
ImageResult DrawPrintedPagePhoto(ImagingComponent& lead, const PageDrawContext& ctx, int entry,
                                 const PictureSource::Draw& draw)
{
    CellRender r;
    return renderPhotoWith(lead, ctx, entry, ctx.g.CellW, ctx.g.CellH, true, 1, r,
                           [&](const CellSource& source, bool trim, const QRectF& crop, double ww, double hw,
                               const std::function<void(ImagingComponent&)>& decorate) {
                               return DrawCellPictureInBands(lead, source, trim, crop, ww, hw, decorate, draw);
                           });
}

// Builds one cell at screen resolution, using 15 twips per pixel unless the context gives a
// positive value. A bad entry or a cell without size returns an empty result.
ActualSizeCell ActualSizePageCell(ImagingComponent& lead, const PageDrawContext& ctx, int entry, int qx, int qy)
{
    ActualSizeCell out;
    const PageGeometry& g = ctx.g;
    if (entry < 0 || entry >= ctx.list.PageN || g.CellW <= 0 || g.CellH <= 0)
        return out;
    const double tpp = ctx.twipsPerPixelX > 0 ? ctx.twipsPerPixelX : 15;
    const bool quarter = qx >= 0 && qy >= 0;
    QImage whole;
    if (IsTextArea(ctx.list, entry)) {
        whole = RenderTextAreaImage(ctx.texts.PageTextAreas[size_t(entry)], g.CellW, g.CellH, 1 / tpp, nullptr);
    } else {
        PictureCanvas canvas(
            QSize(std::max(1, int(std::lround(g.CellW / tpp))), std::max(1, int(std::lround(g.CellH / tpp)))),
            PictureCanvas::ScaleMode::Twips, tpp);
        canvas.setAutoRedraw(true);
        canvas.setBackColor(0xFFFFFF);
        canvas.cls();
        CellTarget t;
        t.surface = &canvas;
        t.canvas = &canvas;
        t.scale = 1;
        // The preview flag is off here, so no enlargement warning is drawn on the actual-size
        // view.
        drawPhotoCell(t, lead, ctx, entry, 0, 0, g.CellW, g.CellH);
        whole = canvas.image();
    }
    if (!quarter) {
        out.image = whole;
        out.widthTwips = g.CellW;
        out.heightTwips = g.CellH;
        return out;
    }
    // A quarter is half the image each way, using integer halves: an 801-pixel-wide image gives
    // 400-pixel quarters, and the right one starts at 400.
    out.image = whole.copy(qx * (whole.width() / 2), qy * (whole.height() / 2), whole.width() / 2, whole.height() / 2);
    out.widthTwips = g.CellW / 2;
    out.heightTwips = g.CellH / 2;
    return out;
}

} // namespace zv
