#include "app/web/htmlmaker/htmloriginals.h"

#include "app/foundation/paralleljobs.h"
#include "platform/fs/fileops.h"
#include "platform/fs/fsresult.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace zv {

namespace {

// 300 entries of paths up to 4096 bytes, escaped at worst.
constexpr qint64 kLargestRecord = 8 * 1024 * 1024;
const QString kRecordName = QStringLiteral("HtmlOriginals.json");
const QLatin1String kRecordKind("zendravolist html originals");
// The record of an older version: one line a picture, its identity instead of a hash.
const QString kOlderRecordName = QStringLiteral("HtmlOriginals.zvrec");
const QByteArray kOlderHeader = QByteArrayLiteral("zendravolist html originals 1");

QString olderRecordPath(const HtmlMakerPaths& paths)
{
    return childPath(paths.WorkSFolder, kOlderRecordName);
}

QString changedText()
{
    return QStringLiteral("写真一覧に追加した後で、この写真のファイルの内容が変わりました。");
}

QString goneText()
{
    return QStringLiteral("写真のファイルがありません。");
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
        return goneText();
    if (err == EINVAL)
        return QStringLiteral("写真のファイルが通常のファイルではありません。");
    return systemReasonText(err);
}

// The hash of the bytes of the open file from its start, and how many there are; an empty
// hash with errno set when it cannot be read.
QByteArray hashOf(int fd, qint64* size)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(1 << 20);
    qint64 at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return QByteArray();
        if (n == 0)
            break;
        hash.addData(QByteArrayView(buffer.data(), n));
        at += n;
    }
    *size = at;
    return hash.result();
}

// The older version's record, read for what it holds.
PendingOriginals loadOlderRecord(const HtmlMakerPaths& paths)
{
    PendingOriginals pending;
    QFile file(olderRecordPath(paths));
    if (!openRegularFile(file) || file.size() > kLargestRecord)
        return pending;
    const QList<QByteArray> lines = file.read(kLargestRecord).split('\n');
    if (lines.isEmpty() || lines.first() != kOlderHeader)
        return pending;
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const QList<QByteArray> f = lines[k].split('\t');
        if (f.size() != 8)
            continue;
        bool ok[5] = {};
        ChosenOriginal c;
        fs::EntryIdentity& id = c.identity;
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(f[0]));
        c.path = QString::fromUtf8(QByteArray::fromPercentEncoding(f[1]));
        id.state = fs::EntryIdentity::State::Present;
        id.fileSystem = QString::fromUtf8(QByteArray::fromPercentEncoding(f[2]));
        id.device = f[3].toULongLong(&ok[0]);
        id.inode = f[4].toULongLong(&ok[1]);
        id.size = f[5].toLongLong(&ok[2]);
        id.modifiedNs = f[6].toLongLong(&ok[3]);
        id.changedNs = f[7].toLongLong(&ok[4]);
        c.size = id.size;
        if (std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) && IsHtmlEntryName(name) &&
            c.path.startsWith(QLatin1Char('/')) && !c.path.contains(QChar(0)))
            pending.insert(name, c);
    }
    return pending;
}

} // namespace

std::optional<ChosenOriginal> ChooseOriginal(const QString& path, QString* why)
{
    struct stat st = {};
    const int fd = openRegular(path, st);
    if (fd < 0) {
        if (why)
            *why = openFailure(errno);
        return std::nullopt;
    }
    ChosenOriginal chosen;
    chosen.path = path;
    chosen.hash = hashOf(fd, &chosen.size);
    const int err = errno;
    ::close(fd);
    if (chosen.hash.isEmpty()) {
        if (why)
            *why = systemReasonText(err);
        return std::nullopt;
    }
    return chosen;
}

QString PendingOriginalsPath(const HtmlMakerPaths& paths)
{
    return childPath(paths.WorkSFolder, kRecordName);
}

