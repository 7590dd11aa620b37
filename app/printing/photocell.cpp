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
#include "platform/imaging/imagereasons.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/imaging/stdpicture.h"
#include "platform/picturebox/picturecanvas.h"
#include "platform/printing/printcontrol.h"
#include "platform/text/fontalias.h"
#include "platform/text/olecolor.h"

#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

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

namespace {

// How a JPEG is decoded for w x h pixels of its part crop (when trim): the decoder's minimum
// size, which reduces the whole picture as far as the part kept still covers w x h, and the
// part kept in the decoded pixels. Empty for a picture or part of no size.
struct JpegCut
{
    QSize cover;
    QRect keep;
};
JpegCut jpegCutFor(QSize loaded, bool trim, const QRectF& crop, double w, double h)
{
    const QSizeF whole(loaded);
    const QSizeF part = trim ? crop.size() : whole;
    if (part.isEmpty() || whole.isEmpty())
        return {};
    JpegCut cut;
    cut.cover =
        QSize(int(std::ceil(w * whole.width() / part.width())), int(std::ceil(h * whole.height() / part.height())));
    const QSize decoded = jpeg::decodedSize(loaded, cut.cover);
    const double fx = decoded.width() / whole.width(), fy = decoded.height() / whole.height();
    cut.keep = trim ? croppedRect(decoded, QRectF(crop.x() * fx, crop.y() * fy, crop.width() * fx, crop.height() * fy))
                    : QRect(QPoint(0, 0), decoded);
    return cut;
}

} // namespace

