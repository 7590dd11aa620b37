/*
 * Answers drive questions from configured drives instead of the mount table. Paths are cleaned and
 * must be absolute; each belongs to the configured drive with the longest root containing it, else
 * to a built-in ready fixed drive "/". Readiness, label writability, free space and creation dates
 * are set by the test, the last two falling back to the real file system.
 */
#include "platform/drives/fakedriveservice.h"

#include "platform/fs/fileops.h"

#include <QDir>

namespace zv {

namespace {
QString cleanAbsolute(const QString& path)
{
    // An empty or relative path comes out empty, which driveOf takes as no drive; cleanPath drops
    // a trailing slash, so "/media/usb/" and "/media/usb" name one drive.
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return {};
    return QDir::cleanPath(path);
}
} // namespace

void FakeDriveService::addDrive(const DriveInfo& info)
{
    Drive d;
    d.info = info;
    d.info.root = cleanAbsolute(info.root);
    for (Drive& existing : m_drives) {
        // A replacement also resets ready to true.
        if (existing.info.root == d.info.root) {
            existing = d;
            return;
        }
    }
    m_drives.append(d);
}

void FakeDriveService::addDrive(const QString& root, DriveType type, int32_t serial, const QString& label)
{
    DriveInfo info;
    info.root = root;
    info.type = type;
    info.serialNumber = serial;
    info.volumeName = label;
    info.device = QStringLiteral("fake");
    // Only a CD-ROM gets a real file-system name.
    info.fileSystem = type == DriveType::CdRom ? QStringLiteral("iso9660") : QStringLiteral("fake");
    addDrive(info);
}

void FakeDriveService::setReady(const QString& root, bool ready)
{
    const QString clean = cleanAbsolute(root);
    for (Drive& d : m_drives) {
        // A root no drive has is ignored, so the fallback "/" stays ready unless "/" is
        // configured.
        if (d.info.root == clean)
            d.ready = ready;
    }
}

void FakeDriveService::setFolderCreated(const QString& folder, const QDateTime& created)
{
    m_created.insert(cleanAbsolute(folder), created);
}

const FakeDriveService::Drive* FakeDriveService::driveOf(const QString& path) const
{
    const QString clean = cleanAbsolute(path);
    if (clean.isEmpty())
        return nullptr;
    const Drive* best = nullptr;
    for (const Drive& d : m_drives) {
        const QString& r = d.info.root;
        // The '/' after the root keeps "/media/usb2" off a "/media/usb" drive; with "/" and
        // "/media/usb" configured, "/media/usb/a" goes to the longer root "/media/usb".
        const bool under = r == QLatin1String("/") || clean == r || clean.startsWith(r + QLatin1Char('/'));
        if (under && (!best || r.size() > best->info.root.size()))
            best = &d;
    }
    if (best)
        return best;
    // Serial 0, no label, ready; one instance shared by every FakeDriveService.
    static const Drive rootDrive = [] {
        Drive d;
        d.info.root = QStringLiteral("/");
        d.info.device = QStringLiteral("fake");
        d.info.fileSystem = QStringLiteral("fake");
        d.info.type = DriveType::Fixed;
        return d;
    }();
    return &rootDrive;
}

QString FakeDriveService::driveName(const QString& path)
{
    const Drive* d = driveOf(path);
    return d ? d->info.root : QString();
}

DriveResult FakeDriveService::drive(const QString& pathOnDrive)
{
    DriveResult out;
    const Drive* d = driveOf(pathOnDrive);
    if (!d)
        out.result = FsResult::failure(FsError::NotFound, pathOnDrive + QStringLiteral(": no such drive"));
    else if (!d->ready)
        out.result = FsResult::failure(FsError::NotReady, d->info.root + QStringLiteral(": the drive is not ready"));
    else
        out.info = d->info;
    return out;
}

FsResult FakeDriveService::setVolumeName(const QString& pathOnDrive, const QString& label)
{
    const Drive* d = driveOf(pathOnDrive);
    if (!d || !d->ready)
        return FsResult::failure(FsError::NotReady, pathOnDrive + QStringLiteral(": the drive is not ready"));
    // Readiness is checked first, so a drive that is not ready answers NotReady even when labels
    // are not writable.
    if (!m_labelWritable)
        return FsResult::failure(FsError::NotSupported,
                                 pathOnDrive + QStringLiteral(": changing a volume label needs administrator rights"));
    // The fallback "/" drive is not in m_drives, so it ends with the failure below.
    for (Drive& existing : m_drives) {
        if (&existing == d) {
            existing.info.volumeName = label;
            return FsResult::success();
        }
    }
    return FsResult::failure(FsError::NotSupported, pathOnDrive + QStringLiteral(": not a configured drive"));
}

qint64 FakeDriveService::freeSpace(const QString& path)
{
    return m_freeSpace >= 0 ? m_freeSpace : zv::freeSpace(path);
}

QDateTime FakeDriveService::folderCreated(const QString& folder)
{
    const auto it = m_created.constFind(cleanAbsolute(folder));
    return it != m_created.constEnd() ? *it : creationTime(folder);
}

} // namespace zv
