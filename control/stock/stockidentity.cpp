#include "control/stock/stockidentity.h"

#include "control/base/pathhelpers.h"
#include "control/stock/fsobject.h"
#include "control/stock/stockrows.h"
#include "platform/drives/driveservice.h"
#include "platform/text/datevalue.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>

namespace orvi {

namespace {

constexpr int16_t kFixed = int16_t(zv::DriveType::Fixed);

// "\abcd" after the drive letter: the shortest drive-independent part that identifies.
constexpr int kMinRelativeLength = 5;

bool ignoresCase(const QString& fileSystem)
{
    static const QStringList kCaseless{QStringLiteral("vfat"), QStringLiteral("msdos"), QStringLiteral("exfat"),
                                       QStringLiteral("ntfs"), QStringLiteral("ntfs3"), QStringLiteral("fuseblk")};
    return kCaseless.contains(fileSystem, Qt::CaseInsensitive);
}

double folderDate(const FileSystemObject& fso, const QString& folder, double unreadable)
{
    const QDateTime created = fso.GetFolderDateCreated(folder);
    return created.isValid() ? zv::dateValueFromDateTime(created) : unreadable;
}

// The rest of `path` after `prefixParts` leading path elements ("/a/b/c", 2 -> "/c");
// empty when the path has exactly that many elements, null when fewer.
QString afterElements(const QString& path, int prefixParts)
{
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() < prefixParts)
        return QString();
    QString rest;
    for (int i = prefixParts; i < parts.size(); ++i)
        rest = childPath(rest, parts[i]);
    return rest.isNull() ? QStringLiteral("") : rest;
}

} // namespace

QString StockIdentity::dropTrailingSlash(const QString& path)
{
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        return path.left(path.size() - 1);
    return path;
}

QString StockIdentity::relativeToDrive(const QString& path, const QString& driveName)
{
    const QString p = dropTrailingSlash(path);
    const QString d = dropTrailingSlash(driveName);
    if (p == d)
        return QStringLiteral("");
    if (d == QStringLiteral("/"))
        return p;
    if (p.startsWith(d + QLatin1Char('/')))
        return p.mid(d.size());
    return p;
}

QString StockIdentity::storedRelativePath(const QString& folderName, const zv::DriveInfo& medium)
{
    const QString path = dropTrailingSlash(folderName);
    if (!path.startsWith(QLatin1Char('/')))
        return path;
    // The mount that holds the stored path now counts only when it is the medium the path
    // was written under; otherwise it is a file system around the usual mount places (the
    // root, or "/run" of its own on systemd desktops).
    // A mount whose identity cannot be read now is taken as it is.
    const QString mount = zv::drives().driveName(path);
    if (!mount.isEmpty() && mount != QStringLiteral("/")) {
        const zv::DriveResult now = zv::drives().drive(mount);
        if (!now.ok() || (now.info.type == medium.type && now.info.serialNumber == medium.serialNumber &&
                          now.info.volumeName.compare(medium.volumeName, Qt::CaseInsensitive) == 0))
            return relativeToDrive(path, mount);
    }
    // The medium is not mounted now: strip the place removable media are usually mounted.
    if (path.startsWith(QStringLiteral("/run/media/"))) {
        const QString rest = afterElements(path, 4);
        if (!rest.isNull())
            return rest;
    }
    if (path.startsWith(QStringLiteral("/media/"))) {
        const QString rest = afterElements(path, 3);
        if (!rest.isNull())
            return rest;
    }
    if (path.startsWith(QStringLiteral("/mnt/"))) {
        const QString rest = afterElements(path, 2);
        if (!rest.isNull())
            return rest;
    }
    return path;
}

bool StockIdentity::longEnoughPath(const QString& path, const QString& driveName)
{
    return relativeToDrive(path, driveName).size() >= kMinRelativeLength;
}

bool StockIdentity::identifiable(const FolderIdentity& id, const QString& path)
{
    return id.driveType == kFixed || longEnoughPath(path, id.driveName) || id.serialNumber != 0 ||
           !id.volumeName.isEmpty();
}

