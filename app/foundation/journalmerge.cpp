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
    if (!makeFolder(folder).ok())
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
                return false;
            setFileAttributes(f.from, 0);
            return removeFile(f.from).ok();
        }
        if (!renameNoReplace(f.to, f.aside).ok())
            return false;
    }
    return makeAtTarget(j, parentOf(f.to)) && moveKeepingMarks(f.from, f.to);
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

// The temporaries (not backups) of one folder: a move across file systems copies under a
// temporary name beside its target.
int removeTemporaries(const QString& folder)
{
    int n = 0;
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (name.startsWith(QLatin1String(".zvtmp-")) && deleteTree(childPath(folder, name)).ok())
            ++n;
    return n;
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
        if (!f.aside.isEmpty() && pathExists(f.aside)) {
            setFileAttributes(f.aside, 0);
            ok = deleteTree(f.aside).ok() && ok;
        }
        for (const QString& folder : {parentOf(f.from), parentOf(f.to)})
            if (!seen.contains(folder)) {
                seen.insert(folder);
                folders.append(folder);
            }
    }
    for (const QString& folder : std::as_const(folders))
        if (isFolder(folder))
            report.leftoversRemoved += removeLeftovers(folder);
    report.leftoversRemoved += removeTemporaries(parentOf(j.targetFolder));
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
            ((isFolder(workFolder) || makeFolder(workFolder).ok()) && writeFileAtomically(saved, a.saved));
        ok = written && follower.carryInformation(a, saved) && ok;
        if (!saved.isEmpty() && pathExists(saved))
            removeFile(saved);
    }
    if (!ok)
        return setJournalAside(dataFolder, &j);
    removeJournal(dataFolder);
    return true;
}

} // namespace zv::journal
