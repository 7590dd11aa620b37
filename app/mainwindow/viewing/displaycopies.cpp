#include "app/mainwindow/viewing/displaycopies.h"

#include "app/foundation/derivednames.h"
#include "app/mainwindow/viewing/viewlayout.h"
#include "control/base/derivednames.h"
#include "platform/fs/attributes.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageops.h"
#include "platform/imaging/imagesave.h"

#include <QDir>
#include <QFileInfo>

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

ViewPicture loadForView(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize)
{
    ViewPicture v;
    if (sourcePath.isEmpty())
        return v;
    if (plan.wanted && copyUsable(plan.path, sourcePath)) {
        ImageLoad copy = loadImage(plan.path);
        if (copy.ok()) {
            v.image = copy.image;
            v.pixelSize = copy.image.size();
            return v;
        }
    }
    if (plan.wanted) {
        ImageLoad source = loadImageForSize(sourcePath, QSize(plan.width, plan.height));
        if (!source.ok())
            return v;
        v.image = resized(source.image, plan.width, plan.height);
        v.pixelSize = v.image.size();
        // The copy is a cache: any failure below leaves the picture shown from memory and
        // the copy is tried again next time.
        const QFileInfo copy(plan.path);
        const QString folder = copy.absolutePath();
        if (!QFileInfo(folder).isDir()) {
            if (QDir().mkpath(folder))
                setHiddenListed(QFileInfo(folder).absolutePath(), QFileInfo(folder).fileName(), true);
        }
        removeOtherSizes(plan.path, plan.prefix);
        SaveOptions options;
        options.qualityFactor = kCopyQualityFactor;
        if (!saveImage(v.image, plan.path, SaveFormat::Jpeg, options).ok()) {
            if (copy.exists())
                setFileAttributes(plan.path, 0);
            saveImage(v.image, plan.path, SaveFormat::Jpeg, options);
        }
        return v;
    }
    ImageLoad source = coverSize.isEmpty() ? loadImage(sourcePath) : loadImageForSize(sourcePath, coverSize);
    if (!source.ok())
        return v;
    v.image = source.image;
    v.pixelSize = source.fullSize.isValid() ? source.fullSize : source.image.size();
    return v;
}

} // namespace zv
