#include "app/printing/photocell.h"

#include "app/foundation/formatting.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/textdrawing.h"
#include "app/printing/captionblock.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageops.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/stdpicture.h"
#include "platform/picturebox/picturecanvas.h"
#include "platform/printing/printcontrol.h"
#include "platform/text/fontalias.h"
#include "platform/text/olecolor.h"

#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr double kTwipsPerMm = 56.666668;

} // namespace

CellFit ComputeCellFit(double cellW, double cellH, int pw, int ph, int aspectTrim, float maxOverScan)
{
    CellFit fit;
    if (pw <= 0 || ph <= 0 || cellW <= 0 || cellH <= 0)
        return fit;
    fit.turned = !((cellW > cellH && pw > ph) || (cellW < cellH && pw < ph));
    const double a = fit.turned ? cellH : cellW;
    const double b = fit.turned ? cellW : cellH;
    const double cA = a / b;
    const double pA = double(pw) / ph;
    const float r = float(cA / pA);
    const float lower = float(1.0 / maxOverScan);
    fit.trim = aspectTrim == 1 && lower < r && r < maxOverScan;
    if (fit.trim) {
        fit.tw = a;
        fit.th = b;
        if (pA > cA)
            fit.crop = QRectF((pw - ph * cA) / 2, 0, ph * cA, ph);
        else
            fit.crop = QRectF(0, (ph - pw / cA) / 2, pw, pw / cA);
    } else if (pA > cA) {
        fit.tw = a;
        fit.th = a / pA;
    } else {
        fit.tw = b * pA;
        fit.th = b;
    }
    fit.dw = fit.turned ? fit.th : fit.tw;
    fit.dh = fit.turned ? fit.tw : fit.th;
    return fit;
}

ImageResult LoadCellPicture(ImagingComponent& lead, const QString& path, bool& missing)
{
    const QFileInfo info(path);
    missing = path.isEmpty() || !info.exists() || info.isDir();
    if (missing)
        return ImageResult::success();
    const QString ext = GetExtensionAfterDot(path).toLower();
    if (ext == QStringLiteral("ico") || ext == QStringLiteral("bmp") || ext == QStringLiteral("tif") ||
        ext == QStringLiteral("tiff") || ext == QStringLiteral("png"))
        return lead.load(path, 24);
    StdPicture picture;
    const ImageResult loaded = picture.load(path);
    if (!loaded.ok())
        return loaded;
    lead.setPicture(picture);
    return ImageResult::success();
}

ImageResult LoadSizedCellPicture(ImagingComponent& lead, const QString& path, QSize& loaded, bool& drawable)
{
    drawable = false;
    bool missing = false;
    const ImageResult result = LoadCellPicture(lead, path, missing);
    if (!result.ok() || missing)
        return result;
    loaded = QSize(lead.bitmapWidth(), lead.bitmapHeight());
    drawable = loaded.width() > 0 && loaded.height() > 0;
    return ImageResult::success();
}

ImageResult LoadCellSource(ImagingComponent& lead, const QString& path, CellSource& source, bool& drawable)
{
    source = CellSource{};
    drawable = false;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return ImageResult::success();
    QFile file(path);
    if (openRegularFile(file) && sniffImageType(file.peek(64)) == ImageType::Jpeg) {
        QByteArray bytes = file.readAll();
        const ImageInfo header = readImageInfoData(bytes);
        if (!header.ok())
            return header.result;
        source.jpeg = std::move(bytes);
        source.loaded = header.size;
        drawable = !header.size.isEmpty();
        return ImageResult::success();
    }
    file.close();
    return LoadSizedCellPicture(lead, path, source.loaded, drawable);
}

ImageResult CropAndScaleCellPicture(ImagingComponent& lead, bool trim, const QRectF& crop, double w, double h)
{
    return CropAndScaleCellPicture(lead, CellSource{}, trim, crop, w, h);
}

