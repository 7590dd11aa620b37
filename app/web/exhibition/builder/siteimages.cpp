#include "app/web/exhibition/builder/siteimages.h"

#include "app/foundation/paralleljobs.h"
#include "app/foundation/pathhelpers.h"
#include "app/web/exhibition/builder/sitenames.h"
#include "control/base/derivednames.h"
#include "platform/fs/fileops.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageops.h"
#include "platform/imaging/imagereasons.h"
#include "platform/imaging/imagesave.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/imaging/stdpicture.h"
#include "platform/text/rounding.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace zv::exhibition {

namespace {

const QString kStep = QStringLiteral("表示画像作成");
constexpr int kJpegQuality = 15;

// Where picture i's record says it is 3000 x 2000 the arithmetic uses that; a record
// without a size falls back to the decoded picture's.
// (The picture's own size, not that of a copy decoded reduced.)
QSize recordSize(const orvi::PictureInfo& rec, QSize decoded)
{
    if (rec.PicWidth > 0 && rec.PicHeight > 0)
        return {rec.PicWidth, rec.PicHeight};
    return decoded;
}

// The buffers the pictures' files are read into, kept for the whole step and handed from
// one picture to the next. With a buffer allocated and freed for every picture, the C
// library gave the memory of each picture back to the system and faulted it in again for
// the next; on all cores at once that cost as much processor time as the decodes.
class ReadBuffers
{
public:
    // A JPEG file larger than this is left to the loader.
    static constexpr qint64 kKeptBytes = qint64(32) << 20;

    QByteArray take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_free.empty())
            return {};
        QByteArray bytes = std::move(m_free.back());
        m_free.pop_back();
        return bytes;
    }
    void give(QByteArray bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(std::move(bytes));
    }

private:
    std::mutex m_mutex;
    std::vector<QByteArray> m_free;
};

// The picture decoded for copies of at least `cover` (a JPEG reduced inside the decoder);
// *fullSize tells its own size. The standard loader and the imaging component read every
// album type through the same decoder, so one call serves both. With buffers, a JPEG's
// file is read into one of them; other types are read by the loader from the file.
QImage decode(const QString& path, QSize cover, QSize* fullSize, ReadBuffers* buffers = nullptr, QString* why = nullptr)
{
    ImagingComponent lead;
    bool loaded = false;
    QFile file(path);
    if (buffers && openRegularFile(file) && file.size() <= ReadBuffers::kKeptBytes &&
        jpeg::looksLikeJpeg(file.peek(3))) {
        const qint64 size = file.size();
        QByteArray bytes = buffers->take();
        if (bytes.size() < size)
            bytes.resize(size);
        loaded = file.read(bytes.data(), size) == size &&
                 lead.loadForSizeData(QByteArrayView(bytes.constData(), size), cover).ok();
        buffers->give(std::move(bytes));
    }
    // Anything else, and a file that changed while it was read, goes the loader's own way
    // (which also says what is wrong with it, for the user in *why).
    if (!loaded) {
        const ImageResult result = lead.loadForSize(path, cover);
        if (!result.ok()) {
            if (why)
                *why = imageReasonForUser(result);
            return {};
        }
    }
    if (fullSize)
        *fullSize = lead.fullSize();
    return lead.bitmap();
}

// Where picture i's source is: its corrected copy when it has one (the older name tried
// too), else its own file; empty when it cannot be read (*file names what was looked for).
QString sourcePath(const SiteContext& ctx, int i, QString* file, bool* missingCopy)
{
    const orvi::PictureInfo& rec = ctx.pics[size_t(i)];
    *missingCopy = false;
    if (rec.PicModified) {
        QString copy = existingFile(orvi::GetRotatedFilePath(ctx.albumInfoFolder, rec, 0));
        if (copy.isEmpty())
            copy = existingFile(orvi::GetOldRotatedFilePath(ctx.albumInfoFolder, rec.FileName));
        if (copy.isEmpty()) {
            *file = orvi::GetRotatedFilePath(ctx.albumInfoFolder, rec, 0);
            *missingCopy = true;
            return {};
        }
        *file = copy;
        return copy;
    }
    *file = ctx.openAlbFolder + QLatin1Char('/') + rec.FileName;
    if (!orvi::IsPlainFileName(rec.FileName))
        return {};
    return *file;
}

FrameInputs frameInputsFor(const SiteContext& ctx, int i, QSize sourceSize, QSize frameSize);