bool StockIdentity::samePath(const QString& a, const QString& b, const QString& fileSystem)
{
    return a.compare(b, ignoresCase(fileSystem) ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

StockEntry StockIdentity::rowFor(const QString& folder, const FolderIdentity& id, int folderNo)
{
    StockEntry e;
    e.FolderName = folder;
    e.DateCreated = id.dateCreated;
    e.DriveType = id.driveType;
    e.SerialNumber = id.serialNumber;
    e.VolumeName = id.volumeName;
    e.FolderNo = int16_t(folderNo);
    return e;
}

StockIdentity::FolderIdentity StockIdentity::GetFolderDriveInfo(const QString& path, const QString& myDocumentFolder)
{
    FolderIdentity id;
    const FileSystemObject fso;
    id.driveName = fso.GetDriveName(path);
    if (id.driveName.isEmpty())
        return id;
    const zv::DriveResult drive = fso.GetDrive(id.driveName);
    if (!drive.ok())
        return id;
    id.ok = true;
    id.fileSystem = drive.info.fileSystem;
    id.driveType = int16_t(drive.info.type);
    id.serialNumber = drive.info.serialNumber;
    id.volumeName = drive.info.volumeName;
    const QString p = dropTrailingSlash(path);
    id.drvDirect = (!myDocumentFolder.isEmpty() && samePath(p, dropTrailingSlash(myDocumentFolder), id.fileSystem)) ||
                   samePath(p, dropTrailingSlash(drive.info.root), id.fileSystem);
    id.dateCreated = folderDate(fso, p, 0);
    return id;
}

int StockIdentity::FindStockEntry(const StockState& state, const QString& path, double date)
{
    // An empty table matches nothing: the drive is not asked (the folder tree asks this of
    // every folder it lists, and the drive's identity costs the mount table and the disk list).
    if (std::min<int>(state.StockN, state.StockTable.size()) <= 0)
        return -1;
    const FileSystemObject fso;
    const QString driveName = fso.GetDriveName(path);
    if (driveName.isEmpty())
        return -1;
    const zv::DriveResult drive = fso.GetDrive(driveName);
    if (!drive.ok())
        return -1;
    const QString p = dropTrailingSlash(path);
    const QString rel = relativeToDrive(p, driveName);
    const bool isRoot = rel.isEmpty();

    const int16_t type = int16_t(drive.info.type);
    const QString& fs = drive.info.fileSystem;
    const int rows = std::min<int>(state.StockN, state.StockTable.size());
    if (type == kFixed) {
        for (int i = 0; i < rows; ++i) {
            const StockEntry& row = state.StockTable[i];
            if (row.DriveType == kFixed && samePath(dropTrailingSlash(row.FolderName), p, fs))
                return i;
        }
        return -1;
    }
    const bool identifiableMedium =
        !drive.info.volumeName.isEmpty() || drive.info.serialNumber != 0 || rel.size() >= kMinRelativeLength;
    if (!identifiableMedium)
        return -1;
    // Only a medium's rows are told apart by the folder's creation date, and only a row of the
    // same medium asks for it: a fixed drive's path alone decides, and the folder tree asks
    // this of each of thousands of folders.
    std::optional<double> compareDate;
    if (isRoot)
        compareDate = -1;
    for (int i = 0; i < rows; ++i) {
        const StockEntry& row = state.StockTable[i];
        // The cheap field tests first: the path test may ask the drive service.
        if (row.FolderName.isEmpty() || row.DriveType != type || row.SerialNumber != drive.info.serialNumber)
            continue;
        if (row.VolumeName.compare(drive.info.volumeName, Qt::CaseInsensitive) != 0)
            continue;
        if (!compareDate)
            compareDate = date == -1 ? folderDate(fso, p, -1) : date;
        if (*compareDate != -1 && *compareDate != row.DateCreated)
            continue;
        const QString rowRel = storedRelativePath(row.FolderName, drive.info);
        if (isRoot ? !rowRel.isEmpty() : !samePath(rowRel, rel, fs))
            continue;
        return i;
    }
    return -1;
}

QString StockIdentity::SearchStockFolder(const ControlState& state, const QString& albFolder, int16_t& row)
{
    row = int16_t(FindStockEntry(state, albFolder, -1));
    if (row < 0)
        return QString();
    return StockRows::stockFolderOfRow(state, row);
}

bool StockIdentity::GetRootPath(const QString& path, QString& root)
{
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    root = FileSystemObject().GetDriveName(path);
    return !root.isEmpty();
}

int32_t StockIdentity::GetDiskFreeBytes(const QString& path)
{
    QString root;
    if (!GetRootPath(path, root))
        return -1;
    const qint64 free = zv::drives().freeSpace(root);
    if (free < 0)
        return -1;
    if (free > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return int32_t(free);
}

} // namespace orvi
