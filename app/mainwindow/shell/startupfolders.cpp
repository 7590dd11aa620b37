/*
 * Prepares the folders and disk figures used at start. makeStartFolder creates a folder if needed
 * and clears its hidden attribute. emptyWorkFolder clears a work folder only when it sits directly
 * in the data folder. The disk queries fall back to a fixed size when the volume cannot be read,
 * and stockSizeDefault turns a disk size into the default stock limit. A failure gives false, with
 * the reason written to why when why is given.
 */
#include "app/mainwindow/shell/startupfolders.h"

#include "app/foundation/startupvalues.h"

#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <cmath>

namespace zv {

namespace {
// Stands for the size or free space of a volume that cannot be read, so each query still returns a
// number.
constexpr double kUnknownDiskSize = 10000000000.0;
}

bool makeStartFolder(const QString& path, QString* why)
{
    const QFileInfo info(path);
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    // A symbolic link is refused before the existence test, since QFileInfo::exists follows links.
    if (info.isSymLink())
        return fail(QStringLiteral("シンボリックリンクになっています。"));
    if (info.exists() && !info.isDir())
        return fail(QStringLiteral("同じ名前のファイルがあります。"));
    if (!info.exists()) {
        // Only a missing folder is created; a non-empty text from makeFolderPath is its reason for
        // failing.
        if (const QString reason = makeFolderPath(path); !reason.isEmpty())
            return fail(reason);
    }
    const int attrs = fileAttributes(path);
    // A negative result means the attributes could not be read, and they are then left alone.
    if (attrs >= 0 && (attrs & Attr::Hidden))
        setFileAttributes(path, Attr::Normal);
    return true;
}

bool emptyWorkFolder(const QString& workFolder, const QString& dataFolder, QString* why)
{
    const QFileInfo info(workFolder);
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (info.isSymLink())
        return fail(QStringLiteral("シンボリックリンクになっています。"));
    if (!info.isDir())
        return fail(QStringLiteral("フォルダではありません。"));
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    // Both folders are compared by canonical path, so a path through links or ".." is judged by
    // where it really leads; a parent that cannot be resolved fails.
    if (parent.isEmpty() || parent != QFileInfo(dataFolder).canonicalFilePath())
        return fail(QStringLiteral("データフォルダの中にありません。"));
    QList<DirEntry> entries;
    dirList(workFolder + QStringLiteral("/*"), Attr::Hidden | Attr::Directory, entries);
    // The folders a killed folder transfer left with its saved information ("backup-" and six
    // characters: a pending merge keeps that information in its journal) go too.
    static const QRegularExpression ownFolder(QStringLiteral("^backup-[A-Za-z0-9]{6}$"));
    // Every entry that is not a folder is removed. A folder is deleted with its contents only when
    // it is not a link and is named "backup-" plus six letters or digits; any other folder stays.
    for (const DirEntry& e : entries) {
        if (!(e.attributes & Attr::Directory))
            removeFile(workFolder + QLatin1Char('/') + e.name);
        else if (!e.isSymlink && ownFolder.match(e.name).hasMatch())
            deleteTree(workFolder + QLatin1Char('/') + e.name);
    }
    return true;
}

double QueryDiskTotalSize(const QString& path)
{
    const QStorageInfo storage(path);
    // An invalid or unready volume, or one that reports no total size, gives kUnknownDiskSize.
    return storage.isValid() && storage.isReady() && storage.bytesTotal() > 0 ? double(storage.bytesTotal())
                                                                              : kUnknownDiskSize;
}

double QueryDiskFreeSpace(const QString& path)
{
    const QStorageInfo storage(path);
    // Unlike the total, zero free bytes is accepted as a real answer.
    return storage.isValid() && storage.isReady() && storage.bytesAvailable() >= 0 ? double(storage.bytesAvailable())
                                                                                   : kUnknownDiskSize;
}

double stockSizeDefault(double diskTotalBytes)
{
    // 300 MB plus 1 % of the disk, rounded down to whole 100 MB. A 500 GB disk gives 3e8 + 5e9 =
    // 5.3e9 bytes; an unknown disk gives 4e8.
    return 300000000.0 + std::floor(diskTotalBytes * 0.01 / 100000000.0) * 100000000.0;
}

} // namespace zv
