#include "app/foundation/journal/journalidentity.h"

#include "app/foundation/journal/journalrecovery.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <sys/stat.h>

#include <cerrno>

namespace zv::journal {

FileIdentity identityOf(const QString& path)
{
    FileIdentity id;
    struct stat st = {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        // What cannot be looked into is never taken for absent.
        if (path.isEmpty() || errno == ENOENT || errno == ENOTDIR)
            id.state = FileIdentity::State::Absent;
        return id;
    }
    id.state = FileIdentity::State::Present;
    id.type = S_ISDIR(st.st_mode) ? 'd' : S_ISLNK(st.st_mode) ? 'l' : S_ISREG(st.st_mode) ? 'f' : 'o';
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.size = qint64(st.st_size);
    id.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

namespace {

QString stepKey(const JournalFile& f)
{
    return f.from + QChar(u'\n') + f.to;
}

// The sub-folders of a tree (not through links), each with its identity.
void recordFolders(const QString& folder, QList<JournalFolder>& folders)
{
    const QStringList subs =
        QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& sub : subs) {
        const QString path = childPath(folder, sub);
        folders.append({path, identityOf(path)});
        recordFolders(path, folders);
    }
}

// The lists of hidden marks of the folders a tree's steps leave and reach are rewritten through
// a temporary of an exact name: each one not there now is the operation's once it is.
void recordTemporaries(OperationJournal& j)
{
    QSet<QString> folders{j.sourceFolder, j.targetFolder};
    for (const JournalFolder& f : std::as_const(j.folders)) {
        folders.insert(f.path);
        folders.insert(j.targetFolder + f.path.mid(j.sourceFolder.size()));
    }
    for (const JournalFile& f : std::as_const(j.files)) {
        folders.insert(parentOf(f.from));
        folders.insert(parentOf(f.to));
    }
    QStringList sorted(folders.cbegin(), folders.cend());
    sorted.sort();
    for (const QString& folder : std::as_const(sorted))
        if (const QString temp = hiddenListTemporaryName(folder); identityOf(temp).state == FileIdentity::State::Absent)
            j.temporaries.append(temp);
}

// A copy that arrived across file systems keeps the size, and a file its modification time.
bool arrivedCopy(const FileIdentity& recorded, const FileIdentity& now)
{
    if (!recorded.present() || !now.present() || recorded.type != now.type)
        return false;
    if (recorded.type == 'd')
        return true;
    return recorded.size == now.size && (recorded.type != 'f' || recorded.modifiedNs == now.modifiedNs);
}

} // namespace

void recordIdentities(OperationJournal& j, const std::optional<OperationJournal>& earlier)
{
    const bool same = earlier && earlier->identified && earlier->kind == j.kind &&
                      earlier->sourceFolder == j.sourceFolder && earlier->targetFolder == j.targetFolder;
    if (same) {
        j.sourceRoot = earlier->sourceRoot;
        j.targetRoot = earlier->targetRoot;
        j.targetParent = earlier->targetParent;
        if (j.folders.isEmpty())
            j.folders = earlier->folders;
        if (j.temporaries.isEmpty())
            j.temporaries = earlier->temporaries;
    } else if (!j.identified) {
        j.sourceRoot = identityOf(j.sourceFolder);
        j.targetRoot = identityOf(j.targetFolder);
        j.targetParent = identityOf(parentOf(j.targetFolder));
        j.folders.clear();
        if (j.movesFolderTree() && j.sourceRoot.present())
            recordFolders(j.sourceFolder, j.folders);
        j.temporaries.clear();
        if (j.movesFolderTree())
            recordTemporaries(j);
    }
    QHash<QString, const JournalFile*> known;
    if (same)
        for (const JournalFile& f : earlier->files)
            known.insert(stepKey(f), &f);
    for (JournalFile& f : j.files) {
        if (f.source.state != FileIdentity::State::Unrecorded)
            continue;
        if (const JournalFile* before = known.value(stepKey(f))) {
            f.source = before->source;
            f.replaced = before->replaced;
            continue;
        }
        f.source = identityOf(f.from);
        f.replaced = identityOf(f.to);
    }
    j.identified = true;
}

bool sameEntry(const FileIdentity& recorded, const FileIdentity& now)
{
    if (!recorded.present() || !now.present() || recorded.type != now.type || recorded.device != now.device ||
        recorded.inode != now.inode)
        return false;
    return recorded.type == 'd' || (recorded.size == now.size && recorded.modifiedNs == now.modifiedNs);
}

bool stepArrived(const JournalFile& f)
{
    const FileIdentity to = identityOf(f.to);
    return sameEntry(f.source, to) || arrivedCopy(f.source, to);
}

bool driveAway(const FileIdentity& recorded, const QString& folder)
{
    const FileIdentity now = identityOf(folder);
    return recorded.present() && now.present() && now.type == 'd' && now.device != recorded.device;
}

QString identityMismatch(const OperationJournal& j)
{
    if (j.sourceRoot.present() && identityOf(j.sourceFolder).present() &&
        !sameEntry(j.sourceRoot, identityOf(j.sourceFolder)))
        return j.sourceFolder;
    if (j.targetRoot.present() && identityOf(j.targetFolder).present() &&
        !sameEntry(j.targetRoot, identityOf(j.targetFolder)))
        return j.targetFolder;
    // A step taken back moves what it moved back; one brought to its end acts where it goes only
    // while its source is still there.
    const bool takesBack =
        j.phase == 0 && (j.kind == OperationJournal::Kind::PictureMove ||
                         j.kind == OperationJournal::Kind::TrashDelete || j.kind == OperationJournal::Kind::AlbumCopy);
    for (const JournalFile& f : j.files) {
        const FileIdentity from = identityOf(f.from);
        if (from.state != FileIdentity::State::Absent && !sameEntry(f.source, from))
            return f.from;
        if (!f.aside.isEmpty()) {
            const FileIdentity aside = identityOf(f.aside);
            if (aside.state != FileIdentity::State::Absent && !sameEntry(f.replaced, aside))
                return f.aside;
        }
        // What stands where the step goes is what it moved there (renamed, or copied across file
        // systems), or what it replaces and has yet to set aside.
        const FileIdentity to = identityOf(f.to);
        if ((from.present() || takesBack) && to.state != FileIdentity::State::Absent && !sameEntry(f.source, to) &&
            !arrivedCopy(f.source, to) && !sameEntry(f.replaced, to))
            return f.to;
    }
    return {};
}

QString stepTemporary(const JournalFile& f)
{
    if (!f.source.present())
        return {};
    return moveTemporaryName(f.to, f.source.device, f.source.inode, f.source.size, f.source.modifiedNs);
}

bool removeStepTemporary(const JournalFile& f)
{
    const QString temp = stepTemporary(f);
    if (temp.isEmpty() || identityOf(temp).state == FileIdentity::State::Absent)
        return true;
    return stepDone(deleteTree(temp));
}

} // namespace zv::journal
