#include "platform/fs/safewrite.h"

#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/fsinternal.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace zv {

using namespace fsinternal;

namespace {

thread_local int t_lastError = 0;
// Written by any thread that writes files (display copies are written by a thread of their own).
std::atomic<int> g_writeFailures{0};
std::atomic<int> g_lastFailedWrite{0};
int g_injectedError = 0;
void (*g_stepHook)() = nullptr;
std::atomic<void (*)(const QString&, const QString&)> g_renameWitness{nullptr};
std::atomic<void (*)(const QString&)> g_placedWitness{nullptr};

const QString kTempPrefix = QStringLiteral(".zvtmp-");
const QString kBackupPrefix = QStringLiteral(".zv-replaced-");

bool fail(int err)
{
    t_lastError = err ? err : EIO;
    noteWriteFailure(t_lastError);
    return false;
}

// Flushes a folder's own entries; the system's error code, or 0.
int fsyncFolderEntries(const QString& folder)
{
    const int fd = ::open(enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int err = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    return err;
}

// A failure here is not the write's: the file is in place, only not yet durable by name.
void syncFolderOf(const QString& path)
{
    fsyncFolderEntries(parentOf(path));
}

// ".zv-replaced-<n>-<name>": the name the backup stands for, or empty.

} // namespace

AtomicFileWrite::AtomicFileWrite(const QString& path, bool durable, const QString& temporary)
    : m_path(path), m_temporary(temporary), m_durable(durable)
{
}

AtomicFileWrite::~AtomicFileWrite()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(enc(m_temporary).constData());
    }
}

bool AtomicFileWrite::open()
{
    t_lastError = 0;
    if (m_fd >= 0 || m_path.isEmpty() || m_path.contains(QChar(0)))
        return fail(EINVAL);
    if (g_injectedError)
        return fail(g_injectedError);
    struct stat existing = {};
    if (::stat(enc(m_path).constData(), &existing) == 0 && S_ISDIR(existing.st_mode))
        return fail(EISDIR); // nothing can take the place of a folder
    // Made in the folder as proved where an operation's or an album's drive is.
    const ProvedFolder into(m_path);
    if (!into.result())
        return fail(into.error());
    const QString named = m_temporary;
    for (int attempt = named.isEmpty() ? 0 : -1; attempt < 16 && m_fd < 0; ++attempt) {
        m_temporary = attempt < 0 ? named : freshSibling(m_path);
        m_fd = ::openat(into.fd(), into.siblingName(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0)
        return fail(errno);
    // A temporary made where it may not stand (its drive just left) is gone already.
    if (struct stat made = {}; ::fstat(m_fd, &made) == 0 && !checkPlaced(m_temporary, made)) {
        ::close(m_fd);
        m_fd = -1;
        return fail(ENODEV);
    }
    // An existing file keeps its permissions.
    if (S_ISREG(existing.st_mode))
        ::fchmod(m_fd, existing.st_mode & 07777);
    return true;
}

bool AtomicFileWrite::failed(int err)
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(enc(m_temporary).constData());
    }
    return fail(err);
}

bool AtomicFileWrite::commit()
{
    if (m_fd < 0)
        return fail(EBADF);
    int err = 0;
    if (m_durable && ::fsync(m_fd) != 0)
        err = errno;
    if (::close(m_fd) != 0 && !err)
        err = errno;
    m_fd = -1;
    if (!err) {
        fsinternal::fileStep();
        fsinternal::beforeRename(m_temporary, m_path);
    }
    if (!err) {
        // Proved again: a card pulled since the temporary was made takes the write nowhere.
        const ProvedFolder into(m_path);
        if (!into.result())
            err = into.error();
        else if (::renameat(into.fd(), into.siblingName(m_temporary).constData(), into.fd(), into.name()) != 0)
            err = errno;
    }
    if (err) {
        ::unlink(enc(m_temporary).constData());
        return fail(err);
    }
    fsinternal::afterRename(m_path);
    if (m_durable)
        syncFolderOf(m_path);
    fsinternal::fileStep();
    return true;
}

namespace {
bool writeWhole(const QString& path, const QByteArray& bytes, bool* created, bool durable,
                const QString& named = QString())
{
    if (created)
        *created = false;
    AtomicFileWrite file(path, durable, named);
    if (!file.open())
        return false;
    if (created)
        *created = true;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.fd(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return file.failed(errno);
        }
        done += n;
    }
    return file.commit();
}
} // namespace

