/*
 * Keeps the stock table's rows consistent with StockN (rows in use), StockNMax (capacity), StockNo
 * (the open album's row) and TotalStockSize as rows are appended, inserted at the front, removed
 * or cut. Each row's FolderNo names its folder under StockRootFolder, so the methods hand out
 * folder numbers no other row in use holds. A reused number's folder is emptied before reuse.
 * While the stock root's table is unreadable, no folder is emptied or deleted, and a number above
 * everything on disk is used instead.
 */
#include "control/stock/stockrows.h"

#include "control/base/infofileaccess.h"
#include "control/base/pathhelpers.h"
#include "control/stock/folderlists.h"
#include "control/stock/shellops.h"

#include <QMetaType>

#include "platform/fs/dirlookup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orvi {

QString StockRows::stockFolderPath(const QString& stockRoot, int folderNo)
{
    // The number is zero-padded to four digits: 7 gives "StocFolder0007".
    return childPath(stockRoot, QStringLiteral("StocFolder%1").arg(folderNo, 4, 10, QLatin1Char('0')));
}

QString StockRows::stockFolderOfRow(const ControlState& state, int row)
{
    if (row < 0 || row >= state.StockTable.size())
        return QString();
    return stockFolderPath(state.StockRootFolder, state.StockTable[row].FolderNo);
}

void StockRows::sizeTable(StockState& state)
{
    // A negative capacity counts as 0; extra rows are cut off and missing ones added blank.
    const int rows = std::max<int>(state.StockNMax, 0);
    if (state.StockTable.size() > rows)
        state.StockTable.resize(rows);
    while (state.StockTable.size() < rows)
        state.StockTable.append(StockEntry{});
}

void StockRows::removeRow(StockState& state, int row, bool blankFreedSlot)
{
    if (!inUse(state, row))
        return;
    const int last = state.StockN - 1;
    // For example, with StockN 5, removing row 1 moves rows 2..4 up to 1..3, frees slot 4 and sets
    // StockN to 4.
    for (int i = row; i < last; ++i)
        state.StockTable[i] = state.StockTable[i + 1];
    // With false, slot `last` keeps a stale copy, but it lies beyond StockN and so is not in use.
    if (blankFreedSlot)
        state.StockTable[last] = StockEntry{};
    state.StockN = int16_t(last);
    // StockNo shifts only when a row before it is removed: open row 3 becomes 2 when row 1 goes.
    if (row < state.StockNo)
        --state.StockNo;
}

int StockRows::appendRow(StockState& state, const StockEntry& entry)
{
    // A full table is left unchanged. sizeTable makes sure slot StockN exists before it is
    // written.
    if (state.StockN >= state.StockNMax)
        return -1;
    sizeTable(state);
    const int row = state.StockN;
    state.StockTable[row] = entry;
    ++state.StockN;
    return row;
}

int StockRows::droppedRowOnInsert(const StockState& state, int protectedRow)
{
    if (state.StockN < state.StockNMax || state.StockNMax <= 0)
        return -1;
    // The open album's row never drops: its stock folder is its information folder, and a
    // new row must not be handed that folder's number while the album is open.
    int gap = state.StockNMax - 1;
    // The search walks down from the last slot, skipping the protected row and the open row. For
    // example, with StockNMax 3000 and StockNo 2999, slot 2998 drops. It never goes below slot 0.
    while (gap > 0 && (gap == protectedRow || (state.StockNo >= 0 && gap == state.StockNo)))
        --gap;
    return gap;
}

