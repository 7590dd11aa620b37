#include "app/foundation/maderecord.h"

#include "app/foundation/asidedeletion.h"

#include "platform/fs/attributes.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace zv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QByteArray kHeader = "zvmade 1";
constexpr qint64 kFolder = -1;

// The entries of a folder, hidden ones too, by name.
QFileInfoList entriesOf(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
}

bool isRecord(const QString& path, const MadeScope& scope)
{
    return QDir::cleanPath(path) == QDir::cleanPath(scope.recordPath);
}

// The scope's entries that are there: the named ones, or every entry of the folder; never
// the record or a temporary of the program's.
QStringList presentEntries(const MadeScope& scope)
{
    QStringList names = scope.names;
    if (names.isEmpty()) {
        for (const QFileInfo& e : entriesOf(scope.folder))
            names << e.fileName();
    }
    QStringList present;
    for (const QString& name : names) {
        const QString path = childPath(scope.folder, name);
        if (isLeftoverName(name) || (scope.visibleOnly && name.startsWith(QLatin1Char('.'))) || isRecord(path, scope) ||
            !pathExists(path))
            continue;
        present << path;
    }
    return present;
}

// The record: relative path to size (kFolder for a folder); empty when there is none or it
// cannot be read as one.
QHash<QString, qint64> readRecord(const QString& path, bool* found)
{
    QHash<QString, qint64> record;
    *found = false;
    QFile file(path);
    if (QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly))
        return record;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != kHeader)
        return record;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() != 3)
            continue;
        bool ok = true;
        const qint64 size = fields[0] == "D" ? kFolder : fields[1].toLongLong(&ok);
        if (ok && (fields[0] == "D" || fields[0] == "F"))
            record.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(fields[2])), size);
    }
    *found = true;
    return record;
}

struct Walk
{
    const MadeScope& scope;
    const QHash<QString, qint64>* record = nullptr; // null: only counting
    MadeCheck& check;

    QString relative(const QString& path) const { return QDir(scope.folder).relativeFilePath(path); }

    bool refuse(const QString& path, const QString& why)
    {
        check.state = MadeCheck::Foreign;
        check.foreign = path;
        check.why = why;
        return false;
    }

    // Counts the entry (and what a folder holds); with a record, false at the first that the
    // record does not prove to be the maker's.
    bool visit(const QString& path)
    {
        const QFileInfo info(path);
        // A temporary of a killed make is the maker's; a merge backup's name may be a user's.
        if (record && isDisposableLeftover(path))
            return true;
        const bool folder = info.isDir() && !info.isSymLink();
        if (folder)
            ++check.folders;
        else
            ++check.files;
        if (record) {
            const auto it = record->constFind(relative(path));
            if (it == record->constEnd() || (folder != (*it == kFolder)) || (!folder && !info.isFile()))
                return refuse(path, QStringLiteral("このプログラムで作成したものではないため、削除できません。"));
            if (!folder && info.size() != *it)
                return refuse(path, QStringLiteral("作成した後で変更されているため、削除できません。"));
            if (!folder && !info.permission(QFileDevice::WriteOwner))
                return refuse(path, QStringLiteral("読み取り専用のファイルのため削除できません。"));
        }
        if (!folder)
            return true;
        if (!info.isReadable() || !info.isExecutable())
            return !record || refuse(path, systemReasonText(EACCES));
        for (const QFileInfo& e : entriesOf(path)) {
            if (!isRecord(e.absoluteFilePath(), scope) && !visit(e.absoluteFilePath()))
                return false;
        }
        return true;
    }
};

} // namespace

MadeScope WholeFolderScope(const QString& folder)
{
    return MadeScope{folder, childPath(folder, QStringLiteral(".zvmade")), {}, false};
}

MadeCheck CheckMadeFiles(const MadeScope& scope)
{
    MadeCheck check;
    check.present = presentEntries(scope);
    // Empty folders only are nothing anybody could lose.
    MadeCheck counted;
    Walk counter{scope, nullptr, counted};
    for (const QString& path : check.present)
        counter.visit(path);
    check.files = counted.files;
    check.folders = counted.folders;
    if (check.present.isEmpty())
        return check;
    bool found = false;
    const QHash<QString, qint64> record = readRecord(scope.recordPath, &found);
    if (!found) {
        check.state = counted.files == 0 ? MadeCheck::Nothing : MadeCheck::Unrecorded;
        return check;
    }
    MadeCheck proved;
    Walk walk{scope, &record, proved};
    for (const QString& path : check.present) {
        if (!walk.visit(path)) {
            check.state = MadeCheck::Foreign;
            check.foreign = proved.foreign;
            check.why = proved.why;
            return check;
        }
    }
    check.state = MadeCheck::Made;
    return check;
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
    m_paths.insert(QDir::cleanPath(path));
}

void MadeNotes::add(const MadeNotes& other)
{
    const QSet<QString> paths = other.paths();
    const std::lock_guard lock(m_lock);
    m_paths.unite(paths);
}

QSet<QString> MadeNotes::paths() const
{
    const std::lock_guard lock(m_lock);
    return m_paths;
}

