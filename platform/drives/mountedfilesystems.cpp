#include "platform/drives/mountedfilesystems.h"

#include "platform/drives/filesystemname.h"
#include "platform/drives/linuxdriveservice.h"

#include <QDir>

namespace zv {

QStringList mountPointsOf(const QString& name)
{
    QStringList points;
    if (name.isEmpty())
        return points;
    // A file system named by its mount can be mounted only there; one named by what it keeps
    // (UUID, label) is on a device. Other mounts (a dead network share) are never asked.
    const bool byMount = name.startsWith(QLatin1String("mount:"));
    for (const LinuxDriveService::Mount& m : LinuxDriveService::readMountTable()) {
        const bool candidate =
            byMount ? name.endsWith(QLatin1Char(':') + m.mountPoint) : m.source.startsWith(QLatin1String("/dev/"));
        if (candidate && !points.contains(m.mountPoint) && fileSystemName(m.mountPoint) == name)
            points.append(m.mountPoint);
    }
    return points;
}

bool fileSystemHolds(const QString& name, const QString& path)
{
    const QList<LinuxDriveService::Mount> mounts = LinuxDriveService::readMountTable();
    const LinuxDriveService::Mount* m =
        QDir::isAbsolutePath(path) ? LinuxDriveService::mountFor(mounts, QDir::cleanPath(path)) : nullptr;
    if (!m)
        return true;
    return fileSystemName(m->mountPoint) == name;
}

} // namespace zv
