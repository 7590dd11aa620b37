#pragma once
// The journal of one operation that moves or copies several files between albums (pictures
// to another album, the open album to another place, pictures into the internal trash).
// It lies in the data folder and is written (through a temporary file, flushed) before the
// first file moves; it names the folders, the pictures with the records they carry and
// every file step. The operation itself keeps this order:
//   phase 0  the journal is written; nothing has changed yet;
//            the records are written where the pictures go (target album information,
//            the trash table);
//   phase 1  the journal says so; the files move one by one (copy, check, flush, delete
//            when across file systems; never replacing a picture);
//            the source's records are removed and saved;
//            the journal is removed.
// When the program was killed on the way, recoverPendingOperation() at the next start
// takes a phase-0 operation back (records written at the target without their files are
// removed) and completes a phase-1 one (missing records are added again from the journal,
// the remaining files move, the source loses the records of pictures that left), so that
// every picture is in exactly one place with its record; then it removes what the run
// left behind in the folders involved and the journal. An album move is always completed
// (its stock entry went first). The copy of an album the stock keeps makes the copy's stock
// entry first (phase 0), then copies the pictures (phase 1): it is completed once the
// entry is in the stock table, else taken back. A folder moved onto a same-named folder
// (a merge) is always completed: its file steps name the file each one replaces, which
// waits under a backup name until the merge is complete, and its albums carry the saved
// information of the albums they join and their own pictures' records. A folder moved to
// another file system goes file by file in the same way into a folder made for it, and is
// always completed too, so that no copy of it is left behind and it never stands in two
// places. The files are completed here, the information by the follower the main window
// installs (it has the control). A folder copied to a new place is copied into a temporary
// folder that the journal names before it is made, and by its identity once it is; it takes
// its name when complete. A killed copy leaves only that folder and what the copy made in
// it, which the write log beside the journal names entry by entry (journalwrites.h): the
// next start removes those and the folder once empty, and leaves anything else. A folder
// move or merge logs the temporaries of its moves the same way, in whatever sub-folder, and
// its recovery removes exactly those.
// Widget-free; UI thread.

#include "app/foundation/internaltrash.h"
#include "app/foundation/pathhelpers.h"
#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"
#include "platform/fs/creationrecord.h"
#include "platform/fs/entryidentity.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

namespace zv {

// What stood at a path when the operation began, as the journal recorded it (platform/fs's
// entry identity): the recovery acts on an entry only while it is still that one, so that a
// journal left from another day or crafted changes nothing else.
using FileIdentity = fs::EntryIdentity;

// A folder of a tree moved or merged whole, as it was when the operation began: the recovery
// removes only such a folder once it emptied it.
struct JournalFolder
{
    QString path;
    FileIdentity identity;
};

struct JournalPicture
{
    QString name;     // the file name in the source album
    QString dest;     // the name in the target (the trash name without its number for the trash)
    int trashNo = -1; // the trash number (trash delete)
};

struct JournalFile
{
    QString from;
    QString to;
    int picture = -1;     // the index in pictures of a picture file; -1 for a derived file or information
    bool derived = false; // a thumbnail or corrected copy: may replace a stale file of its name
    QString aside = {};   // a folder merge: where the file it replaces waits until the merge is complete
    // The size the replaced file had when it went aside: only a backup of that size is ever
    // deleted. -1: not recorded (a journal of an older version), never deleted.
    qint64 asideSize = -1;
    // Recorded by writeJournal when the step first appears: the entry it moves, and what stood
    // where it goes (the file a merge replaces, a stale derived file) or that nothing did.
    FileIdentity source = {};
    FileIdentity replaced = {};
};

// One album of a merged folder tree and the information that follows it; or the album an album
// move moves (its own folder's information), for the records it saved alone.
struct JournalAlbum
{
    QString folder;      // where it was
    QString destination; // the same-named place it joins
    bool destinationExisted = false;
    double created = -1;  // the source folder's creation date, -1 when unreadable
    QString savedName;    // the name of the destination's saved information in the work folder; empty: none
    QByteArray saved;     // its bytes
    bool ownInfo = false; // its information lies in the folder itself (else in a stock folder)
    // The album's own records of its pictures as its information held them when the operation
    // was planned (the information file's layout, every field as stored): where the journal
    // cannot prove its files, each picture moved already still gets its title and comment.
    // Empty: none saved (a journal of an older version, or an album kept in a stock folder).
    QByteArray records = {};
};

// A folder copy's temporary folder, where the tree is copied before it takes its name: its exact
// path (no link on the way), and its identity once it was made (Unrecorded before). A journal
// of an older version recorded device and inode alone, which prove the folder only under the
// device number it had then.
struct JournalMadeFolder
{
    QString path;
    FileIdentity identity = {};
    bool made() const { return identity.present(); }
};

// A drive an operation acts on, as it was when its journal was written: what a box that waits
// for it names (its label, where it was mounted), and what tells it is back (its file system's name).
struct JournalDrive
{
    QString fileSystem;
    QString label;
    QString mountPoint;
};

struct OperationJournal
{
    enum class Kind {
        PictureMove,
        PictureCopy,
        AlbumMove,
        TrashDelete,
        AlbumCopy,
        FolderMerge,
        FolderMove,
        FolderCopy
    };

