#include "app/foundation/madefiles/maderecord.h"

#include "app/foundation/madefiles/maderecordfile.h"

#include "platform/fs/attributes.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zv {

namespace madefile {

namespace {

const QByteArray kHeader = "zvmade 2";
// Larger than any record the program writes (half a million files with long paths): a bigger
// file is not the program's and is never read.
constexpr qint64 kMaxRecordBytes = 64LL * 1024 * 1024;

QByteArray enc(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

std::optional<Stamp> stampOf(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return Stamp{true, 0, 0, 0, false};
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    return Stamp{false, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                 quint64(st.st_ino), false};
}

std::optional<Stamp> stampAt(const QString& path)
{
    struct stat st = {};
    if (::lstat(enc(path).constData(), &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

int listFolder(const QString& folder, QStringList& names)
{
    names.clear();
    DIR* dir = ::opendir(enc(folder).constData());
    if (!dir)
        return errno;
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names << QFile::decodeName(e->d_name);
        errno = 0;
    }
    const int err = errno;
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return err;
}

RecordRead readRecord(const QString& path, QHash<QString, Stamp>& record)
{
    record.clear();
    struct stat st = {};
    if (::lstat(enc(path).constData(), &st) != 0)
        return errno == ENOENT ? RecordRead::Missing : RecordRead::Unusable;
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxRecordBytes)
        return RecordRead::Unusable;
    // Not blocking and not through a link: what stands there may have changed since the look.
    const int fd = ::open(enc(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return RecordRead::Unusable;
    QByteArray bytes;
    bool whole = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxRecordBytes;
    if (whole) {
        bytes.resize(qsizetype(st.st_size) + 1);
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                whole = whole && n == 0;
                break;
            }
            got += n;
        }
        // Grown past its length since the look: not read on.
        whole = whole && got <= st.st_size;
        bytes.truncate(got);
    }
    ::close(fd);
    if (!whole)
        return RecordRead::Unusable;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first() != kHeader)
        return RecordRead::Unusable;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() != 5 || (fields[0] != "D" && fields[0] != "F" && fields[0] != "P"))
            continue;
        const QString relative = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[4]));
        // A path the unfinished make was writing stays pending whatever it noted of it since.
        if (const auto it = record.constFind(relative); it != record.constEnd() && it->pending)
            continue;
        if (fields[0] != "F") {
            record.insert(relative, Stamp{fields[0] == "D", 0, 0, 0, fields[0] == "P"});
            continue;
        }
        bool sized = false, timed = false, numbered = false;
        const Stamp stamp{false, fields[1].toLongLong(&sized), fields[2].toLongLong(&timed),
                          fields[3].toULongLong(&numbered), false};
        if (sized && timed && numbered)
            record.insert(relative, stamp); // a later line (the make's final one) wins
    }
    return RecordRead::Found;
}

QByteArray recordHeader()
{
    return kHeader + '\n';
}

QByteArray recordLine(const QString& relative, const Stamp& stamp)
{
    const QByteArray path = relative.toUtf8().toPercentEncoding("/");
    if (stamp.pending)
        return "P\t\t\t\t" + path + '\n';
    if (stamp.folder)
        return "D\t\t\t\t" + path + '\n';
    return "F\t" + QByteArray::number(stamp.size) + '\t' + QByteArray::number(stamp.mtime) + '\t' +
           QByteArray::number(stamp.inode) + '\t' + path + '\n';
}

bool isRecordOf(const MadeScope& scope, const QString& path)
{
    return QDir::cleanPath(path) == QDir::cleanPath(scope.recordPath);
}

QString scopedRelative(const MadeScope& scope, const QString& path)
{
    const QString relative = QDir(scope.folder).relativeFilePath(path);
    if (relative.isEmpty() || relative == QLatin1String(".") || relative.startsWith(QLatin1String("../")) ||
        relative == QLatin1String("..") || QDir::isAbsolutePath(relative) || isRecordOf(scope, path) ||
        isDrawnTemporaryName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)))
        return QString();
    const QString entry = relative.section(QLatin1Char('/'), 0, 0);
    if ((!scope.names.isEmpty() && !scope.names.contains(entry)) ||
        (scope.visibleOnly && entry.startsWith(QLatin1Char('.'))))
        return QString();
    return relative;
}

