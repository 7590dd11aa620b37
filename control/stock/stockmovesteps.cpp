/*
 * Gives the movers a shared frame and shared steps. runMove checks the open-album guards, runs the
 * mode's callback from ModeSteps, shows the one "Error" notice and saves the stock table once at
 * the end. The callbacks report their changes through the `changed` flag, which runMove reads only
 * after the step returns. bringHomeBeforeDelete retires a fixed drive's stock row only after its
 * information is back in the album folder. The other helpers measure, name, test and drop stock
 * rows through StockRows and the disk.
 */
#include "control/stock/stockmovesteps.h"

#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "control/stock/folderlists.h"
#include "control/stock/shellops.h"
#include "control/stock/stockinfofile.h"
#include "control/stock/stockrows.h"
#include "platform/fs/dirlookup.h"
#include "platform/prompt/prompt.h"

namespace orvi {

bool StockMoveSteps::runMove(ControlState& state, int mode, const QString& srcAlbum, const QString& dstAlbum,
                             StockIdentity::FolderIdentity& dst, const bool& changed, const ModeSteps& steps)
{
    // An empty source is refused in every mode. Otherwise a mode is refused only when it touches
    // the open album: for example, mode 3 with dstAlbum "C:/A/" while "C:/A" is open gives Error.
    const bool guarded = srcAlbum.isEmpty() || (mode == 1 && isOpenAlbum(state, srcAlbum)) ||
                         (mode == 2 && (isOpenAlbum(state, srcAlbum) || isOpenAlbum(state, dstAlbum))) ||
                         (mode == 3 && isOpenAlbum(state, dstAlbum));
    if (guarded) {
        showError();
        return false;
    }
    bool ok = true;
    switch (mode) {
    case 1:
        ok = steps.beforeDelete();
        break;
    case 2:
    case 3:
        // The `&&` short-circuits, so when the destination's identity cannot be read, moved/copied
        // is never called and the call ends in Error.
        dst = StockIdentity::GetFolderDriveInfo(dstAlbum);
        ok = dst.ok && (mode == 2 ? steps.moved() : steps.copied());
        break;
    default:
        break;
    }
    if (!ok) {
        showError();
        return false;
    }
    // `changed` is a reference, so a flag set inside the step is seen here. A failed step has
    // already returned above, so it saves nothing even if it set the flag.
    if (changed)
        StockInfoFile::SaveStockInfo(state, state.StockRootFolder);
    return true;
}

bool StockMoveSteps::holdsInformationFiles(const QString& folder)
{
    for (const QString& name : kTextInfoNames) {
        if (!SafeDir(childPath(folder, name), kMaskHiddenFiles).isEmpty())
            return true;
    }
    for (const QString& name : kInfoSubFolderNames) {
        const QString found = SafeDir(childPath(folder, name), kMaskHiddenFolders);
        if (found.isEmpty())
            continue;
        QList<zv::DirEntry> files;
        // A folder that cannot be listed may hold anything.
        if (!zv::dirList(childPath(childPath(folder, found), QStringLiteral("*")), kMaskFiles, files).ok() ||
            !files.isEmpty())
            return true;
    }
    return false;
}

bool StockMoveSteps::bringHomeBeforeDelete(ControlState& state, const QString& srcAlbum,
                                           const std::function<bool(const QString& stockFolder)>& bringHome,
                                           bool blankFreedSlot, bool& changed)
{
    const StockIdentity::FolderIdentity src = StockIdentity::GetFolderDriveInfo(srcAlbum);
    if (!src.ok)
        return false;
    // Other drive types keep their stock row and folder, and the album folder may still be
    // deleted.
    if (src.driveType != kFixedDrive)
        return true;
    const int s = StockIdentity::FindStockEntry(state, srcAlbum, -1);
    if (s < 0)
        return true;
    const QString stockFolder = StockRows::stockFolderOfRow(state, s);
    // The size is measured before bringHome empties the folder, so TotalStockSize is lowered by
    // what the folder held when it was counted.
    const double size = folderSize(state, s);
    // The stock folder and its row go only once everything has arrived in the album folder:
    // the moves reported success and the stock folder holds no information file any more.
    if (!bringHome(stockFolder) || holdsInformationFiles(stockFolder))
        return true;
    FolderOperation(kModeDelete, stockFolder, QString(), state.StockRootFolder);
    StockRows::addToTotal(state, -size);
    StockRows::removeRow(state, s, blankFreedSlot);
    changed = true;
    return true;
}

double StockMoveSteps::folderSizeOf(const QString& folder)
{
    if (folder.isEmpty() || SafeDir(folder, kMaskHiddenFolders).isEmpty())
        return 0;
    bool limitReached = false;
    return GetFolderTreeSizeLimited(folder, 0, 0, limitReached);
}

double StockMoveSteps::folderSize(const ControlState& state, int row)
{
    return folderSizeOf(StockRows::stockFolderOfRow(state, row));
}

void StockMoveSteps::giveDestination(StockState& state, int row, const QString& folder,
                                     const StockIdentity::FolderIdentity& id)
{
    if (row < 0 || row >= state.StockTable.size())
        return;
    StockEntry& e = state.StockTable[row];
    // rowFor keeps the row's FolderNo, so the row still names the same stock folder while its
    // identity changes.
    const StockEntry given = StockIdentity::rowFor(folder, id, e.FolderNo);
    if (StockInfoFile::rowStorable(given))
        e = given;
}

bool StockMoveSteps::storable(const QString& folder, const StockIdentity::FolderIdentity& id)
{
    // A trial row with FolderNo 0 is built only to ask whether the table file can hold it; nothing
    // is stored.
    return StockInfoFile::rowStorable(StockIdentity::rowFor(folder, id, 0));
}

bool StockMoveSteps::isOpenAlbum(const OpenedAlbum& state, const QString& path)
{
    // Both sides drop a trailing slash, so "C:/A/" and "C:/A" match.
    return state.AlbOpened && !path.isEmpty() &&
           StockIdentity::dropTrailingSlash(path) == StockIdentity::dropTrailingSlash(state.OpenAlbFolder);
}

void StockMoveSteps::showError()
{
    zv::msgBox(QStringLiteral("Error"), zv::MsgButtons::OK, QStringLiteral("MoveStockAlbumInfo"));
}

bool StockMoveSteps::askDeleteExisting(const QString& firstLine)
{
    const QString text = firstLine + QStringLiteral("\r\n") + QStringLiteral("のBアルバム情報が存在しました。") +
                         QStringLiteral("\r\n") + QStringLiteral("削除してよろしいですか？");
    return zv::msgBox(text, zv::MsgButtons::OKCancel, QStringLiteral("Stock移動")) == zv::MsgResult::OK;
}

void StockMoveSteps::dropRowWithFolder(ControlState& state, int row)
{
    // The size is taken before the delete, because the folder cannot be measured afterwards. The
    // row is removed last, because stockFolderOfRow reads its FolderNo.
    StockRows::addToTotal(state, -folderSize(state, row));
    FolderOperation(kModeDelete, StockRows::stockFolderOfRow(state, row), QString(), state.StockRootFolder);
    StockRows::removeRow(state, row);
}

} // namespace orvi
