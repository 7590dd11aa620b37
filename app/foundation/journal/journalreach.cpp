// Where a pending operation's folders are now: there, waiting for a drive that is away, or gone
// for good (removed or renamed on a drive that is there); and the drives it waits for, in the
// user's words.

#include "app/foundation/journal/journalidentity.h"
#include "app/foundation/journal/journalrecovery.h"
#include "platform/drives/filesystemname.h"
#include "platform/drives/mountedfilesystems.h"
#include "platform/fs/entryhelpers.h"
#include "platform/text/crlf.h"

#include <algorithm>
#include <utility>

namespace zv::journal {

namespace {

// An album move removes its old folder by design, last: once it is gone and everything
// arrived, only the journal's own removal was left to do.
bool albumMoveFinished(const OperationJournal& j)
{
    return j.kind == OperationJournal::Kind::AlbumMove && !pathExists(j.sourceFolder) && isFolder(j.targetFolder) &&
           std::all_of(j.files.cbegin(), j.files.cend(), [](const JournalFile& f) { return pathExists(f.to); });
}

// What the journal recorded of the file system under its source, its target or the folder that
// holds the target (named: it tells whether that file system holds the folder's place now).
const FileIdentity* recordedDrive(const OperationJournal& j, const QString& folder)
{
    if (folder == j.sourceFolder)
        return &j.sourceRoot;
    if (folder == j.targetFolder)
        return j.targetRoot.present() ? &j.targetRoot : &j.targetParent;
    if (folder == parentOf(j.targetFolder))
        return &j.targetParent;
    return nullptr;
}

// Where the drive was mounted, another file system is mounted now (a card formatted again under
// the same label): that place; empty when none is.
QString anotherDriveAt(const OperationJournal& j, const FileIdentity& recorded)
{
    for (const JournalDrive& d : j.drives) {
        if (d.fileSystem != recorded.fileSystem || d.mountPoint.isEmpty() || !isFolder(d.mountPoint) ||
            d.mountPoint == QLatin1String("/"))
            continue;
        // A mount point: its file system is not the one that holds the folder above it.
        const QString here = fileSystemName(d.mountPoint);
        if (!here.isEmpty() && here != recorded.fileSystem && here != fileSystemName(parentOf(d.mountPoint)))
            return d.mountPoint;
    }
    return {};
}

// A drive of the journal in the user's words: its label and where it was mounted, and where it
// is mounted now if that is elsewhere.
QString driveWords(const OperationJournal& j, const FileIdentity& recorded, const QString& folder)
{
    QString words;
    for (const JournalDrive& d : j.drives)
        if (d.fileSystem == recorded.fileSystem)
            words = (d.label.isEmpty() ? QStringLiteral("ドライブ") : QStringLiteral("ドライブ「%1」").arg(d.label)) +
                    (d.mountPoint.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(d.mountPoint));
    if (words.isEmpty())
        words = QStringLiteral("ドライブ");
    if (recorded.named()) {
        if (const QStringList now = mountPointsOf(recorded.fileSystem); !now.isEmpty())
            words += QStringLiteral(" - 今は %1 にマウントされています").arg(now.join(QStringLiteral(", ")));
        else if (const QString there = anotherDriveAt(j, recorded); !there.isEmpty())
            words += QStringLiteral(" - %1 にマウントされているのは別のドライブです (同じ名前でも、"
                                    "フォーマットし直したカードは別のドライブになります)")
                         .arg(there);
    }
    return words + QStringLiteral(" : ") + folder;
}

} // namespace

bool onAwayDrive(const OperationJournal& j, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    if (folder == j.sourceFolder && driveAway(j.sourceRoot, folder))
        return true;
    if (folder == j.targetFolder && (driveAway(j.targetRoot, folder) || driveAway(j.targetParent, parentOf(folder))))
        return true;
    if (j.kind == OperationJournal::Kind::FolderCopy && folder == j.madeFolder.path)
        return folderAway(j.targetParent, parentOf(folder));
    return false;
}

Reach reachOf(const OperationJournal& j, const QString& folder)
{
    if (isFolder(folder))
        return Reach::Here;
    static const FileIdentity unrecorded;
    const FileIdentity* drive = recordedDrive(j, folder);
    return folderAway(drive ? *drive : unrecorded, folder) ? Reach::Waiting : Reach::Gone;
}

QString targetsPlace(const OperationJournal& j)
{
    const bool made = j.kind == OperationJournal::Kind::AlbumMove || j.kind == OperationJournal::Kind::AlbumCopy ||
                      j.kind == OperationJournal::Kind::FolderMove;
    return made && !isFolder(j.targetFolder) ? parentOf(j.targetFolder) : j.targetFolder;
}

std::pair<Reach, Reach> reachesOf(const OperationJournal& j)
{
    Reach source = reachOf(j, j.sourceFolder);
    // A tree's source goes last, once every file of it arrived (as its journal says from then
    // on; the information that follows rewrites files that arrived): only the rest was left to do.
    if (source == Reach::Gone && j.movesFolderTree() &&
        (j.filesDone || std::all_of(j.files.cbegin(), j.files.cend(), stepArrived)))
        source = Reach::Here;
    return {source, reachOf(j, targetsPlace(j))};
}

Reach foldersReach(const OperationJournal& j)
{
    // Only the removal of its emptied old folder was left: done, wherever that folder's drive is.
    if (albumMoveFinished(j))
        return Reach::Here;
    // A recorded file system that does not hold its folder's place now is away, for the source
    // as for the target: the folder left standing where it was mounted, or none.
    if (onAwayDrive(j, j.sourceFolder) || onAwayDrive(j, j.targetFolder))
        return Reach::Waiting;
    const auto [source, target] = reachesOf(j);
    if (source == Reach::Gone || target == Reach::Gone)
        return Reach::Gone;
    return source == Reach::Here && target == Reach::Here ? Reach::Here : Reach::Waiting;
}

QString awayDrivesText(const OperationJournal& j)
{
    QStringList away;
    const std::pair<const FileIdentity*, QString> folders[] = {{&j.sourceRoot, j.sourceFolder},
                                                               {&j.targetRoot, j.targetFolder}};
    for (const auto& [recorded, folder] : folders)
        if (reachOf(j, folder) == Reach::Waiting || driveAway(*recorded, folder))
            away.append(driveWords(j, recorded->present() ? *recorded : j.targetParent, folder));
    if (away.isEmpty() && driveAway(j.targetParent, parentOf(j.targetFolder)))
        away.append(driveWords(j, j.targetParent, parentOf(j.targetFolder)));
    if (away.isEmpty() && j.kind == OperationJournal::Kind::FolderCopy)
        away.append(driveWords(j, j.targetParent, parentOf(j.madeFolder.path)));
    return away.join(kCrLf + QStringLiteral("  "));
}

} // namespace zv::journal
