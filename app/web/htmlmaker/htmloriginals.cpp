#include "app/web/htmlmaker/htmloriginals.h"

#include "app/foundation/madefiles/maderecord.h"
#include "app/foundation/paralleljobs.h"
#include "platform/drives/filesystemname.h"
#include "platform/fs/attributes.h"
#include "platform/fs/entryidentity.h"
#include "platform/fs/fsresult.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"

#include <QFile>
#include <QUrl>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

namespace zv {

namespace {

// 300 entries of paths up to 4096 bytes, percent-encoded at worst.
constexpr qint64 kLargestRecord = 8 * 1024 * 1024;
const QByteArray kRecordHeader = QByteArrayLiteral("zendravolist html originals 1");

FileStamp stampOf(const struct stat& st, const QString& path, const QString& fileSystem)
{
    const fs::EntryIdentity id = fs::entryIdentity(st);
    FileStamp s;
    s.path = path;
    s.fileSystem = fileSystem;
    s.device = id.device;
    s.inode = id.inode;
    s.size = id.size;
    s.modifiedNs = id.modifiedNs;
    s.changedNs = id.changedNs;
    return s;
}

// The same file untouched, by the one rule every record of the program proves its entries by:
// its file system by name (by device where no name is known), inode, size and both times.
bool sameFile(const FileStamp& recorded, const FileStamp& now)
{
    auto identity = [](const FileStamp& s) {
        fs::EntryIdentity id;
        id.state = fs::EntryIdentity::State::Present;
        id.type = 'f';
        id.device = s.device;
        id.inode = s.inode;
        id.size = s.size;
        id.modifiedNs = s.modifiedNs;
        id.fileSystem = s.fileSystem;
        id.changedNs = s.changedNs;
        return id;
    };
    return fs::entryMatches(identity(recorded), identity(now));
}

QString changedText()
{
    return QStringLiteral("写真一覧に追加した後で、この写真のファイルが変更されたか、置き換えられました。");
}

// Opens the regular file without blocking (a pipe under the name would wait for a writer);
// -1 with errno set, EINVAL for anything but a regular file.
int openRegular(const QString& path, struct stat& st)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

QString openFailure(int err)
{
    if (err == ENOENT || err == ENOTDIR)
        return QStringLiteral("写真のファイルがありません。");
    if (err == EINVAL)
        return QStringLiteral("写真のファイルが通常のファイルではありません。");
    return systemReasonText(err);
}

// The bytes of in into out: shared blocks where the file system can, else copied.
bool copyBytes(int in, int out, qint64 size)
{
    if (::ioctl(out, FICLONE, in) == 0)
        return true;
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(size - done), 0);
        if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) && done == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0 ? (errno = EIO, false) : false;
        done += n;
    }
    if (done == size)
        return true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        for (ssize_t w = 0; w < n;) {
            const ssize_t k = ::write(out, buffer + w, size_t(n - w));
            if (k < 0 && errno == EINTR)
                continue;
            if (k < 0)
                return false;
            w += k;
        }
    }
}

// Copies the file open at in (as st) into a temporary beside target and renames it there;
// unchanged (when given) must still hold after the bytes were read. The copy keeps the
// modification time and permissions, writable by its owner. Empty, or why not.
QString copyOpenFile(int in, const struct stat& st, const QString& source, const QString& target, bool durable,
                     const std::function<bool()>& unchanged, struct stat* written)
{
    AtomicFileWrite out(target, durable);
    if (!out.open())
        return lastWriteFailure();
    if (!copyBytes(in, out.fd(), qint64(st.st_size))) {
        out.failed(errno);
        return lastWriteFailure();
    }
    ::fchmod(out.fd(), (st.st_mode & 07777) | S_IWUSR);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.fd(), times);
    if (unchanged && !unchanged()) {
        out.failed(EAGAIN);
        return changedText();
    }
    if (::fstat(out.fd(), written) != 0 || written->st_size != st.st_size) {
        out.failed(EIO);
        return lastWriteFailure();
    }
    if (!out.commit())
        return lastWriteFailure();
    // The album's hidden mark goes with the picture, as with every copy the maker makes.
    if (fileAttributes(source) & Attr::Hidden)
        setFileAttributes(target, fileAttributes(target) | Attr::Hidden);
    return QString();
}

