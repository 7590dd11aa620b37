#pragma once
// File and folder operations of the program's platform layer. None of them replaces
// an existing target unless it says so, none follows a symbolic link inside a tree,
// and none touches a path it was not given (temporary files are created exclusively
// under fresh names and removed only when this call created them). A hidden mark kept
// in ".hidden" travels with a file or folder that is copied or moved.

#include "platform/fs/entryidentity.h"
#include "platform/fs/fsresult.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace zv {

// Makes one folder level (MkDir); the parent must exist; an existing entry fails (Exists).
FsResult makeFolder(const QString& path);
// Makes a folder of a fresh name "<prefix>XXXXXX" inside folder (mkdtemp), for a run's own
// files; made receives its path.
FsResult makeFreshFolder(const QString& folder, const QString& prefix, QString& made);
// Removes one empty folder (RmDir).
FsResult removeFolder(const QString& path);
// Deletes one file (Kill). As on Windows, a read-only file is refused (Permission).
FsResult removeFile(const QString& path);

// Copies one file's bytes, permissions and modification time (FileCopy). The copy is
// written to a fresh temporary name (".zvtmp-<hex>") beside the target, flushed to the
// disk and renamed into place, so a full disk or a kill leaves no partial target. An existing target is replaced only
// with replace set and when it is not read-only.
FsResult copyFile(const QString& source, const QString& target, bool replace = false);
// The same without flushing the copy to the disk, for a set of copies that the caller
// flushes at once when it is complete (syncFileSystemOf); the source must stay where it is.
FsResult copyFileUnsynced(const QString& source, const QString& target, bool replace = false);
// The program's own copy of a user's file (a maker's work copy, a backup's copy): the hidden
// mark travels, and its owner may write and delete it even when the source is read-only, so a
// picture from a CD never makes the program's own output undeletable. Flushed when durable.
FsResult copyFileOwned(const QString& source, const QString& target, bool replace, bool durable);
// The same for a copy that is a plain file of its own, such as a bookshelf's copy of an
// album's file: no hidden mark travels with it, and its owner may write it even when the
// source is read-only.
FsResult copyFilePlainUnsynced(const QString& source, const QString& target, bool replace = false);
// The same written under the target's own name, which must not exist (Exists), with no
// temporary of its own: for the files of a folder that is itself a temporary and is renamed
// into place once it is complete and flushed. A failed copy leaves no target.
FsResult copyFilePlainIntoNew(const QString& source, const QString& target);
// As copyFileUnsynced, but the target shares the source's blocks (a reflink) where the file
// system can, so that no byte is copied until one of them is written; else it is a copy.
// Either way it is a file of its own, written in place without touching the source, and its
// owner may write it.
FsResult cloneFileUnsynced(const QString& source, const QString& target, bool replace = false);
// The same (replacing a target there), the copy taking the target's name only where accept,
// given the copy open for reading and writing, finds it the one wanted (the bytes a user chose,
// say); Cancelled otherwise, and no target is written.
FsResult cloneFileUnsyncedIf(const QString& source, const QString& target, const std::function<bool(int)>& accept);

// Renames a file or folder; fails with Exists when the target exists
// (renameat2 RENAME_NOREPLACE, link + unlink for files where that is not supported).
FsResult renameNoReplace(const QString& source, const QString& target);

// Moves a file or folder to a target that must not exist: a rename on one file system;
// across file systems a copy of the tree under a ".zvtmp-" name beside the target (each
// file flushed to the disk), a check that every file arrived with its bytes, the rename
// of the copy to the target, then the removal of the source. A target that exists under
// its name is therefore always complete. When the source cannot be removed completely after a
// verified copy the result is SourceLeft (the target is complete).
FsResult moveEntry(const QString& source, const QString& target);

// Copies a folder tree to a target that must not exist. Symbolic links are copied as
// links. On failure what this call created is removed again.
FsResult copyTree(const QString& source, const QString& target);
// Where a folder is on the disk: its entry identity (file system, inode, birth time).
using FolderIdentity = fs::EntryIdentity;
// The identity of a folder itself (not of a link to one); nullopt (errno set) when none stands there.
std::optional<FolderIdentity> folderIdentity(const QString& path);

// What a caller keeps of the temporary folder a tree is copied into, so that it can prove the
// folder its own later: its exact path before it is made, then its identity once it exists and
// is still empty. A failure of either stops the copy (a folder made goes again).
struct TemporaryFolderRecord
{
    // The temporary's path when the caller names it (free, beside the target); else a fresh one.
    QString preferred;
    std::function<FsResult(const QString& path)> planned;
    std::function<FsResult(const QString& path, const FolderIdentity& identity)> made;
};
// Copies a folder tree to a target that must not exist through a fresh ".zvtmp-" folder beside
// it: the copy checked against the source, its files flushed to the disk together (one flush of
// the target's file system; each file by itself on a file system in user space), then renamed
// to the target, whose name is flushed too. A target under its name is therefore always
// complete; on a failure the temporary goes.
FsResult copyTreeThroughTemporary(const QString& source, const QString& target,
                                  const TemporaryFolderRecord& record = {});
// The same without flushing each file, for a copy the caller flushes at once (syncFileSystemOf).
// `wrote`, when given, is told each folder made and each file copied.
FsResult copyTreeUnsynced(const QString& source, const QString& target,
                          const std::function<void(const QString&)>& wrote = {});

// Deletes a file, a symbolic link or a whole folder tree for good, without following
// links. A folder's permissions are never changed: one its owner cannot list or write fails,
// named, and stays with what it holds.
FsResult deleteTree(const QString& path);

// The shell's file operation without any user interface: delete a file or folder tree
// for good, move or copy one to a target path whose parent exists and which itself does
// not exist (the operation never merges into an existing target). Codes as the shell's.
enum class ShellOp { Move = 1, Copy = 2, Delete = 3 };
FsResult shellOperation(ShellOp op, const QString& source, const QString& target = QString());

// Moves a file or folder to the desktop's trash (the recycle bin).
FsResult moveToTrash(const QString& path);

// Free bytes for the user on the file system that holds the path; -1 on failure.
qint64 freeSpace(const QString& path);
// Length of a file (FileLen); -1 on failure.
qint64 fileLength(const QString& path);
// Modification time (FileDateTime); invalid on failure.
QDateTime modificationTime(const QString& path);
// Creation time: the birth time where the file system keeps one, else the change time;
// invalid on failure. The one helper for folder creation dates.
QDateTime creationTime(const QString& path);

// True when both paths lie on the same file system (the parent is used for a path that
// does not exist yet).
bool sameFileSystem(const QString& a, const QString& b);

// True when moveEntry would copy the source rather than rename it: the target lies on
// another file system (or a test makes every move cross file systems).
bool moveCrossesFileSystems(const QString& source, const QString& target);

// For tests: when set, moveEntry treats every move as one across file systems.
void setForceCrossDeviceForTests(bool force);
// For tests: called with the entry's path each time the folder that is to hold a new or renamed
// entry was proved (CheckPlacements), just before the entry is made or renamed there.
void setProvedFolderHookForTests(void (*hook)(const QString& entry));

} // namespace zv
