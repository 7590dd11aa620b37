/*
 * Tells why a folder may not be acted on as a whole by an operation (a short reason, empty when
 * none), and whether a folder is an album, by its own information or by an entry in the stock
 * table.
 */
#include "app/foundation/journalfolders.h"

#include "app/foundation/stocklookup.h"
#include "control/base/albuminfofiles.h"
#include "control/stock/stockinfofile.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/pathjoin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace zv {

namespace {

// A file system is mounted on the folder (its device differs from its parent's), or it
// is the root of all.
bool isMountPoint(const QString& folder)
{
    struct stat self = {}, parent = {};
    const QString up = QFileInfo(folder).path();
    if (::stat(QFile::encodeName(folder).constData(), &self) != 0 ||
        ::stat(QFile::encodeName(up).constData(), &parent) != 0)
        return false;
    // Equal devices with equal inodes mean the folder is its own parent: for "/", QFileInfo path()
    // gives "/" again, so the root counts as a mount point.
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

} // namespace

QString unsafeOperationFolder(const QString& folder, const QString& dataFolder)
{
    const QString clean = QDir::cleanPath(folder);
    // An empty path is treated as the root, so it is always refused.
    if (folder.isEmpty() || clean == QLatin1String("/"))
        return QStringLiteral("root");
    if (isSameFolder(clean, QDir::homePath()))
        return QStringLiteral("home folder");
    if (isSameFolder(clean, dataFolder))
        return QStringLiteral("data folder");
    // Tested before the mount point, whose stat follows a link to where it leads.
    if (QFileInfo(clean).isSymLink())
        return QStringLiteral("symbolic link");
    if (isMountPoint(clean))
        return QStringLiteral("mount point");
    return {};
}

bool isAlbumOrStockedFolder(const QString& folder, const QString& stockRoot)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    if (orvi::HoldsAlbumInformation(folder))
        return true;
    if (stockRoot.isEmpty())
        return false;
    QFile file(childPath(stockRoot, orvi::StockInfoFile::kFileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<orvi::StockInfoFile::Table> table = orvi::StockInfoFile::decode(file.readAll());
    // A table that cannot be read or decoded counts as no entry, so the folder is not stocked.
    return table && FindStockEntry(folder, table->count, table->rows) >= 0;
}

} // namespace zv
