#pragma once
// The pieces of the journal's recovery that its files share: the file steps brought to their
// end or taken back, the album records that follow them, the recovery of each kind of
// operation, where its folders are now, and the journal set aside when it cannot be finished.
// Internal to the journal; the rest of the program uses operationjournal.h.

#include "app/foundation/journal/operationjournal.h"
#include "platform/fs/fsresult.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace zv::journal {

// --- What failed (journalsteps.cpp) ---

// The first failure of the recovery under way, in the user's words (the path and the
// system's reason): a journal set aside names it. Cleared when a recovery begins.
void clearStepFailure();
QString stepFailure();
// Keeps text as the failure unless one is kept already; false, so that a step returns it.
bool stepFailed(const QString& text);
// True when r succeeded, else keeps what failed and why.
bool stepDone(const FsResult& r);
// A step of the recovery under way failed for a cause that passes (its journal is kept for a
// later try, not set aside): a full disk, a disk read-only for now, a drive that went away.
bool stepFailureIsTransient();
// Keeps that the information in `where` could not be saved, and why; false.
bool saveFailed(const QString& where, const QString& reason);

// --- File steps (journalsteps.cpp) ---

// Moves a file whose read-only mark must not stop it.
bool moveKeepingMarks(const QString& from, const QString& to);
// One file step of a move brought to its end; a picture never replaces another file.
bool finishMove(const JournalFile& f);
bool finishCopy(const JournalFile& f);
// What failed where a step's target stands with other bytes than its source: both stay.
QString differentFileThere(const JournalFile& f);
// A step taken back before any record promised the pictures elsewhere.
bool takeBackMove(const JournalFile& f);
// The temporaries the operation's own writes left (its lists of hidden marks on their way), each
// by the exact name the journal recorded before the operation began.
void removeRecordedTemporaries(const OperationJournal& j);

// --- Album records (journalrecords.cpp) ---

// The target's records for the pictures of a phase-1 operation, added again where a
// failed or interrupted write left them out.
bool addMissingRecords(const OperationJournal& j);
// Phase 0: the target may hold records written just before the kill; their files never came.
bool dropUnarrivedTargetRecords(const OperationJournal& j);
// The source's records of the operation's pictures as its information holds them now, one a
// picture (none where it no longer lists the picture or cannot be read).
QList<std::optional<orvi::PictureInfo>> sourceRecordsNow(const OperationJournal& j);
// What the user typed since the operation began goes with the picture: each text of `now` (the
// source's record now) that differs from `saved` (the journal's copy) replaces the one of
// `there` (the record where the picture goes) while that one is still the saved text. True
// when `there` changed.
bool takeTextsChangedSince(orvi::PictureInfo& there, const orvi::PictureInfo& now, const orvi::PictureInfo& saved);
// The same for every picture of the operation whose target album already lists it; false
// (with what failed) when the target's information could not be saved.
bool carryChangedTexts(const OperationJournal& j);
QStringList pictureNames(const OperationJournal& j);
// The records of an album's information (none where it has none or it cannot be read).
QList<orvi::PictureInfo> albumRecords(const QString& infoFolder);
// Removes the records of those names from the album's information. False (with what failed)
// when not saved.
bool dropRecords(const QString& infoFolder, const QStringList& names);
// Adds the records whose names the album's information lacks (a new information where it has
// none; one that cannot be read is never written over); replaceOthers: a record of one of the
// names whose size is not the given one's is replaced by it; replacing: the names whose record
// is replaced whatever its size (a picture the journal proves replaced the one of its name).
// An information without pictures takes the album's own record (own) where given. False (with
// what failed) when not saved.
bool addRecords(const QString& infoFolder, const QList<orvi::PictureInfo>& records, bool replaceOthers,
                const SavedAlbum& own = {}, const QStringList& replacing = {});

// --- Waiting journals (journalwaiting.cpp) ---

