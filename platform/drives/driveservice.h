#pragma once
// The drive service: what the program knew about a Windows drive, for the mounted file
// system that holds a path. The "drive name" and "drive root" of a path is the mount
// point (longest mount-point prefix of the path in /proc/self/mountinfo); the part of
// the path after it is its drive-independent part.
//
// One service is installed for the process (LinuxDriveService by default, a
// FakeDriveService in tests); it is installed on the UI thread, and its questions may be
// asked from several threads at once.
//
// A pass over many paths (the folder tree asking about each of a folder's children) opens a
// DriveLookupScope: while it is alive the Linux service reads the mount table once and asks
// each drive once, for the thread that opened it and the worker threads that join it.

#include "platform/fs/fsresult.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace zv {

// Drive type codes of the file-system object.
enum class DriveType : int { Unknown = 0, Removable = 1, Fixed = 2, Network = 3, CdRom = 4, RamDisk = 5 };

struct DriveInfo
{
    QString root;       // the mount point, also the drive name ("/", "/media/usb")
    QString device;     // the mounted source ("/dev/sdb1", "server:/share", "tmpfs")
    QString fileSystem; // the file-system type ("ext4", "vfat", "iso9660")
    DriveType type = DriveType::Unknown;
    int32_t serialNumber = 0; // the FAT/exFAT volume ID, else the first 32 bits of the UUID, else 0
    QString volumeName;       // the volume label, empty when there is none
};

// A drive query's answer: failure when the drive does not exist or is not ready.
struct DriveResult
{
    DriveInfo info;
    FsResult result;
    bool ok() const { return result.ok(); }
};

class DriveService
{
public:
    virtual ~DriveService() = default;

    // The drive name of a path: its mount point; empty for an empty or relative path.
    virtual QString driveName(const QString& path) = 0;
    // The drive of a drive name or of any path on it; fails when the mount point does
    // not exist or cannot be read (not ready).
    virtual DriveResult drive(const QString& pathOnDrive) = 0;
    // Relabels the volume. The Linux service answers failure (NotSupported): it would
    // need privileges.
    virtual FsResult setVolumeName(const QString& pathOnDrive, const QString& label) = 0;
    // Free bytes for the user; -1 when unknown.
    virtual qint64 freeSpace(const QString& path) = 0;
    // The creation date of a folder (birth time, else change time); invalid on failure.
    virtual QDateTime folderCreated(const QString& folder) = 0;
};

// One pass of drive questions; scopes nest, and the outermost one's answers are kept until it
// ends. A mount, label or medium that changes meanwhile is seen by the next pass.
class DriveLookupScope
{
public:
    DriveLookupScope();
    // On a worker thread: takes part in the pass another thread opened (current() there),
    // sharing its answers; 0 opens a pass of its own. The opening scope outlives its joiners.
    explicit DriveLookupScope(quint64 pass);
    ~DriveLookupScope();
    DriveLookupScope(const DriveLookupScope&) = delete;
    DriveLookupScope& operator=(const DriveLookupScope&) = delete;

    // The pass open on this thread: 0 when none, else a number no earlier pass had.
    static quint64 current();
};

// The installed service. Until one is installed, a LinuxDriveService is used.
DriveService& drives();
// Installs a service (not owned); nullptr restores the default.
void setDriveService(DriveService* service);

} // namespace zv