// Saves one of picture i's images into image folder `folder` and counts its bytes.
bool saveSiteImage(const SiteContext& ctx, SiteRun& run, const QImage& image, int i, int folder)
{
    // The site's images are made again by every build: put in place whole, flushed to the
    // disk once when the step is done.
    const QList<ImageFolder>& folders = imageFolders();
    const QString path = ctx.records.PdsInfo.RootFolder + QLatin1Char('/') + folders[folder].folder + QLatin1Char('/') +
                         imageFileName(ctx.records.PdsInfo.FilePrefix, i, folders[folder].ending);
    SaveOptions options;
    options.qualityFactor = kJpegQuality;
    options.durable = false;
    run.made.expect(path);
    const ImageResult saved =
        image.isNull() ? ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("画像の大きさが0です。"))
                       : saveImage(image, path, SaveFormat::Jpeg, options);
    if (!saved.ok())
        return run.fail(kStep, path, saved.message);
    run.made.note(path);
    if (!run.bytes.add(fileLength(path)))
        return run.fail(kStep, path, byteCountOverflowText());
    return true;
}

QString tooLargeText()
{
    return QStringLiteral("画像の大きさが扱える範囲を超えています。");
}

std::optional<int16_t> scaledToClass(int value, int base)
{
    return roundToInt16(double(value) * base / 860.0);
}

// The framed image at classes E and L, scaled from class F; their sizes (and the picture's
// inside a mat) go into the settings. classL receives the class L image.
bool writeClassImages(const SiteContext& ctx, SiteRun& run, int i, FrameKind kind, const QImage& canvas, QImage& classL)
{
    PdsPictureSetting& pic = ctx.records.PdsPictures[size_t(i)];
    for (int k = 1; k <= 2; ++k) {
        const int base = classBase(k);
        const auto w = scaledToClass(pic.FramedW[0], base);
        const auto h = scaledToClass(pic.FramedH[0], base);
        if (!w || !h)
            return run.fail(kStep, QString(), tooLargeText());
        pic.FramedW[k] = *w;
        pic.FramedH[k] = *h;
        if (kind != FrameKind::NoMat) {
            const auto iw = scaledToClass(pic.PicW[0], base);
            const auto ih = scaledToClass(pic.PicH[0], base);
            if (!iw || !ih)
                return run.fail(kStep, QString(), tooLargeText());
            pic.PicW[k] = *iw;
            pic.PicH[k] = *ih;
        }
        const QImage image = resized(canvas, *w, *h);
        if (!saveSiteImage(ctx, run, image, i, k))
            return false;
        if (k == 2)
            classL = image;
    }
    return true;
}

// The thumbnail, from the class L image: its longer side thumbBase scaled as the framed
// image's longer side is to class F's base.
bool writeThumbnailImage(const SiteContext& ctx, SiteRun& run, int i, const QImage& classL, QSize recSize,
                         int thumbBase)
{
    PdsPictureSetting& pic = ctx.records.PdsPictures[size_t(i)];
    const bool landscape = recSize.height() < recSize.width();
    const int longer = pic.FramedH[0] < pic.FramedW[0] ? pic.FramedW[0] : pic.FramedH[0];
    const auto n = roundToInt32(double(thumbBase) * longer / 860.0);
    std::optional<int16_t> tw;
    std::optional<int16_t> th;
    if (n && pic.FramedW[0] > 0 && pic.FramedH[0] > 0) {
        tw = landscape ? roundToInt16(*n) : roundToInt16(double(*n) * pic.FramedW[0] / pic.FramedH[0]);
        th = landscape ? roundToInt16(double(*n) * pic.FramedH[0] / pic.FramedW[0]) : roundToInt16(*n);
    }
    if (!tw || !th)
        return run.fail(kStep, QString(), tooLargeText());
    pic.ThumbImageW = *tw;
    pic.ThumbImageH = *th;
    return saveSiteImage(ctx, run, resized(classL, *tw, *th), i, 6);
}

// The unframed picture at the three classes, its longer side the class's base.
bool writeEnlargedImages(const SiteContext& ctx, SiteRun& run, int i, const QImage& source, QSize recSize)
{
    PdsPictureSetting& pic = ctx.records.PdsPictures[size_t(i)];
    const bool landscape = recSize.height() < recSize.width();
    for (int k = 0; k < 3; ++k) {
        const int base = classBase(k);
        const double w = recSize.width();
        const double h = recSize.height();
        const auto ew = landscape ? roundToInt16(base) : roundToInt16(w * base / h);
        const auto eh = landscape ? roundToInt16(h * base / w) : roundToInt16(base);
        if (!ew || !eh)
            return run.fail(kStep, QString(), tooLargeText());
        pic.EnlargedW[k] = *ew;
        pic.EnlargedH[k] = *eh;
        if (!saveSiteImage(ctx, run, resized(source, *ew, *eh), i, 3 + k))
            return false;
    }
    return true;
}