// Moves the pending journal (its write log first) to a waiting name of its own (waiting: its
// file): the number it waited under where unparkJournal brought it back, else the lowest free;
// false when it stays pending.
bool parkPendingJournal(const QString& dataFolder, QString& waiting);
// Brings a waiting journal back as the pending one (its write log after it); false when another
// is pending or it could not be moved.
bool unparkJournal(const QString& dataFolder, const QString& waiting);
// A waiting write log whose journal a kill left pending again without it goes with it.
void repairWaitingLogs(const QString& dataFolder);
// The folders the operation changes (a copy's source it never changes); a folder tree's
// journal changes the folders below them too.
QStringList changedFolders(const OperationJournal& j);
// The operation changes the folder: it must wait for it.
bool journalChangesFolder(const OperationJournal& j, const QString& folder, FolderReach reach);

// --- Journals set aside with a job left (journalaside.cpp) ---

// A set-aside journal's entry in the index beside it: its file's name in the data folder, its
// jobs and the folders it names.
struct AsideEntry
{
    enum Job { CarryLater = 1, SplitMove = 2 };
    QString file;
    int jobs = 0;
    bool tree = false; // a folder tree's journal: the folders below those named too
    QStringList folders;
    // Titles to carry: the albums they wait for (a drive away, a save that failed); the start
    // reads the journal only once one of them is there. Empty: not known, read every start.
    QStringList awaited = {};
};
AsideEntry asideEntry(const QString& file, const OperationJournal& j, int jobs);
// The set-aside journals with a job left (from the index; read from the journals once where an
// older version left none). naming: at least those that name that folder (none when the index
// does not hold it); empty: all.
QList<AsideEntry> asideJournals(const QString& dataFolder, const QString& naming = QString());
// The entry names the folder.
bool asideEntryNames(const AsideEntry& e, const QString& folder);
// The entry waits for those albums: it keeps the folders of its own that hold them (a tree's
// album by the tree's folder), so that its start's look stays a few folders whatever their number.
void setAwaited(AsideEntry& e, const QStringList& albums);
// Adds (or replaces) the entry; false when the index could not be written.
bool indexAsideJournal(const QString& dataFolder, const AsideEntry& entry);
// Those jobs of the journal are done; with none left it is retired (removed, where it could be
// read; else only left out of the index).
void asideJobsDone(const QString& dataFolder, const QString& file, int jobs, bool readable = true);

// --- The titles of a journal set aside (journalcarry.cpp) ---

// A journal that cannot prove its files changes no picture file, yet the titles and comments
// it saved go with each picture: every picture it names is looked for where it may stand now
// (the albums it leaves and reaches), by name and size, and by content where a copy remains at
// its source; the album there that has no record of it gets the saved one in its information.
// A picture a merge's replace step proves arrived over its namesake gets the record of the album
// it left in place of the replaced one's, whatever their sizes. An information made for the
// pictures takes the album's own record the journal saved (title, comment, date, index picture).
// Only the program's own information files are written, and only in an album (or the folder an
// album move or folder move made for the album, which the journal proves), never in a user's
// other folder, the home or data folder, a root or through a link. The words of the box: which
// album holds which pictures (with their titles), what could not be written and why, and the
// pictures whose saved titles it did not write as their files changed since. unreached: the
// albums it names that are not there now, whose saved records it could not write: their
// pictures get them once the drive is back (carryTitlesLater), or, a folder gone from a drive
// that is there, they stay in the journal. unwritten: the albums whose saved records could not be
// saved (a full disk): they are tried again as those not reached.
QString carrySavedRecords(const OperationJournal& j, const QString& dataFolder, QStringList* unreached = nullptr,
                          QStringList* unwritten = nullptr);

// A picture move whose source is the internal trash: pictures restored to their album.
bool isTrashRestore(const OperationJournal& j, const QString& trashFolder);

// --- The recovery of each kind ---

