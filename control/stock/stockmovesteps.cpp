#include "control/stock/stockmovesteps.h"

#include "control/model/pathhelpers.h"
#include "control/stock/folderlists.h"
#include "control/stock/shellops.h"
#include "control/stock/stockrows.h"
#include "platform/prompt/prompt.h"

namespace orvi {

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

void StockMoveSteps::giveDestination(ControlState& state, int row, const QString& folder,
                                     const StockIdentity::FolderIdentity& id)
{
    if (row < 0 || row >= state.StockTable.size())
        return;
    StockEntry& e = state.StockTable[row];
    e.FolderName = folder;
    e.DateCreated = id.dateCreated;
    e.DriveType = id.driveType;
    e.SerialNumber = id.serialNumber;
    e.VolumeName = id.volumeName;
}

StockEntry StockMoveSteps::entryFor(const QString& folder, const StockIdentity::FolderIdentity& id, int folderNo)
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

bool StockMoveSteps::isOpenAlbum(const ControlState& state, const QString& path)
{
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
    StockRows::addToTotal(state, -folderSize(state, row));
    FolderOperation(kModeDelete, StockRows::stockFolderOfRow(state, row), QString(), state.StockRootFolder);
    StockRows::removeRow(state, row);
}

} // namespace orvi