ImageResult CropAndScaleCellPicture(ImagingComponent& lead, const CellSource& source, bool trim, const QRectF& crop,
                                    double w, double h)
{
    if (!source.jpeg.isEmpty()) {
        // The decoder may reduce the whole picture as far as the part kept still covers w x h.
        const QSizeF whole(source.loaded);
        const QSizeF part = trim ? crop.size() : whole;
        if (part.isEmpty() || whole.isEmpty())
            return ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("no such picture size"));
        const QSize cover(int(std::ceil(w * whole.width() / part.width())),
                          int(std::ceil(h * whole.height() / part.height())));
        const ImageResult decoded = lead.loadForSizeData(source.jpeg, cover);
        if (!decoded.ok())
            return decoded;
        if (trim) {
            const double fx = lead.bitmapWidth() / whole.width(), fy = lead.bitmapHeight() / whole.height();
            const QImage part = croppedInPlace(
                lead.bitmap(), QRectF(crop.x() * fx, crop.y() * fy, crop.width() * fx, crop.height() * fy));
            if (part.isNull())
                return ImageResult::failure(ImageStatus::BadArgument,
                                            QStringLiteral("the rectangle lies outside the picture"));
            lead.setBitmap(part);
        }
    } else if (trim) {
        const ImageResult cropped = lead.crop(crop.left(), crop.top(), crop.width(), crop.height());
        if (!cropped.ok())
            return cropped;
    }
    if (lead.bitmapWidth() != int(w) || lead.bitmapHeight() != int(h)) {
        const ImageResult resized = lead.resize(w, h);
        if (!resized.ok())
            return resized;
    }
    return ImageResult::success();
}

QString OutOfMemoryReason()
{
    return QStringLiteral("メモリーが不足しています。");
}

namespace {

// make(), a lack of memory given as its failure rather than thrown.
ImageResult MadeWithinMemory(const std::function<ImageResult()>& make)
{
    try {
        return make();
    } catch (const std::bad_alloc&) {
        return ImageResult::failure(ImageStatus::TooLarge, OutOfMemoryReason());
    }
}

} // namespace

int MakeOnAllCores(int count, const std::function<ImageResult(ImagingComponent&, int)>& make, QString& reason)
{
    std::vector<ImageResult> made(size_t(std::max(count, 0)));
    const QList<bool> ran = runWindowJobs(count, [&](int i) {
        ImagingComponent own;
        made[size_t(i)] = MadeWithinMemory([&] { return make(own, i); });
        return made[size_t(i)].ok();
    });
    const qsizetype first = ran.indexOf(false);
    if (first < 0)
        return count;
    reason = made[size_t(first)].message;
    return int(first);
}

double PrintPixelsPerTwip(double ownPixelsPerTwip)
{
    return std::clamp(ownPixelsPerTwip, 600.0 / 1440.0, 1.0);
}