PendingOriginals LoadPendingOriginals(const HtmlMakerPaths& paths)
{
    // What an older version recorded still stands for the pictures it names alone.
    PendingOriginals pending = loadOlderRecord(paths);
    QFile file(PendingOriginalsPath(paths));
    if (!openRegularFile(file) || file.size() > kLargestRecord)
        return pending;
    const QJsonObject root = QJsonDocument::fromJson(file.read(kLargestRecord)).object();
    if (root.value(QStringLiteral("kind")).toString() != kRecordKind)
        return pending;
    for (const QJsonValue& v : root.value(QStringLiteral("pictures")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString name = o.value(QStringLiteral("name")).toString();
        ChosenOriginal c;
        c.path = o.value(QStringLiteral("path")).toString();
        c.size = o.value(QStringLiteral("size")).toString().toLongLong();
        c.hash = QByteArray::fromHex(o.value(QStringLiteral("sha256")).toString().toLatin1());
        if (IsHtmlEntryName(name) && c.path.startsWith(QLatin1Char('/')) && !c.path.contains(QChar(0)) && c.size >= 0 &&
            c.hash.size() == 32)
            pending.insert(name, c);
    }
    return pending;
}

bool SavePendingOriginals(const HtmlMakerPaths& paths, const PendingOriginals& pending, const QStringList& names,
                          QString* why)
{
    auto failed = [why](const QString& path, const QString& reason) {
        if (why)
            *why = HtmlFileFailure(path, reason);
        return false;
    };
    QJsonArray pictures;
    bool older = false;
    for (const QString& name : names) {
        const auto it = pending.constFind(name);
        if (it == pending.cend())
            continue;
        // A picture of the older record keeps its own line there until it is copied.
        if (it->hash.isEmpty()) {
            older = true;
            continue;
        }
        pictures.append(QJsonObject{{QStringLiteral("name"), name},
                                    {QStringLiteral("path"), it->path},
                                    {QStringLiteral("size"), QString::number(it->size)},
                                    {QStringLiteral("sha256"), QString::fromLatin1(it->hash.toHex())}});
    }
    const QString path = PendingOriginalsPath(paths);
    // An older record written on: it keeps its lines for the names still listed.
    const QString olderPath = olderRecordPath(paths);
    if (!older && QFile::exists(olderPath) && !QFile::remove(olderPath))
        return failed(olderPath, QStringLiteral("ファイルを削除できません。"));
    if (pictures.isEmpty()) {
        if (!QFile::exists(path) || QFile::remove(path))
            return true;
        return failed(path, QStringLiteral("ファイルを削除できません。"));
    }
    const QJsonObject root{{QStringLiteral("kind"), kRecordKind}, {QStringLiteral("pictures"), pictures}};
    if (!writeFileAtomically(path, QJsonDocument(root).toJson(QJsonDocument::Indented)))
        return failed(path, lastWriteFailure());
    return true;
}

ChosenCopy CopyChosenOriginal(const ChosenOriginal& chosen, const QString& target)
{
    ChosenCopy result;
    // The copy's own bytes decide (a reflink's too): what was written is what is kept.
    std::function<bool(int)> accept = [&](int fd) {
        qint64 size = -1;
        const QByteArray hash = hashOf(fd, &size);
        return !hash.isEmpty() && size == chosen.size && hash == chosen.hash;
    };
    if (chosen.hash.isEmpty()) {
        // An older record: the file untouched since it was recorded, before and after the copy.
        accept = [&](int) { return fs::entryMatches(chosen.identity, fs::entryIdentity(chosen.path)); };
        if (!accept(-1)) {
            const bool gone = fs::entryIdentity(chosen.path).state == fs::EntryIdentity::State::Absent;
            return {ChosenCopy::Lost, gone ? goneText() : changedText(), !gone};
        }
    }
    FsResult copied = cloneFileUnsyncedIf(chosen.path, target, accept);
    // A file written while it was copied (its size moved under the copy) and holding the chosen
    // bytes again is copied once more: only a copy that fails on bytes that stand still is told.
    if (!copied.ok() && copied.error != FsError::Cancelled && !chosen.hash.isEmpty()) {
        struct stat now = {};
        if (const int in = openRegular(chosen.path, now); in >= 0) {
            qint64 size = -1;
            const bool same = hashOf(in, &size) == chosen.hash && size == chosen.size;
            ::close(in);
            if (same)
                copied = cloneFileUnsyncedIf(chosen.path, target, accept);
        }
    }
    if (copied.ok())
        return result;
    if (copied.error == FsError::Cancelled)
        return {ChosenCopy::Lost, changedText(), true};
    // What cannot be read of the album's file, or was written while it was read, loses the
    // picture; the copy's own failure (a full disk, its folder gone) is told as such.
    struct stat st = {};
    const int in = openRegular(chosen.path, st);
    if (in < 0)
        return {ChosenCopy::Lost, openFailure(errno)};
    qint64 size = -1;
    const QByteArray hash = chosen.hash.isEmpty() ? QByteArray() : hashOf(in, &size);
    ::close(in);
    if (chosen.hash.isEmpty() ? !accept(-1) : (hash != chosen.hash || size != chosen.size))
        return {ChosenCopy::Lost, changedText(), true};
    return {ChosenCopy::Failed, HtmlFileFailure(target, copied)};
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

void HtmlWorkCopies::start(const HtmlMakerPaths& paths, const QStringList& names)
{
    stop();
    const PendingOriginals pending = LoadPendingOriginals(paths);
    if (pending.isEmpty())
        return;
    m_shared = std::make_shared<Shared>();
    m_thread = std::thread([shared = m_shared, paths, names, pending] {
        QStringList held;
        QString failure;
        for (const QString& name : names) {
            const auto it = pending.constFind(name);
            if (it == pending.cend())
                continue;
            const QString target = childPath(paths.WorkAlbumFolder, name);
            // A copy 作成 made, or one a killed run had renamed into place whole.
            if (isRegularFile(target)) {
                held << name;
                continue;
            }
            if (shared->stop)
                break;
            const ChosenCopy copy = CopyChosenOriginal(*it, target);
            if (copy.outcome == ChosenCopy::Copied) {
                held << name;
                ++shared->copied;
            } else if (copy.outcome == ChosenCopy::Failed && failure.isEmpty()) {
                failure = copy.why;
            }
            // A picture lost meanwhile stays recorded: 作成 names it in its question.
        }
        // The copies are on the disk, with their names, before the record stops naming them.
        if (!held.isEmpty()) {
            if (!syncFileSystemOf(paths.WorkAlbumFolder)) {
                if (failure.isEmpty())
                    failure = HtmlFileFailure(paths.WorkAlbumFolder, lastWriteFailure());
            } else {
                QStringList kept;
                for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
                    if (!held.contains(it.key()))
                        kept << it.key();
                }
                if (QString why; !SavePendingOriginals(paths, pending, kept, &why) && failure.isEmpty())
                    failure = why;
            }
        }
        shared->failure = failure;
        shared->done = true;
    });
}

} // namespace zv