void storeFrameSizes(PdsPictureSetting& pic, const FrameSizes& sizes)
{
    pic.FramedW[0] = sizes.imageWidth;
    pic.FramedH[0] = sizes.imageHeight;
    if (sizes.hasInner) {
        pic.PicW[0] = sizes.innerWidth;
        pic.PicH[0] = sizes.innerHeight;
    }
    if (sizes.frameAspect)
        pic.FrameAspect = *sizes.frameAspect;
}

// What picture i's source and its frame picture are resized to, at the most: the enlarged
// image of class F and the picture inside its frame; the frame picture stretched (turned
// when its orientation differs) over the framed image. Their decodes need cover no more.
struct SourceCovers
{
    QSize source;
    QSize frame;
};

SourceCovers sourceCovers(const SiteContext& ctx, int i, FrameKind kind, QSize sourceSize, QSize frameSize)
{
    SourceCovers covers;
    const FrameInputs in = frameInputsFor(ctx, i, sourceSize, frameSize);
    const QSize rec(in.picWidth, in.picHeight);
    if (rec.isEmpty())
        return covers;
    const bool landscape = rec.height() < rec.width();
    const double base = classBase(0);
    const int ew = landscape ? int(base) : int(std::ceil(rec.width() * base / rec.height()));
    const int eh = landscape ? int(std::ceil(rec.height() * base / rec.width())) : int(base);
    covers.source = QSize(ew, eh);
    if (const auto s = frameSizes(kind, in)) {
        const int pw = kind == FrameKind::NoMat ? s->imageWidth - 2 * s->frameWidth : s->innerWidth;
        const int ph = kind == FrameKind::NoMat ? s->imageHeight - 2 * s->frameWidth : s->innerHeight;
        covers.source = covers.source.expandedTo(QSize(pw, ph));
        if (kind == FrameKind::FramePicture) {
            const bool turned = (s->innerWidth > s->innerHeight) != (in.framePicWidth > in.framePicHeight);
            covers.frame = turned ? QSize(s->imageHeight, s->imageWidth) : QSize(s->imageWidth, s->imageHeight);
        }
    }
    // A size the arithmetic cannot give (a zero or overflowing field) leaves the decode whole.
    if (covers.source.width() <= 0 || covers.source.height() <= 0)
        covers.source = QSize();
    if (covers.frame.width() <= 0 || covers.frame.height() <= 0)
        covers.frame = QSize();
    return covers;
}

// The full size of the picture at path: its record's when set, else its header's.
QSize headerSize(const QString& path)
{
    const ImageInfo info = readImageInfo(path);
    return info.ok() ? info.size : QSize();
}

