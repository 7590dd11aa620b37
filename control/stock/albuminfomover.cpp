#include "control/stock/albuminfomover.h"

#include "control/stock/albuminfomerge.h"
#include "control/stock/shellops.h"
#include "control/stock/stockalbuminfo.h"
#include "control/stock/stockinfofile.h"
#include "control/stock/stockmovesteps.h"
#include "control/stock/stockrows.h"

namespace orvi {

namespace {

const QString kInfoSubFolders[] = {QStringLiteral("sFolder"), QStringLiteral("rFolder"), QStringLiteral("pFolder")};

} // namespace

bool AlbumInfoMover::MoveAlbInfo(int Mode, const QString& srcAlbum, const QString& dstAlbum, bool OverWrite,
                                 double srcAlbumDate, const QString& dstCSAlbInfoFile)
{
    m_changed = false;
    if (srcAlbum.isEmpty()) {
        StockMoveSteps::showError();
        return false;
    }
    const bool guarded = (Mode == 1 && StockMoveSteps::isOpenAlbum(m_state, srcAlbum)) ||
                         (Mode == 2 && (StockMoveSteps::isOpenAlbum(m_state, srcAlbum) ||
                                        StockMoveSteps::isOpenAlbum(m_state, dstAlbum))) ||
                         (Mode == 3 && StockMoveSteps::isOpenAlbum(m_state, dstAlbum));
    if (guarded) {
        StockMoveSteps::showError();
        return false;
    }
    bool ok = true;
    switch (Mode) {
    case 1:
        ok = deleted(srcAlbum);
        break;
    case 2:
    case 3:
        m_dst = StockIdentity::GetFolderDriveInfo(dstAlbum);
        if (!m_dst.ok) {
            ok = false;
            break;
        }
        ok = Mode == 2 ? moved(srcAlbum, dstAlbum, OverWrite, srcAlbumDate, dstCSAlbInfoFile)
                       : copied(srcAlbum, dstAlbum, OverWrite, srcAlbumDate, dstCSAlbInfoFile);
        break;
    default:
        break;
    }
    if (!ok) {
        StockMoveSteps::showError();
        return false;
    }
    if (m_changed)
        StockInfoFile::SaveStockInfo(m_state, m_state.StockRootFolder);
    return true;
}

bool AlbumInfoMover::deleted(const QString& srcAlbum)
{
    const StockIdentity::FolderIdentity src = StockIdentity::GetFolderDriveInfo(srcAlbum);
    if (!src.ok)
        return false;
    if (src.driveType != StockIdentity::kFixedDrive)
        return true;
    const int s = StockIdentity::FindStockEntry(m_state, srcAlbum, -1);
    if (s < 0)
        return true;
    const QString stockFolder = StockRows::stockFolderOfRow(m_state, s);
    const double size = StockMoveSteps::folderSize(m_state, s);
    // The stock folder goes only once its information has arrived in the album folder.
    if (!MoveAlbumInfoFolders(kModeMove, stockFolder, srcAlbum))
        return true;
    FolderOperation(kModeDelete, stockFolder, QString(), m_state.StockRootFolder);
    StockRows::addToTotal(m_state, -size);
    StockRows::removeRow(m_state, s);
    m_changed = true;
    return true;
}

bool AlbumInfoMover::moved(const QString& srcAlbum, const QString& dstAlbum, bool overWrite, double srcAlbumDate,
                           const QString& savedFile)
{
    if (overWrite && !savedFile.isEmpty()) {
        const int s = StockIdentity::FindStockEntry(m_state, srcAlbum, srcAlbumDate);
        const int d = StockIdentity::FindStockEntry(m_state, dstAlbum, -1);
        if (s < 0 && d < 0) {
            AlbumInfoMerge::CompenMoveAlbumInfo(m_state, false, dstAlbum, savedFile);
        } else if (d < 0) {
            StockRows::addToTotal(m_state, -StockMoveSteps::folderSize(m_state, s));
            MoveAlbumInfoFolders(kModeMove, StockRows::stockFolderOfRow(m_state, s), dstAlbum);
            StockRows::removeRow(m_state, s);
            m_changed = true;
            AlbumInfoMerge::CompenMoveAlbumInfo(m_state, false, dstAlbum, savedFile);
        } else if (s < 0) {
            const QString dFolder = StockRows::stockFolderOfRow(m_state, d);
            StockRows::addToTotal(m_state, -StockMoveSteps::folderSizeOf(dFolder));
            MoveAlbumInfoFolders(kModeMove, dstAlbum, dFolder);
            StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(dFolder));
            AlbumInfoMerge::CompenMoveAlbumInfo(m_state, true, dstAlbum, savedFile);
        } else {
            const QString sFolder = StockRows::stockFolderOfRow(m_state, s);
            const QString dFolder = StockRows::stockFolderOfRow(m_state, d);
            StockRows::addToTotal(m_state,
                                  -(StockMoveSteps::folderSizeOf(sFolder) + StockMoveSteps::folderSizeOf(dFolder)));
            if (MoveAlbumInfoFolders(kModeMove, sFolder, dFolder))
                FolderOperation(kModeDelete, sFolder, QString(), m_state.StockRootFolder);
            StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(dFolder));
            StockRows::removeRow(m_state, s);
            m_changed = true;
            AlbumInfoMerge::CompenMoveAlbumInfo(m_state, true, dstAlbum, savedFile);
        }
        return true;
    }

    if (!overWrite) {
        const int d = StockIdentity::FindStockEntry(m_state, dstAlbum, -1);
        if (d >= 0 && StockMoveSteps::askDeleteExisting(QString::number(d) + QStringLiteral(":") + dstAlbum)) {
            StockMoveSteps::dropRowWithFolder(m_state, d);
            m_changed = true;
        }
    }
    const int s = StockIdentity::FindStockEntry(m_state, srcAlbum, srcAlbumDate);
    if (s < 0)
        return true;
    if (!StockIdentity::identifiable(m_dst, dstAlbum))
        StockMoveSteps::dropRowWithFolder(m_state, s); // the moved album keeps no stock information
    else
        StockMoveSteps::giveDestination(m_state, s, dstAlbum, m_dst);
    m_changed = true;
    return true;
}

