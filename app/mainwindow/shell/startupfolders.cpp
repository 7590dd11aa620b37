#include "app/mainwindow/shell/startupfolders.h"

#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <cmath>

namespace zv {

namespace {
constexpr double kUnknownDiskSize = 10000000000.0;
}

bool makeStartFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return false;
    if (!info.exists() && !makeFolder(path).ok())
        return false;
    const int attrs = fileAttributes(path);
    if (attrs >= 0 && (attrs & Attr::Hidden))
        setFileAttributes(path, Attr::Normal);
    return true;
}

bool emptyWorkFolder(const QString& workFolder, const QString& dataFolder)
{
    const QFileInfo info(workFolder);
    if (info.isSymLink() || !info.isDir())
        return false;
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (parent.isEmpty() || parent != QFileInfo(dataFolder).canonicalFilePath())
        return false;
    QList<DirEntry> entries;
    dirList(workFolder + QStringLiteral("/*"), Attr::Hidden, entries);
    for (const DirEntry& e : entries) {
        if (!(e.attributes & Attr::Directory))
            removeFile(workFolder + QLatin1Char('/') + e.name);
    }
    return true;
}

double QueryDiskTotalSize(const QString& path)
{
    const QStorageInfo storage(path);
    return storage.isValid() && storage.isReady() && storage.bytesTotal() > 0 ? double(storage.bytesTotal())
                                                                              : kUnknownDiskSize;
}

double QueryDiskFreeSpace(const QString& path)
{
    const QStorageInfo storage(path);
    return storage.isValid() && storage.isReady() && storage.bytesAvailable() >= 0 ? double(storage.bytesAvailable())
                                                                                   : kUnknownDiskSize;
}

double stockSizeDefault(double diskTotalBytes)
{
    return 300000000.0 + std::floor(diskTotalBytes * 0.01 / 100000000.0) * 100000000.0;
}

} // namespace zv
