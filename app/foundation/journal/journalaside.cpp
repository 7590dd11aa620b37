// The journals set aside that still have a job: titles to carry into an album whose drive was
// away, or an album move that stands split over two folders. An index beside them names each
// with its job and the folders it names, so that an album's opening and the start read that one
// small file, not every journal ever set aside; a journal whose job is done is retired (removed).
//
// The index is written before its journal takes the set-aside name: a kill between them leaves
// an entry for a file that is not there, which the next read drops. Journals set aside by an
// older version (no index beside them) are read once, and the index written from them.

#include "app/foundation/journal/journalidentity.h"
#include "app/foundation/journal/journalrecovery.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace zv::journal {

namespace {

// What the index reader takes: a few hundred bytes an entry.
constexpr qint64 kMaxIndexBytes = 8LL * 1024 * 1024;
constexpr qint64 kMaxAsideBytes = 64LL * 1024 * 1024;

QString indexPath(const QString& dataFolder)
{
    return journalPath(dataFolder) + QStringLiteral(".aside");
}

QByteArray encodeIndex(const QList<AsideEntry>& entries)
{
    QJsonArray list;
    for (const AsideEntry& e : entries) {
        if (e.jobs == 0)
            continue;
        QJsonObject o;
        o.insert(QStringLiteral("file"), e.file);
        o.insert(QStringLiteral("jobs"), e.jobs);
        o.insert(QStringLiteral("tree"), e.tree);
        o.insert(QStringLiteral("folders"), QJsonArray::fromStringList(e.folders));
        if (!e.awaited.isEmpty())
            o.insert(QStringLiteral("awaited"), QJsonArray::fromStringList(e.awaited));
        list.append(o);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

bool writeIndex(const QString& dataFolder, const QList<AsideEntry>& entries)
{
    return writeFileAtomically(indexPath(dataFolder), encodeIndex(entries));
}

// A journal's own flag that it waits to carry titles (what an older version went by).
bool flaggedToCarry(const QString& aside)
{
    QFile file(aside);
    if (!openRegularFile(file) || file.size() > kMaxAsideBytes)
        return false;
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("carryLater")).toBool();
}

// The set-aside journals of the data folder, by name alone.
QStringList asideFiles(const QString& dataFolder)
{
    const QString base = QFileInfo(journalPath(dataFolder)).fileName();
    return QDir(dataFolder)
        .entryList({base + QStringLiteral(".damaged-*"), base + QStringLiteral(".stopped-*")},
                   QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// No index yet (journals of an older version): each set-aside journal is read once.
QList<AsideEntry> indexFromJournals(const QString& dataFolder)
{
    QList<AsideEntry> entries;
    for (const QString& name : asideFiles(dataFolder)) {
        const QString path = childPath(dataFolder, name);
        const std::optional<OperationJournal> j = readJournalFile(path);
        if (!j)
            continue;
        int jobs = flaggedToCarry(path) ? AsideEntry::CarryLater : 0;
        // The user stopped waiting for a drive: titles may wait for an album on it, whatever its
        // mark says (one whose albums are all there gives what it can once, and is retired).
        if (name.contains(QStringLiteral(".stopped-")) && j->kind != OperationJournal::Kind::FolderCopy)
            for (const QString& folder : changedFolders(*j))
                if (!isRealFolder(folder))
                    jobs |= AsideEntry::CarryLater;
        if (j->kind == OperationJournal::Kind::AlbumMove && isFolder(j->sourceFolder) && isFolder(j->targetFolder))
            jobs |= AsideEntry::SplitMove;
        if (jobs)
            entries.append(asideEntry(name, *j, jobs));
    }
    return entries;
}

// Picture files in the folder whose names the album move's journal does not hold, among the
// kinds of its own pictures (by their extensions). What else appears there (a desktop's own
// files) is no picture and says nothing.
bool holdsOthersPictures(const QString& folder, const QSet<QString>& own, const QStringList& kinds)
{
    const QStringList files = QDir(folder).entryList(kinds, QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(files.cbegin(), files.cend(), [&](const QString& name) { return !own.contains(name); });
}

enum class Split { Stands, Finished, Not };

// The album move's recorded pictures, some still at the source and some moved to the target:
// the album stands split, and pictures of other names in either half are the user's, added to
// the album since. None left at the source, some at the target: the split is finished, unless
// the source now holds pictures of other names (another album, which never joins this one).
// The album is judged by its names: a picture of one of them saved again by an editor (its
// bytes, size and time changed) is still the album's.
Split splitOf(const OperationJournal& j)
{
    if (j.kind != OperationJournal::Kind::AlbumMove || !j.identified)
        return Split::Not;
    int left = 0, moved = 0;
    QSet<QString> sourceNames;
    QStringList kinds;
    for (const JournalFile& f : j.files) {
        if (f.picture < 0)
            continue;
        const bool atSource = isRegularFile(f.from), atTarget = isRegularFile(f.to);
        if ((!atSource && pathExists(f.from)) || (!atTarget && pathExists(f.to)))
            return Split::Not;
        left += atSource ? 1 : 0;
        moved += atTarget ? 1 : 0;
        sourceNames.insert(QFileInfo(f.from).fileName());
        if (const QString suffix = QFileInfo(f.to).suffix(); !suffix.isEmpty())
            kinds.append(QStringLiteral("*.") + suffix);
    }
    kinds.removeDuplicates();
    if (moved == 0)
        return Split::Not;
    if (left > 0)
        return Split::Stands;
    return holdsOthersPictures(j.sourceFolder, sourceNames, kinds) ? Split::Not : Split::Finished;
}

// The index's bytes hold the folder, or one above it, as a whole text of its (as JSON writes it).
bool mayName(const QByteArray& index, const QString& folder)
{
    for (QString f = QDir::cleanPath(folder); !f.isEmpty() && f != QLatin1String("/"); f = parentOf(f)) {
        const QByteArray quoted = QJsonDocument(QJsonArray{f}).toJson(QJsonDocument::Compact);
        if (index.contains(quoted.mid(1, quoted.size() - 2)))
            return true;
    }
    return false;
}

bool sameFolder(const QString& a, const QString& b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

} // namespace

AsideEntry asideEntry(const QString& file, const OperationJournal& j, int jobs)
{
    QStringList folders;
    for (const QString& f : changedFolders(j))
        folders.append(QDir::cleanPath(f));
    folders.removeDuplicates();
    return {file, jobs, j.movesFolderTree(), folders};
}

QList<AsideEntry> asideJournals(const QString& dataFolder, const QString& naming)
{
    QFile file(indexPath(dataFolder));
    if (!file.exists()) {
        // Nothing set aside: nothing to read, nothing to write.
        if (asideFiles(dataFolder).isEmpty())
            return {};
        const QList<AsideEntry> built = indexFromJournals(dataFolder);
        writeIndex(dataFolder, built);
        return built;
    }
    if (!openRegularFile(file) || file.size() > kMaxIndexBytes)
        return {};
    const QByteArray bytes = file.readAll();
    // An album's opening: an index that names neither the folder nor one above it is not parsed.
    if (!naming.isEmpty() && !mayName(bytes, naming))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // An index that cannot be read (damaged) is made again from the journals beside it.
    if (!document.isArray()) {
        const QList<AsideEntry> built = indexFromJournals(dataFolder);
        writeIndex(dataFolder, built);
        return built;
    }
    QList<AsideEntry> entries;
    bool dropped = false;
    const QJsonArray list = document.array();
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        AsideEntry e{o.value(QStringLiteral("file")).toString(),
                     o.value(QStringLiteral("jobs")).toInt(),
                     o.value(QStringLiteral("tree")).toBool(),
                     {}};
        for (const QJsonValue& f : o.value(QStringLiteral("folders")).toArray())
            e.folders.append(f.toString());
        for (const QJsonValue& f : o.value(QStringLiteral("awaited")).toArray())
            e.awaited.append(f.toString());
        // Only a plain name beside the journal (one whose file is gone is dropped where it is read).
        if (e.file.isEmpty() || e.file.contains(QLatin1Char('/')) || e.jobs == 0) {
            dropped = true;
            continue;
        }
        entries.append(e);
    }
    if (dropped)
        writeIndex(dataFolder, entries);
    return entries;
}

bool asideEntryNames(const AsideEntry& e, const QString& folder)
{
    // The index keeps its folders clean.
    const QString f = QDir::cleanPath(folder);
    for (const QString& n : e.folders)
        if (f == n || (e.tree && f.startsWith(n) && f.size() > n.size() && f[n.size()] == QLatin1Char('/')))
            return true;
    return false;
}

void setAwaited(AsideEntry& e, const QStringList& albums)
{
    e.awaited.clear();
    for (const QString& album : albums) {
        const QString f = QDir::cleanPath(album);
        QString held = f;
        for (const QString& n : e.folders)
            if (f == n || (f.startsWith(n) && f.size() > n.size() && f[n.size()] == QLatin1Char('/')))
                held = n;
        if (!e.awaited.contains(held))
            e.awaited.append(held);
    }
}

bool indexAsideJournal(const QString& dataFolder, const AsideEntry& entry)
{
    QList<AsideEntry> entries = asideJournals(dataFolder);
    entries.removeIf([&](const AsideEntry& e) { return e.file == entry.file; });
    entries.append(entry);
    return writeIndex(dataFolder, entries);
}

void asideJobsDone(const QString& dataFolder, const QString& file, int jobs, bool readable)
{
    QList<AsideEntry> entries = asideJournals(dataFolder);
    bool retired = false;
    for (AsideEntry& e : entries)
        if (e.file == file) {
            e.jobs &= ~jobs;
            retired = e.jobs == 0;
        }
    // One that cannot be read is only forgotten: what it holds is the user's to look into.
    if (!writeIndex(dataFolder, entries) || !retired || !readable)
        return;
    // Out of the index first: a kill before the removal leaves a journal nothing reads.
    const QString path = childPath(dataFolder, file);
    if (isRegularFile(path))
        removeFile(path);
}

} // namespace zv::journal

namespace zv {

using namespace journal;

namespace {

// The set-aside album move of source to target (its index entry and journal), if any.
std::optional<std::pair<AsideEntry, OperationJournal>> splitMoveJournal(const QString& dataFolder,
                                                                        const QString& source, const QString& target)
{
    for (const AsideEntry& e : asideJournals(dataFolder, source)) {
        if (!(e.jobs & AsideEntry::SplitMove) || !asideEntryNames(e, source) || !asideEntryNames(e, target))
            continue;
        const std::optional<OperationJournal> j = readJournalFile(childPath(dataFolder, e.file));
        if (!j)
            asideJobsDone(dataFolder, e.file, AsideEntry::SplitMove, false);
        if (j && j->kind == OperationJournal::Kind::AlbumMove && sameFolder(j->sourceFolder, source) &&
            sameFolder(j->targetFolder, target))
            return std::pair{e, *j};
    }
    return std::nullopt;
}

} // namespace

bool albumMoveStandsSplit(const QString& dataFolder, const QString& source, const QString& target)
{
    if (dataFolder.isEmpty() || !isFolder(source) || !isFolder(target))
        return false;
    const auto found = splitMoveJournal(dataFolder, source, target);
    if (!found)
        return false;
    const Split split = splitOf(found->second);
    // Every recorded picture went: nothing is left to finish.
    if (split == Split::Finished)
        asideJobsDone(dataFolder, found->first.file, AsideEntry::SplitMove);
    return split == Split::Stands;
}

SavedAlbum splitMovesAlbumRecord(const QString& dataFolder, const QString& source, const QString& target)
{
    if (dataFolder.isEmpty())
        return {};
    const auto found = splitMoveJournal(dataFolder, source, target);
    return found && !found->second.albums.isEmpty() ? savedAlbum(found->second.albums.first().records) : SavedAlbum();
}

void retireFinishedSplit(const QString& dataFolder, const QString& source, const QString& target)
{
    if (dataFolder.isEmpty())
        return;
    const auto found = splitMoveJournal(dataFolder, source, target);
    if (found && splitOf(found->second) != Split::Stands)
        asideJobsDone(dataFolder, found->first.file, AsideEntry::SplitMove);
}

} // namespace zv