bool writeFileAtomicallyAs(const QString& path, const QByteArray& bytes, const QString& temporary, bool* created)
{
    return writeWhole(path, bytes, created, true, temporary);
}

QString hiddenListTemporaryName(const QString& folder)
{
    return childPath(folder, kTempPrefix + QStringLiteral("hidden"));
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, bool* created)
{
    return writeWhole(path, bytes, created, true);
}

bool writeFileReplacing(const QString& path, const QByteArray& bytes)
{
    return writeWhole(path, bytes, nullptr, false);
}

bool syncFolder(const QString& folder)
{
    t_lastError = 0;
    const int err = fsyncFolderEntries(folder);
    return err ? fail(err) : true;
}

bool syncFileSystemOf(const QString& path)
{
    t_lastError = 0;
    const int fd = ::open(enc(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    const int err = ::syncfs(fd) != 0 ? errno : 0;
    ::close(fd);
    return err ? fail(err) : true;
}

void fsinternal::noteWriteFailure(int err)
{
    if (err != ENOSPC && err != EDQUOT && err != EIO && err != EROFS)
        return;
    ++g_writeFailures;
    g_lastFailedWrite = err;
}

int writeFailureCount()
{
    return g_writeFailures;
}

QString lastFailedWriteReason()
{
    return systemReasonText(g_lastFailedWrite);
}

QString lastWriteFailure()
{
    return t_lastError ? systemReasonText(t_lastError) : QString();
}

QString systemReasonText(int err)
{
    switch (err) {
    case 0:
        return QString();
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が不足しています。");
    case EROFS:
        return QStringLiteral("ディスクが書き込み禁止になっています。");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込む権限がありません。");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました。");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダが見つかりません。");
    case ENOTDIR:
        return QStringLiteral("パスの途中にフォルダではないものがあります。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダがあります。");
    case EEXIST:
        return QStringLiteral("同じ名前のファイルまたはフォルダが既にあります。");
    case ENOTEMPTY:
        return QStringLiteral("フォルダが空ではありません。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名またはパスが長すぎます。");
    case EINVAL:
        return QStringLiteral("このファイル名またはパスは使えません。");
    case ELOOP:
        return QStringLiteral("リンクをたどりきれません。");
    case EXDEV:
        return QStringLiteral("別のドライブへは名前の変更で移せません。");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ファイルまたはフォルダが使用中です。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます。");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます。");
    case ENOMEM:
        return QStringLiteral("メモリが不足しています。");
    case ENOMEDIUM:
    case ENODEV:
    case ENXIO:
        return QStringLiteral("ドライブの準備ができていません。");
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
        return QStringLiteral("ネットワーク上のドライブに届きません。");
    case ENOSYS:
    case EOPNOTSUPP:
        return QStringLiteral("このドライブではこの操作ができません。");
    default:
        return QStringLiteral("システムエラーが起きました。(エラー番号 %1)").arg(err);
    }
}

QString failureReason(const FsResult& result)
{
    switch (result.error) {
    case FsError::None:
        return QString();
    case FsError::NoSpace:
        return systemReasonText(ENOSPC);
    case FsError::Permission:
        return systemReasonText(EACCES);
    default:
        break;
    }
    return failureText(result);
}

QString failureText(const FsResult& result)
{
    if (result.code == 0)
        return result.error == FsError::NoSpace || result.error == FsError::Permission ? failureReason(result)
                                                                                       : result.text;
    // The system's own text (in the system's language) gives way to the user's words; the
    // path the result names stays in front of them.
    const QString system = QString::fromLocal8Bit(std::strerror(result.code));
    const QString words = systemReasonText(result.code);
    return result.text.endsWith(system) ? result.text.chopped(system.size()) + words : words;
}

QString failureNaming(const QString& path, const FsResult& result, const QString& separator)
{
    const QString reason = failureReason(result);
    return reason.contains(path) ? reason : path + separator + reason;
}

QString copyErrorText(const QString& reason)
{
    const QString text = QStringLiteral("コピー中にエラーが発生しました。");
    return reason.isEmpty() ? text : text + QStringLiteral("\r\n") + reason;
}

