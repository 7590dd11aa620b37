#pragma once
// The identities a journal records of what its operation will move or replace, and the
// recovery's checks against them: the recovery acts only on an entry that is still the one
// recorded, removes only the folders it recorded and emptied, and only the temporaries of its
// own steps, by their exact names. Internal to the journal.

#include "app/foundation/journal/operationjournal.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zv::journal {

// What stands at path now (not following a link there); Absent when nothing does.
FileIdentity identityOf(const QString& path);

// The pending journal is one of the same operation as j (written by this version): j may replace it.
bool sameOperation(const OperationJournal& pending, const OperationJournal& j);

// Records what the journal's steps and folders are now, keeping what `earlier` (the pending
// journal of the same operation) recorded of the same steps.
void recordIdentities(OperationJournal& j, const std::optional<OperationJournal>& earlier);

// The same file system as recorded: by name, or (an identity of an older version, or one whose
// file system could not be named) by device number.
bool sameFileSystem(const FileIdentity& recorded, const FileIdentity& now);

// The same entry as recorded, untouched since: the same file system (by name), inode and birth
// time, and (anything but a folder) size and modification time; where the file system keeps no
// birth time, the same change time too.
bool sameEntry(const FileIdentity& recorded, const FileIdentity& now);
// The same, where the operation itself may have renamed the entry or changed its marks since
// (which moves its change time on).
bool movedEntry(const FileIdentity& recorded, const FileIdentity& now);

// The entry that stands at path is the one recorded there, untouched (sameEntry) or renamed
// by the operation itself (movedEntry); where its file system numbers its files anew at each
// mount (exFAT, FAT: every camera card), where no inode proves anything, the one its place, its
// file system's name, size and times prove (fs::placeMatches).
bool sameEntryAt(const FileIdentity& recorded, const QString& path);
bool movedEntryAt(const FileIdentity& recorded, const QString& path);

// What stands at the step's set-aside name is the file it replaced, renamed there (on a file
// system that numbers its files anew, a file of its size and time at that exact name).
bool replacedAside(const JournalFile& f);

// A copy of the recorded file, standing at path now: one that arrived across file systems, or
// that a drive mounted again numbered anew. A file keeps the recorded size, and its modification
// time as the file system at path keeps it (FAT and exFAT keep coarser times than the one
// recorded, and at kFatTimeStepNs on a file system that numbers its files anew, which may have
// been mounted by another driver since); a link its size. A folder is never taken for one: only
// its identity proves it.
bool arrivedCopy(const FileIdentity& recorded, const FileIdentity& now, const QString& path);

// What stands where the step goes is what it moved there (renamed, or a file copied across file
// systems with its size and modification time; never merely a folder of its name).
bool stepArrived(const JournalFile& f);

// The folder's drive is not there: the recorded file system does not hold the folder's place
// now (mounted nowhere, or elsewhere), whether the folder is missing or stands on another file
// system (the empty folder a drive is mounted on). A drive mounted again, under another device
// number, is there; a folder removed from a drive that is there is not away but gone.
bool driveAway(const FileIdentity& recorded, const QString& folder);

// A folder of the operation is not there now because its drive is away, not because it was
// removed or renamed: driveAway, or, the folder missing, its recorded file system mounted
// nowhere (what cannot be read counts as not mounted). A folder missing from the very file
// system recorded for it, mounted where it was, is gone: no drive will bring it back. Where the
// journal named no file system (an older version's record, by device number), the folder above
// it missing too stands for a drive that is not mounted.
bool folderAway(const FileIdentity& recorded, const QString& folder);

// A journal of an older version recorded its folders by device number: the first of them that
// stands now, holding its files, under another device number (its drive mounted again), where
// that identity no longer proves anything; empty when none.
QString deviceChangedSince(const OperationJournal& j);

// The first entry a step would act on that is not the one recorded (what changed since the
// operation began, or a journal of another day or crafted), and why.
struct Mismatch
{
    // Changed: not the entry recorded (by its inode); Unproved: on a file system that numbers
    // its files anew, of another size or time than recorded, where nothing else could prove it;
    // UnknownCard: on a card whose kind and name cannot be read (a FUSE mount this user may not
    // look into), where nothing tells whether it is the entry recorded.
    enum class Why { Changed, Unproved, UnknownCard, AnotherUsersFile };
    QString path; // empty when all match
    Why why = Why::Changed;
};
Mismatch identityMismatch(const OperationJournal& j);

// The exact names of the temporary copy of a step's move across file systems (which the move
// gives it from its source's identity), when the step recorded its source: the name the
// operation gave it, and, once the source's drive was mounted again under another device
// number, the name a later move of the same source gave it; empty otherwise.
QStringList stepTemporaries(const JournalFile& f);
// Removes the temporary copy a killed move of this step left; false (with what failed) when
// it stays.
bool removeStepTemporary(const JournalFile& f);

} // namespace zv::journal