QString notMadeReason()
{
    return QStringLiteral("このプログラムで作成したものではないため、削除できません。");
}

QString unseenReason(int err)
{
    return QStringLiteral("中を確かめられないため、削除できません。") + QStringLiteral("\r\n") + systemReasonText(err);
}

} // namespace madefile

using namespace madefile;

namespace {

// True when the folder is the root of a file system (a disk's, mounted there).
bool isMountRoot(const QString& folder)
{
    struct stat here = {}, above = {};
    return ::stat(QFile::encodeName(folder).constData(), &here) == 0 &&
           ::stat(QFile::encodeName(childPath(folder, QStringLiteral(".."))).constData(), &above) == 0 &&
           (here.st_dev != above.st_dev || here.st_ino == above.st_ino);
}

// The scope's entries that are there: the named ones, or every entry of the folder; never the
// record, a temporary the program drew (a bin of an earlier make is cleaned by its record) or
// the file system's own root-owned "lost+found" at a disk's root.
QStringList presentEntries(const MadeScope& scope, const QStringList& names)
{
    QStringList present;
    const bool mountRoot = isMountRoot(scope.folder);
    for (const QString& name : names) {
        const QString path = childPath(scope.folder, name);
        struct stat st = {};
        const bool there = ::lstat(QFile::encodeName(path).constData(), &st) == 0 || errno != ENOENT;
        const bool systems = mountRoot && name == QLatin1String("lost+found") && S_ISDIR(st.st_mode) && st.st_uid == 0;
        if (!there || systems || isDrawnTemporaryName(name) ||
            (scope.visibleOnly && name.startsWith(QLatin1Char('.'))) || isRecordOf(scope, path))
            continue;
        present << path;
    }
    return present;
}

// Goes through the entries, counting them. With a record it ends at the first entry the
// record does not prove the maker's (the check is then Foreign); either way it collects what
// may go. A folder its owner cannot list, or an entry that cannot be looked at, is counted as
// something there: it is never taken for empty.
struct Walk
{
    const MadeScope& scope;
    const QHash<QString, Stamp>* record = nullptr; // null: only counting
    MadeCheck& check;

    QString relative(const QString& path) const { return QDir(scope.folder).relativeFilePath(path); }

    // True below a path the maker was writing whole when it stopped (a folder's copy): what
    // stands there is its partial output.
    bool underPending(const QString& path) const
    {
        QString above = relative(path);
        for (qsizetype cut = above.lastIndexOf(QLatin1Char('/')); cut > 0; cut = above.lastIndexOf(QLatin1Char('/'))) {
            above.truncate(cut);
            const auto it = record->constFind(above);
            if (it != record->constEnd() && it->pending)
                return true;
        }
        return false;
    }

    // Ends the walk: the entry is not the maker's to delete, for the reason given.
    bool stopAsForeign(const QString& path, const QString& why)
    {
        check.state = MadeCheck::Foreign;
        check.foreign = path;
        check.why = why;
        return false;
    }

    bool unseen(const QString& path, int err)
    {
        ++check.files;
        return !record || stopAsForeign(path, unseenReason(err));
    }

