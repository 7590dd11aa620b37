#include "app/mainwindow/viewing/displaycopies.h"

#include "app/foundation/derivednames.h"
#include "app/mainwindow/viewing/viewlayout.h"
#include "control/base/derivednames.h"
#include "platform/fs/attributes.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageops.h"
#include "platform/imaging/imagereasons.h"
#include "platform/imaging/imagesave.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace zv {

namespace {

// Quality factor of the display copies (the imaging component's scale, 2 best .. 255).
constexpr int kCopyQualityFactor = 20;

bool isPlainFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The copy may stand in for its source only while it is at least as new as the source.
bool copyUsable(const QString& copy, const QString& source)
{
    const QFileInfo c(copy), s(source);
    if (!c.isFile())
        return false;
    return !s.exists() || c.lastModified() >= s.lastModified();
}

void removeOtherSizes(const QString& copyPath, const QString& prefix)
{
    const QFileInfo copy(copyPath);
    QDir dir = copy.dir();
    if (prefix.isEmpty())
        return;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString path = dir.filePath(name);
        if (path.compare(copyPath, Qt::CaseInsensitive) != 0)
            QFile::remove(path);
    }
}

// A display copy waiting to be written: the picture as shown, and the source's time when
// it was read, so that a copy of a source changed meanwhile is not kept.
struct CopyJob
{
    QImage image;
    QString path, prefix, source;
    QDateTime sourceStamp;
};

QDateTime stampOf(const QString& path)
{
    return QFileInfo(path).lastModified();
}

void writeCopy(const CopyJob& job)
{
    // The copy is a cache: any failure leaves no copy, and it is tried again next time.
    const QFileInfo copy(job.path);
    const QString folder = copy.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (QDir().mkpath(folder))
            setHiddenListed(QFileInfo(folder).absolutePath(), QFileInfo(folder).fileName(), true);
    }
    removeOtherSizes(job.path, job.prefix);
    SaveOptions options;
    options.qualityFactor = kCopyQualityFactor;
    const auto bytes = encodeImage(job.image, SaveFormat::Jpeg, options);
    if (!bytes)
        return;
    // A read-only old copy is replaced by a plain one.
    if (copy.exists() && !copy.permissions().testFlag(QFileDevice::WriteOwner))
        setFileAttributes(job.path, 0);
    if (!writeFileAtomically(job.path, *bytes))
        return;
    if (stampOf(job.source) != job.sourceStamp)
        QFile::remove(job.path);
}

// Writes the display copies one after another on a thread of its own, so that showing a
// picture never waits for the encoding and the disk. A copy still waiting is handed out
// from memory. The queue is drained before the program ends.
class CopyWriter
{
public:
    ~CopyWriter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void add(CopyJob job)
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_changed.notify_all();
    }

    // The newest waiting copy at path made from the source as it is now.
    QImage waiting(const QString& path, const QDateTime& sourceStamp) const
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_jobs.rbegin(); it != m_jobs.rend(); ++it)
            if (it->path == path)
                return it->sourceStamp == sourceStamp ? it->image : QImage();
        if (m_writing && m_current.path == path && m_current.sourceStamp == sourceStamp)
            return m_current.image;
        return {};
    }

    void finish()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_jobs.empty() && !m_writing; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            m_current = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_writing = true;
            lock.unlock();
            writeCopy(m_current);
            lock.lock();
            m_writing = false;
            m_current = {};
            m_changed.notify_all();
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<CopyJob> m_jobs;
    CopyJob m_current; // being written (m_writing)
    bool m_writing = false;
    bool m_stop = false;
    std::thread m_thread;
};

CopyWriter& copyWriter()
{
    static CopyWriter writer;
    return writer;
}

} // namespace

DisplayCopyPlan planDisplayCopy(const DisplayCopyContext& context, int picWidth, int picHeight, bool nonOverScan,
                                const QString& fileName)
{
    DisplayCopyPlan plan;
    const qint64 pixels = qint64(picWidth) * picHeight;
    if (context.albumOpenMode.compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0 ||
        context.heightGradeDispPicture != 0 || !(double(pixels) > context.copyThreshold) || picWidth <= 0 ||
        picHeight <= 0 || context.fullScreenWidth <= 0 || context.fullScreenHeight <= 0)
        return plan;
    const float pa = float(picWidth) / float(picHeight);
    const float sa = float(context.fullScreenWidth) / float(context.fullScreenHeight);
    const float rel = pa / sa;
    const bool fitted = nonOverScan || rel > context.overScan || 1 / rel > context.overScan;
    int w = 0, h = 0;
    if (fitted == (pa > sa)) {
        w = context.fullScreenWidth;
        h = roundPx(w / double(pa));
    } else {
        h = context.fullScreenHeight;
        w = roundPx(h * double(pa));
    }
    plan.path = GetResizedCopyPath(context.pFolder, fileName, w, h, context.heightGradeDispPicture);
    if (plan.path.isEmpty())
        return plan;
    plan.wanted = true;
    plan.prefix = GetPathWithoutDot(fileName);
    plan.width = w;
    plan.height = h;
    return plan;
}

