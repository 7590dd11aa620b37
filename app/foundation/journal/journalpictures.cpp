// The recovery of pictures moved or copied to another album, or deleted into the internal trash.

#include "app/foundation/internaltrash.h"
#include "app/foundation/journal/journalrecovery.h"
#include "platform/fs/entryhelpers.h"

#include <QDir>

namespace zv {

namespace journal {

namespace {

// The trash's entry of the picture, or -1.
int trashEntryAt(const InternalTrash& trash, int number, const QString& name)
{
    // Returns the first slot whose trash number equals number and whose file name equals name,
    // ignoring case; only the first TrashN slots are searched.
    for (int i = 0; i < trash.TrashN(); ++i)
        if (trash.TrashNos()[size_t(i)] == number &&
            trash.Entries()[size_t(i)].PicInfo.FileName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Phase 1 of a delete into the trash: each picture gets a trash entry (under its recorded trash
// number, with the source folder and its journal record) unless one of its number and name already
// stands there, and then each file's move is finished.
bool completeTrash(const OperationJournal& j, const RecoveryContext& ctx)
{
    TrashNumbers numbers;
    // Every number starts free; LoadTrashInfo then fills the slots the trash holds.
    numbers.fill(int16_t(TrashInfoFile::kFreeNumber));
    InternalTrash trash(ctx.trash, numbers, ctx.types);
    trash.LoadTrashInfo();
    // Titles typed in the album while the operation waited go with their pictures.
    const QList<std::optional<orvi::PictureInfo>> now = sourceRecordsNow(j);
    bool changed = false;
    // now has one element per picture, so now[i] exists for every i this loop reaches.
    for (int i = 0; i < j.pictures.size() && i < j.records.size(); ++i) {
        const JournalPicture& p = j.pictures[i];
        // An entry already there takes only the title or comment the user changed in the source
        // since the journal saved its record.
        if (const int at = trashEntryAt(trash, p.trashNo, p.dest); at >= 0) {
            if (now[i] && takeTextsChangedSince(trash.Entries()[size_t(at)].PicInfo, *now[i], j.records[i]))
                changed = true;
            continue;
        }
        // A full trash fails the whole step: nothing appended so far is saved, and no file is
        // moved.
        if (trash.TrashN() >= kTrashCapacity)
            return false;
        const int slot = trash.TrashN();
        trash.TrashNos()[size_t(slot)] = int16_t(p.trashNo);
        orvi::PictureInfo rec = j.records[i];
        // Here the new entry's own copy of the record takes the texts changed since, before it is
        // stored.
        if (now[i])
            takeTextsChangedSince(rec, *now[i], j.records[i]);
        trash.Entries()[size_t(slot)] = TrashEntry{j.sourceFolder, rec};
        trash.setTrashN(int16_t(slot + 1));
        changed = true;
    }
    // The trash information is written once, and only if an entry was added or changed; a failed
    // save returns before any file is moved.
    if (changed && !trash.SaveTrashInfo())
        return saveFailed(ctx.trash.TrashFolder, trash.SaveFailure());
    bool ok = true;
    for (const JournalFile& f : j.files)
        ok = finishMove(f) && ok;
    return ok;
}

// Phase 0 of a delete into the trash: the files go back in reverse order, then every trash entry
// matching any journal picture by number and name is removed.
bool takeBackTrash(const OperationJournal& j, const RecoveryContext& ctx)
{
    bool ok = true;
    for (auto it = j.files.crbegin(); it != j.files.crend(); ++it)
        ok = takeBackMove(*it) && ok;
    TrashNumbers numbers;
    numbers.fill(int16_t(TrashInfoFile::kFreeNumber));
    InternalTrash trash(ctx.trash, numbers, ctx.types);
    trash.LoadTrashInfo();
    int kept = 0;
    const int before = trash.TrashN();
    // The kept entries slide down in place. For example, with slots A, ours, C, kept ends at 2: C
    // moves into slot 1 and slot 2 is reset below.
    for (int i = 0; i < before; ++i) {
        bool ours = false;
        for (const JournalPicture& p : j.pictures)
            ours = ours || (trash.TrashNos()[size_t(i)] == p.trashNo &&
                            trash.Entries()[size_t(i)].PicInfo.FileName.compare(p.dest, Qt::CaseInsensitive) == 0);
        if (ours)
            continue;
        if (kept != i) {
            trash.Entries()[size_t(kept)] = trash.Entries()[size_t(i)];
            trash.TrashNos()[size_t(kept)] = trash.TrashNos()[size_t(i)];
        }
        ++kept;
    }
    for (int i = kept; i < before; ++i) {
        trash.TrashNos()[size_t(i)] = int16_t(TrashInfoFile::kFreeNumber);
        trash.Entries()[size_t(i)] = TrashEntry{};
    }
    trash.setTrashN(int16_t(kept));
    // The trash is saved only when an entry was removed (kept below before); the result is false
    // if any file failed to go back.
    return (kept == before || trash.SaveTrashInfo() || saveFailed(ctx.trash.TrashFolder, trash.SaveFailure())) && ok;
}

// A restore completed: the trash forgets the pictures whose files left it.
bool dropRestoredEntries(const OperationJournal& j, const RecoveryContext& ctx)
{
    TrashNumbers numbers;
    numbers.fill(int16_t(TrashInfoFile::kFreeNumber));
    InternalTrash trash(ctx.trash, numbers, ctx.types);
    trash.LoadTrashInfo();
    QList<int> gone;
    // A file counts as restored when it no longer stands in the trash; steps with no picture
    // (picture below 0) are skipped.
    for (const JournalFile& f : j.files) {
        if (f.picture < 0 || pathExists(f.from))
            continue;
        const QString name = f.from.mid(f.from.lastIndexOf(QLatin1Char('/')) + 1);
        for (int i = 0; i < trash.TrashN(); ++i)
            if (!gone.contains(i) &&
                InternalTrash::GetTrashFileName(trash.TrashNos()[size_t(i)],
                                                trash.Entries()[size_t(i)].PicInfo.FileName) == name)
                gone.append(i);
    }
    if (gone.isEmpty())
        return true;
    trash.removeEntries(gone);
    return trash.SaveTrashInfo() || saveFailed(ctx.trash.TrashFolder, trash.SaveFailure());
}

} // namespace

bool isTrashRestore(const OperationJournal& j, const QString& trashFolder)
{
    const QString trash = QDir::cleanPath(trashFolder);
    // An empty trash folder never makes a restore; both source folders must clean to the trash
    // folder's path.
    return j.kind == OperationJournal::Kind::PictureMove && !trashFolder.isEmpty() &&
           QDir::cleanPath(j.sourceFolder) == trash && QDir::cleanPath(j.sourceInfoFolder) == trash;
}

// Phase 0 takes the moved files and the target's records back; phase 1 completes the
// records, the files and the source's shorter table.
bool recoverPictureTransfer(const OperationJournal& j, const RecoveryContext& ctx, RecoveryReport& report)
{
    const bool move = j.kind == OperationJournal::Kind::PictureMove;
    bool ok = true;
    if (j.phase == 0) {
        // Only a move takes files back, in reverse order of the steps; a copy's files stay where
        // they are.
        for (auto it = j.files.crbegin(); it != j.files.crend() && move; ++it)
            ok = takeBackMove(*it) && ok;
        ok = dropUnarrivedTargetRecords(j) && ok;
        removeRecordedTemporaries(j);
        return ok;
    }
    report.completed = true;
    // A title typed in the source since the operation began is kept over the journal's copy,
    // before the source's records go.
    ok = addMissingRecords(j);
    ok = (!move || isTrashRestore(j, ctx.trash.TrashFolder) || carryChangedTexts(j)) && ok;
    for (const JournalFile& f : j.files)
        ok = (move ? finishMove(f) : finishCopy(f)) && ok;
    // A restore removes the trash's entries instead of the records of a source album.
    if (move && isTrashRestore(j, ctx.trash.TrashFolder))
        ok = dropRestoredEntries(j, ctx) && ok;
    else if (move)
        ok = removeDepartedRecords(j.sourceInfoFolder, j.sourceFolder, pictureNames(j)) && ok;
    removeRecordedTemporaries(j);
    return ok;
}

bool recoverTrashDelete(const OperationJournal& j, const RecoveryContext& ctx, RecoveryReport& report)
{
    bool ok = true;
    if (j.phase == 0) {
        ok = takeBackTrash(j, ctx);
    } else {
        report.completed = true;
        ok = completeTrash(j, ctx);
        ok = removeDepartedRecords(j.sourceInfoFolder, j.sourceFolder, pictureNames(j)) && ok;
    }
    // Both phases remove the temporaries the journal recorded.
    removeRecordedTemporaries(j);
    return ok;
}

} // namespace journal

} // namespace zv
