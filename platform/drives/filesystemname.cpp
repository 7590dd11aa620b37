#include "platform/drives/filesystemname.h"

#include "platform/drives/linuxdriveservice.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <memory>

namespace zv {

namespace {

struct NameCache
{
    int depth = 0;
    bool mountsRead = false;
    QList<LinuxDriveService::Mount> mounts;
    QHash<quint64, QString> names; // by device number, which holds within one scope
};

thread_local NameCache t_cache;

QList<LinuxDriveService::Mount> mountTable()
{
    if (t_cache.depth > 0 && t_cache.mountsRead)
        return t_cache.mounts;
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    QList<LinuxDriveService::Mount> mounts;
    if (file.open(QIODevice::ReadOnly))
        mounts = LinuxDriveService::parseMountInfo(file.read(4 << 20));
    if (t_cache.depth > 0) {
        t_cache.mounts = mounts;
        t_cache.mountsRead = true;
    }
    return mounts;
}

// The mount of the device that holds path: of the mounts of that device (a file system may be
// mounted in several places), the one whose mount point holds path; where none of the mount
// table's devices is it (a file system that numbers its files' devices itself), the mount
// that holds path.
const LinuxDriveService::Mount* mountOf(const QList<LinuxDriveService::Mount>& mounts, const QString& path,
                                        dev_t device)
{
    QList<LinuxDriveService::Mount> same;
    for (const LinuxDriveService::Mount& m : mounts)
        if (m.major == major(device) && m.minor == minor(device))
            same.append(m);
    const QString clean = QDir::cleanPath(path);
    if (!same.isEmpty()) {
        const LinuxDriveService::Mount* holding = LinuxDriveService::mountFor(same, clean);
        const QString point = holding ? holding->mountPoint : same.last().mountPoint;
        for (const LinuxDriveService::Mount& m : mounts)
            if (m.mountPoint == point && m.major == major(device) && m.minor == minor(device))
                return &m;
    }
    return LinuxDriveService::mountFor(mounts, clean);
}

QString nameOf(const LinuxDriveService::Mount& m)
{
    if (m.source.startsWith(QLatin1String("/dev/"))) {
        QString uuid, label;
        LinuxDriveService::volumeIdentity(m, uuid, label);
        if (!uuid.isEmpty())
            return QStringLiteral("uuid:") + uuid;
        if (!label.isEmpty())
            return QStringLiteral("label:") + label;
    }
    return QStringLiteral("mount:%1:%2:%3").arg(m.fileSystem, m.source, m.mountPoint);
}

} // namespace

QString fileSystemName(const QString& path)
{
    struct stat st = {};
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    const quint64 device = quint64(st.st_dev);
    if (t_cache.depth > 0) {
        const auto known = t_cache.names.constFind(device);
        if (known != t_cache.names.cend())
            return *known;
    }
    const QList<LinuxDriveService::Mount> mounts = mountTable();
    const LinuxDriveService::Mount* m = mountOf(mounts, path, st.st_dev);
    const QString name = m ? nameOf(*m) : QString();
    if (t_cache.depth > 0 && !name.isEmpty())
        t_cache.names.insert(device, name);
    return name;
}

FileSystemNameScope::FileSystemNameScope()
{
    ++t_cache.depth;
}

FileSystemNameScope::~FileSystemNameScope()
{
    if (--t_cache.depth == 0)
        t_cache = NameCache();
}

} // namespace zv
