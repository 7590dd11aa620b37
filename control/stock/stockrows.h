#pragma once
// StockRows: the row bookkeeping of the stock table held in ControlState (StockTable,
// StockN, StockNMax, StockNo, TotalStockSize): stock folder paths, removing and inserting
// rows, the free stock folder number, the capacity let and the stock-entry properties.
// Nothing here touches the disk except setStockNMax (drops the stock folders of the rows
// it cuts off), claimFreeFolderNo and clearFolder (clear a folder before it is reused).
// UI thread only, like the control that owns the state.

#include "control/base/controlstate.h"
#include "control/base/orviexport.h"
#include "control/base/stockentry.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace orvi {

class StockRows
{
public:
    static constexpr int16_t kMinCapacity = 3000;
    static constexpr int16_t kMaxCapacity = 30000;
    static constexpr int kFolderNumbers = 10000; // stock folder numbers 0..9999

    // StockRootFolder + "/StocFolder" + the number written with four digits.
    ORVI_EXPORT static QString stockFolderPath(const QString& stockRoot, int folderNo);
    static QString stockFolderOfRow(const ControlState& state, int row);

    static bool inUse(const StockState& state, int row) { return row >= 0 && row < state.StockN; }

    // Makes the table hold StockNMax rows (blank ones added, extra ones dropped).
    static void sizeTable(StockState& state);

    // Removes row `row` (0..StockN-1): the rows after it move up, StockN falls by one and
    // the freed last slot is blanked unless `blankFreedSlot` is false. StockNo keeps naming
    // the open album's row when that row moved.
    static void removeRow(StockState& state, int row, bool blankFreedSlot = true);

    // Appends a row at slot StockN and returns its index; -1 when the table is full.
    static int appendRow(StockState& state, const StockEntry& entry);

    // Inserts a row at slot 0, the rows before it moving up. A full table drops the row in
    // its last slot, or, when that is `protectedRow` or the open album's row StockNo, the
    // nearest slot before it that is neither. StockNo and `followRow` (when not -1) are
    // moved along with their rows; a dropped row gives -1.
    static void insertFront(StockState& state, const StockEntry& entry, int protectedRow, int& followRow);

    // The row that insertFront drops (a full table), or -1 when nothing drops.
    static int droppedRowOnInsert(const StockState& state, int protectedRow);

    // The lowest stock folder number not used by rows 0..StockN-1 (excluding `ignoreRow`),
    // 0 for an empty table; when every number below StockNMax is used, the number of
    // `ignoreRow` (the row being replaced) or else of the last row, which a full table
    // overwrites. -1 when all 10,000 numbers are taken: the caller fails.
    static int freeFolderNo(const StockState& state, int ignoreRow = -1);

    // Hands out a stock folder number for a new or reused row (freeFolderNo, excluding
    // `ignoreRow`): files an earlier album left in that folder are deleted first and
    // TotalStockSize is lowered by their size, so an album never reads another album's
    // information. -1 when no number is free.
    static int claimFreeFolderNo(ControlState& state, int ignoreRow = -1);
    // The number `candidate` made ready for a new row (its folder emptied); while the stock
    // root's table could not be read, instead a number above every stock folder on disk and
    // every row but `ignoreRow` (the row being replaced), nothing deleted. -1 for a negative
    // candidate or when no such number is left.
    static int claimFolderNo(ControlState& state, int candidate, int ignoreRow = -1);
    // True while the table of the control's stock root exists but could not be read (or is
    // missing beside stock folders): no stock folder may then be reused or deleted.
    static bool tableUnreadable(const ControlState& state);
    static int numberAboveExisting(const ControlState& state, int ignoreRow = -1);
    // Deletes what lies in the stock folder of a number and corrects TotalStockSize
    // (nothing while the table is unreadable).
    static void clearFolder(ControlState& state, int folderNo);

    // Capacity let: clamps to 3000..30000, deletes the stock folders of the rows beyond the
    // new capacity (the ones used longest ago) and resizes the table; nothing is saved.
    static void setStockNMax(ControlState& state, int value);

    // Stock-entry properties: the row's field, or empty / 0 outside 0..StockN-1.
    static QString STFolderName(const StockState& state, int row);
    static int32_t STSerialNumber(const StockState& state, int row);
    static QString STVolumeName(const StockState& state, int row);
    static int16_t STFolderNo(const StockState& state, int row);

    // TotalStockSize arithmetic: a 32-bit integer that widens to a double when the sum
    // leaves the 32-bit range (an empty or unusable value counts as 0), never below 0.
    ORVI_EXPORT static QVariant addSize(const QVariant& total, double delta);
    static void addToTotal(StockState& state, double delta)
    {
        state.TotalStockSize = addSize(state.TotalStockSize, delta);
    }
};

} // namespace orvi
