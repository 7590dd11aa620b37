#pragma once
// The record file of what a maker made and the looks at the disk that the check and the
// deletion share: one entry's stamp, a folder's names, the record read without blocking.
// Internal to the record's own files.

#include "app/foundation/madefiles/maderecord.h"
#include "platform/fs/entryidentity.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct stat;

namespace zv::madefile {

// A recorded entry (platform/fs's entry identity): a folder (its inode), or a file as it stood
// when it was recorded (inode, size, modification and change times); or a path the maker was
// about to write (pending): either with the identity of the temporary about to take its name
// (the change time then unknown, 0: the rename sets it) or, written before anything was made,
// with none at all. The record names no file system (it lies on the one it names) and no birth
// time: its entries are compared by the rest.
struct Stamp
{
    fs::EntryIdentity identity;
    bool pending = false;
    bool identified = true; // false: a pending path of which nothing is known
    bool folder() const { return identity.type == 'd'; }
    bool operator==(const Stamp&) const = default;
};

// True when the recorded stamp proves the entry as it is now: the same kind, the same inode
// (a folder of the older record has none), a file of the same size and times. A pending path
// of which nothing is known proves nothing. A file known only from before it took its name
// (no change time) is proved only where pendingProves: the rename's change time was never
// seen, so a write in place with its length and time put back would pass for it.
bool provesEntry(const Stamp& recorded, const Stamp& now, bool pendingProves = false);

// Every stamp a record gave a path (a path written twice in one make has two): the entry is
// the maker's when any of them proves it.
using RecordedStamps = QList<Stamp>;
bool anyProves(const RecordedStamps& recorded, const Stamp& now, bool pendingProves = false);

// The stamp of a folder or a regular file (links, pipes and devices have none).
std::optional<Stamp> stampOf(const struct stat& st);
std::optional<Stamp> stampAt(const QString& path);

// The names of a folder (no "." or ".."), sorted; the system's error code when it cannot be
// listed, else 0.
int listFolder(const QString& folder, QStringList& names);

enum class RecordRead { Missing, Unusable, Found };
// The record's entries by relative path. A record that is not a regular file (a pipe is never
// opened so that it could block), is larger than any the program writes, is damaged or is of
// the oldest kind without modification times proves nothing (Unusable). The kind before this
// one (no change times, a pending path without identity) is read for what it holds.
RecordRead readRecord(const QString& path, QHash<QString, RecordedStamps>& record);

QByteArray recordHeader();
QByteArray recordLine(const QString& relative, const Stamp& stamp);

// The path relative to the scope's folder when it lies inside one of the scope's entries
// (never the record or a temporary); empty otherwise.
QString scopedRelative(const MadeScope& scope, const QString& path);

bool isRecordOf(const MadeScope& scope, const QString& path);

// Why an entry may not go, in the user's words.
QString notMadeReason();
QString unseenReason(int err);
QString changedReason();
// A file at a path an interrupted make was about to write, of which it recorded nothing.
QString interruptedReason();

} // namespace zv::madefile
