#pragma once
// The drive service of a Linux system: mount points from /proc/self/mountinfo, the
// type from the file-system type and /sys/block, serial number and label through
// libblkid, free space through statvfs, creation dates through statx. Inside a
// DriveLookupScope the mount table is read once and each drive probed once.

#include "platform/drives/driveservice.h"

#include <QList>

namespace zv {

class LinuxDriveService : public DriveService
{
public:
    // One line of mountinfo, unescaped.
    struct Mount
    {
        QString mountPoint;
        QString fileSystem;
        QString source;
        unsigned major = 0;
        unsigned minor = 0;
        QString root = {};            // the folder of the file system shown at the mount point
        QByteArray superOptions = {}; // the file system's own options (a control group names its controllers)
    };

    QString driveName(const QString& path) override;
    DriveResult drive(const QString& pathOnDrive) override;
    FsResult setVolumeName(const QString& pathOnDrive, const QString& label) override;
    qint64 freeSpace(const QString& path) override;
    QDateTime folderCreated(const QString& folder) override;

    // The mount table of this process: procRoot/proc/self/mountinfo ("/" on the running system,
    // a folder of made-up files in a test), bounded; empty when it cannot be read. The one reader
    // and parser of the table.
    static QList<Mount> readMountTable(const QString& procRoot = QStringLiteral("/"));
    // The parts that need no system, for tests.
    static QList<Mount> parseMountInfo(const QByteArray& text);
    // The mount holding an absolute path: the longest mount-point prefix (whole path
    // elements); the later line wins for equal mount points. Null when none.
    static const Mount* mountFor(const QList<Mount>& mounts, const QString& absolutePath);
    // The type code of a file-system type when it decides the type alone
    // (RamDisk, CdRom, Network); Fixed for a non-device file system; Unknown when the
    // block device has to be asked.
    static DriveType typeOfFileSystem(const QString& fileSystem, const QString& source);
    // The 32-bit serial of a blkid UUID text ("1234-ABCD" -> 0x1234ABCD,
    // "5f3a...-..." -> its first 8 hex digits); 0 when it holds no hex digits.
    static int32_t serialFromUuid(const QString& uuid);
    // The UUID and label of the file system of a mount on a block device (empty when it has
    // none or the device cannot be read), and, where asked, its type as the device holds it
    // ("exfat", "vfat": what a FUSE mount's own type does not tell).
    static void volumeIdentity(const Mount& m, QString& uuid, QString& label, QString* type = nullptr);
};

} // namespace zv
