// Deleting what a record proved the maker's, beginning a make, and what an interrupted make
// left: exactly the proved paths go, and a place the maker moved old files aside into is
// cleaned by its own record.
#include "app/foundation/madefiles/maderecord.h"

#include "app/foundation/madefiles/asidedeletion.h"
#include "app/foundation/madefiles/maderecordfile.h"

#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/text/crlf.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace zv {

using namespace madefile;

namespace {

bool proves(const MadeCheck& check)
{
    return check.state == MadeCheck::Made || check.state == MadeCheck::DeleteWithoutAsking;
}

bool isInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The check again, when the one the caller acted on let it delete: a question may have stood
// open since, and what came meanwhile must not go unproved with the rest. None with the
// refusal (the record's reason, the entry named) when it no longer lets.
std::optional<MadeCheck> checkedAgain(const MadeScope& scope, const MadeCheck& check, FsResult* refusal,
                                      QString* failedPath)
{
    const MadeCheck now = proves(check) ? CheckMadeFiles(scope) : check;
    if (proves(now))
        return now;
    MadeCheck refused = now;
    if (refused.foreign.isEmpty()) {
        refused.foreign = now.present.value(0);
        refused.why = QStringLiteral("このプログラムで作成した記録がないため、削除できません。");
    }
    if (failedPath)
        *failedPath = refused.foreign;
    *refusal = FsResult::failure(FsError::Io, MadeRefusalText(refused));
    return std::nullopt;
}

// An interrupted take left its bin (a drawn ".zvtmp-" folder beside the entries): it goes by
// its own record, only what that proves; an empty one (killed before its record) goes too.
int cleanBins(const QString& folder)
{
    QStringList names;
    if (listFolder(folder, names) != 0)
        return 0;
    int cleaned = 0;
    for (const QString& name : std::as_const(names)) {
        const QString bin = childPath(folder, name);
        if (!isDrawnTemporaryName(name) || !isRealFolder(bin))
            continue;
        MadeScope scope = WholeFolderScope(bin);
        scope.aside = true;
        QHash<QString, RecordedStamps> record;
        if (readRecord(scope.recordPath, record) == RecordRead::Found) {
            const MadeCheck check = CheckMadeFiles(scope);
            if (check.state != MadeCheck::Made && check.state != MadeCheck::DeleteWithoutAsking)
                continue;
            if (!DeleteMadeFiles(scope, check).ok())
                continue;
            // Its record, when nothing was left for it to prove.
            if (stampAt(scope.recordPath) && !removeFile(scope.recordPath).ok())
                continue;
        }
        if (removeFolder(bin).ok())
            ++cleaned;
    }
    return cleaned;
}

} // namespace

FsResult DeleteProvedPaths(const QStringList& files, const QStringList& folders, const QString& record,
                           QString* failedPath)
{
    FsResult first;
    auto fail = [&](const FsResult& result, const QString& path) {
        if (first.ok()) {
            first = result;
            if (failedPath)
                *failedPath = path;
        }
    };
    for (const QString& file : files) {
        if (const FsResult removed = removeFile(file); !removed.ok() && removed.error != FsError::NotFound)
            fail(removed, file);
    }
    for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
        FsResult removed = removeFolder(*it);
        if (removed.ok() || removed.error == FsError::NotFound)
            continue;
        QStringList names;
        listFolder(*it, names);
        const QString ownRecord = record.isEmpty() ? QString() : QDir::cleanPath(record);
        const bool onlyRecord = names.size() == 1 && childPath(*it, names.first()) == ownRecord;
        QString left = *it; // what stays, the record named only when it is alone there
        for (const QString& name : std::as_const(names)) {
            if (childPath(*it, name) != ownRecord || onlyRecord) {
                left = childPath(*it, name);
                break;
            }
        }
        if (removed.error == FsError::NotEmpty && first.ok() && onlyRecord) {
            // The record's own folder: it goes last, with nothing else left to prove.
            removed = removeFile(record);
            if (removed.ok())
                removed = removeFolder(*it);
            if (removed.ok())
                continue;
        }
        if (removed.error == FsError::NotEmpty && left != *it)
            fail(FsResult::failure(FsError::NotEmpty, left + QStringLiteral(": ") + notMadeReason()), left);
        else
            fail(removed, *it);
    }
    if (first.ok() && !record.isEmpty() && stampAt(record)) {
        if (const FsResult removed = removeFile(record); !removed.ok())
            fail(removed, record);
    }
    return first;
}

FsResult DeleteMadeFiles(const MadeScope& scope, const MadeCheck& check, QString* failedPath)
{
    FsResult refusal;
    const std::optional<MadeCheck> now = checkedAgain(scope, check, &refusal, failedPath);
    if (!now)
        return refusal;
    // Only a record that proved what went goes with it (a pipe or a user's file of its name stays).
    return DeleteProvedPaths(now->provedFiles, now->provedFolders,
                             now->state == MadeCheck::Made ? scope.recordPath : QString(), failedPath);
}

