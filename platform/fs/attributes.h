#pragma once
// File attributes in the Windows sense on POSIX file systems:
// - read-only (Attr::ReadOnly): the owner has no write permission; clearing it grants it;
// - hidden (Attr::Hidden): the name starts with ".", or it is listed in its folder's
//   ".hidden" file (the convention Linux file managers honour), or on vfat/ntfs mounts
//   the native hidden attribute is set where it can be read;
// - directory (Attr::Directory): a folder (a symbolic link to one counts as one).
// Setting hidden adds the name to ".hidden" (the file keeps its name); clearing it
// removes the entry. A dot name stays hidden. System and archive are not kept.

#include "platform/fs/dirlookup.h"
#include "platform/fs/fsresult.h"

#include <QString>
#include <QStringList>

namespace zv {

// The attributes of a path (GetAttr); -1 with a failure when it does not exist.
int fileAttributes(const QString& path, FsResult* result = nullptr);

// Sets exactly the given ReadOnly and Hidden bits (SetAttr): 0 makes the entry normal.
// Other bits are ignored; a dot name stays hidden whatever is asked. Fails when the
// entry does not exist or ".hidden" or the permissions cannot be written. The
// permissions of a symbolic link's target are left alone.
FsResult setFileAttributes(const QString& path, int attributes);

// Adds or removes a name in the ".hidden" list of a folder (written through a temporary
// file renamed into place); a name already listed (or not listed) is left alone, and every
// other line is kept byte for byte. A name with a line break cannot be listed (Invalid):
// it would hide other entries; a list larger than 1 MiB is not rewritten (Invalid).
FsResult setHiddenListed(const QString& folder, const QString& name, bool hidden);
// The same for several names with one write of the list.
FsResult setHiddenListed(const QString& folder, const QStringList& names, bool hidden);

// Marks entries of one folder hidden with at most one write of its ".hidden" (and the native
// mark where the file system has one); an entry need not exist yet. Permissions are left alone.
FsResult hideEntries(const QString& folder, const QStringList& names);

// The names listed in a folder's ".hidden" file (empty when there is none).
QStringList hiddenList(const QString& folder);

} // namespace zv
