// The recovery of a folder moved onto a same-named folder (a merge), and the information of
// its albums that follows it.

#include "app/foundation/journalrecovery.h"
#include "platform/fs/attributes.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"

#include <QDir>

namespace zv {

using namespace journal;

namespace journal {

namespace {

// The folders below a merge target that a step needs, made hidden where their source
// folders are, as the merge makes them.
bool makeMergeFolders(const OperationJournal& j, const QString& to)
{
    QString made = j.targetFolder;
    for (const QString& part : parentOf(to).mid(j.targetFolder.size()).split(u'/', Qt::SkipEmptyParts)) {
        made = childPath(made, part);
        if (isFolder(made))
            continue;
        if (!makeFolder(made).ok())
            return false;
        const int a = fileAttributes(j.sourceFolder + made.mid(j.targetFolder.size()));
        if (a >= 0 && (a & Attr::Hidden))
            setFileAttributes(made, Attr::Hidden);
    }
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
    return makeMergeFolders(j, f.to) && moveKeepingMarks(f.from, f.to);
}

// Removes the empty folders of a merged source tree, the deepest first (not through links).
void removeEmptyTree(const QString& folder)
{
    const QStringList subs =
        QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& sub : subs)
        removeEmptyTree(childPath(folder, sub));
    removeEmptyFolder(folder);
}

} // namespace

// A folder merge is always completed: the remaining files move, the replaced files go, the
// emptied source folders go, and the temporaries of the folders involved with them.
bool recoverFolderMerge(const OperationJournal& j, RecoveryReport& report)
{
    report.completed = true;
    bool ok = true;
    for (const JournalFile& f : j.files)
        ok = finishMergeStep(j, f) && ok;
    if (!ok)
        return false;
    QStringList folders;
    for (const JournalFile& f : j.files) {
        if (!f.aside.isEmpty() && pathExists(f.aside)) {
            setFileAttributes(f.aside, 0);
            ok = deleteTree(f.aside).ok() && ok;
        }
        for (const QString& folder : {parentOf(f.from), parentOf(f.to)})
            if (!folders.contains(folder))
                folders.append(folder);
    }
    for (const QString& folder : std::as_const(folders))
        if (isFolder(folder))
            report.leftoversRemoved += removeLeftovers(folder);
    if (isFolder(j.sourceFolder))
        removeEmptyTree(j.sourceFolder);
    return ok;
}

} // namespace journal

void finishFolderMerge(const QString& dataFolder, const QString& workFolder, const OperationJournal& j,
                       const std::function<bool(const JournalAlbum& album, const QString& savedFile)>& merge)
{
    // A merge of information killed on the way left its private folder in the work folder.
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
        ok = written && merge(a, saved) && ok;
        if (!saved.isEmpty() && pathExists(saved))
            removeFile(saved);
    }
    if (ok)
        removeJournal(dataFolder);
    else
        setJournalAside(dataFolder, &j);
}

} // namespace zv
