#pragma once
// A drive service for tests: drives are configured by their root folder, for example
// "this folder is on a CD-ROM with serial 0x1234ABCD and label PHOTO". A path on no
// configured drive lies on a ready fixed drive "/" with serial 0 and no label.

#include "platform/drives/driveservice.h"

#include <QHash>
#include <QList>

namespace zv {

class FakeDriveService : public DriveService
{
public:
    // Adds or replaces the drive whose root is info.root (any existing folder).
    void addDrive(const DriveInfo& info);
    void addDrive(const QString& root, DriveType type, int32_t serial, const QString& label);
    void setReady(const QString& root, bool ready);
    // Lets setVolumeName succeed (it fails with NotSupported by default).
    void setLabelWritable(bool writable) { m_labelWritable = writable; }
    // Fixes the free space of every path (default -1: ask the real file system).
    void setFreeSpace(qint64 bytes) { m_freeSpace = bytes; }
    // Fixes a folder's creation date (default: the real one).
    void setFolderCreated(const QString& folder, const QDateTime& created);

    QString driveName(const QString& path) override;
    DriveResult drive(const QString& pathOnDrive) override;
    FsResult setVolumeName(const QString& pathOnDrive, const QString& label) override;
    qint64 freeSpace(const QString& path) override;
    QDateTime folderCreated(const QString& folder) override;

private:
    struct Drive
    {
        DriveInfo info;
        bool ready = true;
    };
    const Drive* driveOf(const QString& path) const;

    QList<Drive> m_drives;
    QHash<QString, QDateTime> m_created;
    qint64 m_freeSpace = -1;
    bool m_labelWritable = false;
};

// Installs a FakeDriveService for the scope of a test and restores the default after.
class ScopedFakeDrives
{
public:
    ScopedFakeDrives() { setDriveService(&fake); }
    ~ScopedFakeDrives() { setDriveService(nullptr); }
    ScopedFakeDrives(const ScopedFakeDrives&) = delete;
    ScopedFakeDrives& operator=(const ScopedFakeDrives&) = delete;
    FakeDriveService fake;
};

} // namespace zv
