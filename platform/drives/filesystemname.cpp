#include "platform/drives/filesystemname.h"

#include "platform/drives/linuxdriveservice.h"
#include "platform/fs/regularfile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <memory>

namespace zv {

namespace {

struct NameCache
{
    int depth = 0;
    bool mountsRead = false;
    QList<LinuxDriveService::Mount> mounts;
    QHash<quint64, QString> names; // by device number, which holds within one scope
    QHash<quint64, bool> anew;     // numbersFilesAnew, the same way
};

thread_local NameCache t_cache;

// udev escapes the bytes of a label that are no plain characters as \xhh.
QString unescapedHex(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool ok = false;
        const int v =
            field[i] == '\\' && i + 3 < field.size() && field[i + 1] == 'x' ? field.mid(i + 2, 2).toInt(&ok, 16) : 0;
        if (ok) {
            out.append(char(v));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return QString::fromUtf8(out);
}

QList<LinuxDriveService::Mount> mountTable()
{
    if (t_cache.depth > 0 && t_cache.mountsRead)
        return t_cache.mounts;
    const QList<LinuxDriveService::Mount> mounts = LinuxDriveService::readMountTable();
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

// What udev recorded of a block device when it came (/run/udev/data/b<major>:<minor>, which
// every user may read): its file system's UUID and label as blkid read them. A user who cannot
// open the device, where /dev/disk's links are missing (a container, a sandboxed package),
// finds them there.
void udevIdentity(const LinuxDriveService::Mount& m, QString& uuid, QString& label, QString* type = nullptr)
{
    QFile file(QStringLiteral("/run/udev/data/b%1:%2").arg(m.major).arg(m.minor));
    if (!openRegularFile(file))
        return;
    // A device's record is a few kilobytes.
    for (const QByteArray& line : file.read(64 << 10).split('\n')) {
        if (line.startsWith("E:ID_FS_UUID="))
            uuid = QString::fromUtf8(line.mid(13)).trimmed();
        else if (line.startsWith("E:ID_FS_LABEL_ENC="))
            label = unescapedHex(line.mid(18));
        else if (type && line.startsWith("E:ID_FS_TYPE="))
            *type = QString::fromUtf8(line.mid(13)).trimmed();
    }
}

// The id the kernel gives the file system held at path (statfs's f_fsid): for ext4, XFS and
// btrfs it comes from the file system's own UUID, so it is the same through any device the
// disk is attached by; 0 where the file system gives none.
quint64 fileSystemId(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct statfs sf = {};
    const bool read = ::fstatfs(fd, &sf) == 0;
    ::close(fd);
    if (!read)
        return 0;
    return (quint64(quint32(sf.f_fsid.__val[0])) << 32) | quint32(sf.f_fsid.__val[1]);
}

// A file system on a block device is named by what it keeps itself, never by the device node
// it is attached by, which changes at each attach: its UUID or label (read from the device, its
// /dev/disk links or udev's record), else the id the kernel gives it.
QString nameOf(const LinuxDriveService::Mount& m, const QString& path)
{
    if (m.source.startsWith(QLatin1String("/dev/"))) {
        QString uuid, label;
        LinuxDriveService::volumeIdentity(m, uuid, label);
        if (uuid.isEmpty() && label.isEmpty())
            udevIdentity(m, uuid, label);
        if (!uuid.isEmpty())
            return QStringLiteral("uuid:") + uuid;
        if (!label.isEmpty())
            return QStringLiteral("label:") + label;
        if (const quint64 id = fileSystemId(path))
            return QStringLiteral("fsid:%1:%2").arg(m.fileSystem).arg(id, 16, 16, QLatin1Char('0'));
        return QStringLiteral("mount:%1::%2").arg(m.fileSystem, m.mountPoint);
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
    const QString name = m ? nameOf(*m, path) : QString();
    if (t_cache.depth > 0 && !name.isEmpty())
        t_cache.names.insert(device, name);
    return name;
}

namespace {

bool fatFamily(const QString& type)
{
    static const QStringList kinds{QStringLiteral("exfat"), QStringLiteral("vfat"), QStringLiteral("msdos"),
                                   QStringLiteral("fat"), QStringLiteral("fusefat")};
    return kinds.contains(type.toLower());
}

// The kind of a FUSE mount: its subtype ("fuse.exfat"), else what its block device holds; empty
// where it cannot be read.
QString fuseKind(const QString& path, dev_t device)
{
    const QList<LinuxDriveService::Mount> mounts = mountTable();
    const LinuxDriveService::Mount* m = mountOf(mounts, path, device);
    if (!m)
        return {};
    if (const qsizetype dot = m->fileSystem.indexOf(QLatin1Char('.')); dot > 0)
        return m->fileSystem.mid(dot + 1);
    if (!m->source.startsWith(QLatin1String("/dev/")))
        return m->fileSystem;
    QString uuid, label, type;
    LinuxDriveService::volumeIdentity(*m, uuid, label, &type);
    if (type.isEmpty())
        udevIdentity(*m, uuid, label, &type);
    return type;
}

bool fuseNumbersFilesAnew(const QString& path, dev_t device)
{
    return fatFamily(fuseKind(path, device));
}

// statfs's f_type of FUSE.
constexpr long kFuseMagic = 0x65735546;

long fileSystemType(const QString& path)
{
    struct statfs sf = {};
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    const bool read = fd >= 0 && ::fstatfs(fd, &sf) == 0;
    if (fd >= 0)
        ::close(fd);
    return read ? long(sf.f_type) : 0;
}

} // namespace

bool numbersFilesAnew(const QString& path)
{
    struct stat st = {};
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    const quint64 device = quint64(st.st_dev);
    if (t_cache.depth > 0) {
        const auto known = t_cache.anew.constFind(device);
        if (known != t_cache.anew.cend())
            return *known;
    }
    // statfs's f_type of the kernel's FAT (vfat and msdos) and exFAT drivers.
    constexpr long kMsdos = 0x4d44, kExfat = 0x2011bab0;
    const long type = fileSystemType(path);
    const bool anew = type == kMsdos || type == kExfat || (type == kFuseMagic && fuseNumbersFilesAnew(path, st.st_dev));
    if (t_cache.depth > 0 && type != 0)
        t_cache.anew.insert(device, anew);
    return anew;
}

bool kindUnknown(const QString& path)
{
    struct stat st = {};
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return fileSystemType(path) == kFuseMagic && fuseKind(path, st.st_dev).isEmpty();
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
