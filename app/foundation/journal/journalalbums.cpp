// The recovery of an album moved to another place, or copied with its stock entry.

#include "app/foundation/journal/journalidentity.h"
#include "app/foundation/journal/journalrecovery.h"
#include "app/foundation/stocklookup.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockinfofile.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"

#include <QFile>

namespace zv {

namespace journal {

namespace {

// The move gives the album's stock row to the target before any file moves; a kill before
// the stock table was saved leaves the row naming the old folder, and the moved album would
// open without its information. The row follows here as it would have then (a row that
// already names the target is dropped, as the move drops it). True when the table names no
// old folder any more or holds no row for it.
bool followStockEntry(const OperationJournal& j)
{
    if (j.sourceInfoFolder == j.sourceFolder)
        return true;
    const QString path = childPath(parentOf(j.sourceInfoFolder), orvi::StockInfoFile::kFileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return !pathExists(path);
    std::optional<orvi::StockInfoFile::Table> table = orvi::StockInfoFile::decode(file.readAll());
    file.close();
    if (!table)
        return true; // a damaged table is never written over
    const int s = FindStockEntry(j.sourceFolder, table->count, table->rows);
    if (s < 0)
        return true;
    const orvi::StockEntry given = orvi::StockIdentity::rowFor(
        j.targetFolder, orvi::StockIdentity::GetFolderDriveInfo(j.targetFolder), table->rows[s].FolderNo);
    if (!orvi::StockInfoFile::rowStorable(given))
        return true; // the move keeps such a row as it was too
    table->rows[s] = given;
    for (int d = 0; d < table->count; ++d) {
        if (d == s || FindStockEntry(j.targetFolder, 1, table->rows.mid(d, 1)) < 0)
            continue;
        table->rows.removeAt(d);
        table->rows.append(orvi::StockEntry{});
        --table->count;
        break;
    }
    const std::optional<QByteArray> bytes = orvi::StockInfoFile::encode(*table);
    return bytes && writeFileAtomically(path, *bytes);
}

// The stock table beside the source's stock folder has a row for the copy.
bool copyHasStockEntry(const OperationJournal& j)
{
    if (!isFolder(j.targetFolder))
        return false;
    QFile file(childPath(parentOf(j.sourceInfoFolder), orvi::StockInfoFile::kFileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<orvi::StockInfoFile::Table> table = orvi::StockInfoFile::decode(file.readAll());
    return table && FindStockEntry(j.targetFolder, table->count, table->rows) >= 0;
}

} // namespace

// An album move is always completed: its stock entry went to the target first (or follows
// it now).
bool recoverAlbumMove(const OperationJournal& j, RecoveryReport& report)
{
    report.completed = true;
    bool ok = isFolder(j.targetFolder) || makeFolder(j.targetFolder).ok();
    ok = ok && followStockEntry(j);
    for (const JournalFile& f : j.files)
        ok = ok && finishMove(f);
    if (ok) {
        // The album's own folder, which the move emptied.
        if (sameEntryAt(j.sourceRoot, j.sourceFolder)) {
            removeAlbumLeftovers(j.sourceFolder, j.sourceFolder);
            removeEmptyFolder(j.sourceFolder);
        }
        report.movedAlbumFrom = j.sourceFolder;
        report.movedAlbumTo = j.targetFolder;
        report.movedAlbumOwnInfo = j.sourceInfoFolder == j.sourceFolder;
    }
    return ok;
}

// A copy whose stock entry is there gets the rest of its pictures; one without it had
// copied no picture yet and goes with the folder made for it.
bool recoverAlbumCopy(const OperationJournal& j, RecoveryReport& report)
{
    if (j.phase == 0 && !copyHasStockEntry(j)) {
        bool ok = true;
        for (const JournalFile& f : j.files)
            if (pathExists(f.to) && stepArrived(f) && sameFileContent(f.from, f.to))
                ok = removeFile(f.to).ok() && ok;
        // Only a folder the copy made goes.
        if (j.targetRoot.state == FileIdentity::State::Absent && isFolder(j.targetFolder))
            removeFolder(j.targetFolder);
        return ok;
    }
    report.completed = true;
    bool ok = isFolder(j.targetFolder) || makeFolder(j.targetFolder).ok();
    for (const JournalFile& f : j.files)
        ok = ok && finishCopy(f);
    return ok;
}

} // namespace journal

} // namespace zv
