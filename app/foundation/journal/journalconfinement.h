#pragma once
// Where a journal read back may act: every path it names must stay inside the albums, the
// trash or the stock root it is about, so that a damaged or crafted journal moves or deletes
// nothing else. Internal to the journal's recovery.

#include "app/foundation/journal/operationjournal.h"

#include <QString>

namespace zv::journal {

// Normalises the journal's paths in place; empty when every path stays inside the albums, the
// trash or the stock root it names, else why not. A merge's file that is not at the size its
// step recorded for the file it replaces is named after kBackupRefused.
QString confineJournal(OperationJournal& j, const RecoveryContext& ctx);
extern const QString kBackupRefused;

} // namespace zv::journal
