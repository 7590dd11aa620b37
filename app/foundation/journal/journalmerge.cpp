// The recovery of a folder moved onto a same-named folder (a merge) or to another file system,
// and the information of its albums that follows it.

#include "app/foundation/journal/journalidentity.h"
#include "app/foundation/journal/journalrecovery.h"
#include "app/foundation/journal/journalwrites.h"
#include "platform/fs/attributes.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"

#include <QDir>

namespace zv::journal {

namespace {

// A folder of the merged tree made at the target where it is missing (for a move the
// target itself too), hidden where its source folder is, as the merge makes it.
bool makeAtTarget(const OperationJournal& j, const QString& folder)
{
    if (isFolder(folder))
        return true;
    if (folder != j.targetFolder && !makeAtTarget(j, parentOf(folder)))
        return false;
    if (!stepDone(makeFolder(folder)))
        return false;
    const int a = fileAttributes(j.sourceFolder + folder.mid(j.targetFolder.size()));
    if (a >= 0 && (a & Attr::Hidden))
        setFileAttributes(folder, Attr::Hidden);
    return true;
}

// One file of a merge brought to its end. A target under its name is the complete copy
// (a move across file systems renames it there only once it arrived) unless the file it
// replaces has not gone aside yet.
bool finishMergeStep(const OperationJournal& j, const JournalFile& f)
{
    if (!pathExists(f.from))
        return true;
    if (!removeStepTemporary(f))
        return false;
    if (pathExists(f.to)) {
        if (f.aside.isEmpty() || pathExists(f.aside)) {
            if (!sameFileContent(f.from, f.to))
                return stepFailed(differentFileThere(f));
            setFileAttributes(f.from, 0);
            return stepDone(removeFile(f.from));
        }
        if (!stepDone(renameNoReplace(f.to, f.aside)))
            return false;
    }
    return makeAtTarget(j, parentOf(f.to)) && moveKeepingMarks(f.from, f.to);
}

// The replaced file of a completed step: deleted only while it is the file the journal
// recorded where the step goes when the merge began (a journal of an older version recorded
// none: its backup stays), or given its name back where the file that replaced it is not there.
bool settleBackup(const JournalFile& f)
{
    if (f.aside.isEmpty())
        return true;
    if (!replacedAside(f))
        return true;
    if (!pathExists(f.to))
        return stepDone(renameNoReplace(f.aside, f.to));
    setFileAttributes(f.aside, 0);
    return stepDone(removeFile(f.aside));
}

// The source's folders the merge emptied go, the deepest first: only those it recorded when it
// began, while they are still those, and once empty. A folder that held no file is made at the
// target first, as the merge makes it.
void removeEmptiedFolders(const OperationJournal& j)
{
    for (const JournalFolder& f : j.folders)
        if (sameEntryAt(f.identity, f.path))
            makeAtTarget(j, j.targetFolder + f.path.mid(j.sourceFolder.size()));
    for (auto it = j.folders.crbegin(); it != j.folders.crend(); ++it)
        if (sameEntryAt(it->identity, it->path))
            removeEmptyFolder(it->path);
    if (sameEntryAt(j.sourceRoot, j.sourceFolder))
        removeEmptyFolder(j.sourceFolder);
}

} // namespace

// A folder merge or move is always completed: the remaining files move (into the folder made
// for a move), the replaced files go, the emptied source folders go, and the temporaries of
// the folders involved with them.
bool recoverFolderMerge(const QString& dataFolder, const OperationJournal& j, RecoveryReport& report)
{
    report.completed = true;
    bool ok = j.kind != OperationJournal::Kind::FolderMove || makeAtTarget(j, j.targetFolder);
    {
        // The moves completed here log what they make as the operation's own did: a kill of
        // this recovery leaves nothing the next one does not know.
        JournalWriteLog log(dataFolder, false);
        const RecordCreations logged(log.isOpen() ? &log : nullptr);
        if (!log.isOpen())
            ok = ok && stepDone(log.failure());
        for (const JournalFile& f : j.files)
            ok = ok && finishMergeStep(j, f);
    }
    if (!ok)
        return false;
    for (const JournalFile& f : j.files)
        ok = settleBackup(f) && ok;
    // The temporaries its own writes left, each by the name it recorded: those of the lists of
    // hidden marks, and each temporary the moves logged, in whatever sub-folder.
    removeRecordedTemporaries(j);
    for (const QString& tree : {j.targetFolder, j.sourceFolder})
        report.leftoversRemoved += removeLoggedEntries(dataFolder, tree, true).removed;
    // The journal says first that every file arrived: a source folder missing at a later try (a
    // kill while the information follows) is then this removal, not the user's.
    if (isFolder(j.sourceFolder) && (j.filesDone || recordFilesDone(dataFolder, j)))
        removeEmptiedFolders(j);
    return ok;
}

bool finishFolderMerge(const QString& dataFolder, const OperationJournal& j, FolderMergeFollower& follower)
{
    // A merge of information killed on the way left its private folder in the work folder.
    const QString workFolder = follower.workFolder();
    const QStringList stale =
        QDir(workFolder).entryList({QStringLiteral("merge-??????")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : stale)
        deleteTree(childPath(workFolder, name));
    bool ok = true;
    const int failuresBefore = writeFailureCount();
    for (const JournalAlbum& a : j.albums) {
        const QString saved = a.savedName.isEmpty() ? QString() : childPath(workFolder, a.savedName);
        const bool written =
            saved.isEmpty() || a.saved.isEmpty() ||
            ((isFolder(workFolder) || stepDone(makeFolder(workFolder))) &&
             (writeFileAtomically(saved, a.saved) || stepFailed(saved + QStringLiteral(" : ") + lastWriteFailure())));
        const int before = writeFailureCount();
        const bool carried =
            written &&
            (follower.carryInformation(a, saved) ||
             stepFailed(a.destination + QStringLiteral(" : ") +
                        QStringLiteral("アルバムの情報を統合できませんでした。") +
                        (writeFailureCount() != before ? QStringLiteral(" ") + lastFailedWriteReason() : QString())));
        ok = carried && ok;
        if (!saved.isEmpty() && pathExists(saved))
            removeFile(saved);
    }
    // A full disk or a drive away passes: the journal stays for a later try.
    if (!ok && (writeFailureCount() != failuresBefore || stepFailureIsTransient())) {
        tellJournalKept(dataFolder, j, stepFailure());
        return false;
    }
    if (!ok)
        return setJournalAside(dataFolder, &j, stepFailure());
    removeJournal(dataFolder);
    return true;
}

} // namespace zv::journal

namespace zv {

bool recordFilesDone(const QString& dataFolder, const OperationJournal& j)
{
    OperationJournal done = j;
    done.filesDone = true;
    return writeJournal(dataFolder, done);
}

} // namespace zv
