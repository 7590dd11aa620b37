#include "app/foundation/journal/journalfolders.h"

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
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

// The folder is protected itself, or holds it: either way its operation would reach it.
bool isOrHolds(const QString& folder, const QString& protectedFolder)
{
    if (protectedFolder.isEmpty())
        return false;
    if (isSameFolder(folder, protectedFolder))
        return true;
    for (const QString& p : {QDir::cleanPath(protectedFolder), QFileInfo(protectedFolder).canonicalFilePath()})
        if (!p.isEmpty() && p.startsWith(folder + QLatin1Char('/')))
            return true;
    return false;
}

// A symbolic link stands somewhere on the way to the folder (the folder itself included).
bool reachedThroughLink(const QString& clean)
{
    for (qsizetype slash = clean.indexOf(QLatin1Char('/'), 1);; slash = clean.indexOf(QLatin1Char('/'), slash + 1)) {
        if (QFileInfo(slash < 0 ? clean : clean.left(slash)).isSymLink())
            return true;
        if (slash < 0)
            return false;
    }
}

} // namespace

QString unsafeOperationFolder(const QString& folder, const QString& dataFolder, bool mountPointAllowed)
{
    const QString clean = QDir::cleanPath(folder);
    if (folder.isEmpty() || clean == QLatin1String("/") || !QDir::isAbsolutePath(clean))
        return QStringLiteral("root");
    if (isOrHolds(clean, QDir::homePath()))
        return QStringLiteral("home folder");
    if (isOrHolds(clean, dataFolder))
        return QStringLiteral("data folder");
    if (reachedThroughLink(clean))
        return QStringLiteral("symbolic link");
    if (!mountPointAllowed && isMountPoint(clean))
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
    return table && FindStockEntry(folder, table->count, table->rows) >= 0;
}

} // namespace zv
