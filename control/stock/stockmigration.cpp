#include "control/stock/stockmigration.h"

#include "control/base/pathhelpers.h"
#include "control/stock/shellops.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockinfofile.h"
#include "control/stock/stockrows.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"

#include <algorithm>

namespace orvi {

namespace {

// The row of the older table that names the album folder p on the drive of id; -1 for none.
int findOldRow(const StockInfoFile::OldTable& old, int oldCount, const StockIdentity::FolderIdentity& id,
               const QString& p)
{
    const bool fixed = id.driveType == kFixedDrive;
    const QString rel = StockIdentity::relativeToDrive(p, id.driveName);
    // The older rows keep only a label: their paths were written under this medium.
    zv::DriveInfo medium;
    medium.type = zv::DriveType(id.driveType);
    medium.serialNumber = id.serialNumber;
    medium.volumeName = id.volumeName;
    for (int i = 0; i < oldCount; ++i) {
        const StockInfoFile::OldEntry& row = old.rows[i];
        if (row.VolumeName.compare(id.volumeName, Qt::CaseInsensitive) != 0)
            continue;
        const bool samePlace =
            fixed ? StockIdentity::samePath(StockIdentity::dropTrailingSlash(row.FolderName), p, id.fileSystem)
                  : !row.FolderName.isEmpty() &&
                        StockIdentity::samePath(StockIdentity::storedRelativePath(row.FolderName, medium), rel,
                                                id.fileSystem);
        if (samePlace)
            return i;
    }
    return -1;
}

// The entry leaves the older table, which is saved, or deleted with its root once empty;
// false when the older root has gone meanwhile.
bool dropOldRow(StockInfoFile::OldTable& old, int found, int oldCount, const QString& oldRoot,
                const QString& stockRootFolder)
{
    for (int i = found; i < oldCount - 1; ++i)
        old.rows[i] = old.rows[i + 1];
    if (oldCount - 1 < old.rows.size())
        old.rows[oldCount - 1] = StockInfoFile::OldEntry{};
    old.count = int16_t(oldCount - 1);
    if (SafeDir(oldRoot, kMaskHiddenFolders).isEmpty())
        return false;
    if (zv::fileAttributes(oldRoot) & zv::Attr::Hidden)
        zv::setFileAttributes(oldRoot, zv::Attr::Normal);
    if (old.count > 0)
        StockInfoFile::saveOld(old, oldRoot);
    else
        FolderOperation(kModeDelete, oldRoot, QString(), stockRootFolder);
    return true;
}

} // namespace

int StockMigration::MigrateOldStockEntry(ControlState& state, const QString& path)
{
    if (state.CurrentUserFolder.isEmpty() || path.isEmpty())
        return -1;
    const QString oldRoot = childPath(state.CurrentUserFolder, kOldRootName);
    auto old = StockInfoFile::readOld(oldRoot);
    if (!old || old->count <= 0)
        return -1;

    const StockIdentity::FolderIdentity id = StockIdentity::GetFolderDriveInfo(path);
    if (!id.ok)
        return -1;
    const bool fixed = id.driveType == kFixedDrive;
    const QString p = StockIdentity::dropTrailingSlash(path);
    if (!fixed && id.volumeName.isEmpty() && !StockIdentity::longEnoughPath(p, id.driveName))
        return -1;

    const int oldCount = std::min<int>(old->count, old->rows.size());
    const int found = findOldRow(*old, oldCount, id, p);
    if (found < 0 || state.StockN >= state.StockNMax)
        return -1;
    const int oldNo = old->rows[found].FolderNo;
    if (oldNo < 0 || oldNo >= StockRows::kFolderNumbers)
        return -1;

    // A path or label the table cannot hold gets no row; the older information stays.
    if (!StockInfoFile::rowStorable(StockIdentity::rowFor(path, id, 0)))
        return -1;
    const int no = StockRows::claimFreeFolderNo(state);
    if (no < 0)
        return -1;
    const int row = StockRows::appendRow(state, StockIdentity::rowFor(path, id, no));
    if (row < 0)
        return -1;

    // The older entry and folder go only once the information has arrived: a failed move
    // takes the new row back, so that the next open tries again.
    const QString oldFolder = StockRows::stockFolderPath(oldRoot, oldNo);
    if (!SafeDir(oldFolder, kMaskHiddenFolders).isEmpty() &&
        !FolderOperation(kModeMove, oldFolder, StockRows::stockFolderOfRow(state, row), state.StockRootFolder)) {
        StockRows::removeRow(state, row);
        return -1;
    }

    return dropOldRow(*old, found, oldCount, oldRoot, state.StockRootFolder) ? row : -1;
}

} // namespace orvi
