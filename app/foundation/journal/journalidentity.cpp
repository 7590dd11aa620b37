#include "app/foundation/journal/journalidentity.h"

#include "app/foundation/journal/journalrecovery.h"
#include "platform/drives/driveservice.h"
#include "platform/drives/filesystemname.h"
#include "platform/drives/mountedfilesystems.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <unistd.h>

#include <algorithm>

namespace zv::journal {

FileIdentity identityOf(const QString& path)
{
    return fs::entryIdentity(path);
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

// The lists of hidden marks of the folders a tree's or a picture transfer's steps leave and reach
// (a picture transfer's information folders too, whose sub-folders it makes hidden) are
// rewritten through a temporary of an exact name: each one not there now is the operation's once
// it is.
void recordTemporaries(OperationJournal& j)
{
    QSet<QString> folders{j.sourceFolder, j.targetFolder};
    for (const QString& info : {j.sourceInfoFolder, j.targetInfoFolder})
        if (!info.isEmpty())
            folders.insert(info);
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

// The drives of the source, the target and the target's parent, as they are now: what a wait
// names. The target is a drive of its own where it is the card's root folder.
void recordDrives(OperationJournal& j)
{
    j.drives.clear();
    for (const auto& place : {std::pair{&j.sourceRoot, j.sourceFolder}, std::pair{&j.targetRoot, j.targetFolder},
                              std::pair{&j.targetParent, parentOf(j.targetFolder)}}) {
        // Not a structured binding: clang before 16 cannot capture one in the lambda below.
        const auto* id = place.first;
        const QString& folder = place.second;
        if (!id->named() || std::any_of(j.drives.cbegin(), j.drives.cend(),
                                        [&](const JournalDrive& d) { return d.fileSystem == id->fileSystem; }))
            continue;
        const DriveResult drive = drives().drive(folder);
        j.drives.append({id->fileSystem, drive.ok() ? drive.info.volumeName : QString(),
                         drive.ok() ? drive.info.root : drives().driveName(folder)});
    }
}

} // namespace

bool sameOperation(const OperationJournal& pending, const OperationJournal& j)
{
    return pending.identified && pending.kind == j.kind && pending.sourceFolder == j.sourceFolder &&
           pending.targetFolder == j.targetFolder;
}

void recordIdentities(OperationJournal& j, const std::optional<OperationJournal>& earlier)
{
    const bool same = earlier && sameOperation(*earlier, j);
    if (same) {
        j.sourceRoot = earlier->sourceRoot;
        j.targetRoot = earlier->targetRoot;
        j.targetParent = earlier->targetParent;
        j.drives = earlier->drives;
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
        if (j.movesFolderTree() || j.kind == OperationJournal::Kind::PictureMove ||
            j.kind == OperationJournal::Kind::PictureCopy || j.kind == OperationJournal::Kind::TrashDelete)
            recordTemporaries(j);
        recordDrives(j);
    }
    // A folder copy's folder, once made, recorded by device and inode alone: its file system by
    // name and its birth time are what prove it after a mount under another device number.
    if (JournalMadeFolder& made = j.madeFolder; made.made() && !made.identity.named()) {
        const FileIdentity now = identityOf(made.path);
        if (now.named() && now.type == 'd' && now.device == made.identity.device && now.inode == made.identity.inode)
            made.identity = now;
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

bool sameFileSystem(const FileIdentity& recorded, const FileIdentity& now)
{
    return fs::fileSystemMatches(recorded, now);
}

bool sameEntry(const FileIdentity& recorded, const FileIdentity& now)
{
    return fs::entryMatches(recorded, now, fs::Since::Untouched);
}

bool movedEntry(const FileIdentity& recorded, const FileIdentity& now)
{
    return fs::entryMatches(recorded, now, fs::Since::Renamed);
}

namespace {

// Where no inode proves anything, the place does (with the file system's name, size and times).
bool provedByPlace(const FileIdentity& recorded, const FileIdentity& now, const QString& path)
{
    return recorded.named() && now.named() && numbersFilesAnew(path) && fs::placeMatches(recorded, now);
}

} // namespace

bool sameEntryAt(const FileIdentity& recorded, const QString& path)
{
    const FileIdentity now = identityOf(path);
    return sameEntry(recorded, now) || provedByPlace(recorded, now, path);
}

bool movedEntryAt(const FileIdentity& recorded, const QString& path)
{
    const FileIdentity now = identityOf(path);
    return movedEntry(recorded, now) || provedByPlace(recorded, now, path);
}

bool replacedAside(const JournalFile& f)
{
    if (f.aside.isEmpty())
        return false;
    const FileIdentity aside = identityOf(f.aside);
    return movedEntry(f.replaced, aside) ||
           (f.replaced.type == 'f' && numbersFilesAnew(f.aside) && arrivedCopy(f.replaced, aside, f.aside));
}

bool arrivedCopy(const FileIdentity& recorded, const FileIdentity& now, const QString& path)
{
    if (!recorded.present() || !now.present() || recorded.type != now.type || recorded.type == 'd' ||
        recorded.size != now.size)
        return false;
    if (recorded.type != 'f' || recorded.modifiedNs == now.modifiedNs)
        return true;
    const qint64 step = std::max(fs::timeGranularityNs(path), numbersFilesAnew(path) ? fs::kFatTimeStepNs : 1);
    return fs::sameTimeWithin(recorded.modifiedNs, now.modifiedNs, step);
}

bool stepArrived(const JournalFile& f)
{
    const FileIdentity to = identityOf(f.to);
    return movedEntry(f.source, to) || arrivedCopy(f.source, to, f.to);
}

bool driveAway(const FileIdentity& recorded, const QString& folder)
{
    if (!recorded.present())
        return false;
    const FileIdentity now = identityOf(folder);
    if (recorded.named()) {
        if (now.present() && now.fileSystem == recorded.fileSystem)
            return false;
        // Missing, or standing on another file system: away unless the recorded one holds its
        // place (then the folder was removed, or replaced, there).
        return !fileSystemHolds(recorded.fileSystem, folder);
    }
    if (!now.present() || now.type != 'd')
        return false;
    // An identity of an older version: only the empty folder a drive is mounted on tells that
    // the drive is away (one whose device number merely changed holds its files).
    return now.device != recorded.device && QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System);
}

bool folderAway(const FileIdentity& recorded, const QString& folder)
{
    if (driveAway(recorded, folder))
        return true;
    if (isFolder(folder))
        return false;
    return recorded.named() ? mountPointsOf(recorded.fileSystem).isEmpty() : !isFolder(parentOf(folder));
}

QString deviceChangedSince(const OperationJournal& j)
{
    const std::pair<const FileIdentity*, QString> folders[] = {
        {&j.sourceRoot, j.sourceFolder}, {&j.targetRoot, j.targetFolder}, {&j.targetParent, parentOf(j.targetFolder)}};
    for (const auto& [recorded, folder] : folders) {
        if (!recorded->present() || recorded->named())
            continue;
        const FileIdentity now = identityOf(folder);
        if (now.present() && now.device != recorded->device && !driveAway(*recorded, folder))
            return folder;
    }
    return {};
}

Mismatch identityMismatch(const OperationJournal& j)
{
    // Where the file system numbers its files anew, what failed is what could not be proved
    // (its size or time differ), not a change of the file the journal recorded.
    const auto at = [](const QString& path) {
        if (numbersFilesAnew(path))
            return Mismatch{path, Mismatch::Why::Unproved};
        return Mismatch{path, kindUnknown(path) ? Mismatch::Why::UnknownCard : Mismatch::Why::Changed};
    };
    if (j.sourceRoot.present() && identityOf(j.sourceFolder).present() && !sameEntryAt(j.sourceRoot, j.sourceFolder))
        return at(j.sourceFolder);
    if (j.targetRoot.present() && identityOf(j.targetFolder).present() && !sameEntryAt(j.targetRoot, j.targetFolder))
        return at(j.targetFolder);
    // A step taken back moves what it moved back; one brought to its end acts where it goes only
    // while its source is still there.
    const bool takesBack =
        j.phase == 0 && (j.kind == OperationJournal::Kind::PictureMove ||
                         j.kind == OperationJournal::Kind::TrashDelete || j.kind == OperationJournal::Kind::AlbumCopy);
    // A tree moved file by file: each step's source lies in a folder of the tree as it was
    // recorded when the operation began (and still is).
    QSet<QString> tree;
    const bool treeRecorded = j.movesFolderTree() && j.sourceRoot.named();
    if (treeRecorded) {
        tree.insert(j.sourceFolder);
        for (const JournalFolder& f : j.folders)
            if (sameEntryAt(f.identity, f.path))
                tree.insert(f.path);
    }
    // Not the program's own (run by an ordinary user): another user's file is never replaced,
    // nor another user's file of a tree moved.
    const qint64 user = qint64(::geteuid());
    const auto othersFile = [&](const FileIdentity& id) { return user != 0 && id.owner >= 0 && id.owner != user; };
    for (const JournalFile& f : j.files) {
        const FileIdentity from = identityOf(f.from);
        if (from.state != FileIdentity::State::Absent && !movedEntryAt(f.source, f.from))
            return at(f.from);
        if (from.present() && treeRecorded && !tree.contains(parentOf(f.from)))
            return {f.from};
        if ((from.present() && j.movesFolderTree() && othersFile(f.source)) || othersFile(f.replaced))
            return {from.present() && othersFile(f.source) ? f.from : f.to, Mismatch::Why::AnotherUsersFile};
        if (!f.aside.isEmpty() && identityOf(f.aside).state != FileIdentity::State::Absent && !replacedAside(f))
            return at(f.aside);
        // What stands where the step goes is what it moved there (renamed, or copied across file
        // systems), or what it replaces and has yet to set aside. A folder step whose source is
        // still there is completed from it into whatever folder stands there, which keeps what
        // it holds.
        const FileIdentity to = identityOf(f.to);
        if (from.present() && from.type == 'd' && to.type == 'd' && to.present())
            continue;
        if ((from.present() || takesBack) && to.state != FileIdentity::State::Absent && !movedEntry(f.source, to) &&
            !arrivedCopy(f.source, to, f.to) && !movedEntryAt(f.replaced, f.to))
            return at(f.to);
    }
    return {};
}

QStringList stepTemporaries(const JournalFile& f)
{
    if (!f.source.present())
        return {};
    QStringList names{moveTemporaryName(f.to, f.source.device, f.source.inode, f.source.size, f.source.modifiedNs)};
    // After its drive was mounted again, a move of the same source (the recovery's own, killed
    // in turn) named its temporary by the device number the source has now.
    // The same after a mount that numbered the card's files anew.
    const FileIdentity now = identityOf(f.from);
    if (movedEntryAt(f.source, f.from) && (now.device != f.source.device || now.inode != f.source.inode))
        names.append(moveTemporaryName(f.to, now.device, now.inode, now.size, now.modifiedNs));
    return names;
}

bool removeStepTemporary(const JournalFile& f)
{
    for (const QString& temp : stepTemporaries(f))
        if (identityOf(temp).state != FileIdentity::State::Absent && !stepDone(deleteTree(temp)))
            return false;
    return true;
}

} // namespace zv::journal
