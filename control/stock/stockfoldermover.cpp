/*
 * Keeps the stock table and its folders in step when an album is moved or copied as a whole.
 * MoveStockFolder wraps three steps in callbacks (bringing the stock's information home before a
 * delete, retargeting rows after a move, duplicating a stock folder after a copy) and leaves it to
 * StockMoveSteps::runMove to run the one that Mode picks. Each step works on m_state's table and
 * sets the shared m_changed flag when it alters a row. m_dst holds the destination identity that
 * rowFor, identifiable and giveDestination read.
 */
#include "control/stock/stockfoldermover.h"

#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "control/stock/shellops.h"
#include "control/stock/stockalbuminfo.h"
#include "control/stock/stockmovesteps.h"
#include "control/stock/stockrows.h"

namespace orvi {

bool StockFolderMover::MoveStockFolder(int Mode, const QString& srcAlbum, const QString& dstAlbum, bool OverWrite,
                                       double srcAlbumDate)
{
    // Reset first, so that only this call's steps decide whether the table is saved at the end.
    m_changed = false;
    StockMoveSteps::ModeSteps steps;
    // The callbacks capture the arguments by reference and are only usable during this call.
    steps.beforeDelete = [&] {
        return StockMoveSteps::bringHomeBeforeDelete(
            m_state, srcAlbum, [&](const QString& stockFolder) { return bringHome(stockFolder, srcAlbum); }, false,
            m_changed);
    };
    steps.moved = [&] { return moved(srcAlbum, dstAlbum, OverWrite, srcAlbumDate); };
    steps.copied = [&] { return copied(srcAlbum, dstAlbum, OverWrite); };
    return StockMoveSteps::runMove(m_state, Mode, srcAlbum, dstAlbum, m_dst, m_changed, steps);
}

bool StockFolderMover::bringHome(const QString& stockFolder, const QString& srcAlbum)
{
    // The file operations answer success for a source or a target folder that is missing;
    // an item counts as arrived only when it is seen at its destination and has left the
    // stock folder.
    const auto arrived = [](const QString& from, const QString& to, int mask) {
        return !SafeDir(to, mask).isEmpty() && SafeDir(from, mask).isEmpty();
    };
    bool all = true;
    // SafeDir gives the name as found on disk, so `from` uses that name while `to` uses the
    // standard one.
    const QString text = SafeDir(childPath(stockFolder, kTextPicInfo3Name), kMaskHiddenFiles);
    if (!text.isEmpty()) {
        const QString from = childPath(stockFolder, text);
        const QString to = childPath(srcAlbum, kTextPicInfo3Name);
        all = FileOperation(kModeMove, from, to) && arrived(from, to, kMaskHiddenFiles);
    }
    for (const QString& sub : kInfoSubFolderNames) {
        const QString found = SafeDir(childPath(stockFolder, sub), kMaskHiddenFolders);
        if (found.isEmpty())
            continue;
        const QString from = childPath(stockFolder, found);
        const QString to = childPath(srcAlbum, sub);
        const bool moved = FolderOperation(kModeMove, from, to, m_state.StockRootFolder);
        // `all` comes last so that every sub-folder is still moved after an earlier one failed.
        all = moved && arrived(from, to, kMaskHiddenFolders) && all;
    }
    return all;
}

bool StockFolderMover::moved(const QString& srcAlbum, const QString& dstAlbum, bool overWrite, double srcAlbumDate)
{
    // Overwrite cases: with no rows there is nothing to do; with only the source row it moves to
    // the destination; with only the destination row, that row and its folder go, since that album
    // was replaced; with both, the destination's stock folder is deleted and its size subtracted.
    if (overWrite) {
        const int s = StockIdentity::FindStockEntry(m_state, srcAlbum, srcAlbumDate);
        const int d = StockIdentity::FindStockEntry(m_state, dstAlbum, -1);
        if (s < 0 && d < 0)
            return true;
        if (d < 0) {
            StockMoveSteps::giveDestination(m_state, s, dstAlbum, m_dst);
        } else if (s < 0) {
            StockMoveSteps::dropRowWithFolder(m_state, d);
        } else {
            StockRows::addToTotal(m_state, -StockMoveSteps::folderSize(m_state, d));
            FolderOperation(kModeDelete, StockRows::stockFolderOfRow(m_state, d), QString(), m_state.StockRootFolder);
            // The source row takes the destination row's FolderName, which is read before that row
            // is removed in the next step.
            StockMoveSteps::giveDestination(m_state, s, m_state.StockTable[d].FolderName, m_dst);
            StockRows::removeRow(m_state, d);
        }
        m_changed = true;
        return true;
    }
    const int d = StockIdentity::FindStockEntry(m_state, dstAlbum, -1);
    if (d >= 0) {
        // Without overwrite, an existing destination row is removed only if the user agrees;
        // refusing ends the step with false.
        if (!StockMoveSteps::askDeleteExisting(QString::number(d) + QStringLiteral(":") + dstAlbum))
            return false;
        StockRows::removeRow(m_state, d);
    }
    const int s = StockIdentity::FindStockEntry(m_state, srcAlbum, srcAlbumDate);
    if (s >= 0)
        StockMoveSteps::giveDestination(m_state, s, dstAlbum, m_dst);
    m_changed = true;
    return true;
}

bool StockFolderMover::writeOpenAlbum(const QString& srcAlbum)
{
    if (!StockMoveSteps::isOpenAlbum(m_state, srcAlbum))
        return true;
    return StockAlbumInfo::save(m_state, m_state.AlbInfoFolder, m_state.Album, m_state.Pictures, true);
}

int StockFolderMover::freeNumberForFront(int protectedRow, int sourceRow)
{
    // A full table gives the number of the row that drops out; never the source's own,
    // which is still to be copied.
    const int dropped = StockRows::droppedRowOnInsert(m_state, protectedRow);
    const int no = StockRows::freeFolderNo(m_state, dropped);
    // Gives -1 when no number is free, or when the free number is the source row's own, because
    // reusing it would overwrite the source before it is copied.
    if (no < 0 || (StockRows::inUse(m_state, sourceRow) && m_state.StockTable[sourceRow].FolderNo == no))
        return -1;
    return StockRows::claimFolderNo(m_state, no, dropped);
}

// An overwriting copy: the destination's row takes the source's stock folder as a copy.
bool StockFolderMover::copiedOver(const QString& srcAlbum, const QString& dstAlbum, int s, const QString& srcFolder)
{
    const int d = StockIdentity::FindStockEntry(m_state, dstAlbum, -1);
    if (s < 0 && d < 0)
        return true;
    if (d < 0) {
        // Passing -1 protects no row, so any row may drop out, but freeNumberForFront still
        // refuses the source's number.
        const int no = freeNumberForFront(-1, s);
        if (no < 0)
            return false;
        int follow = s;
        StockRows::insertFront(m_state, StockIdentity::rowFor(dstAlbum, m_dst, no), -1, follow);
        if (!writeOpenAlbum(srcAlbum))
            return false;
        StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(srcFolder));
        FolderOperation(kModeCopy, srcFolder, StockRows::stockFolderOfRow(m_state, 0), m_state.StockRootFolder);
    } else if (s < 0) {
        StockMoveSteps::dropRowWithFolder(m_state, d);
    } else {
        if (!writeOpenAlbum(srcAlbum))
            return false;
        const QString dFolder = StockRows::stockFolderOfRow(m_state, d);
        // The total changes by the difference: copying a 30 MB folder over a 10 MB one adds 20 MB.
        StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(srcFolder) - StockMoveSteps::folderSizeOf(dFolder));
        FolderOperation(kModeCopy, srcFolder, dFolder, m_state.StockRootFolder);
        StockMoveSteps::giveDestination(m_state, d, dstAlbum, m_dst);
    }
    m_changed = true;
    return true;
}