ImageResult CropAndScaleCellPicture(ImagingComponent& lead, const CellSource& source, bool trim, const QRectF& crop,
                                    double w, double h)
{
    if (!source.jpeg.isEmpty()) {
        const JpegCut cut = jpegCutFor(source.loaded, trim, crop, w, h);
        if (cut.cover.isEmpty())
            return ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("no such picture size"));
        const ImageResult decoded = lead.loadForSizeData(source.jpeg, cut.cover);
        if (!decoded.ok())
            return decoded;
        if (trim) {
            const QImage part = croppedInPlace(lead.bitmap(), QRectF(cut.keep));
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

namespace {

// Rows a printed photo is drawn in at a time: a few megabytes of pixels, and a multiple of 16
// so that each band starts on the blocks the PDF's JPEG coding gives the whole photo.
constexpr int kBandRows = 256;
constexpr int kBandStep = 16;

// Where the bands of a photo of height rows start: every kBandRows rows, moved down past
// any text that decorate draws across the start. A text cut at the top of its image is
// smoothed a little differently from the same text inside it; so each text lies whole in
// the bands it shows in, and the bands hold the pixels of the whole photo.
std::vector<int> bandTops(ImagingComponent& lead, int height, const std::function<void(ImagingComponent&)>& decorate)
{
    std::vector<QRectF> texts;
    lead.setBitmap(QImage());
    lead.setTextsPlacedOnly(&texts);
    decorate(lead);
    lead.setTextsPlacedOnly(nullptr);
    const auto crossed = [&](int row) {
        for (const QRectF& t : texts) {
            // Room for letters reaching beyond the font's line.
            const double pad = t.height() / 4 + 2;
            if (t.top() - pad < row && row < t.bottom() + pad)
                return true;
        }
        return false;
    };
    std::vector<int> tops;
    for (int top = 0; top < height;) {
        tops.push_back(top);
        top += kBandRows;
        while (top < height && crossed(top))
            top += kBandStep;
    }
    return tops;
}

// The bands of size read from reader, each decorated and handed to draw, each one row taller
// than its share (but the last), the row the next band starts with.
ImageResult drawBands(ImagingComponent& lead, jpeg::BandReader& reader, QSize size,
                      const std::function<void(ImagingComponent&)>& decorate, const PictureSource::Draw& draw)
{
    struct FirstRowBack
    {
        ImagingComponent& lead;
        ~FirstRowBack() { lead.setFirstRow(0); }
    } back{lead};
    const std::vector<int> tops = bandTops(lead, size.height(), decorate);
    const auto rowsOf = [&](size_t i) {
        return i + 1 == tops.size() ? size.height() - tops[i] : tops[i + 1] - tops[i] + 1;
    };
    // The bands lie one after the other in one buffer, as tall as the tallest: its pages are
    // touched once a photo, not once a band (fresh memory costs a page fault a page). A band
    // still held when the next is made (by whatever it was drawn on) keeps its buffer, and
    // the next one gets another.
    const qsizetype rowBytes = qsizetype(size.width()) * 4;
    int tallest = 0;
    for (size_t i = 0; i < tops.size(); ++i)
        tallest = std::max(tallest, rowsOf(i));
    QByteArray buffer;
    // The shared row as read, before the band above it was drawn on.
    QByteArray shared;
    for (size_t i = 0; i < tops.size(); ++i) {
        const int top = tops[i];
        const bool last = i + 1 == tops.size();
        const int rows = rowsOf(i);
        // The band before is drawn: let go of before the next is made.
        lead.setBitmap(QImage());
        if (!buffer.isDetached() || buffer.isEmpty())
            buffer = QByteArray(rowBytes * tallest, Qt::Uninitialized);
        uchar* const bits = reinterpret_cast<uchar*>(buffer.data());
        QImage band(
            bits, size.width(), rows, rowBytes, QImage::Format_RGB32,
            [](void* held) { delete static_cast<QByteArray*>(held); }, new QByteArray(buffer));
        if (band.isNull())
            return ImageResult::failure(ImageStatus::TooLarge, OutOfMemoryReason());
        int from = 0;
        if (!shared.isEmpty()) {
            std::memcpy(band.scanLine(0), shared.constData(), size_t(rowBytes));
            from = 1;
        }
        const ImageResult read = reader.read(band, from, rows - from);
        if (!read.ok())
            return read;
        if (!last)
            shared = QByteArray(reinterpret_cast<const char*>(band.constScanLine(rows - 1)), rowBytes);
        // The component's bitmap alone holds the band, so that drawing into it copies nothing.
        lead.setBitmap(band);
        band = QImage();
        lead.setFirstRow(top);
        decorate(lead);
        draw(lead.bitmap(), top, size.height());
    }
    lead.setBitmap(QImage());
    return ImageResult::success();
}

} // namespace

ImageResult DrawCellPictureInBands(ImagingComponent& lead, const CellSource& source, bool trim, const QRectF& crop,
                                   double w, double h, const std::function<void(ImagingComponent&)>& decorate,
                                   const PictureSource::Draw& draw)
{
    if (!source.jpeg.isEmpty()) {
        const JpegCut cut = jpegCutFor(source.loaded, trim, crop, w, h);
        if (!cut.keep.isEmpty() && cut.keep.size() == QSize(int(w), int(h))) {
            jpeg::BandReader reader;
            const ImageResult opened = reader.open(source.jpeg, cut.cover, cut.keep);
            if (opened.ok())
                return drawBands(lead, reader, cut.keep.size(), decorate, draw);
            // A file of several scans is decoded whole.
            if (opened.status != ImageStatus::BadArgument)
                return opened;
        }
    }
    const ImageResult made = MakeCellPictureWhole(lead, source, trim, crop, w, h, decorate);
    if (made.ok())
        draw(lead.bitmap(), 0, lead.bitmapHeight());
    return made;
}

ImageResult MakeCellPictureWhole(ImagingComponent& lead, const CellSource& source, bool trim, const QRectF& crop,
                                 double w, double h, const std::function<void(ImagingComponent&)>& decorate)
{
    const ImageResult scaled = CropAndScaleCellPicture(lead, source, trim, crop, w, h);
    if (scaled.ok())
        decorate(lead);
    return scaled;
}

QString PhotoFailure(const QString& path, const ImageResult& result)
{
    return path + QStringLiteral("\r\n") + imageFailureForUser(result);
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

int MakeOnAllCores(PrintControl& printer, int count, const std::function<ImageResult(ImagingComponent&, int)>& make,
                   QString& reason)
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
    if (windowJobsEnding()) {
        printer.takeDoc();
        return -1;
    }
    reason = imageFailureForUser(made[size_t(first)]);
    return int(first);
}

double PrintPixelsPerTwip(double ownPixelsPerTwip)
{
    return std::clamp(ownPixelsPerTwip, 600.0 / 1440.0, 1.0);
}

double PrintedPixels(double twips, double pixelsPerTwip)
{
    return std::max(1.0, std::round(twips * pixelsPerTwip));
}

namespace {

// The title at the top, the date and time at the bottom right, the comment at the bottom
// left beside them, inside the photo of ww x hw pixels at s pixels per twip. Returns the
// band of rows between the title and the lower captions' first lines.
std::pair<double, double> drawCellCaptions(ImagingComponent& lead, const CellRequest& request, const CellFit& fit,
                                           double ww, double hw, double s, double margin)
{
    const CellStyle& st = request.style;
    // Captions, in points on paper whatever the working resolution.
    lead.setPixelsPerPoint(20.0 * s);
    lead.setFontFamily(fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    const orvi::PictureInfo& rec = request.record;
    const double ox = (st.TextShift * fit.tw * 0.01 + margin) * s;
    const double oy = (st.TextShift * fit.th * 0.01 + margin) * s;
    double titleBottom = oy;
    if (!rec.Title.isEmpty() && st.TitleDisp == 1) {
        titleBottom = DrawCaptionBlock(lead, rec.Title, ox, oy, ww - 2 * ox, hw / 2 - oy, CaptionAnchor::Top,
                                       st.TitlePoint, st.TitleColor, st.TitleBold);
    }
    QString dateText, timeText;
    double dW = 0, lowTop = hw - oy, commentTop = hw - oy;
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
                         st.DateColor, st.DateBold, &lowTop);
    } else {
        dW = 0;
    }
    if (!rec.Comment.isEmpty() && st.CommentDisp == 1) {
        const double width = dW == 0 ? ww - 2 * ox : ww - dW - 2 * ox - kTwipsPerMm * s;
        // A long comment rises into what the title leaves free rather than losing its first lines.
        DrawCaptionBlock(lead, rec.Comment, ox, titleBottom, width, hw - oy - titleBottom, CaptionAnchor::Bottom,
                         st.CommentPoint, st.CommentColor, st.CommentBold, &commentTop);
    }
    return {titleBottom, std::min(lowTop, commentTop)};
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

namespace {

// A cell's photo as far as it is known before its pixels: the picture read (a JPEG's bytes
// and header, another picture loaded), its fit, its resolution and its size in pixels.
struct CellPlan
{
    CellSource source;
    double s = 1;
    double ww = 0, hw = 0;
    double margin = 0;
};

// The resolution and size in pixels of the photo of a picture of loaded pixels, fitted so.
void sizeCell(const CellRequest& request, QSize loaded, const CellFit& fit, CellPlan& plan)
{
    plan.s = request.previewPixelsPerTwip;
    if (request.use == CellUse::Print)
        plan.s = PrintPixelsPerTwip((fit.trim ? fit.crop.width() : loaded.width()) / fit.tw);
    plan.ww = PrintedPixels(fit.tw, plan.s);
    plan.hw = PrintedPixels(fit.th, plan.s);
    plan.margin = request.borderless ? 226.66667 : (request.style.CutMargin + 1) * kTwipsPerMm;
}

// False, with result, when there is nothing more to do: a failure, or nothing to draw.
bool planCell(ImagingComponent& lead, const CellRequest& request, CellPicture& out, CellPlan& plan, ImageResult& result)
{
    out = CellPicture{};
    bool drawable = false;
    result = LoadCellSource(lead, request.path, plan.source, drawable);
    out.loaded = plan.source.loaded;
    if (!result.ok() || !drawable)
        return false;
    const int pw = out.loaded.width(), ph = out.loaded.height();
    const CellStyle& st = request.style;
    const CellFit fit = ComputeCellFit(request.cellW, request.cellH, pw, ph, st.AspectTrim, st.MaxOverScan);
    out.fit = fit;
    if (fit.tw <= 0 || fit.th <= 0)
        return false;
    sizeCell(request, out.loaded, fit, plan);
    return true;
}

std::pair<double, double> decorateCell(ImagingComponent& lead, const CellRequest& request, const CellFit& fit,
                                       const CellPlan& plan)
{
    const std::pair<double, double> free = drawCellCaptions(lead, request, fit, plan.ww, plan.hw, plan.s, plan.margin);
    drawCellFrames(lead, request, fit, plan.ww, plan.hw, plan.s, plan.margin);
    return free;
}

} // namespace

ImageResult RenderCellPicture(ImagingComponent& lead, const CellRequest& request, CellPicture& out)
{
    CellPlan plan;
    ImageResult result;
    if (!planCell(lead, request, out, plan, result))
        return result;
    const CellFit& fit = out.fit;
    const ImageResult made =
        MakeCellPictureWhole(lead, plan.source, fit.trim, fit.crop, plan.ww, plan.hw, [&](ImagingComponent& photo) {
            std::tie(out.freeTop, out.freeBottom) = decorateCell(photo, request, fit, plan);
        });
    if (!made.ok())
        return made;
    out.pixelsPerTwip = plan.s;
    // A printed photo is drawn turned instead (a second copy of a large picture saved).
    if (fit.turned && request.use != CellUse::Print) {
        const ImageResult turned = lead.rotate(-9000, QColor(Qt::lightGray));
        if (!turned.ok())
            return turned;
    }
    out.image = lead.bitmap();
    return ImageResult::success();
}

ImageResult DrawPrintedCell(ImagingComponent& lead, const CellRequest& request, const PictureSource::Draw& draw)
{
    CellPicture out;
    CellPlan plan;
    ImageResult result;
    if (!planCell(lead, request, out, plan, result))
        return result;
    const CellFit& fit = out.fit;
    return DrawCellPictureInBands(
        lead, plan.source, fit.trim, fit.crop, plan.ww, plan.hw,
        [&](ImagingComponent& band) { decorateCell(band, request, fit, plan); }, draw);
}

bool MakePrintedPhoto(const std::function<ImageResult(ImagingComponent&)>& make, const QString& path, QString& reason)
{
    ImagingComponent own;
    const ImageResult made = MadeWithinMemory([&] { return make(own); });
    if (made.ok())
        return true;
    reason = made.message.isEmpty() ? QStringLiteral("写真を作れません: ") + path : PhotoFailure(path, made);
    return false;
}

MadeWhenDrawn::MadeWhenDrawn(const std::function<QImage(QString&)>& whole, QSize size)
    : m_make([whole](const Draw& draw, QString& reason) {
          const QImage image = whole(reason);
          if (!image.isNull())
              draw(image, 0, image.height());
          return !image.isNull() || reason.isEmpty();
      }),
      m_size(size), m_bytes(qint64(size.width()) * size.height() * 4)
{
}

ImageResult PrintedPictureHeader(const QString& path, PrintedHeader& header)
{
    header = PrintedHeader{};
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return ImageResult::success();
    header.fileBytes = info.size();
    QFile file(path);
    if (openRegularFile(file) && sniffImageType(file.peek(64)) == ImageType::Jpeg) {
        QString why;
        const std::optional<jpeg::Header> read = jpeg::readHeader(&file, &why);
        if (!read)
            return ImageResult::failure(ImageStatus::NotAPicture, why);
        header.loaded = read->size;
        header.jpeg = true;
        header.multipleScans = read->multipleScans;
        return ImageResult::success();
    }
    file.close();
    ImagingComponent lead;
    bool drawable = false;
    const ImageResult measured = LoadSizedCellPicture(lead, path, header.loaded, drawable);
    if (!drawable)
        header.loaded = QSize();
    return measured;
}

qint64 PrintedPhotoBytes(const PrintedHeader& header, bool trim, const QRectF& crop, double w, double h)
{
    const auto bytesOf = [](QSize size) { return qint64(std::max(size.width(), 0)) * std::max(size.height(), 0) * 4; };
    const QSize printed{int(w), int(h)};
    if (header.loaded.isEmpty())
        return 0;
    if (!header.jpeg)
        return bytesOf(header.loaded) + (header.loaded == printed ? 0 : bytesOf(printed));
    const JpegCut cut = jpegCutFor(header.loaded, trim, crop, w, h);
    if (!header.multipleScans && !cut.keep.isEmpty() && cut.keep.size() == printed) {
        // A band and the file's bytes, and beside them the band's coding in the document and
        // what the decoder and the document's writer keep: about three bands more, as measured
        // (a worker's growth while writing twelve-megapixel photos).
        return 4 * bytesOf(QSize(printed.width(), kBandRows + 1)) + header.fileBytes;
    }
    const QSize decoded = jpeg::decodedSize(header.loaded, cut.cover);
    return bytesOf(decoded) + (cut.keep.size() == printed ? 0 : bytesOf(printed)) + header.fileBytes;
}

ImageResult PlanPrintedCell(const CellRequest& request, PlannedCell& out)
{
    out = PlannedCell{};
    PrintedHeader header;
    const ImageResult measured = PrintedPictureHeader(request.path, header);
    if (!measured.ok() || header.loaded.isEmpty())
        return measured;
    const QSize loaded = header.loaded;
    const CellStyle& st = request.style;
    out.fit =
        ComputeCellFit(request.cellW, request.cellH, loaded.width(), loaded.height(), st.AspectTrim, st.MaxOverScan);
    if (out.fit.tw <= 0 || out.fit.th <= 0)
        return ImageResult::success();
    // The size DrawPrintedCell gives the photo.
    CellPlan plan;
    sizeCell(request, loaded, out.fit, plan);
    const QSize size(int(plan.ww), int(plan.hw));
    out.source = std::make_shared<MadeWhenDrawn>(
        [request](const PictureSource::Draw& draw, QString& reason) {
            return MakePrintedPhoto([&](ImagingComponent& own) { return DrawPrintedCell(own, request, draw); },
                                    request.path, reason);
        },
        size, PrintedPhotoBytes(header, out.fit.trim, out.fit.crop, size.width(), size.height()));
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

namespace {

// A picture made when drawn that counts itself made: how far its document is drawn.
class CountedPicture : public PictureSource
{
public:
    CountedPicture(std::shared_ptr<const PictureSource> picture, std::atomic<int>& made)
        : m_picture(std::move(picture)), m_made(made)
    {
    }
    bool make(const Draw& draw, QString& reason) const override
    {
        const bool ok = m_picture->make(draw, reason);
        ++m_made;
        return ok;
    }
    QSize size() const override { return m_picture->size(); }
    qint64 bytesHeld() const override { return m_picture->bytesHeld(); }

private:
    std::shared_ptr<const PictureSource> m_picture;
    std::atomic<int>& m_made;
};

} // namespace

void WriteRunDocuments(std::vector<RunDocument>& documents, int parallel,
                       const std::function<void(int, double)>& written)
{
    QSet<QString> folders;
    for (const RunDocument& d : documents)
        folders.insert(QFileInfo(d.path).absolutePath());
    for (const QString& folder : folders)
        removeLeftovers(folder);
    // Each document's pictures count themselves as they are made, so that the progress moves
    // with them and not only as whole documents end; the writing of the file counts as one.
    const size_t n = documents.size();
    std::vector<std::atomic<int>> made(n);
    std::vector<int> steps(n, 1);
    std::vector<std::atomic<bool>> finished(n);
    for (size_t k = 0; k < n; ++k) {
        for (PrintPage& page : documents[k].pages) {
            for (PrintOp& op : page.ops) {
                if (auto* picture = std::get_if<PrintPicture>(&op); picture && picture->source) {
                    picture->source = std::make_shared<CountedPicture>(picture->source, made[k]);
                    ++steps[k];
                }
            }
        }
    }
    int done = 0;
    double shown = -1;
    const auto tell = [&] {
        double drawn = 0;
        for (size_t k = 0; k < n; ++k)
            drawn += finished[k] ? 1.0 : double(std::min(made[k].load(), steps[k] - 1)) / steps[k];
        if (written && drawn != shown) {
            shown = drawn;
            written(done, drawn);
        }
    };
    ParallelJobsOptions options;
    options.threads = parallel;
    options.onDone = [&](int now) {
        done = now;
        shown = -1;
        tell();
    };
    options.whileWaiting = tell;
    const QList<bool> ran = runWindowJobs(
        int(n),
        [&](int i) {
            RunDocument& d = documents[size_t(i)];
            try {
                d.written = writeRunPrintPdf(d.pages, d.path, d.title, &d.painted);
            } catch (const std::bad_alloc&) {
                d.written = FsResult::failure(FsError::Io, OutOfMemoryReason());
            }
            // The pages' pictures go with the document.
            d.pages.clear();
            finished[size_t(i)] = true;
            return true;
        },
        options);
    // A run stopped by the program's end leaves documents unwritten: none of their cells counts.
    for (qsizetype i = 0; i < ran.size(); ++i) {
        if (!ran[i]) {
            documents[size_t(i)].written = FsResult::failure(FsError::Cancelled, QString());
            documents[size_t(i)].pages.clear();
        }
    }
}

int DocumentsAtOnce(const std::vector<RunDocument>& documents)
{
    qint64 largest = 0;
    for (const RunDocument& d : documents) {
        for (const PrintPage& page : d.pages) {
            for (const PrintOp& op : page.ops) {
                if (const auto* picture = std::get_if<PrintPicture>(&op)) {
                    const qint64 bytes =
                        picture->source ? picture->source->bytesHeld() : qint64(picture->image.sizeInBytes());
                    largest = std::max(largest, bytes);
                }
            }
        }
    }
    return PhotosAtOnce(largest);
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
    const int cores = usableCores();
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