QString backedUpName(const QString& name)
{
    if (!name.startsWith(kBackupPrefix))
        return QString();
    const qsizetype dash = name.indexOf(QLatin1Char('-'), kBackupPrefix.size());
    if (dash <= kBackupPrefix.size())
        return QString();
    for (qsizetype i = kBackupPrefix.size(); i < dash; ++i)
        if (name.at(i) < QLatin1Char('0') || name.at(i) > QLatin1Char('9'))
            return QString();
    return name.mid(dash + 1);
}

QString temporaryNameBeside(const QString& path)
{
    return freshSibling(path);
}

bool isDrawnTemporaryName(const QString& name)
{
    // The hex digits freshSibling draws; nothing else the program names a temporary of its own.
    static const QRegularExpression drawn(QStringLiteral("^\\.zvtmp-[0-9a-f]{12}$"));
    return drawn.match(name).hasMatch();
}

QString moveTemporaryName(const QString& target, quint64 device, quint64 inode, qint64 size, qint64 modifiedNs)
{
    QString folder, name;
    splitLastPart(target, folder, name);
    const QByteArray key = name.toUtf8() + '\0' + QByteArray::number(device) + ':' + QByteArray::number(inode) + ':' +
                           QByteArray::number(size) + ':' + QByteArray::number(modifiedNs);
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).left(8).toHex();
    return childPath(folder, kTempPrefix + QStringLiteral("mv-") + QString::fromLatin1(hash));
}

bool isLeftoverName(const QString& name)
{
    static const QRegularExpression probe(QStringLiteral("^FDWC[0-9]+\\.TMP$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The program's other temporaries: the adder's work folder (a QTemporaryDir's six letters),
    // a scanned page (sixteen hex digits) and a folder's ".hidden" list on its way (one fixed
    // name). A name of the prefix in any other shape is a user's.
    static const QRegularExpression named(
        QStringLiteral("^\\.zvtmp-(AddPicWork-[A-Za-z0-9]{6}|scan-[0-9a-f]{16}\\.jpg|hidden)$"));
    return isDrawnTemporaryName(name) || named.match(name).hasMatch() || !backedUpName(name).isEmpty() ||
           probe.match(name).hasMatch();
}

bool isDisposableLeftover(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (!isLeftoverName(name) || !backedUpName(name).isEmpty())
        return false;
    struct stat st = {};
    return name.startsWith(kTempPrefix) || !(lstatOf(path, st) && S_ISDIR(st.st_mode));
}

int removeLeftovers(const QString& folder)
{
    FsResult r;
    const QStringList names = entriesOf(folder, r);
    int dealt = 0;
    for (const QString& name : names) {
        if (!isLeftoverName(name))
            continue;
        const QString path = childPath(folder, name);
        const QString original = backedUpName(name);
        if (!original.isEmpty()) {
            // Only a journal proves that a file of this name is a merge's backup (its recovery
            // deletes it); alone, the name may be a user's. Where nothing stands at the name it
            // waits for, it goes back there (a merge stopped before the new file came); else
            // it stays.
            if (!pathExists(childPath(folder, original)) && renameNoReplace(path, childPath(folder, original)))
                ++dealt;
            continue;
        }
        if (!isDisposableLeftover(path))
            continue; // a probe name on a folder is not ours
        // A folder of a temporary's name may hold what a user put there since: only a record
        // of its own proves what it holds (its maker's or journal's clean-up), so here it
        // goes to the desktop trash, whole.
        struct stat st = {};
        const bool folder = lstatOf(path, st) && S_ISDIR(st.st_mode);
        if (folder ? moveToTrash(path).ok() : deleteTree(path).ok())
            ++dealt;
    }
    return dealt;
}

void setWriteFailureForTests(int err)
{
    g_injectedError = err;
}

void setFileStepHookForTests(void (*hook)())
{
    g_stepHook = hook;
}

void setRenameWitness(void (*witness)(const QString& temporary, const QString& target))
{
    g_renameWitness = witness;
}

void fsinternal::beforeRename(const QString& temporary, const QString& target)
{
    if (const auto witness = g_renameWitness.load())
        witness(temporary, target);
}

void setPlacedWitness(void (*witness)(const QString& target))
{
    g_placedWitness = witness;
}

void fsinternal::afterRename(const QString& target)
{
    if (const auto witness = g_placedWitness.load())
        witness(target);
}

int fsinternal::injectedWriteError()
{
    return g_injectedError;
}

void fsinternal::fileStep()
{
    if (g_stepHook)
        g_stepHook();
}

} // namespace zv