bool AlbumInfoMover::copied(const QString& srcAlbum, const QString& dstAlbum, bool overWrite, double srcAlbumDate,
                            const QString& savedFile)
{
    if (overWrite && !savedFile.isEmpty()) {
        const int s = sourceRowOfCopy(srcAlbum, srcAlbumDate);
        const int d = StockIdentity::FindStockEntry(m_state, dstAlbum, -1);
        if (s < 0 && d < 0) {
            AlbumInfoMerge::CompenMoveAlbumInfo(m_state, false, dstAlbum, savedFile);
        } else if (d < 0) {
            MoveAlbumInfoFolders(kModeCopy, StockRows::stockFolderOfRow(m_state, s), dstAlbum);
            AlbumInfoMerge::CompenMoveAlbumInfo(m_state, false, dstAlbum, savedFile);
        } else if (s < 0) {
            const QString dFolder = StockRows::stockFolderOfRow(m_state, d);
            StockRows::addToTotal(m_state, -StockMoveSteps::folderSizeOf(dFolder));
            // The album folder's copies go only once they have arrived in the stock folder.
            if (MoveAlbumInfoFolders(kModeMove, dstAlbum, dFolder)) {
                for (const QString& sub : kInfoSubFolders)
                    FolderOperation(kModeDelete, dstAlbum + QLatin1Char('/') + sub, QString(), m_state.StockRootFolder);
            }
            StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(dFolder));
            AlbumInfoMerge::CompenMoveAlbumInfo(m_state, true, dstAlbum, savedFile);
        } else {
            const QString dFolder = StockRows::stockFolderOfRow(m_state, d);
            StockRows::addToTotal(m_state, -StockMoveSteps::folderSizeOf(dFolder));
            MoveAlbumInfoFolders(kModeCopy, StockRows::stockFolderOfRow(m_state, s), dFolder);
            StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(dFolder));
            m_changed = true;
            AlbumInfoMerge::CompenMoveAlbumInfo(m_state, true, dstAlbum, savedFile);
        }
        return true;
    }

    if (overWrite) {
        const int s = sourceRowOfCopy(srcAlbum, srcAlbumDate);
        if (s < 0)
            return true;
        const QString sFolder = StockRows::stockFolderOfRow(m_state, s);
        const int row = addDestinationRow(dstAlbum);
        if (row < 0)
            return false;
        const QString newFolder = StockRows::stockFolderOfRow(m_state, row);
        MoveAlbumInfoFolders(kModeCopy, sFolder, newFolder);
        StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(newFolder));
        m_changed = true;
        return true;
    }

    const int d = StockIdentity::FindStockEntry(m_state, dstAlbum, -1);
    if (d >= 0) {
        const QString first = QString::number(d) + QStringLiteral("/") +
                              QString::number(m_state.StockTable[d].FolderNo) + QStringLiteral(" : ") + dstAlbum;
        if (StockMoveSteps::askDeleteExisting(first)) {
            StockMoveSteps::dropRowWithFolder(m_state, d);
            m_changed = true;
        }
    }
    const int s = sourceRowOfCopy(srcAlbum, srcAlbumDate);
    if (s < 0 || !StockIdentity::identifiable(m_dst, dstAlbum))
        return true;
    const QString sFolder = StockRows::stockFolderOfRow(m_state, s);
    const int row = addDestinationRow(dstAlbum);
    if (row < 0)
        return false;
    const QString newFolder = StockRows::stockFolderOfRow(m_state, row);
    MoveAlbumInfoFolders(kModeCopy, sFolder, newFolder);
    StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(newFolder));
    m_changed = true;
    return true;
}

int AlbumInfoMover::sourceRowOfCopy(const QString& srcAlbum, double srcAlbumDate)
{
    if (StockMoveSteps::isOpenAlbum(m_state, srcAlbum) && m_state.NonStockOpen &&
        StockRows::inUse(m_state, m_state.StockNo)) {
        StockAlbumInfo::save(m_state, StockRows::stockFolderOfRow(m_state, m_state.StockNo), m_state.Album,
                             m_state.Pictures, true);
        return m_state.StockNo;
    }
    return StockIdentity::FindStockEntry(m_state, srcAlbum, srcAlbumDate);
}

int AlbumInfoMover::addDestinationRow(const QString& dstAlbum)
{
    if (m_state.StockN >= m_state.StockNMax)
        return -1;
    const int no = StockRows::claimFreeFolderNo(m_state);
    if (no < 0)
        return -1;
    return StockRows::appendRow(m_state, StockMoveSteps::entryFor(dstAlbum, m_dst, no));
}

void AlbumInfoMover::ChangeStockFolderName(const QString& oldFolder, const QString& NewFolder)
{
    const int row = StockIdentity::FindStockEntry(m_state, oldFolder, -1);
    if (row < 0)
        return;
    m_state.StockTable[row].FolderName = NewFolder;
    StockInfoFile::SaveStockInfo(m_state, m_state.StockRootFolder);
}

} // namespace orvi
