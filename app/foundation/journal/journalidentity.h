#pragma once
// The identities a journal records of what its operation will move or replace, and the
// recovery's checks against them: the recovery acts only on an entry that is still the one
// recorded, removes only the folders it recorded and emptied, and only the temporaries of its
// own steps, by their exact names. Internal to the journal.

#include "app/foundation/journal/operationjournal.h"

#include <QString>

#include <optional>

namespace zv::journal {

// What stands at path now (not following a link there); Absent when nothing does.
FileIdentity identityOf(const QString& path);

// Records what the journal's steps and folders are now, keeping what `earlier` (the pending
// journal of the same operation) recorded of the same steps.
void recordIdentities(OperationJournal& j, const std::optional<OperationJournal>& earlier);

// The same entry as recorded: a folder by its device and inode, anything else by its size and
// modification time too.
bool sameEntry(const FileIdentity& recorded, const FileIdentity& now);

// What stands where the step goes is what it moved there (renamed, or copied across file
// systems with its size and modification time).
bool stepArrived(const JournalFile& f);

// The folder's drive is not there: the folder stands, but on another device than recorded
// (the empty folder a drive is mounted on).
bool driveAway(const FileIdentity& recorded, const QString& folder);

// The first entry a step would act on that is not the one recorded (what changed since the
// operation began, or a journal of another day or crafted); empty when all match.
QString identityMismatch(const OperationJournal& j);

// The exact name of the temporary copy of a step's move across file systems (which the move
// gives it), when the step recorded its source; empty otherwise.
QString stepTemporary(const JournalFile& f);
// Removes the temporary copy a killed move of this step left; false (with what failed) when
// it stays.
bool removeStepTemporary(const JournalFile& f);

} // namespace zv::journal