QString viewSourcePath(const QString& albumFolder, const QString& infoFolder, const QString& fileName, bool picModified,
                       int aviExcuteEnable)
{
    if (!picModified)
        return albumFolder + QLatin1Char('/') + fileName;
    const QString current = orvi::GetRotatedFilePath(infoFolder, fileName, aviExcuteEnable);
    if (isPlainFile(current))
        return current;
    const QString older = orvi::GetOldRotatedFilePath(infoFolder, fileName);
    if (isPlainFile(older))
        return older;
    return {};
}

void finishDisplayCopies()
{
    copyWriter().finish();
}

QString viewFailureReason(const ViewPicture& picture)
{
    if (picture.ok())
        return {};
    if (!picture.result.ok())
        return imageReasonForUser(picture.result);
    return imageReasonForUser(ImageResult::failure(ImageStatus::NotAPicture, {}));
}

ViewPicture loadForView(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize)
{
    ViewPicture v;
    if (sourcePath.isEmpty()) {
        v.result = ImageResult::failure(ImageStatus::FileMissing, QStringLiteral("not a readable file"));
        return v;
    }
    if (plan.wanted) {
        const QDateTime stamp = stampOf(sourcePath);
        const QImage waiting = copyWriter().waiting(plan.path, stamp);
        if (!waiting.isNull()) {
            v.image = waiting;
            v.pixelSize = waiting.size();
            return v;
        }
        if (copyUsable(plan.path, sourcePath)) {
            ImageLoad copy = loadImage(plan.path);
            if (copy.ok()) {
                v.image = copy.image;
                v.pixelSize = copy.image.size();
                return v;
            }
        }
        ImageLoad source = loadImageForSize(sourcePath, QSize(plan.width, plan.height));
        v.result = source.result;
        if (!source.ok())
            return v;
        v.image = resized(source.image, plan.width, plan.height);
        v.pixelSize = v.image.size();
        v.incomplete = source.incomplete;
        // A copy of what decoded of a damaged file would later pass for the whole picture.
        if (v.incomplete.isEmpty())
            copyWriter().add({v.image, plan.path, plan.prefix, sourcePath, stamp});
        return v;
    }
    // Decoded to cover the pane, or where that would hold too much, the size the picture is drawn.
    if (!coverSize.isEmpty()) {
        const ImageInfo info = readImageInfo(sourcePath);
        if (info.ok())
            coverSize = fittedViewCover(info.size, coverSize);
    }
    ImageLoad source = coverSize.isEmpty() ? loadImage(sourcePath) : loadImageForSize(sourcePath, coverSize);
    v.result = source.result;
    if (!source.ok())
        return v;
    v.image = source.image;
    v.pixelSize = source.fullSize.isValid() ? source.fullSize : source.image.size();
    v.incomplete = source.incomplete;
    return v;
}

namespace {

bool regionType(ImageType type)
{
    // An icon's PNG picture is read in rectangles like any PNG (a bitmap entry is at most 256 x 256).
    return type == ImageType::Jpeg || type == ImageType::Png || type == ImageType::Tiff || type == ImageType::Gif ||
           type == ImageType::Bmp || type == ImageType::Ico || type == ImageType::Cur;
}

} // namespace

bool readInRegions(const QString& sourcePath)
{
    const ImageInfo info = readImageInfo(sourcePath);
    return info.ok() && regionType(info.type);
}

ViewPicture loadForActualSize(const QString& sourcePath, double factor, QSize paneSize)
{
    ViewPicture v;
    if (sourcePath.isEmpty()) {
        v.result = ImageResult::failure(ImageStatus::FileMissing, QStringLiteral("not a readable file"));
        return v;
    }
    const ImageInfo info = readImageInfo(sourcePath);
    if (info.ok() && regionType(info.type) && !actualSizeHeldWhole(info.size, factor) && !paneSize.isEmpty()) {
        const ImageLoad load = loadImageForSize(sourcePath, paneSize);
        v.result = load.result;
        if (!load.ok())
            return v;
        v.image = load.image;
        v.pixelSize = info.size;
        v.overview = true;
        v.incomplete = load.incomplete;
        return v;
    }
    const QSize cover = info.ok() ? actualSizeCover(info.size, factor) : QSize();
    const ImageLoad load = cover.isEmpty() ? loadImage(sourcePath) : loadImageForSize(sourcePath, cover);
    v.result = load.result;
    if (!load.ok())
        return v;
    v.image = load.image;
    v.pixelSize = cover.isEmpty() || !load.fullSize.isValid() ? load.image.size() : load.fullSize;
    v.incomplete = load.incomplete;
    return v;
}

} // namespace zv
