#include "platform/fs/entryidentity.h"

#include "platform/drives/filesystemname.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <cerrno>

namespace zv::fs {

qint64 nanoseconds(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

qint64 nanoseconds(const struct statx_timestamp& t)
{
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

namespace {

char typeOf(unsigned mode)
{
    return S_ISDIR(mode) ? 'd' : S_ISLNK(mode) ? 'l' : S_ISREG(mode) ? 'f' : 'o';
}

} // namespace

EntryIdentity entryIdentity(const QString& path, Naming naming)
{
    EntryIdentity id;
    struct statx st = {};
    if (path.isEmpty() || ::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                                  STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
        // What cannot be looked into is never taken for absent.
        if (path.isEmpty() || errno == ENOENT || errno == ENOTDIR)
            id.state = EntryIdentity::State::Absent;
        return id;
    }
    id.state = EntryIdentity::State::Present;
    id.type = typeOf(st.stx_mode);
    id.device = quint64(makedev(st.stx_dev_major, st.stx_dev_minor));
    id.inode = quint64(st.stx_ino);
    id.size = qint64(st.stx_size);
    id.modifiedNs = nanoseconds(st.stx_mtime);
    id.changedNs = nanoseconds(st.stx_ctime);
    id.bornNs = (st.stx_mask & STATX_BTIME) ? nanoseconds(st.stx_btime) : 0;
    id.owner = qint64(st.stx_uid);
    if (naming == Naming::WithFileSystem)
        id.fileSystem = fileSystemName(path);
    return id;
}

EntryIdentity entryIdentity(const struct stat& st)
{
    EntryIdentity id;
    id.state = EntryIdentity::State::Present;
    id.type = typeOf(st.st_mode);
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.size = qint64(st.st_size);
    id.modifiedNs = nanoseconds(st.st_mtim);
    id.changedNs = nanoseconds(st.st_ctim);
    id.owner = qint64(st.st_uid);
    return id;
}

namespace {

// An earlier version named a file system on a block device whose UUID it could not read by the
// node it was attached by ("mount:<type>:/dev/...:<mount point>"), which another attach changes.
bool namedByDeviceNode(const QString& name)
{
    return name.startsWith(QLatin1String("mount:")) &&
           name.section(QLatin1Char(':'), 2, 2).startsWith(QLatin1String("/dev/"));
}

} // namespace

bool fileSystemMatches(const EntryIdentity& recorded, const EntryIdentity& now)
{
    // Such a name proves no more than the device number beside it.
    if (namedByDeviceNode(recorded.fileSystem))
        return recorded.device == now.device;
    if (!recorded.fileSystem.isEmpty() && !now.fileSystem.isEmpty())
        return recorded.fileSystem == now.fileSystem;
    if (recorded.fileSystem.isEmpty() && recorded.device == 0)
        return true;
    return recorded.device == now.device;
}

bool objectMatches(const EntryIdentity& recorded, const EntryIdentity& now)
{
    if (!recorded.present() || !now.present() || recorded.type != now.type || recorded.inode != now.inode ||
        !fileSystemMatches(recorded, now))
        return false;
    return recorded.bornNs == 0 || now.bornNs == 0 || recorded.bornNs == now.bornNs;
}

bool entryMatches(const EntryIdentity& recorded, const EntryIdentity& now, Since since)
{
    if (!objectMatches(recorded, now))
        return false;
    if (recorded.type != 'd' && (recorded.size != now.size || recorded.modifiedNs != now.modifiedNs))
        return false;
    // A folder's change time moves with every entry that comes or goes.
    if (recorded.type == 'd' || recorded.changedNs == 0)
        return true;
    // Written in place with its length and time put back, a file keeps its inode and birth:
    // only its change time tells.
    if (since == Since::Untouched)
        return now.changedNs == recorded.changedNs;
    // Renamed since: its birth, where both have one, proves the inode; else a later change time.
    return (recorded.bornNs != 0 && now.bornNs != 0) || now.changedNs >= recorded.changedNs;
}

bool placeMatches(const EntryIdentity& recorded, const EntryIdentity& now)
{
    if (!recorded.named() || !now.named() || recorded.type != now.type || !fileSystemMatches(recorded, now))
        return false;
    if (recorded.bornNs != 0 && now.bornNs != 0 && !sameTimeWithin(recorded.bornNs, now.bornNs, kFatTimeStepNs))
        return false;
    return recorded.type == 'd' ||
           (recorded.size == now.size && sameTimeWithin(recorded.modifiedNs, now.modifiedNs, kFatTimeStepNs));
}

qint64 timeGranularityNs(const QString& path)
{
    // statfs's f_type of the file systems whose times are coarser than a nanosecond.
    constexpr long kMsdos = 0x4d44, kExfat = 0x2011bab0, kFuse = 0x65735546, kNtfs = 0x5346544e, kNtfs3 = 0x7366746e;
    struct statfs where = {};
    if (path.isEmpty() || ::statfs(QFile::encodeName(path).constData(), &where) != 0)
        return 1;
    switch (long(where.f_type)) {
    case kMsdos:
    case kFuse:
        return 2000000000LL;
    case kExfat:
        return 10000000LL;
    case kNtfs:
    case kNtfs3:
        return 100;
    default:
        return 1;
    }
}

bool sameTimeWithin(qint64 recordedNs, qint64 nowNs, qint64 granularityNs)
{
    if (granularityNs <= 1)
        return recordedNs == nowNs;
    const qint64 apart = recordedNs > nowNs ? recordedNs - nowNs : nowNs - recordedNs;
    return apart < granularityNs;
}

} // namespace zv::fs
