#pragma once
// The name of a file system that survives its mounts: device numbers are given anew at each
// mount (a card in another reader, another /dev/sdX, a loop image attached again, LVM, network
// and FUSE file systems), so what an operation records to find its files again at a later
// start names the file system by what it keeps: its UUID, else its label (one on a block
// device, read through libblkid or the udev links), else, for one that has neither (tmpfs,
// network, FUSE), its mount: type, source and mount point.
//
// Within a FileSystemNameScope the mount table is read once and each file system named once
// (an operation's journal names thousands of files on a few file systems).

#include <QString>

namespace zv {

// "uuid:<uuid>", "label:<label>" or "mount:<type>:<source>:<mount point>" for the file system
// holding what stands at path (not following a link there); empty when nothing stands there or
// the mount table cannot be read.
QString fileSystemName(const QString& path);

// Answers kept while it lives, on the thread that made it; scopes nest.
class FileSystemNameScope
{
public:
    FileSystemNameScope();
    ~FileSystemNameScope();
    FileSystemNameScope(const FileSystemNameScope&) = delete;
    FileSystemNameScope& operator=(const FileSystemNameScope&) = delete;
};

} // namespace zv
