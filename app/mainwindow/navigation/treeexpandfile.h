#pragma once
// TreeViewExpand.afi in the data folder: the keys of the folder tree's expanded nodes,
// kept from one run to the next. Layout: the 35-byte signature ("Zendravolist 98 By
// Velmoran" and 8 blanks), a signed 16-bit little-endian count, then per key a 16-bit
// byte length and the key's CP932 bytes. Written whole through a temporary file renamed
// into place; bytes after the counted keys are ignored when read.

#include <QString>
#include <QStringList>

namespace zv {

QString TreeExpandFilePath(const QString& dataFolder);

// False when the file could not be written (the old file then stays as it was). Keys
// CP932 cannot hold are left out (they could not come back unaltered); at most 32,767.
bool WriteTreeExpandFile(const QString& path, const QStringList& keys);

// The counted keys; empty for a missing file, a wrong signature (letter case is not
// looked at), a count of 0 or less, or a file that ends before the counted keys do.
QStringList ReadTreeExpandFile(const QString& path);

} // namespace zv
