/*
 * Keeps the stock information table in step when an album folder is moved or copied. MoveAlbInfo
 * hands StockMoveSteps::runMove three step callbacks together with the mode. moved and copied
 * keep, move, copy or drop stock rows and their stock folders, correcting the stock total by
 * folder sizes measured before and after each transfer. Saved information from an overwrite is
 * routed to merge. m_changed records any change to the table, and m_mergeFailed a failed merge,
 * which turns MoveAlbInfo's result false.
 */
#include "control/stock/albuminfomover.h"

#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "control/stock/albuminfomerge.h"
#include "control/stock/shellops.h"
#include "control/stock/stockalbuminfo.h"
#include "control/stock/stockinfofile.h"
#include "control/stock/stockmovesteps.h"
#include "control/stock/stockrows.h"

namespace orvi {

bool AlbumInfoMover::MoveAlbInfo(int Mode, const QString& srcAlbum, const QString& dstAlbum, bool OverWrite,
                                 double srcAlbumDate, const QString& dstCSAlbInfoFile)
{
    // Both flags are members, so they are reset here for each call.
    m_changed = false;
    m_mergeFailed = false;
    StockMoveSteps::ModeSteps steps;
    // Before a delete, the source's stock folder information is moved back into the source album
    // folder.
    steps.beforeDelete = [&] {
        return StockMoveSteps::bringHomeBeforeDelete(
            m_state, srcAlbum,
            [&](const QString& stockFolder) { return MoveAlbumInfoFolders(kModeMove, stockFolder, srcAlbum); }, true,
            m_changed);
    };
    // The callbacks capture the arguments by reference and are valid only while runMove runs.
    steps.moved = [&] { return moved(srcAlbum, dstAlbum, OverWrite, srcAlbumDate, dstCSAlbInfoFile); };
    steps.copied = [&] { return copied(srcAlbum, dstAlbum, OverWrite, srcAlbumDate, dstCSAlbInfoFile); };
    // A merge of saved information that failed leaves the rows and folders it moved in the
    // table, which is saved; the caller keeps the saved information and tells the user.
    return StockMoveSteps::runMove(m_state, Mode, srcAlbum, dstAlbum, m_dst, m_changed, steps) && !m_mergeFailed;
}

void AlbumInfoMover::merge(bool whereStock, const QString& dstAlbum, const QString& savedFile)
{
    // A failed merge is recorded rather than returned, so the remaining steps still run.
    if (!AlbumInfoMerge::CompenMoveAlbumInfo(m_state, whereStock, dstAlbum, savedFile))
        m_mergeFailed = true;
}

// The information saved before an overwriting move merges into the destination's, in
// the album folder or in the stock folder of whichever side has one.
void AlbumInfoMover::movedOverSaved(const QString& srcAlbum, const QString& dstAlbum, double srcAlbumDate,
                                    const QString& savedFile)
{
    // The source row is found by name and date, the destination row by name alone (-1).
    const int s = StockIdentity::FindStockEntry(m_state, srcAlbum, srcAlbumDate);
    const int d = StockIdentity::FindStockEntry(m_state, dstAlbum, -1);
    if (s < 0 && d < 0) {
        merge(false, dstAlbum, savedFile);
    } else if (d < 0) {
        const QString sFolder = StockRows::stockFolderOfRow(m_state, s);
        // The size is taken before the transfer, so the total drops by what left. Say 120 KB
        // before, and 70 KB still there after a failed move: the total changes by 70 - 120 = -50.
        const double before = StockMoveSteps::folderSizeOf(sFolder);
        if (MoveAlbumInfoFolders(kModeMove, sFolder, dstAlbum)) {
            StockRows::addToTotal(m_state, -before);
            StockRows::removeRow(m_state, s);
        } else {
            // What did not arrive stays in a stock folder that the album's row still names,
            // so that no clean-up deletes it as a stray.
            StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(sFolder) - before);
            StockMoveSteps::giveDestination(m_state, s, dstAlbum, m_dst);
        }
        m_changed = true;
        merge(false, dstAlbum, savedFile);
    } else if (s < 0) {
        const QString dFolder = StockRows::stockFolderOfRow(m_state, d);
        // The destination stock folder's size comes out before the transfer and goes back in after
        // it, so the total follows what the folder holds whether or not the move succeeded.
        StockRows::addToTotal(m_state, -StockMoveSteps::folderSizeOf(dFolder));
        MoveAlbumInfoFolders(kModeMove, dstAlbum, dFolder);
        StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(dFolder));
        merge(true, dstAlbum, savedFile);
    } else {
        const QString sFolder = StockRows::stockFolderOfRow(m_state, s);
        const QString dFolder = StockRows::stockFolderOfRow(m_state, d);
        // Both folders' sizes come out first; each goes back in for what it still holds
        // afterwards.
        StockRows::addToTotal(m_state,
                              -(StockMoveSteps::folderSizeOf(sFolder) + StockMoveSteps::folderSizeOf(dFolder)));
        // The source's stock folder and row go only once its information has arrived.
        if (MoveAlbumInfoFolders(kModeMove, sFolder, dFolder)) {
            FolderOperation(kModeDelete, sFolder, QString(), m_state.StockRootFolder);
            StockRows::removeRow(m_state, s);
        } else {
            StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(sFolder));
        }
        StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(dFolder));
        m_changed = true;
        merge(true, dstAlbum, savedFile);
    }
}