void StockRows::insertFront(StockState& state, const StockEntry& entry, int protectedRow, int& followRow)
{
    sizeTable(state);
    if (state.StockNMax <= 0)
        return;
    // The slot whose row leaves the table (a full table), or the first free slot.
    const int dropped = droppedRowOnInsert(state, protectedRow);
    const int gap = dropped >= 0 ? dropped : state.StockN;
    // follow maps an old index to its new one. With gap 5, index 2 becomes 3, the dropped index 5
    // becomes -1, and 7 stays 7.
    auto follow = [gap, dropped](int index) -> int {
        if (index < 0)
            return index;
        if (index == dropped)
            return -1; // its row left the table
        return index < gap ? index + 1 : index;
    };
    // Shifting down from the gap overwrites the dropped row or the free slot and opens slot 0.
    for (int i = gap; i > 0; --i)
        state.StockTable[i] = state.StockTable[i - 1];
    state.StockTable[0] = entry;
    // StockN grows only when no row dropped out.
    if (dropped < 0)
        ++state.StockN;
    state.StockNo = int16_t(follow(state.StockNo));
    followRow = follow(followRow);
}

int StockRows::freeFolderNo(const StockState& state, int ignoreRow)
{
    if (state.StockN <= 0)
        return 0;
    // Numbers outside 0..9999 are ignored, as is the number of `ignoreRow`.
    std::vector<bool> used(kFolderNumbers, false);
    const int rows = std::min<int>(state.StockN, state.StockTable.size());
    for (int i = 0; i < rows; ++i) {
        const int no = state.StockTable[i].FolderNo;
        if (i != ignoreRow && no >= 0 && no < kFolderNumbers)
            used[no] = true;
    }
    // Only numbers below min(StockNMax, 10000) are searched. For example, with capacity 3000 and
    // every number used except 17, the result is 17.
    const int limit = std::min<int>(state.StockNMax, kFolderNumbers);
    for (int no = 0; no < limit; ++no) {
        if (!used[no])
            return no;
    }
    if (state.StockNMax > kFolderNumbers)
        return -1; // the capacity allows more rows than there are folder numbers
    // Otherwise the number of the row that will be overwritten is reused.
    const int lastRow = ignoreRow >= 0 ? ignoreRow : state.StockNMax - 1;
    return lastRow >= 0 && lastRow < state.StockTable.size() ? state.StockTable[lastRow].FolderNo : -1;
}

bool StockRows::tableUnreadable(const ControlState& state)
{
    return !state.StockRootFolder.isEmpty() &&
           state.DamagedStockRoots.contains(infofile::trimFolder(state.StockRootFolder));
}

int StockRows::numberAboveExisting(const ControlState& state, int ignoreRow)
{
    int highest = -1;
    const int rows = std::min<int>(state.StockN, state.StockTable.size());
    for (int i = 0; i < rows; ++i) {
        if (i != ignoreRow)
            highest = std::max<int>(highest, state.StockTable[i].FolderNo);
    }
    QList<zv::DirEntry> folders;
    const QString prefix = QStringLiteral("StocFolder");
    // Any entry of that name counts, whatever its case or kind: the number is taken.
    const zv::FsResult listed =
        zv::dirList(childPath(state.StockRootFolder, prefix + QLatin1Char('*')), kMaskAll, folders);
    // NotFound means no folder matched the pattern, which is not a failure: only the rows' numbers
    // count.
    if (!listed && listed.error != zv::FsError::NotFound)
        return -1; // the root cannot be listed: no number is known to be free
    for (const zv::DirEntry& entry : folders) {
        bool ok = false;
        // The text after the prefix is parsed: "StocFolder0042" gives 42, and names that are not
        // numbers are skipped.
        const int no = entry.name.mid(prefix.size()).toInt(&ok);
        if (ok && no >= 0)
            highest = std::max(highest, no);
    }
    const int next = highest + 1;
    // When the highest taken number is 9999, no number is left and the result is -1.
    return next < kFolderNumbers ? next : -1;
}

int StockRows::claimFolderNo(ControlState& state, int candidate, int ignoreRow)
{
    // A failure from freeFolderNo passes through as -1.
    if (candidate < 0)
        return -1;
    // While the table could not be read, every stock folder on disk may be another album's:
    // none is reused or emptied, the new row takes a number above all of them.
    if (tableUnreadable(state))
        return numberAboveExisting(state, ignoreRow);
    // The folder is emptied before the number is handed out, so the new row starts with no files.
    clearFolder(state, candidate);
    return candidate;
}

