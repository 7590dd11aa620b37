#pragma once
// StockMigration: carries an album's entry over from the older stock table (the
// "StockInfo.afi" of CurrentUserFolder/TmpOpenStockFolder3) into the current table when
// the current one has no row for it (MigrateOldStockEntry). The older root is only read
// and emptied. UI thread only.

#include "control/base/controlstate.h"

#include <QString>

namespace orvi {

class StockMigration
{
public:
    static inline const QString kOldRootName = QStringLiteral("TmpOpenStockFolder3");

    // The row of the new entry (at slot StockN, StockN grows), or -1 when the older table
    // has no entry for the folder or anything fails. The older stock folder is moved into
    // the new row's stock folder and its entry removed from the older table (the older root
    // is deleted with its last entry). The current table is not saved here.
    static int MigrateOldStockEntry(ControlState& state, const QString& path);
};

} // namespace orvi