    Kind kind = Kind::PictureMove;
    int phase = 0;
    QString sourceFolder;     // the album the pictures leave
    QString sourceInfoFolder; // its information folder (the album, or its stock folder)
    QString targetFolder;     // the album (or trash folder) they go to
    QString targetInfoFolder; // its information folder
    QList<JournalPicture> pictures;
    QList<orvi::PictureInfo> records; // one per picture, as the source kept it
    QList<JournalFile> files;
    QList<JournalAlbum> albums;   // a folder merge or move
    JournalMadeFolder madeFolder; // a folder copy

    // Recorded by writeJournal when the operation's journal is first written; a journal without
    // them (of an older version) is never acted on beyond setting it aside.
    bool identified = false;
    FileIdentity sourceRoot;      // the source folder
    FileIdentity targetRoot;      // the target folder (Absent when the operation makes it)
    FileIdentity targetParent;    // the folder that holds the target
    QList<JournalFolder> folders; // a folder merge or move: the source's sub-folders
    // A folder merge or move, a picture transfer or a trash delete: the exact temporaries its
    // writes beside its files may leave (the folders' lists of hidden marks), none of which stood
    // there when it began.
    QStringList temporaries;
    // A folder merge or move: every file arrived, and the emptied folders of the source go
    // next. Written before they go, so that a source folder missing afterwards is known as the
    // operation's own removal, not the user's.
    bool filesDone = false;
    // The drives of the source, the target and the target's parent (one each where they differ).
    QList<JournalDrive> drives;

    // A folder tree moved file by file: onto a same-named folder, or to another file system.
    bool movesFolderTree() const { return kind == Kind::FolderMerge || kind == Kind::FolderMove; }
    // A copy never changes its source: a wait of its journal leaves the source alone.
    bool copies() const { return kind == Kind::PictureCopy || kind == Kind::AlbumCopy || kind == Kind::FolderCopy; }

