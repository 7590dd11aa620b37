/*
 * Looks up an album's row in a stock table through the control's StockIdentity, using a temporary
 * ControlState that holds only the table and its count. When asked, the folder's creation date is
 * read first. GetStockFolder builds on this look-up and turns the row found into its stock folder
 * path.
 */
#include "app/foundation/stocklookup.h"

#include "control/base/controlstate.h"
#include "control/stock/fsobject.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockrows.h"
#include "platform/text/datevalue.h"

namespace zv {

int FindStockEntry(const QString& albumFolder, int stockN, const QList<orvi::StockEntry>& table, double dateCreated)
{
    if (albumFolder.isEmpty())
        return -1;
    // -1 asks for the date to be read here; an unreadable creation date becomes 0 rather than
    // being left out.
    if (dateCreated == -1) {
        const orvi::FileSystemObject fso;
        const QString driveName = fso.GetDriveName(albumFolder);
        if (driveName.isEmpty())
            return -1;
        const QString folder = orvi::StockIdentity::dropTrailingSlash(albumFolder);
        // A drive root has no creation date to compare; the control leaves it out itself.
        if (!orvi::StockIdentity::relativeToDrive(folder, driveName).isEmpty()) {
            const QDateTime created = fso.GetFolderDateCreated(folder);
            dateCreated = created.isValid() ? dateValueFromDateTime(created) : 0;
        }
    }
    orvi::ControlState state;
    // The count is clamped to fit the 16-bit field, for example 40000 becomes 32767 and -3 becomes
    // 0.
    state.StockN = int16_t(std::clamp(stockN, 0, int(INT16_MAX)));
    state.StockTable = table;
    return orvi::StockIdentity::FindStockEntry(state, albumFolder, dateCreated);
}

QString GetStockFolder(const QString& stockRootFolder, const QString& albumFolder, int stockN,
                       const QList<orvi::StockEntry>& table)
{
    const int row = FindStockEntry(albumFolder, stockN, table, -1);
    // The row is checked against the table's size as well, since stockN may count more rows than
    // the table has.
    if (row < 0 || row >= table.size())
        return QString();
    return orvi::StockRows::stockFolderPath(stockRootFolder, table[row].FolderNo);
}

} // namespace zv
