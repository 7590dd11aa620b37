#pragma once
// The one answer to "is this drive here" for a file system an operation recorded by name
// (fileSystemName's form): where it is mounted now, and whether it holds a given place. A
// folder that stands on another file system than recorded is the folder its drive was mounted
// on, left standing (fstab, /mnt/...); one that is missing lies on a drive mounted nowhere, or
// mounted elsewhere (a card under another label's folder). Either way the drive is away, and
// what the operation recorded there can neither be proven nor taken for removed.
//
// The mount table is read on each call; inside a FileSystemNameScope each file system is named
// once. Any thread.

#include <QString>
#include <QStringList>

namespace zv {

// The folders the file system named `name` is mounted on now, in the mount table's order;
// empty when it is mounted nowhere (or the table cannot be read).
QStringList mountPointsOf(const QString& name);

// What stands at `path` (or would, where nothing does) lies on the file system named `name`:
// the mount that holds the path is that file system. True too when the mount table cannot be
// read (nothing tells otherwise).
bool fileSystemHolds(const QString& name, const QString& path);

} // namespace zv