bool AlbumInfoMover::moved(const QString& srcAlbum, const QString& dstAlbum, bool overWrite, double srcAlbumDate,
                           const QString& savedFile)
{
    // An overwrite with saved information takes the merge path; true is returned whatever the
    // merge did, since a failure sits in m_mergeFailed.
    if (overWrite && !savedFile.isEmpty()) {
        movedOverSaved(srcAlbum, dstAlbum, srcAlbumDate, savedFile);
        return true;
    }

    if (!overWrite) {
        const int d = StockIdentity::FindStockEntry(m_state, dstAlbum, -1);
        // The existing destination row is dropped, with its folder, only when the user agrees.
        if (d >= 0 && StockMoveSteps::askDeleteExisting(QString::number(d) + QStringLiteral(":") + dstAlbum)) {
            StockMoveSteps::dropRowWithFolder(m_state, d);
            m_changed = true;
        }
    }
    const int s = StockIdentity::FindStockEntry(m_state, srcAlbum, srcAlbumDate);
    if (s < 0)
        return true;
    // When the destination cannot be identified, the row and its folder are dropped.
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
        // sourceRowOfCopy may first write the open album's records to its stock folder.
        const int s = sourceRowOfCopy(srcAlbum, srcAlbumDate);
        const int d = StockIdentity::FindStockEntry(m_state, dstAlbum, -1);
        if (s < 0 && d < 0) {
            merge(false, dstAlbum, savedFile);
        } else if (d < 0) {
            // The copy's result is not checked; the merge reads whatever reached the album folder.
            MoveAlbumInfoFolders(kModeCopy, StockRows::stockFolderOfRow(m_state, s), dstAlbum);
            merge(false, dstAlbum, savedFile);
        } else if (s < 0) {
            const QString dFolder = StockRows::stockFolderOfRow(m_state, d);
            StockRows::addToTotal(m_state, -StockMoveSteps::folderSizeOf(dFolder));
            // The album folder's copies go only once they have arrived in the stock folder.
            if (MoveAlbumInfoFolders(kModeMove, dstAlbum, dFolder)) {
                for (const QString& sub : kInfoSubFolderNames)
                    FolderOperation(kModeDelete, childPath(dstAlbum, sub), QString(), m_state.StockRootFolder);
            }
            StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(dFolder));
            merge(true, dstAlbum, savedFile);
        } else {
            const QString dFolder = StockRows::stockFolderOfRow(m_state, d);
            StockRows::addToTotal(m_state, -StockMoveSteps::folderSizeOf(dFolder));
            MoveAlbumInfoFolders(kModeCopy, StockRows::stockFolderOfRow(m_state, s), dFolder);
            StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(dFolder));
            m_changed = true;
            merge(true, dstAlbum, savedFile);
        }
        return true;
    }

    if (overWrite) {
        const int s = sourceRowOfCopy(srcAlbum, srcAlbumDate);
        // An overwrite without saved information copies the source row to a new row; with no
        // source row there is nothing to do.
        return s < 0 || copyToNewRow(s, dstAlbum);
    }

    const int d = StockIdentity::FindStockEntry(m_state, dstAlbum, -1);
    if (d >= 0) {
        // The prompt shows the row and its folder number, e.g. "3/17 : " followed by the album
        // path.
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
    return copyToNewRow(s, dstAlbum);
}

int AlbumInfoMover::sourceRowOfCopy(const QString& srcAlbum, double srcAlbumDate)
{
    // When the source is the open album held outside the stock with its row in use, its in-memory
    // records are written to that row's folder first, so the copy carries them.
    if (StockMoveSteps::isOpenAlbum(m_state, srcAlbum) && m_state.NonStockOpen &&
        StockRows::inUse(m_state, m_state.StockNo)) {
        StockAlbumInfo::save(m_state, StockRows::stockFolderOfRow(m_state, m_state.StockNo), m_state.Album,
                             m_state.Pictures, true);
        return m_state.StockNo;
    }
    return StockIdentity::FindStockEntry(m_state, srcAlbum, srcAlbumDate);
}

bool AlbumInfoMover::copyToNewRow(int s, const QString& dstAlbum)
{
    // A copy whose path the table cannot hold keeps no stock information, like one that
    // cannot be identified.
    if (!StockMoveSteps::storable(dstAlbum, m_dst))
        return true;
    // A full table or no free folder number gives false.
    if (m_state.StockN >= m_state.StockNMax)
        return false;
    const QString sFolder = StockRows::stockFolderOfRow(m_state, s);
    const int no = StockRows::claimFreeFolderNo(m_state);
    if (no < 0)
        return false;
    const int row = StockRows::appendRow(m_state, StockIdentity::rowFor(dstAlbum, m_dst, no));
    if (row < 0)
        return false;
    const QString newFolder = StockRows::stockFolderOfRow(m_state, row);
    // The copy's result is not checked; the total grows by whatever arrived.
    MoveAlbumInfoFolders(kModeCopy, sFolder, newFolder);
    StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(newFolder));
    m_changed = true;
    return true;
}

void AlbumInfoMover::ChangeStockFolderName(const QString& oldFolder, const QString& NewFolder)
{
    const int row = StockIdentity::FindStockEntry(m_state, oldFolder, -1);
    if (row < 0)
        return;
    StockEntry renamed = m_state.StockTable[row];
    renamed.FolderName = NewFolder;
    // A name the table cannot hold would cost the row, and so the album its information.
    if (!StockInfoFile::rowStorable(renamed))
        return;
    m_state.StockTable[row] = renamed;
    // The renamed table is written to the stock root at once.
    StockInfoFile::SaveStockInfo(m_state, m_state.StockRootFolder);
}

} // namespace orvi
