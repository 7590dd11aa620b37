#include "platform/drives/linuxdriveservice.h"

#include "platform/fs/fileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <blkid/blkid.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

namespace zv {

namespace {

// mountinfo escapes blanks, tabs, newlines and backslashes as \ooo (octal); udev's
// /dev/disk links escape as \xhh (hex).
QString unescape(const QByteArray& field, bool hex = false)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int v = hex ? (field[i + 1] == 'x' ? field.mid(i + 2, 2).toInt(&ok, 16) : 0)
                              : field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(v));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QFile::decodeName(out);
}

QByteArray readSmall(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(1 << 20);
}

QList<LinuxDriveService::Mount> readMounts()
{
    return LinuxDriveService::readMountTable();
}

// What a pass of questions (DriveLookupScope) has read: the mount table, and each drive's
// answer by its mount point. The threads that join a pass share it: the mount table is read
// and each drive probed once for all of them.
struct PassCache
{
    quint64 pass = 0;
    QList<LinuxDriveService::Mount> mounts; // not changed once read
    std::mutex mutex;                       // guards drives, and a probe under way
    QHash<QString, DriveResult> drives;
};

// The latest passes: one is open at a time in practice, and a pass's number is never used
// again, so an old one is simply dropped.
std::mutex g_passesMutex;
std::vector<std::shared_ptr<PassCache>> g_passCaches;
constexpr size_t kKeptPasses = 4;

// A text of this thread's own: the threads of a pass then count no references in common.
QString ownCopy(const QString& s)
{
    return QString(s.constData(), s.size());
}

// This thread's view of the pass it asks in: the pass's cache (kept alive here), and its own
// copies of the mount table and of the drives it was told, so that the many questions of a
// pass take no lock and touch nothing another thread writes.
struct ThreadPass
{
    std::shared_ptr<PassCache> cache;
    QList<LinuxDriveService::Mount> mounts;
    QHash<QString, DriveResult> drives;
};
thread_local ThreadPass t_threadPass;

ThreadPass* threadPass()
{
    const quint64 pass = DriveLookupScope::current();
    if (pass == 0)
        return nullptr;
    ThreadPass& mine = t_threadPass;
    if (mine.cache && mine.cache->pass == pass)
        return &mine;
    std::shared_ptr<PassCache> cache;
    {
        std::lock_guard<std::mutex> lock(g_passesMutex);
        for (const std::shared_ptr<PassCache>& c : g_passCaches) {
            if (c->pass == pass)
                cache = c;
        }
        if (!cache) {
            cache = std::make_shared<PassCache>();
            cache->pass = pass;
            cache->mounts = readMounts();
            g_passCaches.insert(g_passCaches.begin(), cache);
            if (g_passCaches.size() > kKeptPasses)
                g_passCaches.pop_back();
        }
    }
    mine.cache = cache;
    mine.mounts.clear();
    for (const LinuxDriveService::Mount& m : cache->mounts)
        mine.mounts.append({ownCopy(m.mountPoint), ownCopy(m.fileSystem), ownCopy(m.source), m.major, m.minor});
    mine.drives.clear();
    return &mine;
}

QString absoluteClean(const QString& path)
{
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return {};
    return QDir::cleanPath(path);
}

// The sysfs folder of a block device, and what it says about removability.
DriveType typeOfBlockDevice(unsigned major, unsigned minor)
{
    const QString link = QStringLiteral("/sys/dev/block/%1:%2").arg(major).arg(minor);
    QString dev = QFileInfo(link).canonicalFilePath();
    if (dev.isEmpty())
        return DriveType::Fixed;
    if (QFileInfo::exists(dev + QStringLiteral("/partition")))
        dev = QFileInfo(dev).path();
    const QString name = QFileInfo(dev).fileName();
    if (name.startsWith(QLatin1String("sr")))
        return DriveType::CdRom;
    if (readSmall(dev + QStringLiteral("/removable")).trimmed() == "1" || dev.contains(QLatin1String("/usb")))
        return DriveType::Removable;
    return DriveType::Fixed;
}

// The device node of a mount: its source, or for "/dev/root" and the like the node that
// sysfs names for its numbers.
QString deviceNode(const LinuxDriveService::Mount& m)
{
    const QString uevent =
        QString::fromLatin1(readSmall(QStringLiteral("/sys/dev/block/%1:%2/uevent").arg(m.major).arg(m.minor)));
    for (const QString& line : uevent.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("DEVNAME="))) {
            const QString node = QStringLiteral("/dev/") + line.mid(8);
            if (QFileInfo::exists(node))
                return node;
        }
    }
    return m.source;
}