    bool visit(const QString& path)
    {
        struct stat st = {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return errno == ENOENT || unseen(path, errno); // gone meanwhile: nothing there
        const bool folder = S_ISDIR(st.st_mode);
        // A temporary a killed make left in a folder the record proved the maker's.
        if (record && S_ISREG(st.st_mode) && isDrawnTemporaryName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1))) {
            check.provedFiles << path;
            return true;
        }
        // A folder its owner closed is not looked into, by root neither.
        if (folder && (st.st_mode & (S_IRUSR | S_IXUSR)) != (S_IRUSR | S_IXUSR))
            return unseen(path, EACCES);
        if (folder)
            ++check.folders;
        else
            ++check.files;
        if (record && !underPending(path)) {
            const auto it = record->constFind(relative(path));
            const std::optional<Stamp> now = stampOf(st);
            if (it == record->constEnd() || !now || (!it->pending && now->folder != it->folder))
                return stopAsForeign(path, notMadeReason());
            if (!it->pending && *now != *it)
                return stopAsForeign(path, QStringLiteral("作成した後で変更されているため、削除できません。"));
            if (!(st.st_mode & S_IWUSR))
                return stopAsForeign(path, folder ? QStringLiteral("読み取り専用のフォルダのため削除できません。")
                                                  : QStringLiteral("読み取り専用のファイルのため削除できません。"));
        }
        (folder ? check.provedFolders : check.provedFiles) << path;
        if (!folder)
            return true;
        QStringList names;
        if (const int err = listFolder(path, names))
            return unseen(path, err);
        for (const QString& name : std::as_const(names)) {
            const QString child = childPath(path, name);
            if (!isRecordOf(scope, child) && !visit(child))
                return false;
        }
        return true;
    }
};

} // namespace

MadeScope WholeFolderScope(const QString& folder)
{
    return MadeScope{folder, childPath(folder, QLatin1String(kMadeRecordName)), {}, false};
}

MadeCheck CheckMadeFiles(const MadeScope& scope)
{
    MadeCheck check;
    QStringList names = scope.names;
    if (names.isEmpty()) {
        if (const int err = listFolder(scope.folder, names); err != 0 && err != ENOENT) {
            check.state = MadeCheck::Foreign;
            check.foreign = scope.folder;
            check.why = unseenReason(err);
            return check;
        }
    }
    check.present = presentEntries(scope, names);
    if (check.present.isEmpty())
        return check;
    QHash<QString, Stamp> record;
    if (readRecord(scope.recordPath, record) != RecordRead::Found) {
        Walk counter{scope, nullptr, check};
        for (const QString& path : std::as_const(check.present))
            counter.visit(path);
        // Empty folders its owner can list are nothing anybody could lose.
        check.state = check.files == 0 ? MadeCheck::DeleteWithoutAsking : MadeCheck::Unrecorded;
        if (check.state == MadeCheck::Unrecorded) {
            check.provedFiles.clear();
            check.provedFolders.clear();
        }
        return check;
    }
    Walk walk{scope, &record, check};
    for (const QString& path : std::as_const(check.present)) {
        if (!walk.visit(path)) {
            check.provedFiles.clear();
            check.provedFolders.clear();
            return check;
        }
    }
    check.state = MadeCheck::Made;
    return check;
}

MadeNotes::~MadeNotes() = default;

MadeNotes::MadeNotes(const MadeNotes& other) : m_paths(other.paths()) {}

MadeNotes& MadeNotes::operator=(const MadeNotes& other)
{
    if (this != &other) {
        const QSet<QString> paths = other.paths();
        const std::lock_guard lock(m_lock);
        m_paths = paths;
    }
    return *this;
}

void MadeNotes::note(const QString& path)
{
    const std::lock_guard lock(m_lock);
    m_paths.insert(QDir::cleanPath(path));
    if (m_scope)
        appendToRecord(QDir::cleanPath(path), false);
}

void MadeNotes::expect(const QString& path)
{
    const std::lock_guard lock(m_lock);
    if (m_scope)
        appendToRecord(QDir::cleanPath(path), true);
}

