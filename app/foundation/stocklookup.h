#pragma once
// The main program's own look-up of an album's stock folder in a stock table read from
// StockInfo.afi (the tool dialogs check a target folder this way without asking the open
// control). The rows are matched by the control's own StockIdentity, so both find the
// same row; the one difference is the main program's: a folder whose creation date cannot
// be read is compared with the date 0 instead of leaving the date out. UI thread.

#include "control/base/stockentry.h"

#include <QList>
#include <QString>

namespace zv {

// FindStockEntry: the 0-based number of the first of the rows 0..stockN-1 that identifies
// the folder (by path on a fixed disk; on other media by the path below the mount point,
// drive type, serial number, label and folder creation date), or -1. `dateCreated` -1
// reads the folder's creation date; a drive that cannot be read gives -1.
int FindStockEntry(const QString& albumFolder, int stockN, const QList<orvi::StockEntry>& table,
                   double dateCreated = -1);

// GetStockFolder: <stock root>/StocFolder<FolderNo as 0000> of the folder's row, or empty
// when it has none.
QString GetStockFolder(const QString& stockRootFolder, const QString& albumFolder, int stockN,
                       const QList<orvi::StockEntry>& table);

} // namespace zv