// Loads picture i (and its frame picture), each decoded once and no larger than its
// largest output needs, composes the framed image and writes all its images. False when
// the build stops; a picture without a mat that cannot be written is passed over and listed.
bool makePictureImages(const SiteContext& ctx, SiteRun& run, int i, int thumbBase, ReadBuffers& buffers)
{
    PdsPictureSetting& pic = ctx.records.PdsPictures[size_t(i)];
    QString why; // the reader's, in the user's words
    auto loadFailure = [&](const QString& failedFile, bool missingCopy) {
        if (missingCopy) {
            run.failureShown = true;
            return run.fail(kStep, failedFile, QStringLiteral("画像ファイルがありません。"));
        }
        QString reason = QStringLiteral("絵のファイルを読み込めません。");
        if (!why.isEmpty())
            reason += QLatin1Char('\n') + why;
        return run.fail(kStep, failedFile, reason);
    };
    auto knownSize = [&](int index, const QString& path) {
        const orvi::PictureInfo& rec = ctx.pics[size_t(index)];
        return rec.PicWidth > 0 && rec.PicHeight > 0 ? QSize(rec.PicWidth, rec.PicHeight) : headerSize(path);
    };
    QString file;
    bool missingCopy = false;
    const QString path = sourcePath(ctx, i, &file, &missingCopy);
    if (path.isEmpty())
        return loadFailure(file, missingCopy);
    const QSize sourceSize = knownSize(i, path);
    const FrameKind kind = frameKindOf(pic);
    int frameIndex = -1;
    QString frameFile;
    bool frameMissing = false;
    QString framePath;
    QSize frameSize;
    if (kind == FrameKind::FramePicture) {
        frameIndex = pic.FramePicNo - 1;
        if (frameIndex >= 0 && frameIndex < orvi::kMaxPictures) {
            framePath = sourcePath(ctx, frameIndex, &frameFile, &frameMissing);
            if (!framePath.isEmpty())
                frameSize = knownSize(frameIndex, framePath);
        }
    }
    const SourceCovers covers = sourceCovers(ctx, i, kind, sourceSize, frameSize);
    QSize sourceFull;
    const QImage source = decode(path, covers.source, &sourceFull, &buffers, &why);
    if (source.isNull())
        return loadFailure(file, false);
    QImage framePicture;
    QSize frameFull;
    if (kind == FrameKind::FramePicture) {
        if (frameIndex < 0 || frameIndex >= orvi::kMaxPictures)
            return run.fail(kStep, QString(), QStringLiteral("額にする絵の番号が正しくありません。"));
        if (!framePath.isEmpty())
            framePicture = decode(framePath, covers.frame, &frameFull, &buffers, &why);
        if (framePicture.isNull())
            return loadFailure(frameFile, frameMissing);
    }
    const Composition composed = composeFramedImage(kind, frameInputsFor(ctx, i, sourceFull, frameFull), source,
                                                    framePicture, ctx.programFolder);
    if (composed.sizesKnown)
        storeFrameSizes(pic, composed.sizes);
    if (composed.ok() && WriteSiteImages(ctx, run, i, kind, composed.canvas, source, thumbBase, sourceFull))
        return true;
    if (kind == FrameKind::NoMat) {
        // A picture without a mat is passed over: the build goes on and lists it at its end.
        if (run.failure && run.failure->reason == byteCountOverflowText())
            return false;
        run.failure.reset();
        run.notWritten << QStringLiteral("絵 %1 (%2) の画像").arg(i + 1).arg(ctx.pics[size_t(i)].FileName);
        return true;
    }
    if (!run.failure)
        run.fail(kStep, composed.file, composed.error);
    return false;
}

} // namespace

QImage LoadSitePicture(const SiteContext& ctx, int i, QString* file, bool* missingCopy)
{
    const QString path = sourcePath(ctx, i, file, missingCopy);
    return path.isEmpty() ? QImage() : decode(path, QSize(), nullptr);
}

bool CheckSitePictures(const SiteContext& ctx, SiteRun& run)
{
    const int count = std::clamp<int>(ctx.records.PdsInfo.PicCount, 0, kPdsMaxPictures);
    auto readable = [&](int index) {
        QString file;
        bool missingCopy = false;
        const QString path = sourcePath(ctx, index, &file, &missingCopy);
        QFile f(path);
        if (!path.isEmpty() && openRegularFile(f) && !f.read(16).isEmpty())
            return true;
        if (missingCopy) {
            run.failureShown = true;
            return run.fail(kStep, file, QStringLiteral("画像ファイルがありません。"));
        }
        return run.fail(kStep, file, QStringLiteral("絵のファイルを読み込めません。"));
    };
    for (int i = 0; i < count; ++i) {
        if (!readable(i))
            return false;
        const PdsPictureSetting& pic = ctx.records.PdsPictures[size_t(i)];
        const int frameIndex = pic.FramePicNo - 1;
        if (frameKindOf(pic) == FrameKind::FramePicture && frameIndex >= 0 && frameIndex < orvi::kMaxPictures &&
            !readable(frameIndex))
            return false;
    }
    return true;
}

int ThumbnailBaseSize(const PdsRecords& records)
{
    int widest = 0;
    for (int p = 0; p < records.PageCount && p < kPdsMaxPages; ++p)
        widest = std::max<int>(widest, records.PdsPages[size_t(p)].ThumbsPerRow);
    return widest > 0 ? 990 / widest : 0;
}

FrameKind frameKindOf(const PdsPictureSetting& pic)
{
    if (pic.FramePicNo != 0)
        return FrameKind::FramePicture;
    return pic.NoMat == 1 ? FrameKind::NoMat : FrameKind::Mat;
}

FrameInputs frameInputsOf(const SiteContext& ctx, int i, const QImage& source, const QImage& framePicture)
{
    return frameInputsFor(ctx, i, source.size(), framePicture.size());
}