QByteArray encoded(const QString& text)
{
    return QUrl::toPercentEncoding(text);
}

} // namespace

std::optional<FileStamp> StampFile(const QString& path, QString* why)
{
    struct stat st = {};
    const int fd = openRegular(path, st);
    if (fd < 0) {
        if (why)
            *why = openFailure(errno);
        return std::nullopt;
    }
    ::close(fd);
    return stampOf(st, path, fileSystemName(path));
}

QString StampMismatch(const FileStamp& recorded)
{
    QString why;
    const auto now = StampFile(recorded.path, &why);
    if (!now)
        return why;
    return sameFile(recorded, *now) ? QString() : changedText();
}

QString PendingOriginalsPath(const HtmlMakerPaths& paths)
{
    return childPath(paths.WorkSFolder, QStringLiteral("HtmlOriginals.zvrec"));
}

PendingOriginals LoadPendingOriginals(const HtmlMakerPaths& paths)
{
    PendingOriginals pending;
    QFile file(PendingOriginalsPath(paths));
    if (!openRegularFile(file) || file.size() > kLargestRecord)
        return pending;
    const QByteArray bytes = file.read(kLargestRecord + 1);
    if (bytes.size() > kLargestRecord)
        return pending;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first() != kRecordHeader)
        return pending;
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const QList<QByteArray> f = lines[k].split('\t');
        if (f.size() != 8)
            continue;
        bool ok[5] = {};
        FileStamp s;
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(f[0]));
        s.path = QString::fromUtf8(QByteArray::fromPercentEncoding(f[1]));
        s.fileSystem = QString::fromUtf8(QByteArray::fromPercentEncoding(f[2]));
        s.device = f[3].toULongLong(&ok[0]);
        s.inode = f[4].toULongLong(&ok[1]);
        s.size = f[5].toLongLong(&ok[2]);
        s.modifiedNs = f[6].toLongLong(&ok[3]);
        s.changedNs = f[7].toLongLong(&ok[4]);
        if (std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) && IsHtmlEntryName(name) &&
            s.path.startsWith(QLatin1Char('/')) && !s.path.contains(QChar(0)))
            pending.insert(name, s);
    }
    return pending;
}

bool SavePendingOriginals(const HtmlMakerPaths& paths, PendingOriginals pending, const QStringList& names, QString* why)
{
    QByteArray bytes = kRecordHeader;
    int kept = 0;
    for (const QString& name : names) {
        const auto it = pending.constFind(name);
        if (it == pending.cend())
            continue;
        const FileStamp& s = it.value();
        bytes += '\n' + encoded(name) + '\t' + encoded(s.path) + '\t' + encoded(s.fileSystem) + '\t' +
                 QByteArray::number(s.device) + '\t' + QByteArray::number(s.inode) + '\t' + QByteArray::number(s.size) +
                 '\t' + QByteArray::number(s.modifiedNs) + '\t' + QByteArray::number(s.changedNs);
        ++kept;
    }
    const QString path = PendingOriginalsPath(paths);
    if (kept == 0) {
        if (!QFile::exists(path) || QFile::remove(path))
            return true;
        if (why)
            *why = HtmlFileFailure(path, QStringLiteral("ファイルを削除できません。"));
        return false;
    }
    if (writeFileAtomically(path, bytes))
        return true;
    if (why)
        *why = HtmlFileFailure(path, lastWriteFailure());
    return false;
}

std::optional<FileStamp> PendingOriginalOf(const PendingOriginals& pending, const HtmlMakerPaths& paths,
                                           const QString& workName)
{
    const auto it = pending.constFind(workName);
    if (it == pending.cend() || isRegularFile(childPath(paths.WorkAlbumFolder, workName)))
        return std::nullopt;
    return it.value();
}

