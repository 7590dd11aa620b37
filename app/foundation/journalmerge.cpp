// The recovery of a folder moved onto a same-named folder (a merge) or to another file system,
// and the information of its albums that follows it.

#include "app/foundation/journalrecovery.h"
#include "platform/fs/attributes.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"

#include <QDir>
#include <QSet>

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

// The replaced file of a completed step: deleted only at the size its step recorded (a
// journal of an older version recorded none: its backup stays), or given its name back
// where the file that replaced it is not there.
bool settleBackup(const JournalFile& f)
{
    if (f.aside.isEmpty() || !pathExists(f.aside))
        return true;
    const bool recorded = f.asideSize >= 0 && entrySize(f.aside) == f.asideSize;
    if (!pathExists(f.to))
        return f.asideSize >= 0 && !recorded ? true : stepDone(renameNoReplace(f.aside, f.to));
    if (!recorded)
        return true;
    setFileAttributes(f.aside, 0);
    return stepDone(removeFile(f.aside));
}

// Removes the emptied folders of a merged source tree, the deepest first (not through links);
// a folder that held no file, which no step made, is made at the target first.
void removeEmptyTree(const OperationJournal& j, const QString& folder)
{
    const QStringList subs =
        QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& sub : subs) {
        const QString from = childPath(folder, sub);
        makeAtTarget(j, j.targetFolder + from.mid(j.sourceFolder.size()));
        removeEmptyTree(j, from);
    }
    removeEmptyFolder(folder);
}

} // namespace

// A folder merge or move is always completed: the remaining files move (into the folder made
// for a move), the replaced files go, the emptied source folders go, and the temporaries of
// the folders involved with them.
bool recoverFolderMerge(const OperationJournal& j, RecoveryReport& report)
{
    report.completed = true;
    bool ok = j.kind != OperationJournal::Kind::FolderMove || makeAtTarget(j, j.targetFolder);
    for (const JournalFile& f : j.files)
        ok = ok && finishMergeStep(j, f);
    if (!ok)
        return false;
    // Each folder once: a tree of many thousand files has a few hundred folders.
    QStringList folders;
    QSet<QString> seen;
    for (const JournalFile& f : j.files) {
        ok = settleBackup(f) && ok;
        for (const QString& folder : {parentOf(f.from), parentOf(f.to)})
            if (!seen.contains(folder)) {
                seen.insert(folder);
                folders.append(folder);
            }
    }
    for (const QString& folder : std::as_const(folders))
        if (isFolder(folder))
            report.leftoversRemoved += removeLeftovers(folder);
    if (isFolder(j.sourceFolder))
        removeEmptyTree(j, j.sourceFolder);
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
    for (const JournalAlbum& a : j.albums) {
        const QString saved = a.savedName.isEmpty() ? QString() : childPath(workFolder, a.savedName);
        const bool written =
            saved.isEmpty() || a.saved.isEmpty() ||
            ((isFolder(workFolder) || stepDone(makeFolder(workFolder))) &&
             (writeFileAtomically(saved, a.saved) || stepFailed(saved + QStringLiteral(" : ") + lastWriteFailure())));
        const bool carried = written && (follower.carryInformation(a, saved) ||
                                         stepFailed(a.destination + QStringLiteral(" : ") +
                                                    QStringLiteral("アルバムの情報を統合できませんでした。")));
        ok = carried && ok;
        if (!saved.isEmpty() && pathExists(saved))
            removeFile(saved);
    }
    if (!ok)
        return setJournalAside(dataFolder, &j, stepFailure());
    removeJournal(dataFolder);
    return true;
}

} // namespace zv::journal