namespace {

// The title at the top, the date and time at the bottom right, the comment at the bottom
// left beside them, inside the photo of ww x hw pixels at s pixels per twip.
void drawCellCaptions(ImagingComponent& lead, const CellRequest& request, const CellFit& fit, double ww, double hw,
                      double s, double margin)
{
    const CellStyle& st = request.style;
    // Captions, in points on paper whatever the working resolution.
    lead.setPixelsPerPoint(20.0 * s);
    lead.setFontFamily(fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    const orvi::PictureInfo& rec = request.record;
    const double ox = (st.TextShift * fit.tw * 0.01 + margin) * s;
    const double oy = (st.TextShift * fit.th * 0.01 + margin) * s;
    if (!rec.Title.isEmpty() && st.TitleDisp == 1) {
        DrawCaptionBlock(lead, rec.Title, ox, oy, ww - 2 * ox, hw / 2 - oy, CaptionAnchor::Top, st.TitlePoint,
                         st.TitleColor, st.TitleBold);
    }
    QString dateText, timeText;
    double dW = 0;
    if (st.DateDisp == 1) {
        dateText = FormatPictureDate(rec.TakeDate, 1, 0, st.NengoDisp, st.WeekDisp);
        dW = LEAD1DrawTextWidth(lead, dateText, st.DatePoint, st.DateBold);
    }
    if (st.TimeDisp == 1) {
        timeText = FormatPictureDate(rec.TakeDate, 0, 1, st.NengoDisp, st.WeekDisp);
        dW = std::max(dW, LEAD1DrawTextWidth(lead, timeText, st.DatePoint, st.DateBold));
    }
    if (float(ww / 2) > dW && (st.DateDisp == 1 || st.TimeDisp == 1)) {
        const QString text = st.DateDisp == 1 && st.TimeDisp == 1 ? dateText + QStringLiteral("\r\n") + timeText
                             : st.DateDisp == 1                   ? dateText
                                                                  : timeText;
        DrawCaptionBlock(lead, text, ww - dW - ox, hw / 2, dW, hw / 2 - oy, CaptionAnchor::Bottom, st.DatePoint,
                         st.DateColor, st.DateBold);
    } else {
        dW = 0;
    }
    if (!rec.Comment.isEmpty() && st.CommentDisp == 1) {
        const double width = dW == 0 ? ww - 2 * ox : ww - dW - 2 * ox - kTwipsPerMm * s;
        DrawCaptionBlock(lead, rec.Comment, ox, hw / 2, width, hw / 2 - oy, CaptionAnchor::Bottom, st.CommentPoint,
                         st.CommentColor, st.CommentBold);
    }
}

// The green cutting line and, in the preview, the magenta frame of the caption margin.
void drawCellFrames(ImagingComponent& lead, const CellRequest& request, const CellFit& fit, double ww, double hw,
                    double s, double margin)
{
    if (request.borderless)
        return;
    lead.setPenWidth(1);
    if (request.style.CuttingLine == 1 && request.cellCut >= 28.333334) {
        const double d = (request.cellCut - 28.333334) * s;
        lead.setPenColour(QColor(0, 255, 0));
        lead.drawRectangle(d, d, ww - 2 * d, hw - 2 * d);
    }
    if (request.use == CellUse::Preview) {
        lead.setPenColour(QColor(255, 0, 255));
        lead.drawRectangle(margin * s, margin * s, (fit.tw - 2 * margin) * s, (fit.th - 2 * margin) * s);
    }
}

} // namespace

ImageResult RenderCellPicture(ImagingComponent& lead, const CellRequest& request, CellPicture& out)
{
    out = CellPicture{};
    bool drawable = false;
    CellSource source;
    const ImageResult loaded = LoadCellSource(lead, request.path, source, drawable);
    out.loaded = source.loaded;
    if (!loaded.ok() || !drawable)
        return loaded;
    const int pw = out.loaded.width(), ph = out.loaded.height();
    const CellStyle& st = request.style;
    const CellFit fit = ComputeCellFit(request.cellW, request.cellH, pw, ph, st.AspectTrim, st.MaxOverScan);
    out.fit = fit;
    if (fit.tw <= 0 || fit.th <= 0)
        return ImageResult::success();

    double s = request.previewPixelsPerTwip;
    if (request.use == CellUse::Print)
        s = PrintPixelsPerTwip((fit.trim ? fit.crop.width() : pw) / fit.tw);
    const double ww = std::max(1.0, std::round(fit.tw * s));
    const double hw = std::max(1.0, std::round(fit.th * s));
    const ImageResult scaled = CropAndScaleCellPicture(lead, source, fit.trim, fit.crop, ww, hw);
    if (!scaled.ok())
        return scaled;
    out.pixelsPerTwip = s;

    const double margin = request.borderless ? 226.66667 : (st.CutMargin + 1) * kTwipsPerMm;
    drawCellCaptions(lead, request, fit, ww, hw, s, margin);
    drawCellFrames(lead, request, fit, ww, hw, s, margin);
    // A printed photo is drawn turned instead (a second copy of a large picture saved).
    if (fit.turned && request.use != CellUse::Print) {
        const ImageResult turned = lead.rotate(-9000, QColor(Qt::lightGray));
        if (!turned.ok())
            return turned;
    }
    out.image = lead.bitmap();
    return ImageResult::success();
}

QImage MakePrintedPhoto(const std::function<ImageResult(ImagingComponent&, QImage&)>& make, const QString& path,
                        QString& reason)
{
    ImagingComponent own;
    QImage image;
    const ImageResult made = MadeWithinMemory([&] { return make(own, image); });
    if (made.ok())
        return image;
    reason = made.message.isEmpty() ? QStringLiteral("写真を作れません: ") + path : made.message;
    return {};
}

ImageResult PrintedPictureSize(const QString& path, QSize& loaded)
{
    loaded = QSize();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return ImageResult::success();
    QFile file(path);
    if (openRegularFile(file) && sniffImageType(file.peek(64)) == ImageType::Jpeg) {
        file.close();
        const ImageInfo header = readImageInfo(path);
        if (!header.ok())
            return header.result;
        loaded = header.size;
        return ImageResult::success();
    }
    file.close();
    ImagingComponent lead;
    bool drawable = false;
    const ImageResult measured = LoadSizedCellPicture(lead, path, loaded, drawable);
    if (!drawable)
        loaded = QSize();
    return measured;
}

ImageResult PlanPrintedCell(const CellRequest& request, PlannedCell& out)
{
    out = PlannedCell{};
    QSize loaded;
    const ImageResult measured = PrintedPictureSize(request.path, loaded);
    if (!measured.ok() || loaded.isEmpty())
        return measured;
    const CellStyle& st = request.style;
    out.fit =
        ComputeCellFit(request.cellW, request.cellH, loaded.width(), loaded.height(), st.AspectTrim, st.MaxOverScan);
    if (out.fit.tw <= 0 || out.fit.th <= 0)
        return ImageResult::success();
    // The size RenderCellPicture gives the photo for print.
    const double s = PrintPixelsPerTwip((out.fit.trim ? out.fit.crop.width() : loaded.width()) / out.fit.tw);
    const QSize size(int(std::max(1.0, std::round(out.fit.tw * s))), int(std::max(1.0, std::round(out.fit.th * s))));
    out.source = std::make_shared<MadeWhenDrawn>(
        [request](QString& reason) {
            return MakePrintedPhoto(
                [&](ImagingComponent& own, QImage& image) {
                    CellPicture cell;
                    const ImageResult made = RenderCellPicture(own, request, cell);
                    image = cell.image;
                    return made;
                },
                request.path, reason);
        },
        size);
    return ImageResult::success();
}

std::vector<DocumentFile> DocumentFilesFor(PrintControl& control, const std::vector<int>& pages, int count,
                                           const std::function<QString(int)>& title)
{
    std::vector<DocumentFile> files;
    for (int p : pages) {
        const DocumentNaming naming(control, title(p), pageNamePart(p, count));
        const QString path = control.documentFile();
        if (path.isEmpty())
            return {};
        files.push_back({p, path, title(p)});
    }
    return files;
}

void WriteRunDocuments(std::vector<RunDocument>& documents, int parallel, const std::function<void(size_t)>& build)
{
    QSet<QString> folders;
    for (const RunDocument& d : documents)
        folders.insert(QFileInfo(d.path).absolutePath());
    for (const QString& folder : folders)
        removeLeftovers(folder);
    ParallelJobsOptions options;
    options.threads = parallel;
    runWindowJobs(
        int(documents.size()),
        [&](int i) {
            RunDocument& d = documents[size_t(i)];
            try {
                if (build)
                    build(size_t(i));
                d.written = writeRunPrintPdf(d.pages, d.path, d.title, &d.painted);
            } catch (const std::bad_alloc&) {
                d.written = FsResult::failure(FsError::Io, OutOfMemoryReason());
            }
            // The pages' pictures go with the document.
            d.pages.clear();
            return true;
        },
        options);
}

qint64 PhotoBytesOf(const orvi::PictureTable& pics, int count)
{
    qint64 largest = 0;
    for (int i = 0; i < std::min(count, int(pics.size())); ++i)
        largest = std::max(largest, qint64(std::max<int>(pics[size_t(i)].PicWidth, 0)) *
                                        std::max<int>(pics[size_t(i)].PicHeight, 0));
    return largest * 4;
}

int PhotosAtOnce(qint64 photoBytes)
{
    constexpr qint64 kPhotoBudget = qint64(192) * 1024 * 1024;
    const int cores = std::max(1, QThread::idealThreadCount());
    if (photoBytes <= 0)
        return cores;
    return int(std::clamp<qint64>(kPhotoBudget / photoBytes, 1, cores));
}

double EnlargementRatio(double tw, const orvi::PictureInfo& record, QSize loaded, double twipsPerPixelX)
{
    double width = record.PicWidth;
    if (record.PicWidth <= 0 || record.PicHeight <= 0) {
        width = loaded.width();
    } else if (loaded.width() > 0 && loaded.height() > 0) {
        const double recordAspect = double(record.PicWidth) / record.PicHeight;
        const double loadedAspect = double(loaded.width()) / loaded.height();
        if (std::abs(recordAspect / loadedAspect - 1) > 0.02)
            width = loaded.width();
    }
    if (width <= 0 || twipsPerPixelX <= 0)
        return 0;
    return tw / (width * twipsPerPixelX);
}

bool PrintReadableTextWithin(DrawingSurface& surface, const QString& text, int32_t x, int32_t y, int anchor,
                             double fontSize, double maxWidth, double maxHeight, int32_t color, int bold)
{
    // Below this size the preview's notices are no longer read on a screen.
    constexpr double kReadablePoints = 6;
    double w = 0, h = 0;
    MeasureText(surface, text, std::min(fontSize, kReadablePoints), bold, w, h);
    if (w > maxWidth || h > maxHeight)
        return false;
    return PrintAlignedTextWithin(surface, text, x, y, anchor, fontSize, maxWidth, color, bold);
}

QString DrawEnlargementWarning(PictureCanvas& canvas, const QRectF& picture, double inset, double ratio)
{
    constexpr int32_t kRed = 0x0000FF;
    inset = std::min(inset, std::min(picture.width(), picture.height()) / 4);
    const double x1 = picture.left() + inset, y1 = picture.top() + inset;
    const double x2 = picture.right() - inset, y2 = picture.bottom() - inset;
    canvas.box(x1, y1, x2, y2, kRed);
    const int mx = int(std::nearbyint((x1 + x2) / 2)), my = int(std::nearbyint((y1 + y2) / 2));
    const QString head = QStringLiteral("この写真は拡大されている");
    const QString figure = QStringLiteral("(拡大率:") + QString::number(ratio, 'f', 1) + QLatin1Char(')');
    const QString warning = QStringLiteral("ため画質が低下します。") + figure;
    // The two lines shrink to the frame; on a sheet of many small pictures, where they could
    // no longer be read there, the ratio alone is shown, and nothing runs over the neighbours.
    const double w = x2 - x1, h = y2 - y1;
    double headW = 0, headH = 0, lineW = 0, lineH = 0;
    MeasureText(canvas, head, 6, 1, headW, headH);
    MeasureText(canvas, warning, 6, 1, lineW, lineH);
    if (headW <= w && lineW <= w && headH + lineH <= h) {
        PrintAlignedTextWithin(canvas, head, mx, my, 9, 10, w, kRed, 1);
        PrintAlignedTextWithin(canvas, warning, mx, my, 7, 10, w, kRed, 1);
    } else {
        PrintReadableTextWithin(canvas, figure, mx, my, 8, 10, w, h, kRed, 1);
    }
    if (ratio > 2.0) {
        canvas.line(x1, y1, x2, y2, kRed);
        canvas.line(x1, y2, x2, y1, kRed);
    }
    return warning;
}

} // namespace zv