bool StockFolderMover::copied(const QString& srcAlbum, const QString& dstAlbum, bool overWrite)
{
    // A destination that cannot be found again, or whose path the table cannot hold, keeps
    // no stock information.
    if (!StockIdentity::identifiable(m_dst, dstAlbum) || !StockMoveSteps::storable(dstAlbum, m_dst))
        return true;
    int s = -1;
    // A source opened outside the stock is found through its StockNo row, not by a path lookup,
    // and only while that row is in use.
    if (StockMoveSteps::isOpenAlbum(m_state, srcAlbum) && m_state.NonStockOpen)
        s = StockRows::inUse(m_state, m_state.StockNo) ? m_state.StockNo : -1;
    else
        s = StockIdentity::FindStockEntry(m_state, srcAlbum, -1);
    // The source's stock folder as it is before any row moves.
    const QString srcFolder = StockRows::stockFolderOfRow(m_state, s);

    if (overWrite)
        return copiedOver(srcAlbum, dstAlbum, s, srcFolder);

    if (s < 0)
        return true; // no stock folder to copy
    const int d = StockIdentity::FindStockEntry(m_state, dstAlbum, -1);
    // Removing a row in front of the source shifts the source up by one: with d=2 and s=5, s
    // becomes 4.
    if (d >= 0 && d != s) {
        StockRows::removeRow(m_state, d);
        if (d < s)
            --s;
    }
    // The source is passed as the protected row, so the full-table drop never removes the folder
    // that is about to be copied.
    const int no = freeNumberForFront(s, s);
    if (no < 0)
        return false;
    int follow = s;
    StockRows::insertFront(m_state, StockIdentity::rowFor(dstAlbum, m_dst, no), s, follow);
    // insertFront puts the new row at index 0, so its stock folder is the copy's target.
    const QString copy = StockRows::stockFolderOfRow(m_state, 0);
    if (!writeOpenAlbum(srcAlbum) || !FolderOperation(kModeCopy, srcFolder, copy, m_state.StockRootFolder)) {
        // A full disk: no row may name a partial copy, which goes again.
        if (!SafeDir(copy, kMaskHiddenFolders).isEmpty())
            FolderOperation(kModeDelete, copy, QString(), m_state.StockRootFolder);
        // Row 0 is the row inserted above, and it goes so the table stays as it was.
        StockRows::removeRow(m_state, 0);
        return false;
    }
    // The total grows only after the copy has succeeded.
    StockRows::addToTotal(m_state, StockMoveSteps::folderSizeOf(srcFolder));
    m_changed = true;
    return true;
}

} // namespace orvi
