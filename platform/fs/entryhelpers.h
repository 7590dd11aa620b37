#pragma once
// Small questions about one file-system entry and the removal of an emptied folder: the
// one place for what the file operations, the journal's recovery and the folder transfer
// all ask. Paths are absolute POSIX paths.

#include "platform/fs/pathjoin.h"

#include <QString>

namespace zv {

// True when anything stands at the path, a dangling symbolic link included; false for "" (and,
// as for every question here, for a path holding a NUL, which names no entry).
bool pathExists(const QString& path);
// True for a folder or a symbolic link to one.
bool isFolder(const QString& path);
// True for a folder itself, not a symbolic link to one.
bool isRealFolder(const QString& path);
// The size of the entry itself (a symbolic link's own, never what it leads to); -1 when
// nothing stands there or it is a folder.
qint64 entrySize(const QString& path);
// The folder a path lies in ("/" for an entry of the root); the path is cleaned first.
QString parentOf(const QString& path);
// True when both are readable files of the same bytes, or both symbolic links that lead to
// the same path as written (a link is never followed to compare what it leads to).
bool sameFileContent(const QString& a, const QString& b);
// True when both name the same folder, however the paths spell it (cleaned, or through
// links); false when either is empty.
bool isSameFolder(const QString& a, const QString& b);
// Removes a folder (not a link to one) that holds nothing, or nothing but its list of
// hidden marks; true when it is gone.
bool removeEmptyFolder(const QString& folder);

} // namespace zv
