#include "platform/fs/fileops.h"

#include "platform/fs/creationrecord.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fsinternal.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/openat2.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

namespace zv {

using namespace fsinternal;

namespace {

bool g_forceCrossDevice = false;
std::atomic<void (*)(const QString&)> g_provedHook{nullptr};
// The recorder of each thread's creations (RecordCreations).
thread_local CreationRecorder* t_recorder = nullptr;
// The checks of every thread's new entries (CheckPlacements).
std::shared_mutex g_placementLock;
std::vector<const PlacementCheck*> g_placements;

// Every check in force allows an entry at path on device (the caller holds g_placementLock).
bool placementsAllow(const QString& path, quint64 device)
{
    for (const PlacementCheck* check : g_placements)
        if (!check->allows(path, device))
            return false;
    return true;
}

// Copies the bytes of one open file into another.
FsResult copyBytes(int in, int out, const QString& target)
{
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0)
            return FsResult::success();
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)
            break;
        return FsResult::fromErrno(errno, target);
    }
    // Plain read/write where the kernel cannot copy between these files.
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n == 0)
            return FsResult::success();
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return FsResult::fromErrno(errno, target);
        }
        ssize_t done = 0;
        while (done < n) {
            const ssize_t w = ::write(out, buf.data() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return FsResult::fromErrno(errno, target);
            }
            done += w;
        }
    }
}
FsResult copyFileImpl(const QString& source, const QString& target, bool replace, bool carryMark, bool durable = true,
                      bool ownerWritable = false, bool direct = false, bool cloneFirst = false,
                      const std::function<bool(int)>& accept = {});

} // namespace