    QByteArray encode() const;
    static std::optional<OperationJournal> decode(const QByteArray& bytes);
};

// <dataFolder>/OperationJournal.json
QString journalPath(const QString& dataFolder);
// Writes the journal atomically; false when it could not be written (then nothing may move), or
// when the pending journal is another operation's (or cannot be read): it is never written over.
// The identities of what its steps will move or replace are recorded on the way: those of a
// step the pending journal of the same operation already recorded are kept from it, the rest
// are read now (an operation writes its journal before any of its files moves).
bool writeJournal(const QString& dataFolder, const OperationJournal& journal);
std::optional<OperationJournal> readJournal(const QString& dataFolder);
// A journal's file read (a waiting one's); none when it cannot be read.
std::optional<OperationJournal> readJournalFile(const QString& path);
bool journalPending(const QString& dataFolder);
void removeJournal(const QString& dataFolder);
// A folder merge or move whose files all arrived, before its emptied source folders go: its
// journal says so (OperationJournal::filesDone). False when that could not be written: the
// folders then stay.
bool recordFilesDone(const QString& dataFolder, const OperationJournal& j);

// A folder merge or move, before its journal is first written: each album whose information lies
// in its own folder gets its records as that information holds them now (JournalAlbum::records;
// none where it holds none or cannot be read). A tree of hundreds of full albums stops at a bound
// on their bytes, so that the journal stays well within what its reader takes: the albums past
// it keep their titles by their own information only. It only reads: any thread.
void saveAlbumRecords(OperationJournal& journal);

// An album's own record as a journal saved it (JournalAlbum::records): its title, comment, date
// and read-only flag, and its index picture by name. None where the bytes hold none.
struct SavedAlbum
{
    std::optional<orvi::AlbumInfo> album;
    QString indexName;
    // The index picture's name is the one recorded while the album stood whole.
    bool indexRecorded = false;
};
SavedAlbum savedAlbum(const QByteArray& records);
// The album's own record the move of the album at source to target saved in its journal, which
// was set aside half-way (the album stands split over the two folders); none where no such
// journal is kept or it saved none.
SavedAlbum splitMovesAlbumRecord(const QString& dataFolder, const QString& source, const QString& target);

// The rest of an album split by a move set aside half-way joins the half that went first, in
// the information in infoFolder: the records whose names it lacks are added. The album's own
// record (own: the rest's as it is now, its index picture by name) is joined field by field
// (title, comment, date, index picture) against `began`, what the album held when its move
// began: each field takes what the user changed since in either half, and where both changed
// it, the half changed last (restChanged: when the rest's information was last written). Without
// `began`, own fills each field of the information's that is still the default (an empty title
// or comment, no date, not read-only); the index picture is own's where its name was recorded
// while the album stood whole, else where the information's record was the default whole, or
// where the rest's is no first picture.
// False when it could not be saved (failure: why); nothing else is changed.
bool joinAlbumHalves(const QString& infoFolder, const QList<orvi::PictureInfo>& records, const SavedAlbum& own,
                     const SavedAlbum& began, const QDateTime& restChanged, QString& failure);

// Removes the records named in `names` whose files are no longer in `albumFolder` from
// the album information in infoFolder (PicN, TotalSize and the index picture follow).
// True when nothing needed removing or the information was saved.
bool removeDepartedRecords(const QString& infoFolder, const QString& albumFolder, const QStringList& names);

struct RecoveryContext
{
    QString dataFolder;
    TrashFolders trash;
    PictureTypes types;
    QString stockRootFolder; // its temporaries (of StockInfo.afi) go at the start too
};

// What a start-up recovery did.
struct RecoveryReport
{
    bool found = false;     // a journal was pending
    bool completed = false; // the operation was completed (else taken back)
    bool finished = false;  // the journal is gone
    int leftoversRemoved = 0;
    // An album move that was completed: the album lists and bookshelves follow it.
    QString movedAlbumFrom;
    QString movedAlbumTo;
    bool movedAlbumOwnInfo = false; // its information lies in the folder itself (else in its stock folder)
    // The albums of a folder merge or move whose files were completed: the album lists and
    // bookshelves follow them (at the start once they are read; else the follower did).
    QList<JournalAlbum> mergedAlbums;
};

// What follows a folder merge or move once its files are complete: the information of its
// albums, which the control merges, and the lists and bookshelves that name them. The main
// window installs one while it runs, so that a merge recovered then (at the start, before an
// album opens, before another operation) is completed whole; without one its journal stays
// after the files are complete.
class FolderMergeFollower
{
public:
    virtual ~FolderMergeFollower() = default;
    // The folder where the saved information of the albums is written for the merge.
    virtual QString workFolder() const = 0;
    // One album's information follows it (savedFile: the destination's saved information,
    // empty when it had none); false when it could not.
    virtual bool carryInformation(const JournalAlbum& album, const QString& savedFile) = 0;
    // The lists and bookshelves follow the albums.
    virtual void albumsMoved(const QList<JournalAlbum>& albums) = 0;
};
// Installs the follower (nullptr: none); returns the one it replaces.
FolderMergeFollower* setFolderMergeFollower(FolderMergeFollower* follower);

// Completes or takes back the pending operation, if any, and removes the leftovers of the
// folders it names. A journal that cannot be dealt with now (a folder is missing, a drive
// is not mounted) stays for the next try.
RecoveryReport recoverPendingOperation(const RecoveryContext& context);

// Before a new operation writes its journal: a pending one (whose source could not be
// saved, a full disk, a drive that was not there at the start) is finished first, a folder
// merge with its information and lists. True when none is pending any more.
bool settlePendingOperation(const QString& dataFolder);

// The start-up's one call: recovers a pending operation and removes the temporaries of the
// data folder (trash, shelves, lists, stock) and the folders below it.
RecoveryReport recoverAtStart(const RecoveryContext& context);

// What an action on a folder reaches: the album in it, or the whole tree below it (a folder
// moved, copied or deleted).
enum class FolderReach { Album, Tree };

// Before an album is opened or a folder acted on: a pending operation that changes the folder
// (a folder of a tree it moves or merges included; for a whole tree, one of its folders below
// it too; never the source of a copy) is completed or taken back. False when it is still
// pending (a drive not mounted): the folder is then part of an unfinished operation and must
// be left alone.
bool settleOperationOnFolder(const QString& dataFolder, const QString& folder, FolderReach reach = FolderReach::Album);
// Before an operation writes its journal: the pending one is finished first (settlePendingOperation),
// and no waiting one changes any of the folders the new one changes. False when one does.
bool settleBeforeOperation(const QString& dataFolder, const QStringList& folders);

// An operation whose drive is away waits under a name of its own beside the journal
// (OperationJournal.json.waiting-<n>, its write log likewise), so that operations on other
// albums go on meanwhile. The waiting journals' files, oldest first.
QStringList waitingJournals(const QString& dataFolder);

// Why the latest recovery or settle left an operation pending, for the box of what it stops: a
// drive it needs is not there (the drive named by label and the place it was mounted on, and
// where it is mounted now if elsewhere), or a step failed for a cause that passes (a full disk:
// the system's reason). None when nothing is pending.
struct PendingHold
{
    enum class Cause { None, DriveAway, Failure };
    Cause cause = Cause::None;
    QString reason;
    QString journal; // DriveAway: the waiting journal's file, which the user may stop waiting for
};
PendingHold pendingOperationHold(const QString& dataFolder);
// The box's words for it: the reason, and what the user may do ("connect the drive", "free
// room on the disk").
QString pendingHoldText(const PendingHold& hold);

// The box of an action a waiting operation refuses: what cannot be done (lead) and why, naming
// the drive awaited, with the choice to stop waiting. Stopping sets the operation aside as one
// whose files cannot be proven (nothing moves; the titles and comments it saved are written
// into the albums where the pictures stand, and a box says which). True when the user stopped
// the wait and it is over (the action may be tried again); false when the wait goes on (or the
// hold was not a drive's: then the box only tells why).
bool refusedForPendingOperation(const QString& dataFolder, const QString& lead, const QString& title);

// The settle an action makes first (settleOperationOnFolder, settleBeforeOperation), and where a
// pending operation refuses the action, the box above; once the user stopped the wait, settled
// again. True when the action may go on; false when the box told why not.
bool settleOrAskToStopWaiting(const QString& dataFolder, const std::function<bool()>& settle, const QString& lead,
                              const QString& title);

// Sets the waiting operation of that file aside as above. True when it is set aside.
bool stopWaiting(const QString& dataFolder, const QString& waitingJournal);

// Whether a move of the album at source to target, set aside half-way, left it split over the
// two folders: its journal's recorded pictures still stand at the source and its moved ones at
// the target (by name and identity), so that a move of the rest to the same place finishes it.
// An old journal alone never says so, nor one of another album at either place.
bool albumMoveStandsSplit(const QString& dataFolder, const QString& source, const QString& target);
// The rest of a split album moved to the half that went first: the journal that recorded the
// split is retired once none of its pictures is left at the source.
void retireFinishedSplit(const QString& dataFolder, const QString& source, const QString& target);
// Adds the records whose names the album information in infoFolder lacks (the rest of a split
// album joining the half that went first). False when it could not be saved (failure: why).
bool addAlbumRecords(const QString& infoFolder, const QList<orvi::PictureInfo>& records, QString& failure);

// The look a running journaled operation takes before each of its file steps: its source and
// target folders (or, where it makes the target, the folder that holds it) still lie on the
// file systems its journal recorded. A card taken out with its mount folder left standing
// (fstab, a fixed mount) leaves that empty folder of the system disk at the same path: a step
// then would put the pictures there, hidden under the card once it is back. Made once the
// pending journal is written (it reads what that recorded); a step loop asks here() before each
// step and, on false, stops as for a failed step without taking anything back (that too would
// reach the folder left standing), then calls waitForDrive(). A folder reached through a
// symbolic link is watched where the link leads. From its making until it goes or waits,
// whatever the file operations create inside those folders must stand on the drive seen there
// at the last look: a card pulled between that look and the creation makes the step fail (and
// its entry go) instead of leaving a file under the mount folder. UI thread (allows() on any).
class OperationDriveCheck : public PlacementCheck
{
public:
    // No data folder or no pending journal: nothing is checked.
    explicit OperationDriveCheck(const QString& dataFolder);
    ~OperationDriveCheck() override;
    OperationDriveCheck(const OperationDriveCheck&) = delete;
    OperationDriveCheck& operator=(const OperationDriveCheck&) = delete;
    // Every folder is still on its recorded file system: one statx a folder while its device
    // and inode are the ones seen; the mount table is read only where they changed (a drive
    // mounted again under another device number is there).
    bool here();
    bool stopped() const { return m_stopped; }
    // Once here() said no: the pending journal waits for its drive under a name of its own (the
    // recovery's own wait), and a box says that `what` (the operation, in the user's words) was
    // stopped, names the drive and offers to stop waiting. True when the drive was back after
    // all and the recovery completed the operation.
    bool waitForDrive(const QString& what, const QString& title);
    bool allows(const QString& path, quint64 device) const override;

private:
    struct Folder
    {
        QString path;
        FileIdentity recorded;
        FileIdentity seen;  // what stood there at the last look that found the drive there
        QString named = {}; // the path as the operation names it, where a link leads elsewhere
    };
    QString m_dataFolder;
    QList<Folder> m_folders;
    bool m_stopped = false;
    mutable std::mutex m_lock; // m_folders' seen, read by allows() on the threads that copy
    std::optional<CheckPlacements> m_placements;
};

// The box after a stop for a drive that was the open album's own: the album closed, nothing
// written into the folder its drive left standing.
QString albumClosedWithItsDriveText(const QString& albumFolder);

// Before an album opens (after settleOperationOnFolder): the leftovers of the folder and
// its information folders are removed, unless a pending operation names it.
void prepareFolderForOpen(const QString& dataFolder, const QString& albumFolder);

// The last steps of an operation (the lists, shelves, stock table and hidden marks that
// follow it) write after its files and records settled: a full disk there loses nothing of
// the pictures or their records, but must not pass unnoticed. Made before those steps;
// tell() shows one box with the system's reason when a write failed since.
class LateWriteCheck
{
public:
    LateWriteCheck();
    bool failed() const;
    // True when it showed the box.
    bool tell(const QString& title) const;

private:
    int m_before = 0;
};

// Removes the leftovers of an album folder and its information folders.
int removeAlbumLeftovers(const QString& albumFolder, const QString& infoFolder);
// Removes the leftovers of a folder and of the folders below it, depth levels down (not
// through symbolic links): the start does it for the data folder, and a tool window for
// its own folders when it opens, so that a killed run of it leaves nothing behind.
int removeLeftoversBelow(const QString& folder, int depth);

} // namespace zv
