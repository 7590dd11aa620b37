#pragma once
// The record file of what a maker made and the looks at the disk that the check and the
// deletion share: one entry's stamp, a folder's names, the record read without blocking.
// Internal to the record's own files.

#include "app/foundation/madefiles/maderecord.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

struct stat;

namespace zv::madefile {

// A recorded entry: a folder, or a file as it stood when it was recorded; or a path the maker
// was about to write (pending), whatever file or folder stands there and below it.
struct Stamp
{
    bool folder = false;
    qint64 size = 0;
    qint64 mtime = 0; // nanoseconds since the epoch
    quint64 inode = 0;
    bool pending = false;
    bool operator==(const Stamp&) const = default;
};

// The stamp of a folder or a regular file (links, pipes and devices have none).
std::optional<Stamp> stampOf(const struct stat& st);
std::optional<Stamp> stampAt(const QString& path);

// The names of a folder (no "." or ".."), sorted; the system's error code when it cannot be
// listed, else 0.
int listFolder(const QString& folder, QStringList& names);

enum class RecordRead { Missing, Unusable, Found };
// The record's entries by relative path. A record that is not a regular file (a pipe is never
// opened so that it could block), is larger than any the program writes, is damaged or is of
// the older kind without modification times proves nothing (Unusable).
RecordRead readRecord(const QString& path, QHash<QString, Stamp>& record);

QByteArray recordHeader();
QByteArray recordLine(const QString& relative, const Stamp& stamp);

// The path relative to the scope's folder when it lies inside one of the scope's entries
// (never the record or a temporary); empty otherwise.
QString scopedRelative(const MadeScope& scope, const QString& path);

bool isRecordOf(const MadeScope& scope, const QString& path);

// Why an entry may not go, in the user's words.
QString notMadeReason();
QString unseenReason(int err);

} // namespace zv::madefile