FsResult TakeMadeFilesAside(const MadeScope& scope, const MadeCheck& check, AsideDeletion& aside, QString* failedPath)
{
    FsResult refusal;
    const std::optional<MadeCheck> now = checkedAgain(scope, check, &refusal, failedPath);
    if (!now)
        return refusal;
    cleanBins(scope.folder);
    if (now->present.isEmpty())
        return FsResult::success();
    auto failed = [&](const FsResult& result, const QString& path) {
        if (failedPath)
            *failedPath = path;
        return result;
    };
    QString bin;
    if (const FsResult made = aside.binFor(scope.folder, &bin); !made.ok())
        return failed(made, scope.folder);
    // The bin's own record, before anything goes in: what a killed run leaves there is proved.
    // The scope's record goes along when it lies inside an entry (the page's, in its folder).
    const bool recordGoes = std::any_of(now->present.begin(), now->present.end(),
                                        [&](const QString& entry) { return isInside(scope.recordPath, entry); });
    QStringList files = now->provedFiles;
    if (recordGoes && stampAt(scope.recordPath))
        files << QDir::cleanPath(scope.recordPath);
    QByteArray text = recordHeader();
    for (const QString& path : now->provedFolders + files) {
        std::optional<Stamp> stamp = stampAt(path);
        if (!stamp)
            continue;
        // A file moved by itself gets a new change time from its rename: it is known by the rest.
        if (!stamp->folder() && now->present.contains(path)) {
            stamp->pending = true;
            stamp->identity.changedNs = 0;
        }
        text += recordLine(QDir(scope.folder).relativeFilePath(path), *stamp);
    }
    const QString binRecord = childPath(bin, QLatin1String(kMadeRecordName));
    if (!writeFileAtomically(binRecord, text))
        return failed(FsResult::failure(FsError::Io, binRecord + kCrLf + lastWriteFailure()), binRecord);
    for (const QString& entry : now->present) {
        QStringList entryFiles, entryFolders;
        for (const QString& file : std::as_const(files))
            if (isInside(file, entry))
                entryFiles << file;
        for (const QString& folder : now->provedFolders)
            if (isInside(folder, entry))
                entryFolders << folder;
        if (const FsResult taken = aside.take(entry, entryFiles, entryFolders); !taken.ok())
            return failed(taken, entry);
    }
    // A record beside the entries has nothing left to prove; the bin's proves what went.
    if (!recordGoes && stampAt(scope.recordPath)) {
        if (const FsResult removed = removeFile(scope.recordPath); !removed.ok())
            return failed(removed, scope.recordPath);
    }
    aside.start();
    return FsResult::success();
}

int RemoveMadeLeftovers(const MadeScope& scope)
{
    int removed = cleanBins(scope.folder);
    QHash<QString, RecordedStamps> record;
    if (readRecord(scope.recordPath, record) != RecordRead::Found)
        return removed;
    // A page written over its name beside the entries leaves a drawn temporary there.
    QStringList names;
    listFolder(scope.folder, names);
    for (const QString& name : std::as_const(names)) {
        const QString path = childPath(scope.folder, name);
        const std::optional<Stamp> stamp = stampAt(path);
        if (isDrawnTemporaryName(name) && stamp && !stamp->folder() && removeFile(path).ok())
            ++removed;
    }
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        const QString folder = childPath(scope.folder, it.key());
        const bool maybeFolder = std::any_of(it->begin(), it->end(),
                                             [](const Stamp& s) { return s.folder() || (s.pending && !s.identified); });
        if (maybeFolder && !scopedRelative(scope, folder).isEmpty() && isRealFolder(folder))
            removed += removeLeftovers(folder);
    }
    return removed;
}

QString BeginMadeFiles(const MadeScope& scope, MadeNotes& notes)
{
    RemoveMadeLeftovers(scope);
    // A maker never writes into a folder it did not make: empty folders standing at its
    // places go first, so that its record names every folder it writes into.
    const MadeCheck check = CheckMadeFiles(scope);
    if (check.state == MadeCheck::DeleteWithoutAsking && !check.present.isEmpty()) {
        QString failed;
        if (const FsResult removed = DeleteMadeFiles(scope, check, &failed); !removed.ok())
            return failureNaming(failed, removed, kCrLf);
    }
    // A record that proves nothing (of the older kind, damaged) makes way for the make's own;
    // anything else standing at its name is not written through.
    QHash<QString, RecordedStamps> record;
    if (readRecord(scope.recordPath, record) == RecordRead::Unusable) {
        const std::optional<Stamp> stamp = stampAt(scope.recordPath);
        if (!stamp || stamp->folder())
            return scope.recordPath + kCrLf + notMadeReason();
        if (!writeFileAtomically(scope.recordPath, recordHeader()))
            return scope.recordPath + kCrLf + lastWriteFailure();
    }
    notes.begin(scope);
    return QString();
}

} // namespace zv
