#pragma once
// The name of a file system that survives its mounts: device numbers are given anew at each
// mount (a card in another reader, another /dev/sdX, a loop image attached again, LVM, network
// and FUSE file systems), so what an operation records to find its files again at a later
// start names the file system by what it keeps: on a block device its UUID, else its label
// (read through libblkid, the /dev/disk links or, for a user who may open neither, udev's
// record of the device), else the id the kernel gives it (statfs; for ext4, XFS and btrfs
// taken from their UUID), never the device node it is attached by; for one on no block device
// (tmpfs, network, FUSE), its mount: type, source and mount point.
//
// Within a FileSystemNameScope the mount table is read once and each file system named once
// (an operation's journal names thousands of files on a few file systems).

#include <QString>

namespace zv {

// "uuid:<uuid>", "label:<label>", "fsid:<type>:<16 hex digits>" or
// "mount:<type>:<source>:<mount point>" (the source left empty for a block device) for the file system
// holding what stands at path (not following a link there); empty when nothing stands there or
// the mount table cannot be read.
QString fileSystemName(const QString& path);

// The file system holding what stands at path (not following a link there) gives its files new
// inode numbers at each mount, or even as they are looked at again: FAT and exFAT, by the
// kernel's drivers (which number a file when it is first looked at) or in user space (a FUSE
// driver on the card's device, whose mount tells only "fuseblk": the device says what it holds).
// There only the file system's name, an entry's place, size and times prove it. False where it
// cannot be told.
bool numbersFilesAnew(const QString& path);

// The file system holding what stands at path is a FUSE mount on a block device whose kind this
// user cannot read (neither the device nor a udev record of it: an exFAT card of a user who may
// not open the device): whether it numbers its files anew, and what card it is, cannot be told.
bool kindUnknown(const QString& path);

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
