#include "platform/fs/attributes.h"

#include "platform/fs/dirlookup.h"
#include "platform/fs/fsinternal.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"

#include <QDir>

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>

namespace zv {

using namespace fsinternal;

namespace {
// A .hidden file is a few names; a larger one is read only in part and never rewritten.
constexpr qint64 kMaxHiddenListBytes = 1 << 20;
} // namespace

namespace fsinternal {

namespace {
constexpr long kMsdosMagic = 0x4d44;    // vfat
constexpr long kNtfsMagic = 0x5346544e; // ntfs3 (kernel)
constexpr long kFuseMagic = 0x65735546; // fuseblk: ntfs-3g among others
constexpr uint32_t kFatHidden = 0x02;   // FAT directory-entry attribute bit
constexpr uint32_t kNtfsHidden = 0x02;  // FILE_ATTRIBUTE_HIDDEN of NTFS
constexpr const char* kNtfsAttrib = "system.ntfs_attrib";

} // namespace

NativeAttrs nativeAttrsOfType(long fsType)
{
    if (fsType == long(kMsdosMagic))
        return NativeAttrs::Fat;
    if (fsType == long(kNtfsMagic) || fsType == long(kFuseMagic))
        return NativeAttrs::Ntfs;
    return NativeAttrs::None;
}

NativeAttrs nativeAttrsOf(const QString& folder)
{
    struct statfs sfs = {};
    return ::statfs(enc(folder).constData(), &sfs) == 0 ? nativeAttrsOfType(long(sfs.f_type)) : NativeAttrs::None;
}

long fileSystemTypeOfFd(int fd)
{
    struct statfs sfs = {};
    return ::fstatfs(fd, &sfs) == 0 ? long(sfs.f_type) : 0;
}

NativeAttrs nativeAttrsOfFd(int folderFd)
{
    return nativeAttrsOfType(fileSystemTypeOfFd(folderFd));
}

bool nativeHidden(NativeAttrs kind, const QString& path)
{
    if (kind == NativeAttrs::Fat) {
        const int fd = ::open(enc(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        uint32_t attrs = 0;
        const bool ok = ::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attrs) == 0;
        ::close(fd);
        return ok && (attrs & kFatHidden);
    }
    if (kind == NativeAttrs::Ntfs) {
        uint32_t attrs = 0;
        const ssize_t n = ::lgetxattr(enc(path).constData(), kNtfsAttrib, &attrs, sizeof attrs);
        return n == sizeof attrs && (attrs & kNtfsHidden);
    }
    return false;
}

void setNativeHidden(NativeAttrs kind, const QString& path, bool hidden)
{
    if (kind == NativeAttrs::Fat) {
        const int fd = ::open(enc(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        uint32_t attrs = 0;
        if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attrs) == 0) {
            const uint32_t wanted = hidden ? (attrs | kFatHidden) : (attrs & ~kFatHidden);
            if (wanted != attrs)
                ::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &wanted);
        }
        ::close(fd);
    } else if (kind == NativeAttrs::Ntfs) {
        uint32_t attrs = 0;
        if (::lgetxattr(enc(path).constData(), kNtfsAttrib, &attrs, sizeof attrs) == sizeof attrs) {
            const uint32_t wanted = hidden ? (attrs | kNtfsHidden) : (attrs & ~kNtfsHidden);
            if (wanted != attrs)
                ::lsetxattr(enc(path).constData(), kNtfsAttrib, &wanted, sizeof wanted, XATTR_REPLACE);
        }
    }
}

bool FolderHidden::isHidden(const QString& folder, const QString& name) const
{
    if (name.startsWith(QLatin1Char('.')) || listed.contains(name))
        return true;
    return native != NativeAttrs::None && nativeHidden(native, childPath(folder, name));
}

FolderHidden folderHidden(const QString& folder)
{
    FolderHidden h;
    const QStringList names = hiddenList(folder);
    h.listed = QSet<QString>(names.begin(), names.end());
    h.native = nativeAttrsOf(folder);
    return h;
}

bool listedHidden(const QString& path)
{
    QString folder, name;
    splitLastPart(path, folder, name);
    return !name.isEmpty() && hiddenList(folder).contains(name);
}

void carryHiddenMark(const QString& source, const QString& target, bool sourceGone)
{
    QString sFolder, sName, tFolder, tName;
    splitLastPart(source, sFolder, sName);
    splitLastPart(target, tFolder, tName);
    if (sName.isEmpty() || tName.isEmpty() || !hiddenList(sFolder).contains(sName))
        return;
    if (!tName.startsWith(QLatin1Char('.')))
        setHiddenListed(tFolder, tName, true);
    if (sourceGone)
        setHiddenListed(sFolder, sName, false);
}

void forgetHiddenMark(const QString& path)
{
    QString folder, name;
    splitLastPart(path, folder, name);
    if (!name.isEmpty() && hiddenList(folder).contains(name))
        setHiddenListed(folder, name, false);
}

} // namespace fsinternal

QStringList hiddenList(const QString& folder)
{
    QFile f(childPath(folder, QStringLiteral(".hidden")));
    if (!openRegularFile(f))
        return {};
    // A .hidden file is a few names; a huge one is not ours to read whole.
    const QByteArray bytes = f.read(kMaxHiddenListBytes);
    QStringList names;
    for (const QByteArray& line : bytes.split('\n')) {
        QByteArray l = line;
        if (l.endsWith('\r'))
            l.chop(1);
        if (!l.isEmpty())
            names.append(QFile::decodeName(l));
    }
    return names;
}

namespace {

// Makes the read, edit and rewrite of a folder's ".hidden" one step for every writer: copies
// made on all cores mark their targets at once, and another process may edit the same list.
// The threads of this process take one mutex; processes lock the folder itself (a lock of the
// list would stay with the file its renaming replaces, and a lock file would be one more file
// in the user's folder). Where the folder cannot be locked (a file system without locks),
// the threads of this process are still kept apart.
class HiddenListLock
{
public:
    explicit HiddenListLock(const QString& folder) : m_threads(threadsMutex())
    {
        m_fd = ::open(enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~HiddenListLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    HiddenListLock(const HiddenListLock&) = delete;
    HiddenListLock& operator=(const HiddenListLock&) = delete;

private:
    static std::mutex& threadsMutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    std::lock_guard<std::mutex> m_threads;
    int m_fd = -1;
};

// A line's name bytes: the line without its "\n" and one "\r" before it (as hiddenList reads it).
QByteArrayView nameOfLine(QByteArrayView line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

FsResult setHiddenListed(const QString& folder, const QString& name, bool hidden)
{
    return setHiddenListed(folder, QStringList{name}, hidden);
}

FsResult setHiddenListed(const QString& folder, const QStringList& names, bool hidden)
{
    // ".hidden" holds one name a line: a name with a line break would hide other entries.
    for (const QString& name : names) {
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)) ||
            name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
            return FsResult::failure(FsError::Invalid, name);
    }
    const QString listPath = childPath(folder, QStringLiteral(".hidden"));
    const HiddenListLock lock(folder);
    // The other lines are kept byte for byte: a name in another encoding, or one that ends in
    // "\r" on a line ended by "\r\n", still hides its file afterwards. A list too large to be
    // read whole is not rewritten, so that none of it is lost.
    QByteArray old;
    QFile current(listPath);
    if (current.open(QIODevice::ReadOnly)) {
        old = current.read(kMaxHiddenListBytes + 1);
        if (old.size() > kMaxHiddenListBytes)
            return FsResult::failure(FsError::Invalid, listPath);
    }
    QList<QByteArray> wanted;
    for (const QString& name : names) {
        const QByteArray encoded = QFile::encodeName(name);
        if (!wanted.contains(encoded))
            wanted << encoded;
    }
    QList<bool> listed(wanted.size(), false);
    bool changed = false;
    QByteArray bytes;
    bool anyName = false;
    for (qsizetype at = 0; at < old.size();) {
        const qsizetype end = old.indexOf('\n', at);
        const qsizetype next = end < 0 ? old.size() : end + 1;
        const QByteArrayView line = QByteArrayView(old).sliced(at, next - at);
        at = next;
        const QByteArrayView lineName = nameOfLine(line);
        const qsizetype k = wanted.indexOf(lineName.toByteArray());
        if (k >= 0) {
            listed[k] = true;
            if (!hidden) {
                changed = true;
                continue;
            }
        }
        bytes += line;
        anyName = anyName || !lineName.isEmpty();
    }
    if (hidden) {
        for (qsizetype k = 0; k < wanted.size(); ++k) {
            if (listed[k])
                continue;
            if (!bytes.isEmpty() && !bytes.endsWith('\n'))
                bytes += '\n';
            bytes += wanted[k] + '\n';
            anyName = true;
            changed = true;
        }
    }
    if (!changed)
        return FsResult::success();

    if (!anyName) {
        if (::unlink(enc(listPath).constData()) != 0 && errno != ENOENT)
            return FsResult::fromErrno(errno, listPath);
        return FsResult::success();
    }
    bool created = false;
    if (!writeFileAtomicallyAs(listPath, bytes, hiddenListTemporaryName(folder), &created))
        return FsResult::failure(created ? FsError::NoSpace : FsError::Permission,
                                 listPath + QStringLiteral(": ") + lastWriteFailure());
    return FsResult::success();
}

FsResult hideEntries(const QString& folder, const QStringList& names)
{
    const NativeAttrs native = nativeAttrsOf(folder);
    QStringList listed;
    for (const QString& name : names) {
        // A dot name is hidden already.
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (native != NativeAttrs::None)
            setNativeHidden(native, childPath(folder, name), true);
        listed << name;
    }
    if (listed.isEmpty())
        return FsResult::success();
    return setHiddenListed(folder, listed, true);
}

int fileAttributes(const QString& path, FsResult* result)
{
    auto fail = [result](const FsResult& r) {
        if (result)
            *result = r;
        return -1;
    };
    if (path.isEmpty() || path.contains(QChar(0)))
        return fail(FsResult::failure(FsError::Invalid, path));
    struct stat lst = {};
    if (::lstat(enc(path).constData(), &lst) != 0)
        return fail(FsResult::fromErrno(errno, path));
    struct stat st = lst;
    if (S_ISLNK(lst.st_mode) && ::stat(enc(path).constData(), &st) != 0)
        st = lst; // a dangling link counts as a plain file

    int attrs = 0;
    if (S_ISDIR(st.st_mode))
        attrs |= Attr::Directory;
    if (!(st.st_mode & S_IWUSR))
        attrs |= Attr::ReadOnly;
    QString folder, name;
    splitLastPart(QDir::cleanPath(path), folder, name);
    if (!name.isEmpty() && name != QLatin1String("/")) {
        const FolderHidden h = folderHidden(folder);
        if (h.isHidden(folder, name))
            attrs |= Attr::Hidden;
    }
    if (result)
        *result = FsResult::success();
    return attrs;
}

FsResult setFileAttributes(const QString& path, int attributes)
{
    FsResult r;
    const int now = fileAttributes(path, &r);
    if (now < 0)
        return r;
    const QString clean = QDir::cleanPath(path);
    struct stat lst = {};
    if (::lstat(enc(clean).constData(), &lst) != 0)
        return FsResult::fromErrno(errno, path);

    if (!S_ISLNK(lst.st_mode)) {
        const bool wantReadOnly = attributes & Attr::ReadOnly;
        mode_t mode = lst.st_mode & 07777;
        const mode_t wanted = wantReadOnly ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
        if (wanted != mode && ::chmod(enc(clean).constData(), wanted) != 0)
            return FsResult::fromErrno(errno, path);
    }

    QString folder, name;
    splitLastPart(clean, folder, name);
    if (name.isEmpty() || name == QLatin1String("/") || name.startsWith(QLatin1Char('.')))
        return FsResult::success();
    const bool wantHidden = attributes & Attr::Hidden;
    const NativeAttrs native = nativeAttrsOf(folder);
    if (native != NativeAttrs::None)
        setNativeHidden(native, clean, wantHidden);
    return setHiddenListed(folder, name, wantHidden);
}

} // namespace zv