QString CopyRecordedFile(const FileStamp& recorded, const QString& target, MadeNotes& made, FileStamp* copied)
{
    struct stat st = {};
    const int in = openRegular(recorded.path, st);
    if (in < 0)
        return openFailure(errno);
    const QString fileSystem = fileSystemName(recorded.path);
    if (!sameFile(recorded, stampOf(st, recorded.path, fileSystem))) {
        ::close(in);
        return changedText();
    }
    // Written while it was read: its times move on.
    auto unchanged = [&] {
        struct stat after = {};
        return ::fstat(in, &after) == 0 && sameFile(recorded, stampOf(after, recorded.path, fileSystem));
    };
    made.expect(target);
    struct stat written = {};
    const QString why = copyOpenFile(in, st, recorded.path, target, false, unchanged, &written);
    ::close(in);
    if (!why.isEmpty())
        return why;
    made.note(target);
    if (copied) {
        struct stat now = {};
        *copied = stampOf(::stat(QFile::encodeName(target).constData(), &now) == 0 ? now : written, target,
                          fileSystemName(target));
    }
    return QString();
}

// --- The work album's copies beside the window ---

HtmlWorkCopies::~HtmlWorkCopies()
{
    if (m_shared)
        m_shared->stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool HtmlWorkCopies::running() const
{
    return m_shared && !m_shared->done;
}

int HtmlWorkCopies::copiedCount() const
{
    return m_shared ? m_shared->copied.load() : 0;
}

QString HtmlWorkCopies::takeFailure()
{
    if (!m_shared || !m_shared->done)
        return QString();
    return std::exchange(m_shared->failure, QString());
}

void HtmlWorkCopies::join()
{
    if (!m_thread.joinable())
        return;
    // The copy in flight ends within one file; the window paints meanwhile. As the program
    // ends no job runs, and the one file is waited for here.
    if (!m_shared->done && onWindowThread() && !windowJobsEnding()) {
        runWindowJobs(1, [this](int) {
            while (!m_shared->done)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return true;
        });
    }
    m_thread.join();
}

void HtmlWorkCopies::stop()
{
    if (m_shared)
        m_shared->stop = true;
    join();
}

void HtmlWorkCopies::finish()
{
    join();
}

void HtmlWorkCopies::start(const HtmlMakerPaths& paths, std::vector<WorkAlbumCopy> copies)
{
    stop();
    if (copies.empty())
        return;
    m_shared = std::make_shared<Shared>();
    m_thread = std::thread([shared = m_shared, paths, copies = std::move(copies)] {
        QStringList copiedNames;
        QString failure;
        for (const WorkAlbumCopy& c : copies) {
            if (shared->stop)
                break;
            const QString target = childPath(paths.WorkAlbumFolder, c.workName);
            if (!IsHtmlEntryName(c.workName) || isRegularFile(target))
                continue;
            struct stat st = {};
            const int in = openRegular(c.pageCopy.path, st);
            // The page's copy gone or changed since 作成 is the user's doing: the original is
            // still recorded, and the next 作成 takes it from there.
            if (in < 0)
                continue;
            if (sameFile(c.pageCopy, stampOf(st, c.pageCopy.path, c.pageCopy.fileSystem))) {
                struct stat written = {};
                if (const QString why = copyOpenFile(in, st, c.pageCopy.path, target, true, {}, &written);
                    !why.isEmpty()) {
                    if (failure.isEmpty())
                        failure = HtmlFileFailure(target, why);
                } else {
                    copiedNames << c.workName;
                    ++shared->copied;
                }
            }
            ::close(in);
        }
        // The copies' names are on the disk before the record stops naming their originals.
        if (!copiedNames.isEmpty()) {
            if (!syncFolder(paths.WorkAlbumFolder)) {
                if (failure.isEmpty())
                    failure = HtmlFileFailure(paths.WorkAlbumFolder, lastWriteFailure());
            } else {
                // The record keeps the pictures the work album still lacks.
                PendingOriginals pending = LoadPendingOriginals(paths);
                QStringList names;
                for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
                    if (!copiedNames.contains(it.key()) && !isRegularFile(childPath(paths.WorkAlbumFolder, it.key())))
                        names << it.key();
                }
                if (QString why; !SavePendingOriginals(paths, pending, names, &why) && failure.isEmpty())
                    failure = why;
            }
        }
        shared->failure = failure;
        shared->done = true;
    });
}

} // namespace zv