namespace {
FrameInputs frameInputsFor(const SiteContext& ctx, int i, QSize sourceSize, QSize frameSize)
{
    const PdsSettings& info = ctx.records.PdsInfo;
    const PdsPictureSetting& pic = ctx.records.PdsPictures[size_t(i)];
    FrameInputs in;
    in.referenceSizeMm = info.ReferenceSize;
    in.sizeExponent = info.SizeExponent;
    in.frameWidthMode = info.FrameWidthMode;
    in.picSizeMm = pic.PicSizeMm;
    in.frameSizeMm = pic.FrameSizeMm;
    in.matBevelMm = pic.MatBevelMm;
    in.matBevelColor = pic.MatBevelColor;
    in.backColor = pic.BgColor;
    in.frameShapeNo = pic.FrameShape;
    in.frameWidthMm = pic.FrameWidthMm;
    in.fitToPicture = pic.FitFrameToPicture;
    in.frameAspect = pic.FrameAspect;
    in.frameHue = pic.FrameHue;
    in.frameSaturation = pic.FrameSaturation;
    in.frameContrast = pic.FrameContrast;
    in.matColor = pic.MatColor;
    const QSize size = recordSize(ctx.pics[size_t(i)], sourceSize);
    in.picWidth = size.width();
    in.picHeight = size.height();
    const int frameIndex = pic.FramePicNo - 1;
    if (frameIndex >= 0 && frameIndex < orvi::kMaxPictures) {
        const QSize frameRecord = recordSize(ctx.pics[size_t(frameIndex)], frameSize);
        in.framePicWidth = frameRecord.width();
        in.framePicHeight = frameRecord.height();
    }
    return in;
}
} // namespace

bool WriteSiteImages(const SiteContext& ctx, SiteRun& run, int i, FrameKind kind, const QImage& canvas,
                     const QImage& source, int thumbBase, QSize sourceFullSize)
{
    if (!saveSiteImage(ctx, run, canvas, i, 0))
        return false;
    QImage classL;
    if (!writeClassImages(ctx, run, i, kind, canvas, classL))
        return false;
    const QSize recSize = recordSize(ctx.pics[size_t(i)], sourceFullSize.isValid() ? sourceFullSize : source.size());
    return writeThumbnailImage(ctx, run, i, classL, recSize, thumbBase) &&
           writeEnlargedImages(ctx, run, i, source, recSize);
}

bool MakeSiteImages(const SiteContext& ctx, SiteRun& run)
{
    const PdsSettings& info = ctx.records.PdsInfo;
    for (const ImageFolder& folder : imageFolders()) {
        const QString path = info.RootFolder + QLatin1Char('/') + folder.folder;
        if (const QString why = ensureSiteFolder(path, run.made); !why.isEmpty())
            return run.fail(kStep, path, why);
    }
    const int thumbBase = ThumbnailBaseSize(ctx.records);
    if (thumbBase <= 0)
        return run.fail(kStep, QString(), QStringLiteral("サムネイルの1行の数が0のページしかありません。"));

    const int count = std::clamp<int>(info.PicCount, 0, kPdsMaxPictures);
    // The pictures are independent: each is made on a core of its own with a run of its
    // own (its own settings slot is all it changes), and the runs are joined in picture
    // order, so the build stops at the first picture that failed as it would one by one.
    std::vector<SiteRun> runs(static_cast<size_t>(count));
    // The bar takes the value of each picture begun one by one, as the pictures finish.
    int shown = 0;
    auto showUpTo = [&](int started) {
        for (; shown <= std::min(started, count - 1); ++shown)
            ctx.reportProgress(float(shown * 90) / float(count) + 2);
    };
    showUpTo(0);
    ParallelJobsOptions jobs;
    jobs.onDone = showUpTo;
    ReadBuffers buffers;
    const QList<bool> made = runWindowJobs(
        count, [&](int i) { return makePictureImages(ctx, runs[size_t(i)], i, thumbBase, buffers); }, jobs);
    // What every picture wrote is the build's, also beyond a picture that failed.
    for (const SiteRun& one : runs)
        run.made.add(one.made);
    for (int i = 0; i < count; ++i) {
        SiteRun& one = runs[size_t(i)];
        run.notWritten << one.notWritten;
        if (!made[i]) {
            run.failure = one.failure;
            run.failureShown = one.failureShown;
            if (!run.failure)
                run.fail(kStep, QString(), QString());
            return false;
        }
        if (!run.bytes.add(one.bytes.value()))
            return run.fail(kStep, QString(), byteCountOverflowText());
    }
    // The images are complete when they are on the disk: one flush for all of them.
    if (QString why; count > 0 && !flushBesideWindow(info.RootFolder, &why))
        return run.fail(kStep, info.RootFolder, why);
    return true;
}

} // namespace zv::exhibition
