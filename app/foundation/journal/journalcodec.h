#pragma once
// The readers of the journal's records, which OperationJournal::decode composes: each takes one
// record as the program writes it, strictly (a field of another type, or missing where the
// program always writes it, makes it none). Internal to the journal.

#include "app/foundation/journal/operationjournal.h"

#include <QJsonValue>

#include <optional>

namespace zv::journal {

// "absent", or "<type>:<device>:<inode>:<size>:<mtime>[:<ctime>:<birth>:<owner>:<file system>]";
// a missing field is an identity not recorded.
std::optional<FileIdentity> readIdentity(const QJsonValue& v);
// A file step: {from, to, picture, derived[, aside, asideSize][, fromId][, replacedId]}.
std::optional<JournalFile> readFileStep(const QJsonValue& v);
// A folder of a tree: [path, identity], its identity recorded.
std::optional<JournalFolder> readFolder(const QJsonValue& v);
// An album of a merged tree: {folder, destination, existed, created, savedName, saved (base64)
// [, ownInfo][, records (base64 of the information file's layout)]}.
std::optional<JournalAlbum> readAlbum(const QJsonValue& v);

} // namespace zv::journal
