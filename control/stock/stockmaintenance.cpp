/*
 * Works on the shared ControlState m_state: its stock table (StockTable, StockN, StockNo,
 * TotalStockSize) and the stock folders on disk, saving the table through
 * StockInfoFile::SaveStockInfo after each change. StockOverDelete runs fixed steps in order: check
 * the root, size the table, remove stray entries only for a trusted root, compact the rows,
 * measure the tree afresh, trim, store the total and save. Deletions go through the shell or
 * through FolderOperation and FileOperation, and progress goes to m_progress through setProgress.
 */
#include "control/stock/stockmaintenance.h"

#include "control/base/controlsetup.h"
#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "control/stock/folderlists.h"
#include "control/stock/shellops.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockinfofile.h"
#include "control/stock/stockmovesteps.h"
#include "control/stock/stockrows.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/prompt/prompt.h"
#include "platform/text/rounding.h"

#include <QSet>
#include <QStringList>

namespace orvi {

namespace {

// The stock root's own structure stands in for the Windows length guard: only a folder of
// the stock root's name is ever cleaned.
bool isStockRoot(const QString& root)
{
    // Dropping the trailing slash lets the name comparison see the folder itself, and rejecting
    // empty and "/" keeps the file system's root out.
    const QString r = StockIdentity::dropTrailingSlash(root);
    return !r.isEmpty() && r != QStringLiteral("/") && OnlyFolderName2(r) == kStockRootName &&
           !SafeDir(r, kMaskHiddenFolders).isEmpty();
}

bool shellDelete(const QString& path)
{
    // Callers in this file ignore the result, so a failed deletion leaves that entry and the
    // clean-up goes on.
    return zv::shellOperation(zv::ShellOp::Delete, path).ok();
}

} // namespace

void StockMaintenance::setProgress(double percent)
{
    // The percent is rounded half to even and clamped to the int32 range before conversion, e.g.
    // 2.5 gives 2 and 3.5 gives 4.
    m_progress.setProgressValue(int(zv::clampToInt32(zv::roundHalfEven(percent))));
}

bool StockMaintenance::deleteStrayEntries(const QString& root)
{
    // Only rows below StockN count, and names are lowered so a folder on disk matches its row
    // whatever its letter case.
    QSet<QString> inUse;
    for (int i = 0; i < m_state.StockN; ++i)
        inUse.insert(OnlyFolderName2(StockRows::stockFolderOfRow(m_state, i)).toLower());
    QList<zv::DirEntry> entries;
    // A listing failure returns before anything is deleted.
    if (!zv::dirList(childPath(root, QStringLiteral("*")), kMaskHiddenFolders, entries).ok())
        return false;
    for (const zv::DirEntry& e : entries) {
        const QString path = childPath(root, e.name);
        if (e.attributes & zv::Attr::Directory) {
            // Every folder no row uses is deleted; of the files, only the one named exactly
            // kFileName (ignoring case) is kept.
            if (!inUse.contains(e.name.toLower()))
                shellDelete(path);
        } else if (e.name.compare(StockInfoFile::kFileName, Qt::CaseInsensitive) != 0) {
            shellDelete(path);
        }
    }
    return true;
}

// Stable compaction: with StockN 4, rows 0 and 2 nameless and StockNo 3, row 1 moves to 0, row 3
// to 1, StockNo becomes 1 and StockN 2. If the open row itself is nameless, StockNo becomes -1; a
// negative StockNo stays as it was.
void StockMaintenance::dropNamelessRows()
{
    int kept = 0;
    int openRow = -1;
    for (int i = 0; i < m_state.StockN; ++i) {
        if (m_state.StockTable[i].FolderName.isEmpty())
            continue;
        if (i == m_state.StockNo)
            openRow = kept;
        m_state.StockTable[kept++] = m_state.StockTable[i];
    }
    // Clears the vacated rows so no copies of moved rows remain past the new StockN.
    for (int i = kept; i < m_state.StockN; ++i)
        m_state.StockTable[i] = StockEntry{};
    if (m_state.StockNo >= 0)
        m_state.StockNo = int16_t(openRow);
    m_state.StockN = int16_t(kept);
}

bool StockMaintenance::trimToSize(double maxSize, double& total)
{
    // Walks from the last row toward row 0 and stops once total is at most maxSize; rows whose
    // folder is missing are skipped.
    for (int row = m_state.StockN - 1; row >= 0 && total > maxSize; --row) {
        const QString folder = StockRows::stockFolderOfRow(m_state, row);
        if (SafeDir(folder, kMaskHiddenFolders).isEmpty())
            continue;
        // The folder keeps its text information file, from which the album can be read again.
        const QString text = SafeDir(childPath(folder, kTextPicInfo3Name), kMaskHiddenFiles);
        const qint64 textLength = text.isEmpty() ? -1 : zv::fileLength(childPath(folder, text));
        // A missing or unmeasurable text file stops with false, leaving the folders already
        // emptied and total partly reduced.
        if (textLength < 0)
            return false;
        // The estimate assumes the folder then holds only its text file: a 5,000,000-byte folder
        // with a 2,000-byte text file lowers total by 4,998,000.
        total -= StockMoveSteps::folderSizeOf(folder);
        total += double(textLength);
        for (const QString& sub : kInfoSubFolderNames) {
            const QString found = SafeDir(childPath(folder, sub), kMaskHiddenFolders);
            if (!found.isEmpty())
                shellDelete(childPath(folder, found));
        }
    }
    return true;
}

bool StockMaintenance::StockOverDelete(const QVariant& MaxStockSize)
{
    const QString root = StockIdentity::dropTrailingSlash(m_state.StockRootFolder);
    if (!isStockRoot(root))
        return false;
    bool limitOk = false;
    // A MaxStockSize that does not convert to a number stops before anything changes.
    const double maxSize = MaxStockSize.toDouble(&limitOk);
    if (!limitOk)
        return false;

    StockRows::sizeTable(m_state);
    // An untrusted root skips stray removal, but compaction and trimming still run.
    if (StockInfoFile::trustedThisRun(m_state, root) && !deleteStrayEntries(root))
        return false;
    dropNamelessRows();

    bool limitReached = false;
    zv::FsResult walk;
    // The total comes from the disk tree, not from TotalStockSize; a failed walk returns false
    // before trimming.
    double total = GetFolderTreeSizeLimited(root, 0, 0, limitReached, &walk);
    if (!walk.ok() || !trimToSize(maxSize, total))
        return false;
    m_state.TotalStockSize = StockRows::addSize(QVariant::fromValue<int32_t>(0), total);
    // The save's result is ignored: true is returned even if the table was not written.
    StockInfoFile::SaveStockInfo(m_state, root);
    return true;
}

void StockMaintenance::StockAllDelete()
{
    const QString text = QStringLiteral("アルバムストック情報が全てクリアーされます。\r\n\r\n"
                                        "復元は出来ませんが、よろしいですか？");
    if (zv::msgBox(text, zv::MsgButtons::OKCancel, QStringLiteral("ストック情報全クリアー"), zv::MsgIcon::Information,
                   2) != zv::MsgResult::OK)
        return;
    QStringList roots;
    // The current user's root is always included when its folder is known; the all-users root only
    // when UseAllUsersFolder is set.
    if (!m_state.CurrentUserFolder.isEmpty())
        roots << childPath(m_state.CurrentUserFolder, kStockRootName);
    if (m_state.UseAllUsersFolder && !m_state.AllUsersFolder.isEmpty())
        roots << childPath(m_state.AllUsersFolder, kStockRootName);
    for (const QString& root : roots) {
        setProgress(0);
        for (int j = 0; j < m_state.StockN; ++j) {
            // Progress runs over StockN + 1 steps, so with StockN 3 it shows 25, 50 and 75 before
            // the final 100.
            setProgress(double(j + 1) / double(m_state.StockN + 1) * 100.0);
            FolderOperation(kModeDelete, StockRows::stockFolderPath(root, m_state.StockTable[j].FolderNo), QString(),
                            m_state.StockRootFolder);
        }
        QStringList folders;
        if (!SafeDir(root, kMaskHiddenFolders).isEmpty())
            ListAllFolders(root, folders);
        // folders[0] is never deleted; existence is checked again because deleting a parent
        // earlier may already have removed a nested folder.
        for (int j = 1; j < folders.size(); ++j) {
            setProgress(double(j + 1) / double(folders.size() + 1) * 100.0);
            if (!SafeDir(folders[j], kMaskHiddenFolders).isEmpty())
                FolderOperation(kModeDelete, folders[j], QString(), m_state.StockRootFolder);
        }
        setProgress(100);
        // After the first root, StockN is 0, so a second root's row pass does nothing and its
        // folders go only in the listing pass.
        for (StockEntry& row : m_state.StockTable)
            row = StockEntry{};
        StockRows::sizeTable(m_state);
        m_state.StockN = 0;
        m_state.TotalStockSize = QVariant::fromValue<int32_t>(0);
        StockInfoFile::SaveStockInfo(m_state, root);
    }
}

void StockMaintenance::DeleteBmodeAlbInfoThumbF(const QString& AlbFolder, int16_t extStockNo)
{
    if (m_state.AlbOpened || AlbFolder.isEmpty())
        return;
    // Without a given row, up to 11 passes look the album folder up afresh each time, since
    // removeRow shifts the rows; a pass stops all work when no row or folder is found.
    const int passes = extStockNo == -1 ? 11 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int row = extStockNo == -1 ? StockIdentity::FindStockEntry(m_state, AlbFolder, -1) : extStockNo;
        if (!StockRows::inUse(m_state, row))
            return;
        const QString folder = StockRows::stockFolderOfRow(m_state, row);
        if (SafeDir(folder, kMaskHiddenFolders).isEmpty())
            return;
        // The size is taken off the total before the folder is deleted, while it can still be
        // measured.
        StockRows::addToTotal(m_state, -StockMoveSteps::folderSizeOf(folder));
        for (const QString& sub : kInfoSubFolderNames) {
            const QString found = SafeDir(childPath(folder, sub), kMaskHiddenFolders);
            if (!found.isEmpty())
                FolderOperation(kModeDelete, childPath(folder, found), QString(), m_state.StockRootFolder);
        }
        const QString text = SafeDir(childPath(folder, kTextPicInfo3Name), kMaskHiddenFiles);
        if (!text.isEmpty())
            FileOperation(kModeDelete, childPath(folder, text), QString());
        FolderOperation(kModeDelete, folder, QString(), m_state.StockRootFolder);
        StockRows::removeRow(m_state, row);
        // Saving after every row keeps the file in step with the disk if a later pass stops.
        StockInfoFile::SaveStockInfo(m_state, m_state.StockRootFolder);
    }
}

