#include "app/foundation/madefiles/maderecord.h"

#include "app/foundation/madefiles/maderecordfile.h"

#include "platform/fs/attributes.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/threads/windowwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

const QByteArray kHeader = "zvmade 3";
// The kind before: no change times, and a pending line that knew nothing of its entry.
const QByteArray kOlderHeader = "zvmade 2";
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
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode))
        return std::nullopt;
    return Stamp{fs::entryIdentity(st)};
}

std::optional<Stamp> stampAt(const QString& path)
{
    struct stat st = {};
    if (::lstat(enc(path).constData(), &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

bool provesEntry(const Stamp& recorded, const Stamp& now, bool pendingProves)
{
    if (!recorded.identified || recorded.folder() != now.folder())
        return false;
    if (recorded.pending && !recorded.folder() && !pendingProves)
        return false;
    // The older record named a folder without its inode: any folder there.
    if (recorded.folder() && recorded.identity.inode == 0)
        return true;
    return fs::entryMatches(recorded.identity, now.identity);
}

bool anyProves(const RecordedStamps& recorded, const Stamp& now, bool pendingProves)
{
    return std::any_of(recorded.begin(), recorded.end(),
                       [&](const Stamp& s) { return provesEntry(s, now, pendingProves); });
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

namespace {

// One line of the record, or none when it is no line of its kind.
std::optional<std::pair<QString, Stamp>> parseLine(const QByteArray& line, bool older)
{
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != (older ? 5 : 6))
        return std::nullopt;
    const QByteArray& kind = fields[0];
    if (kind != "D" && kind != "F" && kind != "P")
        return std::nullopt;
    const QString relative = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.last()));
    bool sized = false, timed = false, numbered = false, changed = false;
    Stamp stamp;
    fs::EntryIdentity& id = stamp.identity;
    id.state = fs::EntryIdentity::State::Present;
    id.type = kind == "D" ? 'd' : 'f';
    id.size = fields[1].toLongLong(&sized);
    id.modifiedNs = fields[2].toLongLong(&timed);
    id.inode = fields[3].toULongLong(&numbered);
    id.changedNs = older ? 0 : fields[4].toLongLong(&changed);
    stamp.pending = kind == "P";
    if (kind == "D") {
        // The older record named a folder without its inode: any folder there.
        id.inode = numbered ? id.inode : 0;
        id.size = id.modifiedNs = id.changedNs = 0;
        return std::pair{relative, stamp};
    }
    if (kind == "P") {
        // Before the make wrote anything, nothing was known of the entry; once the temporary
        // about to take the name was written, its identity but the change time its rename sets.
        stamp.identified = !older && sized && timed && numbered;
        if (!stamp.identified)
            id.size = id.modifiedNs = 0, id.inode = 0;
        id.changedNs = 0;
        return std::pair{relative, stamp};
    }
    // A change time of 0 would be taken for none recorded.
    if (id.changedNs == 0 && !older)
        return std::nullopt;
    if (!sized || !timed || !numbered || (!older && !changed))
        return std::nullopt;
    return std::pair{relative, stamp};
}

} // namespace

RecordRead readRecord(const QString& path, QHash<QString, RecordedStamps>& record)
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
    if (lines.isEmpty() || (lines.first() != kHeader && lines.first() != kOlderHeader))
        return RecordRead::Unusable;
    const bool older = lines.first() == kOlderHeader;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto line = parseLine(lines[i], older);
        if (!line)
            continue;
        RecordedStamps& stamps = record[line->first];
        // A finished line is the later word on its path: the pending ones before it, written
        // while the entry was on its way, prove nothing beside it (one knows no change time).
        if (!line->second.pending)
            stamps.removeIf([](const Stamp& s) { return s.pending; });
        stamps.append(line->second);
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
    if (stamp.pending && !stamp.identified)
        return "P\t\t\t\t\t" + path + '\n';
    const fs::EntryIdentity& id = stamp.identity;
    if (stamp.folder())
        return "D\t\t\t" + QByteArray::number(id.inode) + "\t\t" + path + '\n';
    const QByteArray identity = QByteArray::number(id.size) + '\t' + QByteArray::number(id.modifiedNs) + '\t' +
                                QByteArray::number(id.inode) + '\t';
    if (stamp.pending)
        return "P\t" + identity + '\t' + path + '\n';
    return "F\t" + identity + QByteArray::number(id.changedNs) + '\t' + path + '\n';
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

QString changedReason()
{
    return QStringLiteral("作成した後で変更されているため、削除できません。");
}

QString interruptedReason()
{
    return QStringLiteral("作成の途中で中断されたため、このプログラムで作成したものか確かめられません。");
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
// what cannot be looked into: it is never taken for empty. A record proves the entries it
// names, each as it recorded it, never what later appeared below them: a path an interrupted
// make was about to write proves a folder standing there (which goes only once empty), a file
// only as the temporary that was to take its name.
struct Walk
{
    const MadeScope& scope;
    const QHash<QString, RecordedStamps>* record = nullptr; // null: only counting
    MadeCheck& check;

    QString relative(const QString& path) const { return QDir(scope.folder).relativeFilePath(path); }

    // The entry is not the maker's to delete, for the reason given: it is refused, and the walk
    // goes on beside it (not into it), so that one answer names everything refused.
    bool refuse(const QString& path, const QString& why)
    {
        if (check.state != MadeCheck::Foreign) {
            check.state = MadeCheck::Foreign;
            check.foreign = path;
            check.why = why;
        }
        check.refused.append({path, why});
        return true;
    }

    bool unseen(const QString& path, int err)
    {
        check.unseen << path;
        return !record || refuse(path, unseenReason(err));
    }

    // A folder's list of hidden marks that a copy carried in beside the maker's own files: it
    // names only entries the record proves there.
    bool isListOfMade(const QString& path) const
    {
        const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
        const QString above = relative(folder);
        const QStringList names = hiddenList(folder);
        return !names.isEmpty() && std::all_of(names.begin(), names.end(), [&](const QString& name) {
            return record->contains(above == QLatin1String(".") ? name : above + QLatin1Char('/') + name);
        });
    }

    // Why the record does not prove the entry, or empty when it does.
    QString notProved(const QString& path, const struct stat& st) const
    {
        const std::optional<Stamp> now = stampOf(st);
        const auto it = record->constFind(relative(path));
        if (it == record->constEnd()) {
            const bool list = now && !now->folder() && path.endsWith(QLatin1String("/.hidden")) && isListOfMade(path);
            return list ? QString() : notMadeReason();
        }
        if (!now)
            return notMadeReason();
        if (anyProves(*it, *now, scope.aside))
            return QString();
        // A folder the make was about to make: the folder, not what came into it since. A file
        // the make stopped placing, or knew nothing of yet, cannot be told from a user's.
        const bool knownNothing = std::all_of(it->begin(), it->end(), [](const Stamp& s) { return !s.identified; });
        const bool onlyPending = std::all_of(it->begin(), it->end(), [](const Stamp& s) { return s.pending; });
        if (knownNothing || (onlyPending && !now->folder()))
            return now->folder() ? QString() : interruptedReason();
        const bool sameKind = std::any_of(it->begin(), it->end(),
                                          [&](const Stamp& s) { return s.identified && s.folder() == now->folder(); });
        return sameKind ? changedReason() : notMadeReason();
    }

    bool visit(const QString& path)
    {
        struct stat st = {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return errno == ENOENT || unseen(path, errno); // gone meanwhile: nothing there
        const bool folder = S_ISDIR(st.st_mode);
        // A temporary a killed make left in a folder the record proved the maker's (a file it
        // wrote, or the folder's list of hidden marks on its way).
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (record && S_ISREG(st.st_mode) &&
            (isDrawnTemporaryName(name) || path == hiddenListTemporaryName(path.left(path.lastIndexOf('/'))))) {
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
        if (record) {
            // A recorded entry made read-only says so (the change of mode changed it too).
            if (!(st.st_mode & S_IWUSR) && record->contains(relative(path)))
                return refuse(path, folder ? QStringLiteral("読み取り専用のフォルダのため削除できません。")
                                           : QStringLiteral("読み取り専用のファイルのため削除できません。"));
            if (const QString why = notProved(path, st); !why.isEmpty())
                return refuse(path, why);
        }
        (folder ? check.provedFolders : check.provedFiles) << path;
        if (!folder)
            return true;
        QStringList names;
        if (const int err = listFolder(path, names)) {
            --check.folders;
            return unseen(path, err);
        }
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

namespace {

MadeCheck checkNow(const MadeScope& scope)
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
    QHash<QString, RecordedStamps> record;
    if (readRecord(scope.recordPath, record) != RecordRead::Found) {
        Walk counter{scope, nullptr, check};
        for (const QString& path : std::as_const(check.present))
            counter.visit(path);
        // Empty folders its owner can list are nothing anybody could lose.
        check.state =
            check.files == 0 && check.unseen.isEmpty() ? MadeCheck::DeleteWithoutAsking : MadeCheck::Unrecorded;
        if (check.state == MadeCheck::Unrecorded) {
            check.provedFiles.clear();
            check.provedFolders.clear();
        }
        return check;
    }
    Walk walk{scope, &record, check};
    for (const QString& path : std::as_const(check.present))
        walk.visit(path);
    if (check.state == MadeCheck::Foreign) {
        check.provedFiles.clear();
        check.provedFolders.clear();
        return check;
    }
    check.state = MadeCheck::Made;
    return check;
}

} // namespace

MadeCheck CheckMadeFiles(const MadeScope& scope)
{
    // A large record or tree takes its time: the window paints and answers meanwhile.
    MadeCheck check;
    WindowWork work;
    runBesideWindow(work, [&] { check = checkNow(scope); });
    return check;
}

namespace {

// The makes under way, for the witness of the renames that put their files in place.
std::mutex g_makesLock;
QList<MadeNotes*> g_makes;

} // namespace

void MadeNotes::witnessRename(const QString& temporary, const QString& target)
{
    const std::lock_guard makes(g_makesLock);
    for (MadeNotes* notes : std::as_const(g_makes))
        notes->aboutToPlace(temporary, target);
}

void MadeNotes::witnessPlaced(const QString& target)
{
    const std::lock_guard makes(g_makesLock);
    for (MadeNotes* notes : std::as_const(g_makes))
        notes->placed(target);
}

bool MadeNotes::expectedLocked(const QString& path) const
{
    // The path itself, or one below a folder the make writes whole (a folder's copy).
    for (QString above = path; above.size() > m_scope->folder.size();
         above.truncate(qMax<qsizetype>(0, above.lastIndexOf(QLatin1Char('/')))))
        if (m_expected.contains(above))
            return true;
    return false;
}

void MadeNotes::aboutToPlace(const QString& temporary, const QString& target)
{
    const std::lock_guard lock(m_lock);
    const QString path = QDir::cleanPath(target);
    if (!m_scope || !expectedLocked(path))
        return;
    std::optional<Stamp> stamp = stampAt(temporary);
    if (!stamp || stamp->folder())
        return;
    // The rename about to come sets the change time: the rest is the entry's identity.
    stamp->pending = true;
    stamp->identity.changedNs = 0;
    m_placing.insert(path, stamp->identity.inode);
    appendToRecord(path, *stamp);
}

void MadeNotes::placed(const QString& target)
{
    const std::lock_guard lock(m_lock);
    const QString path = QDir::cleanPath(target);
    const auto placing = m_placing.constFind(path);
    if (!m_scope || placing == m_placing.cend())
        return;
    const quint64 inode = *placing;
    m_placing.erase(placing);
    // The file stands: its change time is known now, and its finished line outvotes the
    // pending one, which alone would prove whatever of its size and time came there later.
    const std::optional<Stamp> stamp = stampAt(path);
    if (stamp && !stamp->folder() && stamp->identity.inode == inode)
        appendToRecord(path, *stamp);
}

void MadeNotes::begin(const MadeScope& scope)
{
    {
        const std::lock_guard lock(m_lock);
        m_scope = std::make_unique<MadeScope>(scope);
    }
    setRenameWitness(&MadeNotes::witnessRename);
    setPlacedWitness(&MadeNotes::witnessPlaced);
    const std::lock_guard makes(g_makesLock);
    if (!g_makes.contains(this))
        g_makes.append(this);
}

MadeNotes::~MadeNotes()
{
    const std::lock_guard makes(g_makesLock);
    g_makes.removeAll(this);
}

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
    const QString clean = QDir::cleanPath(path);
    m_paths.insert(clean);
    if (!m_scope)
        return;
    if (const std::optional<Stamp> stamp = stampAt(clean))
        appendToRecord(clean, *stamp);
}

void MadeNotes::expect(const QString& path)
{
    const std::lock_guard lock(m_lock);
    if (!m_scope)
        return;
    const QString clean = QDir::cleanPath(path);
    m_expected.insert(clean);
    Stamp nothingKnown;
    nothingKnown.pending = true;
    nothingKnown.identified = false;
    appendToRecord(clean, nothingKnown);
}

void MadeNotes::appendToRecord(const QString& path, const Stamp& stamp)
{
    const QString relative = scopedRelative(*m_scope, path);
    if (relative.isEmpty())
        return;
    // Appended as it comes, no flush: the files it proves are not flushed either. A record
    // that cannot be added to leaves the file unproved, which only ever keeps it.
    const int fd = ::open(QFile::encodeName(m_scope->recordPath).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    struct stat st = {};
    QByteArray line = recordLine(relative, stamp);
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
    auto take = [&](const QString& relative, const RecordedStamps* recorded) {
        const std::optional<Stamp> now = stampAt(childPath(scope.folder, relative));
        if (!now)
            return;
        // A path the make was about to write and knew nothing of proves only a folder.
        const bool knownNothing =
            recorded && std::all_of(recorded->begin(), recorded->end(), [](const Stamp& s) { return !s.identified; });
        if (!recorded || anyProves(*recorded, *now, scope.aside) || (knownNothing && now->folder()))
            made.insert(relative, *now);
    };
    QHash<QString, RecordedStamps> before;
    readRecord(scope.recordPath, before);
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (!scopedRelative(scope, childPath(scope.folder, it.key())).isEmpty())
            take(it.key(), &it.value());
    }
    for (const QString& path : notes.paths()) {
        if (const QString relative = scopedRelative(scope, path); !relative.isEmpty())
            take(relative, nullptr);
    }
    // A copy carries its source's hidden mark into the list of the folder it lands in: in a
    // folder the maker made, a list that names only entries the maker made is its own too.
    QStringList lists;
    for (auto it = made.constBegin(); it != made.constEnd(); ++it) {
        const QStringList names = it->folder() ? hiddenList(childPath(scope.folder, it.key())) : QStringList();
        if (!names.isEmpty() && std::all_of(names.begin(), names.end(), [&](const QString& name) {
                return made.contains(it.key() + QLatin1Char('/') + name);
            }))
            lists << it.key() + QStringLiteral("/.hidden");
    }
    for (const QString& list : lists)
        take(list, nullptr);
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

QString RefusedQuestionText(const MadeCheck& check)
{
    // Grouped by why, in the order met: 168 files changed by one chmod are one line and a count.
    QStringList reasons;
    QHash<QString, QStringList> byReason;
    for (const MadeCheck::Refusal& r : check.refused) {
        if (!byReason.contains(r.why))
            reasons << r.why;
        byReason[r.why] << r.path;
    }
    constexpr int kNamedPerReason = 5;
    QString text = QStringLiteral("作成先には、このプログラムで作成したものとして削除できない項目が %1 個あります。")
                       .arg(check.refused.size()) +
                   kCrLf;
    for (const QString& why : std::as_const(reasons)) {
        const QStringList& paths = byReason[why];
        text += kCrLf + why + QStringLiteral("（%1 個）").arg(paths.size()) + kCrLf;
        for (const QString& path : paths.mid(0, kNamedPerReason))
            text += QStringLiteral("  ") + path + kCrLf;
        if (paths.size() > kNamedPerReason)
            text += QStringLiteral("  …ほか %1 個").arg(paths.size() - kNamedPerReason) + kCrLf;
    }
    return text + kCrLf + QStringLiteral("これらをデスクトップのゴミ箱に移動して作成を続けますか？") + kCrLf +
           QStringLiteral("ゴミ箱からは元に戻せます。キャンセルすると何も変更せずに中止します。");
}

namespace {

// A move to the trash refused for want of a right to write: the folder the entry leaves (or a
// folder that goes, whose ".." entry changes) is read-only, as a chmod -R a-w leaves it. The
// highest such folder above the entry is the one to make writable again, named; other
// failures get nothing more.
QString readOnlyFolderAdvice(const QString& path, const FsResult& moved)
{
    if (moved.error != FsError::Permission)
        return QString();
    auto writable = [](const QString& folder) { return ::access(enc(folder).constData(), W_OK | X_OK) == 0; };
    QString folder = QFileInfo(path).absolutePath();
    if (writable(folder)) {
        if (!isFolder(path) || writable(path))
            return QString();
        folder = path;
    }
    for (QString up = QFileInfo(folder).absolutePath(); up != folder && !writable(up) && up != QStringLiteral("/");
         up = QFileInfo(folder).absolutePath())
        folder = up;
    return kCrLf + kCrLf + QStringLiteral("次のフォルダ（とその中のフォルダ）が読み取り専用になっています。") + kCrLf +
           QStringLiteral("  ") + folder + kCrLf +
           QStringLiteral("このフォルダに書き込めるように戻してから、もう一度実行してください。");
}

} // namespace

bool AskToTrashRefused(const MadeCheck& check, const QString& title, QString* failure)
{
    failure->clear();
    if (check.state != MadeCheck::Foreign)
        return false;
    // The scope's own folder, which cannot be looked into, is never offered to the trash.
    if (check.refused.isEmpty()) {
        *failure = MadeRefusalText(check);
        return false;
    }
    if (msgBox(RefusedQuestionText(check), MsgButtons::OKCancel, title, MsgIcon::Exclamation, 2) != MsgResult::OK)
        return false;
    // Hundreds of entries take their time: the window paints and answers meanwhile.
    WindowWork work;
    runBesideWindow(work, [&] {
        for (const MadeCheck::Refusal& r : check.refused) {
            // One gone meanwhile is no failure: nothing of it is left to refuse.
            if (const FsResult moved = moveToTrash(r.path); !moved.ok() && moved.error != FsError::NotFound) {
                *failure = QStringLiteral("デスクトップのゴミ箱に移動できませんでした。") + kCrLf +
                           failureNaming(r.path, moved, kCrLf) + readOnlyFolderAdvice(r.path, moved);
                return;
            }
        }
    });
    return failure->isEmpty();
}

QString UnrecordedQuestionText(const MadeCheck& check, const QStringList& named)
{
    return named.join(kCrLf) + kCrLf + kCrLf + QStringLiteral("ここにはこのプログラムで作成した記録がありません。") +
           kCrLf + QStringLiteral("ファイル %1 個とフォルダ %2 個").arg(check.files).arg(check.folders) +
           (check.unseen.isEmpty() ? QString()
                                   : QStringLiteral("、中を確かめられないフォルダ %1 個（中身は数えられません）")
                                         .arg(check.unseen.size())) +
           QStringLiteral("をごみ箱に移動して作成します。") + kCrLf +
           (check.unseen.isEmpty()
                ? QString()
                : kCrLf + QStringLiteral("中を確かめられないフォルダ:") + kCrLf + check.unseen.mid(0, 5).join(kCrLf) +
                      (check.unseen.size() > 5 ? kCrLf + QStringLiteral("…") : QString()) + kCrLf) +
           kCrLf + QStringLiteral("よろしいですか？");
}

QString TrashUnrecorded(const MadeCheck& check)
{
    for (const QString& path : check.present) {
        if (const FsResult moved = moveToTrash(path); !moved.ok())
            return QStringLiteral("ごみ箱に移動できませんでした。") + kCrLf + failureNaming(path, moved, kCrLf) +
                   readOnlyFolderAdvice(path, moved);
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