// UUID and label of a block device: libblkid's probe where the device can be read,
// else the udev links that name it.
void probeIdentity(const QString& node, QString& uuid, QString& label, QString* type = nullptr)
{
    if (blkid_probe pr = blkid_new_probe_from_filename(QFile::encodeName(node).constData())) {
        blkid_probe_enable_superblocks(pr, 1);
        blkid_probe_set_superblocks_flags(pr, BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID | BLKID_SUBLKS_TYPE);
        if (blkid_do_safeprobe(pr) == 0) {
            const char* value = nullptr;
            if (blkid_probe_lookup_value(pr, "UUID", &value, nullptr) == 0 && value)
                uuid = QString::fromUtf8(value);
            if (blkid_probe_lookup_value(pr, "LABEL", &value, nullptr) == 0 && value)
                label = QString::fromUtf8(value);
            if (type && blkid_probe_lookup_value(pr, "TYPE", &value, nullptr) == 0 && value)
                *type = QString::fromUtf8(value);
        }
        blkid_free_probe(pr);
        return;
    }
    const QString canonical = QFileInfo(node).canonicalFilePath();
    auto byLink = [&canonical](const QString& folder) {
        const QFileInfoList links = QDir(folder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
        for (const QFileInfo& fi : links) {
            if (fi.canonicalFilePath() == canonical)
                return unescape(QFile::encodeName(fi.fileName()), true);
        }
        return QString();
    };
    uuid = byLink(QStringLiteral("/dev/disk/by-uuid"));
    label = byLink(QStringLiteral("/dev/disk/by-label"));
}

// The drive mounted at m: not ready when its file system cannot be asked.
DriveResult driveOfMount(const LinuxDriveService::Mount& m)
{
    DriveResult out;
    struct statvfs sv = {};
    if (::statvfs(QFile::encodeName(m.mountPoint).constData(), &sv) != 0) {
        // A mount that cannot be asked (a dead network or FUSE mount, a medium gone) is a
        // drive that is not ready.
        out.result = FsResult::fromErrno(errno, m.mountPoint);
        out.result.error = FsError::NotReady;
        return out;
    }
    DriveInfo& d = out.info;
    d.root = m.mountPoint;
    d.device = m.source;
    d.fileSystem = m.fileSystem;
    d.type = LinuxDriveService::typeOfFileSystem(m.fileSystem, m.source);
    if (d.type == DriveType::Unknown)
        d.type = m.major != 0 ? typeOfBlockDevice(m.major, m.minor) : DriveType::Fixed;
    if (m.source.startsWith(QLatin1String("/dev/"))) {
        QString uuid;
        probeIdentity(deviceNode(m), uuid, d.volumeName);
        d.serialNumber = LinuxDriveService::serialFromUuid(uuid);
    }
    return out;
}

} // namespace

