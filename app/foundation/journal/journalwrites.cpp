#include "app/foundation/journal/journalwrites.h"

#include "app/foundation/journal/journalidentity.h"
#include "platform/drives/filesystemname.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zv {

namespace {

const QString kLogName = QStringLiteral("OperationJournal.writes");
// A tree of a million entries logs under 512 MB; a longer log is none the program wrote.
constexpr qint64 kMaxLogBytes = qint64(512) << 20;
constexpr qint64 kMaxLineBytes = 16384;

// The path's bytes as the system has them, so that any name comes back exactly; no space or
// line break remains in them.
QByteArray encodedPath(const QString& path)
{
    return QFile::encodeName(path).toPercentEncoding();
}

QString decodedPath(const QByteArray& bytes)
{
    return QFile::decodeName(QByteArray::fromPercentEncoding(bytes));
}

QString notARegularFileText()
{
    return QStringLiteral("通常のファイルではない (名前付きパイプなど) ため、開きませんでした。");
}

FsResult notARegularLog(const QString& path)
{
    return FsResult::failure(FsError::Invalid, path + QStringLiteral(" : ") + notARegularFileText());
}

} // namespace

QString writeLogPath(const QString& dataFolder)
{
    return childPath(dataFolder, kLogName);
}

JournalWriteLog::JournalWriteLog(const QString& dataFolder, bool fresh) : m_path(writeLogPath(dataFolder))
{
    if (dataFolder.isEmpty()) {
        m_failure = FsResult::failure(FsError::Invalid, m_path);
        return;
    }
    // A named pipe at the log's name would wait for a reader for ever: nothing but a regular
    // file is opened, and that without waiting; the truncation follows once it is one.
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    m_fd = ::open(QFile::encodeName(m_path).constData(), flags, 0600);
    const int err = m_fd < 0 ? errno : 0;
    struct stat st = {};
    if ((m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) || err == ENXIO || err == ELOOP ||
        err == EISDIR) {
        m_failure = notARegularLog(m_path);
    } else if (m_fd < 0) {
        m_failure = FsResult::fromErrno(err, m_path);
    } else if (::fcntl(m_fd, F_SETFL, O_WRONLY | O_APPEND) != 0 || (fresh && ::ftruncate(m_fd, 0) != 0)) {
        m_failure = FsResult::fromErrno(errno, m_path);
    } else {
        return;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

JournalWriteLog::~JournalWriteLog()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FsResult JournalWriteLog::append(const QByteArray& line, bool durable)
{
    if (m_fd < 0)
        return m_failure.ok() ? FsResult::failure(FsError::Io, m_path) : m_failure;
    // One write of the whole line: a kill never leaves half of it but at the end, which the
    // reader drops.
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(m_fd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return FsResult::fromErrno(n < 0 ? errno : EIO, m_path);
        done += n;
    }
    if (durable && ::fdatasync(m_fd) != 0)
        return FsResult::fromErrno(errno, m_path);
    return FsResult::success();
}

FsResult JournalWriteLog::planned(const QString& path)
{
    if (m_ahead.remove(path))
        return FsResult::success();
    // On the disk before the entry is made, so that even a power cut leaves its name.
    return append("P " + encodedPath(path) + '\n', true);
}

FsResult JournalWriteLog::plannedAhead(const QStringList& paths)
{
    QByteArray lines;
    for (const QString& path : paths)
        lines += "P " + encodedPath(path) + '\n';
    // Written whole before any of them is made; the flush also takes every identity recorded
    // since the last one to the disk.
    const FsResult r = append(lines, true);
    if (r)
        for (const QString& path : paths)
            m_ahead.insert(path);
    return r;
}

FsResult JournalWriteLog::made(const QString& path, char type, quint64 device, quint64 inode)
{
    // What stands there is the entry told of (its device and inode): its birth time and its file
    // system's name go with them. Where it cannot be looked into, or its file system named, the
    // device number alone names the file system, as in a log of an older version.
    const FileIdentity now = fs::entryIdentity(path, fs::Naming::WithoutFileSystem);
    qint64 born = 0;
    QByteArray fileSystem("-");
    if (now.present() && now.device == device && now.inode == inode) {
        born = now.bornNs;
        // One look-up per file system: the mount table is read once, not for each entry.
        auto known = m_fileSystems.constFind(device);
        if (known == m_fileSystems.cend())
            if (const QString name = fileSystemName(path); !name.isEmpty())
                known = m_fileSystems.insert(device, name.toUtf8().toPercentEncoding());
        if (known != m_fileSystems.cend())
            fileSystem = *known;
    }
    // The next planned entry flushes it; until then the entry is known by its name alone.
    return append("M " + QByteArray(1, type) + ' ' + QByteArray::number(device) + ' ' + QByteArray::number(inode) +
                      ' ' + QByteArray::number(born) + ' ' + fileSystem + ' ' + encodedPath(path) + '\n',
                  false);
}

void JournalWriteLog::abandoned(const QString& path)
{
    // Lost, it leaves a name the recovery takes for the copy's only while nothing is in it.
    append("A " + encodedPath(path) + '\n', false);
}

void removeWriteLog(const QString& dataFolder)
{
    // Only the log the program wrote: anything else at its name (a pipe, a folder) stays, and
    // the next operation that would log says why it cannot.
    const QString log = writeLogPath(dataFolder);
    struct stat st = {};
    if (::lstat(QFile::encodeName(log).constData(), &st) == 0 && S_ISREG(st.st_mode))
        removeFile(log);
}

void setWriteLogAside(const QString& dataFolder, const QString& suffix)
{
    const QString log = writeLogPath(dataFolder);
    if (pathExists(log))
        renameNoReplace(log, log + suffix);
}

namespace journal {

namespace {

// What the log recorded of an entry once made: its type, device number, inode and, but in a
// log of an older version, birth time and file system's name.
using LoggedIdentity = FileIdentity;

// What the log says of one path: the identities recorded there, and whether the latest record
// is a name planned and not recorded since (the entry may stand there without its identity).
struct LoggedPath
{
    QList<LoggedIdentity> identities;
    bool plannedLast = false;
};

// Reads the log: each path with what it recorded, in the order of their latest records. A line
// the log does not end with a line break is one a kill cut short: dropped.
QString readLog(const QString& dataFolder, QHash<QString, LoggedPath>& paths, QStringList& order)
{
    const QString log = writeLogPath(dataFolder);
    // Only a regular file, opened without waiting: a named pipe would wait for a writer for
    // ever, and a link could name anything.
    const int fd = ::open(QFile::encodeName(log).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT  ? QString()
               : errno == ELOOP ? log + QStringLiteral(" : ") + notARegularFileText()
                                : failureNaming(log, FsResult::fromErrno(errno, log), QStringLiteral(" : "));
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return log + QStringLiteral(" : ") + notARegularFileText();
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return log + QStringLiteral(" : ") + file.errorString();
    }
    if (file.size() > kMaxLogBytes)
        return log + QStringLiteral(" : ") + QStringLiteral("記録が大きすぎます。");
    QHash<QString, qsizetype> latest;
    qsizetype n = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(kMaxLineBytes);
        if (!line.endsWith('\n'))
            break;
        const QList<QByteArray> words = line.trimmed().split(' ');
        QString path;
        if (words.size() == 2 && (words[0] == "P" || words[0] == "A")) {
            path = decodedPath(words[1]);
            paths[path].plannedLast = words[0] == "P";
        } else if ((words.size() == 5 || words.size() == 7) && words[0] == "M" && words[1].size() == 1) {
            bool devOk = false, inoOk = false, bornOk = true;
            LoggedIdentity id;
            id.state = FileIdentity::State::Present;
            id.type = words[1].at(0);
            id.device = words[2].toULongLong(&devOk);
            id.inode = words[3].toULongLong(&inoOk);
            if (words.size() == 7) {
                id.bornNs = words[4].toLongLong(&bornOk);
                if (words[5] != "-")
                    id.fileSystem = QString::fromUtf8(QByteArray::fromPercentEncoding(words[5]));
            }
            // A device number 0 is none a file system has: such a line would name every one.
            if (!devOk || !inoOk || !bornOk || id.bornNs < 0 || id.device == 0)
                continue;
            path = decodedPath(words.last());
            LoggedPath& p = paths[path];
            p.identities.append(id);
            p.plannedLast = false;
        } else {
            continue;
        }
        latest.insert(path, n++);
    }
    order = latest.keys();
    std::sort(order.begin(), order.end(),
              [&latest](const QString& a, const QString& b) { return latest.value(a) < latest.value(b); });
    return {};
}

// The entry at path is the one recorded there (or, named without an identity, an empty file or
// folder); now is what stands there now. The entry was recorded as it was made, before its
// bytes: its size and times were not yet its own, its inode and birth time were.
bool recordedThere(const LoggedPath& p, const FileIdentity& now)
{
    for (const LoggedIdentity& id : p.identities)
        if (fs::objectMatches(id, now))
            return true;
    // Made exclusively under the name just recorded, and nothing written into it yet.
    return p.plannedLast && (now.type == 'd' || (now.type == 'f' && now.size == 0));
}

} // namespace

LoggedRemoval removeLoggedEntries(const QString& dataFolder, const QString& within, bool temporariesOnly)
{
    LoggedRemoval result;
    // The file systems of the entries are named once for the whole log.
    const FileSystemNameScope names;
    QHash<QString, LoggedPath> paths;
    QStringList order;
    result.unreadable = readLog(dataFolder, paths, order);
    if (!result.unreadable.isEmpty() || within.isEmpty())
        return result;
    const QString prefix = within + QLatin1Char('/');
    // The latest first, and what lies deeper before the folders above it: names planned
    // together before they were made come before their folders' records, yet a folder can go
    // only once what the copy made in it has gone.
    std::reverse(order.begin(), order.end());
    std::stable_sort(order.begin(), order.end(), [](const QString& a, const QString& b) {
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    for (const QString& path : std::as_const(order)) {
        if (!path.startsWith(prefix) || QDir::cleanPath(path) != path)
            continue;
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (temporariesOnly && !name.startsWith(QLatin1String(".zvtmp-")))
            continue;
        // The folders on the way are the real ones: no link leads the removal elsewhere.
        const QString parent = parentOf(path);
        if (QFileInfo(parent).canonicalFilePath() != parent)
            continue;
        const FileIdentity now = identityOf(path);
        if (!now.present() || !recordedThere(paths.value(path), now))
            continue;
        // Removed as it is: no list of hidden marks is rewritten for it (a list the operation
        // wrote is one of the entries it recorded, and must stay the one it recorded).
        const QByteArray native = QFile::encodeName(path);
        if ((now.type == 'd' ? ::rmdir(native.constData()) : ::unlink(native.constData())) == 0) {
            ++result.removed;
            continue;
        }
        const FsResult r = FsResult::fromErrno(errno, path);
        if (result.failed.isEmpty() && r.error != FsError::NotEmpty)
            result.failed = failureNaming(path, r, QStringLiteral(" : "));
    }
    return result;
}

} // namespace journal

} // namespace zv