namespace fsinternal {

QString freshSibling(const QString& target)
{
    QString folder, last;
    splitLastPart(target, folder, last);
    // A name a killed run left may come again (a process forked from the same parent draws
    // the same numbers): only a name with nothing there is fresh.
    QString fresh;
    struct stat st = {};
    // Twelve digits always: a name whose length varied from draw to draw would lay out the
    // memory of what follows differently, which the fixed fuzzing runs see.
    do {
        const QString tag = QStringLiteral("%1").arg(QRandomGenerator::global()->generate64() & 0xffffffffffffULL, 12,
                                                     16, QLatin1Char('0'));
        fresh = childPath(folder, QStringLiteral(".zvtmp-") + tag);
    } while (lstatOf(fresh, st));
    return fresh;
}

bool lstatOf(const QString& path, struct stat& st)
{
    return ::lstat(enc(path).constData(), &st) == 0;
}

FsResult readNames(const QString& folder, const std::function<void(int dirFd, const char* name)>& visit)
{
    return readTypedNames(folder, [&visit](int dirFd, const char* name, unsigned char) { visit(dirFd, name); });
}

namespace {

// Linux's record of one entry as getdents64 fills it.
struct LinuxDirent64
{
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

} // namespace

namespace {

constexpr long kExt4Magic = 0xEF53;
// The position ext4 gives after the last entry of a folder it reads through its index (every
// folder where the file system's folder index is on) to a 64-bit reader; no entry has it.
constexpr int64_t kExt4End = INT64_MAX;

// Reads an open folder to its end and closes it. The read goes on until it returns nothing: a
// read may end early when a signal arrives, so a short read says nothing about the end. On
// ext4 (fsType, 0 when unknown) the end is also where the last entry read says the next one
// lies at the folder's end position: a further read would return nothing without looking, so
// the one read of a small folder is all it takes.
FsResult readOpenFolder(int dfd, const QString& folder,
                        const std::function<void(int dirFd, const char* name, unsigned char type)>& visit, long fsType)
{
    alignas(8) char buffer[32768];
    int err = 0;
    for (bool atEnd = false; !atEnd;) {
        const long n = ::syscall(SYS_getdents64, dfd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        if (n == 0)
            break;
        for (long at = 0; at < n;) {
            const auto* d = reinterpret_cast<const LinuxDirent64*>(buffer + at);
            at += d->d_reclen;
            atEnd = at == n && fsType == kExt4Magic && d->d_off == kExt4End;
            const char* raw = d->d_name;
            if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                continue;
            visit(dfd, raw, d->d_type);
        }
    }
    ::close(dfd);
    return err ? FsResult::fromErrno(err, folder) : FsResult::success();
}

} // namespace

FsResult readTypedNames(const QString& folder,
                        const std::function<void(int dirFd, const char* name, unsigned char type)>& visit,
                        NativeAttrs* native)
{
    // The folder read with getdents64 directly: opendir would also look at the folder's
    // attributes.
    const int dfd = ::open(enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return FsResult::fromErrno(errno, folder);
    long fsType = 0;
    if (native) {
        // The file system is asked anyway: its type also tells where the folder ends.
        fsType = fileSystemTypeOfFd(dfd);
        *native = nativeAttrsOfType(fsType);
    }
    return readOpenFolder(dfd, folder, visit, fsType);
}

int openBelowOnSameMount(int parentFd, const char* path)
{
    // Names only: no empty, "." or ".." step.
    for (const char* step = path;;) {
        const char* end = std::strchr(step, '/');
        const size_t size = end ? size_t(end - step) : std::strlen(step);
        if (size == 0 || (step[0] == '.' && (size == 1 || (size == 2 && step[1] == '.')))) {
            errno = EINVAL;
            return -1;
        }
        if (!end)
            break;
        step = end + 1;
    }
    open_how how = {};
    how.flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    how.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return int(::syscall(SYS_openat2, parentFd, path, &how, sizeof how));
}

FsResult readBelowTypedNames(const OpenParent& parent, const QString& folder, const QByteArray& path,
                             const std::function<void(int dirFd, const char* name, unsigned char type)>& visit,
                             NativeAttrs* native)
{
    // A folder of thousands of sub-folders is read one child after another: each opened by its
    // path below the open parent, with no look-up from the root, and on the parent's file
    // system, as the way down crosses no mount point, without asking. Anything else (a mount
    // point, a link on the way, a kernel without openat2) goes the usual way.
    const int dfd = parent.fd >= 0 ? openBelowOnSameMount(parent.fd, path.constData()) : -1;
    if (dfd < 0)
        return readTypedNames(folder, visit, native);
    if (native)
        *native = parent.native;
    return readOpenFolder(dfd, folder, visit, parent.fsType);
}

QStringList entriesOf(const QString& folder, FsResult& result)
{
    QStringList names;
    result = readNames(folder, [&names](int, const char* name) { names.append(QFile::decodeName(name)); });
    return names;
}

FsResult copyFileNew(const QString& source, const QString& target, bool carryMark, bool durable, bool direct)
{
    return copyFileImpl(source, target, false, carryMark, durable, false, direct);
}

FsResult recordPlanned(const QString& path)
{
    return t_recorder ? t_recorder->planned(path) : FsResult::success();
}

FsResult recordPlannedAhead(const QStringList& paths)
{
    return t_recorder ? t_recorder->plannedAhead(paths) : FsResult::success();
}

void recordAbandoned(const QString& path)
{
    if (t_recorder)
        t_recorder->abandoned(path);
}

FsResult checkPlaced(const QString& path, const struct stat& st)
{
    {
        const std::shared_lock lock(g_placementLock);
        if (placementsAllow(path, quint64(st.st_dev)))
            return FsResult::success();
    }
    struct stat now = {};
    if (lstatOf(path, now) && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
        S_ISDIR(now.st_mode) ? ::rmdir(enc(path).constData()) : ::unlink(enc(path).constData());
    return FsResult::fromErrno(ENODEV, path);
}

ProvedFolder::ProvedFolder(const QString& entry) : m_fd(AT_FDCWD)
{
    {
        const std::shared_lock lock(g_placementLock);
        if (g_placements.empty()) {
            m_name = enc(entry);
            return;
        }
    }
    QString folder, last;
    splitLastPart(entry, folder, last);
    m_name = enc(last);
    m_fd = ::open(enc(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat st = {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        m_error = errno;
    } else {
        const std::shared_lock lock(g_placementLock);
        if (!placementsAllow(entry, quint64(st.st_dev)))
            m_error = ENODEV;
    }
    if (const auto hook = g_provedHook.load(); hook && m_error == 0)
        hook(entry);
    m_own = m_fd >= 0;
    if (!m_own) {
        m_fd = AT_FDCWD;
        m_name = enc(entry);
    }
    m_result = FsResult::fromErrno(m_error, entry);
}

QByteArray ProvedFolder::siblingName(const QString& sibling) const
{
    return enc(m_own ? sibling.mid(sibling.lastIndexOf(QLatin1Char('/')) + 1) : sibling);
}

ProvedFolder::~ProvedFolder()
{
    if (m_own)
        ::close(m_fd);
}

FsResult recordMade(const QString& path, const struct stat& st)
{
    if (!t_recorder)
        return FsResult::success();
    const char type = S_ISDIR(st.st_mode) ? 'd' : S_ISLNK(st.st_mode) ? 'l' : 'f';
    return t_recorder->made(path, type, quint64(st.st_dev), quint64(st.st_ino));
}

bool forceCrossDevice()
{
    return g_forceCrossDevice;
}

} // namespace fsinternal

FsResult makeFolder(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return FsResult::failure(FsError::Invalid, path);
    const ProvedFolder into(path);
    if (!into.result())
        return into.result();
    if (::mkdirat(into.fd(), into.name(), 0777) != 0)
        return FsResult::fromErrno(errno, path);
    struct stat made = {};
    return lstatOf(path, made) ? checkPlaced(path, made) : FsResult::success();
}

FsResult makeFreshFolder(const QString& folder, const QString& prefix, QString& made)
{
    made.clear();
    if (folder.isEmpty() || folder.contains(QChar(0)) || prefix.contains(QLatin1Char('/')))
        return FsResult::failure(FsError::Invalid, folder);
    QByteArray pattern = enc(folder + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return FsResult::fromErrno(errno, folder);
    made = QFile::decodeName(pattern);
    return FsResult::success();
}

FsResult removeFolder(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return FsResult::failure(FsError::Invalid, path);
    if (::rmdir(enc(path).constData()) != 0)
        return FsResult::fromErrno(errno, path);
    forgetHiddenMark(path);
    return FsResult::success();
}

FsResult removeFile(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return FsResult::failure(FsError::Invalid, path);
    struct stat st = {};
    if (!lstatOf(path, st))
        return FsResult::fromErrno(errno, path);
    if (S_ISDIR(st.st_mode))
        return FsResult::failure(FsError::Invalid, path + QStringLiteral(": is a folder"));
    if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))
        return FsResult::failure(FsError::Permission, path + QStringLiteral(": read-only"));
    if (::unlink(enc(path).constData()) != 0)
        return FsResult::fromErrno(errno, path);
    forgetHiddenMark(path);
    fileStep();
    return FsResult::success();
}

FsResult copyFile(const QString& source, const QString& target, bool replace)
{
    return copyFileImpl(source, target, replace, true);
}

FsResult copyFileUnsynced(const QString& source, const QString& target, bool replace)
{
    return copyFileImpl(source, target, replace, true, false);
}

FsResult copyFileOwned(const QString& source, const QString& target, bool replace, bool durable)
{
    return copyFileImpl(source, target, replace, true, durable, true);
}

FsResult copyFilePlainUnsynced(const QString& source, const QString& target, bool replace)
{
    return copyFileImpl(source, target, replace, false, false, true);
}

FsResult copyFilePlainIntoNew(const QString& source, const QString& target)
{
    return copyFileImpl(source, target, false, false, false, true, true);
}

FsResult cloneFileUnsynced(const QString& source, const QString& target, bool replace)
{
    return copyFileImpl(source, target, replace, true, false, true, false, true);
}

FsResult cloneFileUnsyncedIf(const QString& source, const QString& target, const std::function<bool(int)>& accept)
{
    return copyFileImpl(source, target, true, true, false, true, false, true, accept);
}

namespace {
// direct: the target itself is created exclusively and written, with no temporary and rename
// of its own (its folder is the temporary). cloneFirst: the target shares the source's blocks
// (a reflink) where the file system can, else it is a copy; never the source's own inode.
FsResult copyFileImpl(const QString& source, const QString& target, bool replace, bool carryMark, bool durable,
                      bool ownerWritable, bool direct, bool cloneFirst, const std::function<bool(int)>& accept)
{
    if (source.isEmpty() || target.isEmpty() || source.contains(QChar(0)) || target.contains(QChar(0)))
        return FsResult::failure(FsError::Invalid, source + QStringLiteral(" -> ") + target);
    // Non-blocking until the type is known: a named pipe would wait for a writer.
    const int in = ::open(enc(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return FsResult::fromErrno(errno, source);
    struct stat st = {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(in, F_SETFL, O_RDONLY) != 0) {
        ::close(in);
        return FsResult::failure(FsError::Invalid, source + QStringLiteral(": not a file"));
    }
    struct stat tst = {};
    if (!direct && lstatOf(target, tst)) {
        if (!replace || S_ISDIR(tst.st_mode) || (st.st_ino == tst.st_ino && st.st_dev == tst.st_dev)) {
            ::close(in);
            return FsResult::failure(FsError::Exists, target);
        }
        if (!(tst.st_mode & S_IWUSR) && !S_ISLNK(tst.st_mode)) {
            ::close(in);
            return FsResult::failure(FsError::Permission, target + QStringLiteral(": read-only"));
        }
    }

    if (const int injected = injectedWriteError()) {
        ::close(in);
        noteWriteFailure(injected);
        return FsResult::fromErrno(injected, target);
    }
    // The temporary is made and renamed in the target's folder as proved once, for both.
    const ProvedFolder into(target);
    if (!into.result()) {
        ::close(in);
        return into.result();
    }
    QString temp = target;
    int out = -1;
    int openError = 0;
    // Each name is recorded (where a journaled operation asks) before the file is made under it.
    FsResult recorded;
    for (int attempt = 0; attempt < (direct ? 1 : 16) && out < 0; ++attempt) {
        if (!direct)
            temp = freshSibling(target);
        recorded = recordPlanned(temp);
        if (!recorded)
            break;
        out = ::openat(into.fd(), into.siblingName(temp).constData(),
                       (accept ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        openError = out < 0 ? errno : 0;
        if (out < 0 && openError == EEXIST)
            recordAbandoned(temp);
        if (out < 0 && openError != EEXIST)
            break;
    }
    if (out < 0) {
        const FsResult r = recorded ? FsResult::fromErrno(openError, target) : recorded;
        ::close(in);
        return r;
    }
    struct stat made = {};
    if (::fstat(out, &made) != 0) {
        recorded = FsResult::fromErrno(errno, temp);
    } else if (recorded = checkPlaced(temp, made); !recorded) {
        // Removed already where it stood elsewhere: nothing below may reach the name again.
        ::close(out);
        ::close(in);
        return recorded;
    } else {
        recorded = recordMade(temp, made);
    }
    if (!recorded) {
        ::close(out);
        ::unlinkat(into.fd(), into.siblingName(temp).constData(), 0);
        ::close(in);
        return recorded;
    }
    // A clone's blocks are copied only when either file is written: an edit of one stays its own.
    FsResult r = cloneFirst && ::ioctl(out, FICLONE, in) == 0 ? FsResult::success() : copyBytes(in, out, target);
    if (r) {
        ::fchmod(out, (st.st_mode & 07777) | (ownerWritable ? S_IWUSR : 0));
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
        // The copy is on the disk before it gets its name: a source deleted after a
        // move never leaves only a file the system had not written yet.
        struct stat written = {};
        if (durable && ::fsync(out) != 0)
            r = FsResult::fromErrno(errno, target);
        else if (::fstat(out, &written) != 0 || written.st_size != st.st_size)
            r = FsResult::failure(FsError::Io, target + QStringLiteral(": the copy differs from the source"));
        else if (accept && !accept(out))
            r = FsResult::failure(FsError::Cancelled, source);
    }
    if (::close(out) != 0 && r)
        r = FsResult::fromErrno(errno, target);
    ::close(in);
    if (r && !direct) {
        fileStep();
        beforeRename(temp, target);
        if (replace) {
            if (::renameat(into.fd(), into.siblingName(temp).constData(), into.fd(), into.name()) != 0)
                r = FsResult::fromErrno(errno, target);
        } else {
            r = renameNoReplace(temp, target);
        }
    }
    if (!r) {
        ::unlinkat(into.fd(), into.siblingName(temp).constData(), 0);
        if (r.error == FsError::NoSpace || r.error == FsError::Io)
            noteWriteFailure(r.error == FsError::NoSpace ? ENOSPC : EIO);
        return r;
    }
    if (!direct)
        afterRename(target);
    if (carryMark)
        carryHiddenMark(source, target, false);
    fileStep();
    return FsResult::success();
}
} // namespace

FsResult renameNoReplace(const QString& source, const QString& target)
{
    if (source.isEmpty() || target.isEmpty() || source.contains(QChar(0)) || target.contains(QChar(0)))
        return FsResult::failure(FsError::Invalid, source + QStringLiteral(" -> ") + target);
    // Into the target's folder as proved where an operation's or an album's drive is: a card
    // pulled meanwhile fails the rename across devices.
    const ProvedFolder into(target);
    if (!into.result())
        return into.result();
    const QByteArray s = enc(source);
    if (::renameat2(AT_FDCWD, s.constData(), into.fd(), into.name(), RENAME_NOREPLACE) == 0) {
        fileStep();
        carryHiddenMark(source, target, true);
        return FsResult::success();
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return FsResult::fromErrno(errno, errno == EEXIST ? target : source);

    // The file system cannot refuse the replacement itself.
    struct stat st = {};
    if (!lstatOf(source, st))
        return FsResult::fromErrno(errno, source);
    if (!S_ISDIR(st.st_mode) && ::linkat(AT_FDCWD, s.constData(), into.fd(), into.name(), 0) == 0) {
        ::unlink(s.constData());
        carryHiddenMark(source, target, true);
        return FsResult::success();
    }
    if (!S_ISDIR(st.st_mode) && errno != EPERM && errno != EOPNOTSUPP)
        return FsResult::fromErrno(errno, errno == EEXIST ? target : source);
    // No hard links either (vfat, exfat): check, then rename.
    struct stat there = {};
    if (::fstatat(into.fd(), into.name(), &there, AT_SYMLINK_NOFOLLOW) == 0)
        return FsResult::failure(FsError::Exists, target);
    if (::renameat(AT_FDCWD, s.constData(), into.fd(), into.name()) != 0)
        return FsResult::fromErrno(errno, source);
    carryHiddenMark(source, target, true);
    return FsResult::success();
}
FsResult moveToTrash(const QString& path)
{
    if (!pathExists(path))
        return FsResult::failure(FsError::NotFound, path);
    // Qt tells success when it finds no trash folder at all (the user's is blocked by a file,
    // say) and puts the item in "files" and "info" below the current folder instead: it comes
    // back, and what Qt made there goes.
    const QDir here = QDir::current();
    const bool hadFiles = here.exists(QStringLiteral("files"));
    const bool hadInfo = here.exists(QStringLiteral("info"));
    QString inTrash;
    errno = 0;
    if (!QFile::moveToTrash(path, &inTrash)) {
        // Qt gives no reason. The usual one is the folder the entry would leave, which the user
        // may not change; else the last call's where it is one that tells the user something.
        const int last = errno;
        if (::access(enc(QFileInfo(path).absolutePath()).constData(), W_OK | X_OK) != 0)
            return FsResult::fromErrno(errno, path);
        for (const int telling : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EBUSY, EIO})
            if (last == telling)
                return FsResult::fromErrno(last, path);
        return FsResult::failure(FsError::Io, path + QStringLiteral(": ごみ箱のフォルダを使えません。"));
    }
    if (QDir::isRelativePath(inTrash)) {
        const QString placed = here.absoluteFilePath(inTrash);
        if (::rename(enc(placed).constData(), enc(path).constData()) != 0)
            return FsResult::failure(FsError::Io, path +
                                                      QStringLiteral(": no trash folder can be used; the item was "
                                                                     "left at ") +
                                                      placed);
        QFile::remove(here.absoluteFilePath(QStringLiteral("info/") + QFileInfo(placed).fileName() +
                                            QStringLiteral(".trashinfo")));
        if (!hadFiles)
            here.rmdir(QStringLiteral("files"));
        if (!hadInfo)
            here.rmdir(QStringLiteral("info"));
        return FsResult::failure(FsError::Io, path + QStringLiteral(": no trash folder can be used"));
    }
    forgetHiddenMark(path);
    return FsResult::success();
}

qint64 freeSpace(const QString& path)
{
    struct statvfs sv = {};
    if (path.isEmpty() || ::statvfs(enc(path).constData(), &sv) != 0)
        return -1;
    return qint64(sv.f_bavail) * qint64(sv.f_frsize);
}

qint64 fileLength(const QString& path)
{
    struct stat st = {};
    if (path.isEmpty() || ::stat(enc(path).constData(), &st) != 0)
        return -1;
    return st.st_size;
}

QDateTime modificationTime(const QString& path)
{
    struct stat st = {};
    if (path.isEmpty() || ::stat(enc(path).constData(), &st) != 0)
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

QDateTime creationTime(const QString& path)
{
    struct statx sx = {};
    if (path.isEmpty() || ::statx(AT_FDCWD, enc(path).constData(), 0, STATX_BTIME | STATX_CTIME, &sx) != 0)
        return {};
    const struct statx_timestamp& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime;
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

bool sameFileSystem(const QString& a, const QString& b)
{
    auto device = [](QString p, dev_t& dev) {
        for (int i = 0; i < 64 && !p.isEmpty(); ++i) {
            struct stat st = {};
            if (::lstat(enc(p).constData(), &st) == 0) {
                dev = st.st_dev;
                return true;
            }
            const QString parent = parentOf(p);
            if (parent == p)
                break;
            p = parent;
        }
        return false;
    };
    dev_t da = 0, db = 0;
    return device(a, da) && device(b, db) && da == db;
}

bool moveCrossesFileSystems(const QString& source, const QString& target)
{
    return g_forceCrossDevice || !sameFileSystem(source, target);
}

CheckPlacements::CheckPlacements(const PlacementCheck* check) : m_check(check)
{
    const std::unique_lock lock(g_placementLock);
    g_placements.push_back(check);
}

CheckPlacements::~CheckPlacements()
{
    const std::unique_lock lock(g_placementLock);
    g_placements.erase(std::find(g_placements.begin(), g_placements.end(), m_check));
}

RecordCreations::RecordCreations(CreationRecorder* recorder) : m_previous(std::exchange(t_recorder, recorder)) {}

RecordCreations::~RecordCreations()
{
    t_recorder = m_previous;
}

void setForceCrossDeviceForTests(bool force)
{
    g_forceCrossDevice = force;
}

void setProvedFolderHookForTests(void (*hook)(const QString& entry))
{
    g_provedHook = hook;
}
} // namespace zv