int StockRows::claimFreeFolderNo(ControlState& state, int ignoreRow)
{
    return claimFolderNo(state, freeFolderNo(state, ignoreRow), ignoreRow);
}

void StockRows::clearFolder(ControlState& state, int folderNo)
{
    if (state.StockRootFolder.isEmpty() || tableUnreadable(state))
        return;
    const QString folder = stockFolderPath(state.StockRootFolder, folderNo);
    if (SafeDir(folder, kMaskHiddenFolders).isEmpty())
        return;
    bool limitReached = false;
    // The size is measured before the delete and taken off the total only when the delete
    // succeeds.
    const double size = GetFolderTreeSizeLimited(folder, 0, 0, limitReached);
    if (FolderOperation(kModeDelete, folder, QString(), state.StockRootFolder))
        addToTotal(state, -size);
}

void StockRows::setStockNMax(ControlState& state, int value)
{
    // For example, 50000 becomes 30000 and 100 becomes 3000.
    const int capacity = std::clamp<int>(value, kMinCapacity, kMaxCapacity);
    sizeTable(state);
    if (state.StockN > capacity) {
        // The rows from the end down to the new capacity are cut; insertFront pushes rows toward
        // the end as new ones arrive at slot 0.
        for (int row = state.StockN - 1; row >= capacity; --row) {
            // While the table is unreadable, the rows are blanked but their folders stay on disk.
            if (!state.StockRootFolder.isEmpty() && !tableUnreadable(state))
                FolderOperation(kModeDelete, stockFolderOfRow(state, row), QString(), state.StockRootFolder);
            state.StockTable[row] = StockEntry{};
        }
        state.StockN = int16_t(capacity);
    }
    state.StockNMax = int16_t(capacity);
    // The second resize trims the table to the new capacity, dropping the blanked rows.
    sizeTable(state);
}

QString StockRows::STFolderName(const StockState& state, int row)
{
    // The size check also covers a table shorter than StockN.
    return inUse(state, row) && row < state.StockTable.size() ? state.StockTable[row].FolderName : QString();
}

int32_t StockRows::STSerialNumber(const StockState& state, int row)
{
    return inUse(state, row) && row < state.StockTable.size() ? state.StockTable[row].SerialNumber : 0;
}

QString StockRows::STVolumeName(const StockState& state, int row)
{
    return inUse(state, row) && row < state.StockTable.size() ? state.StockTable[row].VolumeName : QString();
}

int16_t StockRows::STFolderNo(const StockState& state, int row)
{
    return inUse(state, row) && row < state.StockTable.size() ? state.StockTable[row].FolderNo : int16_t(0);
}

QVariant StockRows::addSize(const QVariant& total, double delta)
{
    bool ok = false;
    // An invalid, null, non-numeric or non-finite total counts as 0.
    double value = total.isValid() && !total.isNull() ? total.toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(value))
        value = 0.0;
    // A size is never negative: taking off more than was counted (a folder counted short
    // when it was filled) leaves nothing rather than a negative store.
    const double sum = std::max(0.0, value + delta);
    // A double stays a double even when whole. An integer total stays an integer while the sum is
    // whole and fits in 32 bits: 100 + (-30.0) gives the integer 70, and 2147483600 + 100 gives a
    // double.
    const bool wasDouble = total.typeId() == QMetaType::Double || total.typeId() == QMetaType::Float;
    if (!wasDouble && sum >= double(std::numeric_limits<int32_t>::min()) &&
        sum <= double(std::numeric_limits<int32_t>::max()) && sum == std::floor(sum))
        return QVariant::fromValue<int32_t>(int32_t(sum));
    return QVariant::fromValue<double>(sum);
}

} // namespace orvi
