#pragma once
// The refusals of the folder delete, move and copy, as decisions without widgets: each
// check takes the facts the transfer gathered and answers with the box to show (OK only)
// or with nothing. FolderOperations runs them in the order of the transfer and shows the
// boxes; after any of them the folder is left untouched.
//
// Modes: 1 delete (into the desktop's trash), 2 move, 3 copy.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zv {

struct FolderOpRefusal
{
    QString title;
    QString text;
    // The mouse pointer goes back to normal before the box (otherwise the box is shown
    // under the hourglass).
    bool pointerToDefault = false;
};

using MaybeRefusal = std::optional<FolderOpRefusal>;

class FolderOpChecks
{
public:
    static constexpr int kDelete = 1;
    static constexpr int kMove = 2;
    static constexpr int kCopy = 3;
    // Trees of this size or more are never moved or copied between drives.
    static constexpr double kSizeLimit = 10000000000.0;
    // Room a move or copy leaves free on the destination beyond the tree's size.
    static constexpr double kFreeMargin = 100000.0;

    // Protected folders (system folders, trash folders, Windows system folders on disks
    // written by Windows): the source in every mode, the destination in a move or copy.
    static MaybeRefusal protectedFolders(int mode, const QString& source, const QString& destination,
                                         const std::function<bool(const QString&)>& isProtected);
    static QString protectedFolderMessage();

    // A user restricted to his documents folder may delete or move only inside it and
    // move or copy only into it (the documents folder itself counts as inside).
    static MaybeRefusal restrictedUser(int mode, bool limitedRightsUser, const QString& myDocumentsPath,
                                       const QString& source, const QString& destination);
    static bool insideDocuments(const QString& path, const QString& myDocumentsPath);

    // The probe-file test of the drives: the source for a delete or move, the
    // destination for a move or copy. A probe refused for want of room (sourceFull,
    // destinationFull) is told as a full drive, not as a read-only one.
    static MaybeRefusal writableDrives(int mode, bool sourceWritable, bool destinationWritable, bool sourceFull = false,
                                       bool destinationFull = false);
    // The probe just failed for want of room: errno says so.
    static bool probeFoundDiskFull();

    // The path the source would take at the destination: destination + "/" + source's
    // last name (a destination given with a trailing "/" gets no second one).
    static QString newFolderPath(const QString& source, const QString& destination);
    // True when the new folder is the source itself or lies inside it: compared ignoring
    // letter case (a FAT medium does not tell the two apart) and through the folders'
    // real paths, so a symbolic link into the source is caught too.
    static bool newFolderInsideSource(const QString& source, const QString& newFolder);
    static MaybeRefusal targetInsideSource(const QString& source, const QString& newFolder);

    // The box that names the excluded system-file names (not the file found).
    static FolderOpRefusal excludedFiles(const QStringList& excludeFileNames);

    static MaybeRefusal destinationReady(int mode, bool ready);

    // Size and free space, checked for a copy always and for a move only between two
    // drives (sameDrive false). size: the tree's bytes as far as counted; limitReached:
    // the count stopped at kSizeLimit.
    static MaybeRefusal treeSize(int mode, bool sameDrive, double size, bool limitReached);
    static MaybeRefusal freeSpace(int mode, bool sameDrive, double size, double freeBytes);

    // Attribute rights: which folder could not have its attributes changed.
    enum class RightsFailure { MoveSource, MoveDestination, CopyDestination };
    static FolderOpRefusal attributeRights(RightsFailure which);
};

} // namespace zv