namespace {

// The path relative to the scope's folder when it lies inside one of the scope's entries
// (never the record or a temporary); empty otherwise.
QString scopedRelative(const MadeScope& scope, const QString& path)
{
    const QString relative = QDir(scope.folder).relativeFilePath(path);
    if (relative.isEmpty() || relative == QLatin1String(".") || relative.startsWith(QLatin1String("../")) ||
        relative == QLatin1String("..") || QDir::isAbsolutePath(relative) || isRecord(path, scope) ||
        isLeftoverName(QFileInfo(path).fileName()))
        return QString();
    const QString entry = relative.section(QLatin1Char('/'), 0, 0);
    if ((!scope.names.isEmpty() && !scope.names.contains(entry)) ||
        (scope.visibleOnly && entry.startsWith(QLatin1Char('.'))))
        return QString();
    return relative;
}

} // namespace

QString RecordMadeFiles(const MadeScope& scope, const MadeNotes& notes)
{
    // Relative path to size (kFolder for a folder), as things stand now.
    QMap<QString, qint64> made;
    auto take = [&](const QString& relative, std::optional<qint64> recorded) {
        const QFileInfo info(childPath(scope.folder, relative));
        if (info.isSymLink())
            return;
        if (info.isDir() && (!recorded || *recorded == kFolder))
            made.insert(relative, kFolder);
        else if (info.isFile() && (!recorded || *recorded == info.size()))
            made.insert(relative, info.size());
    };
    bool found = false;
    const QHash<QString, qint64> before = readRecord(scope.recordPath, &found);
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (!scopedRelative(scope, childPath(scope.folder, it.key())).isEmpty())
            take(it.key(), it.value());
    }
    for (const QString& path : notes.paths()) {
        if (const QString relative = scopedRelative(scope, path); !relative.isEmpty())
            take(relative, std::nullopt);
    }
    // A copy carries its source's hidden mark into the list of the folder it lands in: in a
    // folder the maker made, a list that names only entries the maker made is its own too.
    QStringList lists;
    for (auto it = made.constBegin(); it != made.constEnd(); ++it) {
        const QStringList names = *it == kFolder ? hiddenList(childPath(scope.folder, it.key())) : QStringList();
        if (!names.isEmpty() && std::all_of(names.begin(), names.end(), [&](const QString& name) {
                return made.contains(it.key() + QLatin1Char('/') + name);
            }))
            lists << it.key() + QStringLiteral("/.hidden");
    }
    for (const QString& list : lists)
        take(list, std::nullopt);
    QByteArray text = kHeader + '\n';
    for (auto it = made.constBegin(); it != made.constEnd(); ++it) {
        const QByteArray relative = it.key().toUtf8().toPercentEncoding("/");
        if (*it == kFolder)
            text += "D\t\t" + relative + '\n';
        else
            text += "F\t" + QByteArray::number(*it) + '\t' + relative + '\n';
    }
    if (writeFileAtomically(scope.recordPath, text))
        return QString();
    return scope.recordPath + kCrLf + lastWriteFailure();
}

namespace {

bool proves(const MadeCheck& check)
{
    return check.state == MadeCheck::Made || check.state == MadeCheck::Nothing;
}

// The entries that may go now, or none with the refusal. The check the caller acted on may be
// old (a question stood open between): what came since is checked again, so it never goes
// unproved with the rest.
std::optional<QStringList> provedEntries(const MadeScope& scope, const MadeCheck& check, FsResult* refusal,
                                         QString* failedPath)
{
    const MadeCheck now = proves(check) ? CheckMadeFiles(scope) : check;
    if (proves(now))
        return now.present;
    const QString named = now.foreign.isEmpty() ? now.present.value(0) : now.foreign;
    if (failedPath)
        *failedPath = named;
    *refusal = FsResult::fromErrno(EPERM, named);
    return std::nullopt;
}

// The record goes last, when it is still there (it may have been inside an entry that went).
FsResult removeRecord(const MadeScope& scope)
{
    return pathExists(scope.recordPath) ? deleteTree(scope.recordPath) : FsResult::success();
}

} // namespace

FsResult DeleteMadeFiles(const MadeScope& scope, const MadeCheck& check, QString* failedPath)
{
    FsResult first;
    const std::optional<QStringList> entries = provedEntries(scope, check, &first, failedPath);
    if (!entries)
        return first;
    for (const QString& path : *entries) {
        if (const FsResult removed = deleteTree(path); !removed.ok() && first.ok()) {
            first = removed;
            if (failedPath)
                *failedPath = path;
        }
    }
    if (!first.ok())
        return first;
    const FsResult removed = removeRecord(scope);
    if (!removed.ok() && failedPath)
        *failedPath = scope.recordPath;
    return removed;
}

FsResult TakeMadeFilesAside(const MadeScope& scope, const MadeCheck& check, AsideDeletion& aside, QString* failedPath)
{
    FsResult refusal;
    const std::optional<QStringList> entries = provedEntries(scope, check, &refusal, failedPath);
    if (!entries)
        return refusal;
    for (const QString& path : *entries + QStringList{scope.recordPath}) {
        if (path == scope.recordPath && !pathExists(path))
            continue;
        if (const FsResult taken = aside.take(path); !taken.ok()) {
            if (failedPath)
                *failedPath = path;
            return taken;
        }
    }
    aside.start();
    return FsResult::success();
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
