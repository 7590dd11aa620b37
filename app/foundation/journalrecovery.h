#pragma once
// The pieces of the journal's recovery that its files share: the file steps brought to their
// end or taken back, the album records that follow them, and the recovery of each kind of
// operation. Internal to the journal; the rest of the program uses operationjournal.h.

#include "app/foundation/operationjournal.h"

#include <QString>
#include <QStringList>

namespace zv::journal {

// --- File steps (journalsteps.cpp) ---

// Moves a file whose read-only mark must not stop it.
bool moveKeepingMarks(const QString& from, const QString& to);
// One file step of a move brought to its end; a picture never replaces another file.
bool finishMove(const JournalFile& f);
bool finishCopy(const JournalFile& f);
// A step taken back before any record promised the pictures elsewhere.
bool takeBackMove(const JournalFile& f);

// --- Album records (journalrecords.cpp) ---

// The target's records for the pictures of a phase-1 operation, added again where a
// failed or interrupted write left them out.
bool addMissingRecords(const OperationJournal& j);
// Phase 0: the target may hold records written just before the kill; their files never came.
bool dropUnarrivedTargetRecords(const OperationJournal& j);
QStringList pictureNames(const OperationJournal& j);

// --- The recovery of each kind ---

bool recoverPictureTransfer(const OperationJournal& j, RecoveryReport& report);
bool recoverTrashDelete(const OperationJournal& j, const RecoveryContext& ctx, RecoveryReport& report);
bool recoverAlbumMove(const OperationJournal& j, RecoveryReport& report);
bool recoverAlbumCopy(const OperationJournal& j, RecoveryReport& report);
bool recoverFolderMerge(const OperationJournal& j, RecoveryReport& report);

// The last step of a folder merge or move whose files are complete: each album's saved
// information is written to the follower's work folder under its saved name, the follower
// merges it and the file goes again. The journal is removed when every album's information
// followed, else set aside and the user told; true when it is gone either way. What a killed
// merge of information left in the work folder goes first.
bool finishFolderMerge(const QString& dataFolder, const OperationJournal& j, FolderMergeFollower& follower);

// The journal set aside under a dated name, and the user told what was pending.
bool setJournalAside(const QString& dataFolder, const OperationJournal* j);

} // namespace zv::journal