bool recoverPictureTransfer(const OperationJournal& j, const RecoveryContext& ctx, RecoveryReport& report);
bool recoverTrashDelete(const OperationJournal& j, const RecoveryContext& ctx, RecoveryReport& report);
bool recoverAlbumMove(const OperationJournal& j, RecoveryReport& report);
bool recoverAlbumCopy(const OperationJournal& j, RecoveryReport& report);
// The temporaries its moves made, which the write log of dataFolder names, go once complete.
bool recoverFolderMerge(const QString& dataFolder, const OperationJournal& j, RecoveryReport& report);
// A folder copy acts on nothing but the temporary folder it recorded (journalcopy.cpp), which
// it proves by the journal, not by the folders' confinement; it removes or sets aside the
// journal itself (report.finished), and keeps it while the folder's drive is not there.
bool recoverFolderCopy(const RecoveryContext& ctx, const OperationJournal& j, bool lastTry, RecoveryReport& report);

// The last step of a folder merge or move whose files are complete: each album's saved
// information is written to the follower's work folder under its saved name, the follower
// merges it and the file goes again. The journal is removed when every album's information
// followed, else set aside and the user told; true when it is gone either way. What a killed
// merge of information left in the work folder goes first.
bool finishFolderMerge(const QString& dataFolder, const OperationJournal& j, FolderMergeFollower& follower);

// --- Where the operation's folders are (journalreach.cpp) ---

// A folder of the operation stands (Here), waits for its drive (Waiting), or was removed or
// renamed on a drive that is there (Gone).
enum class Reach { Here, Waiting, Gone };
// The drive of one of the operation's folders (its source, its target, a folder copy's
// temporary folder) is not there now: not mounted, or mounted elsewhere, or its folder left
// standing empty where it was mounted. The one question "is the drive here" of the recovery.
bool onAwayDrive(const OperationJournal& j, const QString& folder);
// A folder not there now waits while its drive is away; one missing from the drive recorded
// for it, which is there, was removed or renamed: no drive brings it back.
Reach reachOf(const OperationJournal& j, const QString& folder);
// An album move or copy and a folder move make their target: what must stand for it is the
// folder that holds it.
QString targetsPlace(const OperationJournal& j);
// Where the source and the target (or, where the operation makes it, the folder that holds it)
// are now.
std::pair<Reach, Reach> reachesOf(const OperationJournal& j);
// Where the operation's folders are, taken together: Waiting while the drive of its source or
// target is away, else Gone where either is gone, Here where both stand; an album move with only
// its emptied old folder left to remove is Here.
Reach foldersReach(const OperationJournal& j);
// The box's words for the drives of a journal that are not there now, with the folders of its
// that lie on them.
QString awayDrivesText(const OperationJournal& j);

// --- A journal that cannot be finished (journalsetaside.cpp) ---

// Why a journal is set aside: it could not be finished (OperationJournal.json.damaged-<date>),
// or the user stopped waiting for its drive (.stopped-<date>).
enum class AsideCause { CouldNotFinish, StoppedWaiting };
// The journal set aside under a dated name, and the user told what was pending and why it
// could not be finished (reason, which the set-aside journal keeps too). One with a job left
// (titles for an album whose drive is away, an album move standing split) is indexed.
bool setJournalAside(const QString& dataFolder, const OperationJournal* j, const QString& reason,
                     AsideCause cause = AsideCause::CouldNotFinish);
// Why a journal changes no file where folders of its operation are missing from a drive that is
// there (removed, renamed or moved by the user): which folders, in the user's words.
QString foldersGoneReason(const QStringList& folders);
// The journal stays for a later try (a cause that passes stopped it), and the user hears why.
void tellJournalKept(const QString& dataFolder, const OperationJournal& j, const QString& reason);
// The titles a journal set aside saved for an album whose drive was away then: written once
// the album is there (folder: only the journals that change it; empty: all), and the user told
// where they went.
void carryTitlesLater(const QString& dataFolder, const QString& folder);

// --- The pending operation (operationjournal.cpp) ---

// Keeps why the recovery under way left its operation pending (pendingOperationHold).
void setPendingHold(const PendingHold& hold);

} // namespace zv::journal