void StockMaintenance::ConvertAlbInfoBtoA(const QString& RootPath, const MoveBack& moveStockInfoToAlbum)
{
    if (RootPath.isEmpty() || m_state.AlbOpened || !IsFolderWritable(RootPath) ||
        SafeDir(StockIdentity::dropTrailingSlash(RootPath), kMaskHiddenFolders).isEmpty())
        return;
    setProgress(2);
    QStringList folders;
    if (!ListSubFolders(StockIdentity::dropTrailingSlash(RootPath), folders).ok())
        return;
    QStringList stocked;
    double sum = 0;
    const int n = int(folders.size());
    for (int i = 0; i < n; ++i) {
        // Progress runs from 2 to 22 while rows are looked up and from 22 to 100 while information
        // is moved.
        setProgress(double(i) * 20.0 / n + 2);
        const int row = StockIdentity::FindStockEntry(m_state, folders[i], -1);
        if (row >= 0) {
            stocked.append(folders[i]);
            sum += StockMoveSteps::folderSize(m_state, row);
        }
    }
    if (stocked.isEmpty())
        return;
    const double free = StockIdentity::GetDiskFreeBytes(RootPath);
    // A margin of 100,000 bytes is required: a sum of 5,000,000 with 5,050,000 free reports a
    // shortfall of 50,000.
    if (sum > free - 100000) {
        const QString text = QStringLiteral("ディスクの空き容量が不足です。\r\n不足容量 : ") +
                             QString::number(qint64(sum - free + 100000)) + QStringLiteral(" バイト");
        zv::msgBox(text, zv::MsgButtons::OK, QStringLiteral("B→A変換"));
        return;
    }
    if (!moveStockInfoToAlbum)
        return;
    const int m = int(stocked.size());
    for (int j = 0; j < m; ++j) {
        setProgress(double(j) * 78.0 / m + 22);
        // The row is looked up again because earlier moves may have removed or shifted rows; the
        // callback's result is ignored.
        int16_t row = int16_t(StockIdentity::FindStockEntry(m_state, stocked[j], -1));
        if (row >= 0)
            moveStockInfoToAlbum(stocked[j], row);
    }
}

} // namespace orvi