void MadeNotes::appendToRecord(const QString& path, bool pending)
{
    const QString relative = scopedRelative(*m_scope, path);
    const std::optional<Stamp> stamp = relative.isEmpty() ? std::nullopt
                                       : pending          ? std::optional<Stamp>(Stamp{})
                                                          : stampAt(path);
    if (!stamp)
        return;
    // Appended as it comes, no flush: the files it proves are not flushed either. A record
    // that cannot be added to leaves the file unproved, which only ever keeps it.
    const int fd = ::open(QFile::encodeName(m_scope->recordPath).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    struct stat st = {};
    QByteArray line = recordLine(relative, pending ? Stamp{false, 0, 0, 0, true} : *stamp);
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (st.st_size == 0)
            line.prepend(recordHeader());
        qsizetype done = 0;
        while (done < line.size()) {
            const ssize_t n = ::write(fd, line.constData() + done, size_t(line.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
    }
    ::close(fd);
}

void MadeNotes::add(const MadeNotes& other)
{
    for (const QString& path : other.paths())
        note(path);
}

QSet<QString> MadeNotes::paths() const
{
    const std::lock_guard lock(m_lock);
    return m_paths;
}

QString RecordMadeFiles(const MadeScope& scope, const MadeNotes& notes)
{
    // Relative path to stamp, as things stand now.
    QMap<QString, Stamp> made;
    auto take = [&](const QString& relative, std::optional<Stamp> recorded) {
        const std::optional<Stamp> now = stampAt(childPath(scope.folder, relative));
        if (now && (!recorded || *recorded == *now))
            made.insert(relative, *now);
    };
    QHash<QString, Stamp> before;
    readRecord(scope.recordPath, before);
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (!scopedRelative(scope, childPath(scope.folder, it.key())).isEmpty())
            take(it.key(), it->pending ? std::nullopt : std::optional<Stamp>(it.value()));
    }
    for (const QString& path : notes.paths()) {
        if (const QString relative = scopedRelative(scope, path); !relative.isEmpty())
            take(relative, std::nullopt);
    }
    // A copy carries its source's hidden mark into the list of the folder it lands in: in a
    // folder the maker made, a list that names only entries the maker made is its own too.
    QStringList lists;
    for (auto it = made.constBegin(); it != made.constEnd(); ++it) {
        const QStringList names = it->folder ? hiddenList(childPath(scope.folder, it.key())) : QStringList();
        if (!names.isEmpty() && std::all_of(names.begin(), names.end(), [&](const QString& name) {
                return made.contains(it.key() + QLatin1Char('/') + name);
            }))
            lists << it.key() + QStringLiteral("/.hidden");
    }
    for (const QString& list : lists)
        take(list, std::nullopt);
    QByteArray text = recordHeader();
    for (auto it = made.constBegin(); it != made.constEnd(); ++it)
        text += recordLine(it.key(), *it);
    if (writeFileAtomically(scope.recordPath, text))
        return QString();
    return scope.recordPath + kCrLf + lastWriteFailure();
}

QString MadeRefusalText(const MadeCheck& check)
{
    return check.foreign + kCrLf + kCrLf + check.why + kCrLf +
           QStringLiteral("このプログラムで作成したファイルだけが削除されます。") + kCrLf +
           QStringLiteral("このファイルまたはフォルダを移すか、別のフォルダを指定してください。");
}

QString UnrecordedQuestionText(const MadeCheck& check, const QStringList& named)
{
    return named.join(kCrLf) + kCrLf + kCrLf + QStringLiteral("ここにはこのプログラムで作成した記録がありません。") +
           kCrLf +
           QStringLiteral("ファイル %1 個とフォルダ %2 個をごみ箱に移動して作成します。")
               .arg(check.files)
               .arg(check.folders) +
           kCrLf + kCrLf + QStringLiteral("よろしいですか？");
}

QString TrashUnrecorded(const MadeCheck& check)
{
    for (const QString& path : check.present) {
        if (const FsResult moved = moveToTrash(path); !moved.ok())
            return QStringLiteral("ごみ箱に移動できませんでした。") + kCrLf + failureNaming(path, moved, kCrLf);
    }
    return QString();
}

bool AskToTrashUnrecorded(const MadeCheck& check, const QStringList& named, const QString& title, QString* failure)
{
    failure->clear();
    if (msgBox(UnrecordedQuestionText(check, named), MsgButtons::OKCancel, title, MsgIcon::Exclamation, 2) !=
        MsgResult::OK)
        return false;
    *failure = TrashUnrecorded(check);
    return failure->isEmpty();
}

} // namespace zv