QList<LinuxDriveService::Mount> LinuxDriveService::readMountTable(const QString& procRoot)
{
    // /proc files are read to their end (their size is given as 0); a table of 4 MB holds tens
    // of thousands of mounts.
    QFile file(QDir::cleanPath(procRoot + QStringLiteral("/proc/self/mountinfo")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseMountInfo(file.read(4 << 20));
}

QList<LinuxDriveService::Mount> LinuxDriveService::parseMountInfo(const QByteArray& text)
{
    QList<Mount> mounts;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        const qsizetype dash = f.indexOf(QByteArray("-"));
        if (f.size() < 7 || dash < 6 || dash + 2 >= f.size())
            continue;
        Mount m;
        const QList<QByteArray> numbers = f[2].split(':');
        if (numbers.size() == 2) {
            m.major = numbers[0].toUInt();
            m.minor = numbers[1].toUInt();
        }
        m.root = unescape(f[3]);
        m.mountPoint = unescape(f[4]);
        m.fileSystem = unescape(f[dash + 1]);
        m.source = unescape(f[dash + 2]);
        if (dash + 3 < f.size())
            m.superOptions = f[dash + 3].trimmed();
        mounts.append(m);
    }
    return mounts;
}

const LinuxDriveService::Mount* LinuxDriveService::mountFor(const QList<Mount>& mounts, const QString& absolutePath)
{
    const Mount* best = nullptr;
    for (const Mount& m : mounts) {
        const QString& mp = m.mountPoint;
        // Whole path elements, with no string made for each of the mounts.
        const bool under = mp == QLatin1String("/")
                               ? absolutePath.startsWith(QLatin1Char('/'))
                               : (absolutePath.startsWith(mp) &&
                                  (absolutePath.size() == mp.size() || absolutePath.at(mp.size()) == QLatin1Char('/')));
        if (under && (!best || mp.size() >= best->mountPoint.size()))
            best = &m;
    }
    return best;
}

DriveType LinuxDriveService::typeOfFileSystem(const QString& fs, const QString& source)
{
    static const QStringList ram{QStringLiteral("tmpfs"), QStringLiteral("ramfs")};
    static const QStringList cd{QStringLiteral("iso9660"), QStringLiteral("udf")};
    static const QStringList network{
        QStringLiteral("nfs"),         QStringLiteral("nfs4"),      QStringLiteral("cifs"),
        QStringLiteral("smb3"),        QStringLiteral("smbfs"),     QStringLiteral("ncpfs"),
        QStringLiteral("afs"),         QStringLiteral("ceph"),      QStringLiteral("glusterfs"),
        QStringLiteral("davfs"),       QStringLiteral("9p"),        QStringLiteral("fuse.sshfs"),
        QStringLiteral("fuse.rclone"), QStringLiteral("fuse.s3fs"), QStringLiteral("fuse.davfs2")};
    if (ram.contains(fs))
        return DriveType::RamDisk;
    if (cd.contains(fs))
        return DriveType::CdRom;
    if (network.contains(fs))
        return DriveType::Network;
    if (fs.startsWith(QLatin1String("fuse.")) &&
        (source.contains(QLatin1Char(':')) || source.contains(QLatin1Char('@'))))
        return DriveType::Network;
    if (source.startsWith(QLatin1String("/dev/")))
        return DriveType::Unknown; // the block device decides
    return DriveType::Fixed;
}

int32_t LinuxDriveService::serialFromUuid(const QString& uuid)
{
    QString hex;
    for (const QChar c : uuid) {
        if (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            hex.append(c);
        if (hex.size() == 8)
            break;
    }
    if (hex.isEmpty())
        return 0;
    return int32_t(hex.toUInt(nullptr, 16));
}

void LinuxDriveService::volumeIdentity(const Mount& m, QString& uuid, QString& label, QString* type)
{
    uuid.clear();
    label.clear();
    if (type)
        type->clear();
    if (m.source.startsWith(QLatin1String("/dev/")))
        probeIdentity(deviceNode(m), uuid, label, type);
}

QString LinuxDriveService::driveName(const QString& path)
{
    const QString clean = absoluteClean(path);
    if (clean.isEmpty())
        return {};
    const ThreadPass* pass = threadPass();
    const QList<Mount> read = pass ? QList<Mount>() : readMounts();
    const Mount* m = mountFor(pass ? pass->mounts : read, clean);
    return m ? m->mountPoint : QString();
}

DriveResult LinuxDriveService::drive(const QString& pathOnDrive)
{
    const QString clean = absoluteClean(pathOnDrive);
    ThreadPass* pass = threadPass();
    const QList<Mount> read = pass ? QList<Mount>() : readMounts();
    const Mount* m = clean.isEmpty() ? nullptr : mountFor(pass ? pass->mounts : read, clean);
    if (!m) {
        DriveResult out;
        out.result = FsResult::failure(FsError::NotFound, pathOnDrive + QStringLiteral(": no such drive"));
        return out;
    }
    if (!pass)
        return driveOfMount(*m);
    const auto mine = pass->drives.constFind(m->mountPoint);
    if (mine != pass->drives.cend())
        return *mine;
    DriveResult out;
    {
        // Held while the drive is probed: the threads of the pass wait for its one answer.
        PassCache& shared = *pass->cache;
        std::lock_guard<std::mutex> lock(shared.mutex);
        const auto known = shared.drives.constFind(m->mountPoint);
        if (known != shared.drives.cend()) {
            out = *known;
        } else {
            out = driveOfMount(*m);
            shared.drives.insert(m->mountPoint, out);
        }
        DriveInfo& d = out.info;
        for (QString* text : {&d.root, &d.device, &d.fileSystem, &d.volumeName, &out.result.text})
            *text = ownCopy(*text);
    }
    pass->drives.insert(m->mountPoint, out);
    return out;
}

FsResult LinuxDriveService::setVolumeName(const QString& pathOnDrive, const QString&)
{
    return FsResult::failure(FsError::NotSupported,
                             pathOnDrive + QStringLiteral(": changing a volume label needs administrator rights"));
}

qint64 LinuxDriveService::freeSpace(const QString& path)
{
    return zv::freeSpace(path);
}

QDateTime LinuxDriveService::folderCreated(const QString& folder)
{
    return creationTime(folder);
}

} // namespace zv
