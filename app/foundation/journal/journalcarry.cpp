// The titles and comments of a journal set aside go with each picture, wherever it stands.

#include "app/foundation/internaltrash.h"
#include "app/foundation/journal/journalfolders.h"
#include "app/foundation/journal/journalidentity.h"
#include "app/foundation/journal/journalrecovery.h"
#include "control/base/albuminfofiles.h"
#include "control/base/binaryinfofile.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"
#include "platform/text/crlf.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <memory>
#include <optional>

namespace zv::journal {

namespace {

// A record the journal or an album of the operation keeps for a picture, and where a copy of
// that picture may still stand at its source (empty: the record is for the source itself).
struct SavedRecord
{
    orvi::PictureInfo record;
    QString sourceCopy;
};

// An album the pictures may stand in now, with the records that may be its pictures'.
struct Place
{
    QString folder;
    QString info;
    QList<SavedRecord> saved;
    // The album's own record, which an information made for the pictures takes.
    SavedAlbum own = {};
    // The pictures a replace step of the journal proves arrived here over a file of their name,
    // and the records they may have come with (those of the album they left, never the one
    // whose file they replaced).
    QStringList replacing = {};
    QList<orvi::PictureInfo> arriving = {};
    QList<orvi::PictureInfo> replacedRecords = {}; // the album's records when the merge began
    // The folder holds no album information now, yet the operation made it for its album (or
    // it is the very folder the album left): it may get the album's information.
    bool ownFolder = false;
};

QList<orvi::PictureInfo> decodedRecords(const QByteArray& bytes)
{
    QList<orvi::PictureInfo> records;
    orvi::AlbumInfo album;
    auto table = std::make_unique<orvi::PictureTable>();
    if (bytes.isEmpty() || !orvi::decodePicInfo3(bytes, album, *table))
        return records;
    for (int i = 0; i < album.PicN && i < orvi::kMaxPictures; ++i)
        records.append((*table)[size_t(i)]);
    return records;
}

void addSaved(Place& place, const QList<orvi::PictureInfo>& records, const QString& sourceFolder)
{
    for (const orvi::PictureInfo& r : records)
        place.saved.append({r, sourceFolder.isEmpty() ? QString() : childPath(sourceFolder, r.FileName)});
}

// The folder holds nothing but what the operation's steps put there (its files, the folders
// they lie in), its information folders and its temporaries.
bool holdsOnlyStepsEntries(const OperationJournal& j, const QString& folder)
{
    QSet<QString> own;
    const QString prefix = folder + QLatin1Char('/');
    QStringList made;
    for (const JournalFile& f : j.files)
        made.append(f.to);
    // The folders of a tree, empty ones too, stand at the target where they stood at the source.
    for (const JournalFolder& f : j.folders)
        if (f.path.startsWith(j.sourceFolder + QLatin1Char('/')))
            made.append(j.targetFolder + f.path.mid(j.sourceFolder.size()));
    for (const QString& path : std::as_const(made))
        if (path.startsWith(prefix))
            own.insert(path.mid(prefix.size()).section(QLatin1Char('/'), 0, 0));
    // A step killed on its way across file systems leaves its copy under a name of this shape.
    static const QRegularExpression moveTemporary(QStringLiteral("^\\.zvtmp-mv-[0-9a-f]{16}$"));
    const QStringList there =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::all_of(there.cbegin(), there.cend(), [&](const QString& name) {
        return own.contains(name) || name.compare(QStringLiteral("sFolder"), Qt::CaseInsensitive) == 0 ||
               name.compare(QStringLiteral("rFolder"), Qt::CaseInsensitive) == 0 ||
               name.compare(QStringLiteral("pFolder"), Qt::CaseInsensitive) == 0 || isLeftoverName(name) ||
               moveTemporary.match(name).hasMatch();
    });
}

// A file one of the journal's steps moved into the folder stands there, proven as the step's.
bool holdsStepsFile(const OperationJournal& j, const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    return std::any_of(j.files.cbegin(), j.files.cend(), [&](const JournalFile& f) {
        return f.source.type == 'f' && QDir::cleanPath(parentOf(f.to)) == clean && stepArrived(f);
    });
}

// A folder that holds no album information may get one only where the journal proves it the
// operation's: the folder its move or merge made for the album (recorded as not there when it
// began), either holding nothing but what the steps put there or holding a file a step moved in
// (whatever else appeared there since: a desktop's own file, what a killed write left), or the
// very folder a merged album left. A user's other folder a crafted or older journal names gets none.
bool operationsOwnFolder(const OperationJournal& j, const QString& folder, bool made, const FileIdentity* left)
{
    if (!j.identified || !isRealFolder(folder))
        return false;
    if (left)
        return left->present() && sameEntryAt(*left, folder);
    return made && (holdsOnlyStepsEntries(j, folder) || holdsStepsFile(j, folder));
}

// The identity the journal recorded for a folder a merged album left.
const FileIdentity* recordedFolder(const OperationJournal& j, const QString& folder)
{
    if (QDir::cleanPath(folder) == QDir::cleanPath(j.sourceFolder))
        return &j.sourceRoot;
    for (const JournalFolder& f : j.folders)
        if (QDir::cleanPath(f.path) == QDir::cleanPath(folder))
            return &f.identity;
    static const FileIdentity none;
    return &none;
}

// The pictures a merge's replace steps prove arrived in an album over a file of their name: the
// file it replaced waits under its backup name (at the size the step recorded), and the step's
// file stands in its place.
QStringList provenReplacements(const OperationJournal& j, const QString& destination)
{
    QStringList names;
    for (const JournalFile& f : j.files) {
        if (f.aside.isEmpty() || QDir::cleanPath(parentOf(f.to)) != QDir::cleanPath(destination))
            continue;
        if (isRegularFile(f.aside) && (f.asideSize < 0 || entrySize(f.aside) == f.asideSize) && isRegularFile(f.to))
            names.append(QFileInfo(f.to).fileName());
    }
    return names;
}

// The places of the journal's pictures: the album they leave and the one they reach (never the
// internal trash, whose table follows its own rules), or each album of a tree and the one it joins.
QList<Place> placesOf(const OperationJournal& j, const QString& trashFolder)
{
    QList<Place> places;
    if (j.movesFolderTree()) {
        for (const JournalAlbum& a : j.albums) {
            // An album kept in a stock folder takes its information along with its stock row.
            if (!a.ownInfo)
                continue;
            // The source's information may have gone over already, or its drive be away: the
            // journal kept the album's own records when the merge began; the destination's own
            // information was saved.
            const QList<orvi::PictureInfo> source = albumRecords(a.folder), arrived = albumRecords(a.destination);
            const QList<orvi::PictureInfo> kept = decodedRecords(a.records);
            Place from{a.folder, a.folder, {}}, to{a.destination, a.destination, {}};
            from.own = to.own = savedAlbum(a.records);
            addSaved(from, source, QString());
            addSaved(from, kept, QString());
            addSaved(from, arrived, QString());
            addSaved(to, source, a.folder);
            addSaved(to, kept, a.folder);
            addSaved(to, arrived, a.folder);
            addSaved(to, decodedRecords(a.saved), QString());
            to.replacing = provenReplacements(j, a.destination);
            to.arriving = source + kept;
            to.replacedRecords = decodedRecords(a.saved);
            from.ownFolder = operationsOwnFolder(j, a.folder, false, recordedFolder(j, a.folder));
            const bool made =
                !a.destinationExisted && (QDir::cleanPath(a.destination) != QDir::cleanPath(j.targetFolder) ||
                                          j.targetRoot.state == FileIdentity::State::Absent);
            to.ownFolder = operationsOwnFolder(j, a.destination, made, nullptr);
            places.append(from);
            places.append(to);
        }
        return places;
    }
    const bool sourceIsTrash = QDir::cleanPath(j.sourceFolder) == QDir::cleanPath(trashFolder);
    const bool targetIsTrash = j.kind == OperationJournal::Kind::TrashDelete ||
                               QDir::cleanPath(j.targetFolder) == QDir::cleanPath(trashFolder);
    QList<orvi::PictureInfo> atSource, atTarget;
    for (int i = 0; i < j.pictures.size() && i < j.records.size(); ++i) {
        orvi::PictureInfo r = j.records[i];
        r.FileName = j.pictures[i].name;
        atSource.append(r);
        r.FileName = j.pictures[i].dest;
        atTarget.append(r);
    }
    // The source's information names the pictures too where the journal kept no records.
    const QList<orvi::PictureInfo> sourceInfo =
        sourceIsTrash ? QList<orvi::PictureInfo>() : albumRecords(j.sourceInfoFolder);
    // An album move saved the album's own records as they were stored when it began.
    const bool albumMove = j.kind == OperationJournal::Kind::AlbumMove;
    const QByteArray albumsOwn = albumMove && !j.albums.isEmpty() ? j.albums.first().records : QByteArray();
    const QList<orvi::PictureInfo> kept = decodedRecords(albumsOwn);
    if (!sourceIsTrash) {
        Place from{j.sourceFolder, j.sourceInfoFolder, {}};
        addSaved(from, atSource, QString());
        addSaved(from, sourceInfo, QString());
        addSaved(from, kept, QString());
        from.own = savedAlbum(albumsOwn);
        places.append(from);
    }
    if (!targetIsTrash) {
        Place to{j.targetFolder, j.targetInfoFolder, {}};
        for (int i = 0; i < atTarget.size(); ++i)
            to.saved.append({atTarget[i], childPath(j.sourceFolder, j.pictures[i].name)});
        if (albumMove) {
            addSaved(to, sourceInfo, j.sourceFolder);
            addSaved(to, kept, j.sourceFolder);
            to.own = savedAlbum(albumsOwn);
            // The folder the move made for the album (it recorded none there).
            to.ownFolder =
                operationsOwnFolder(j, j.targetFolder, j.targetRoot.state == FileIdentity::State::Absent, nullptr);
        }
        places.append(to);
    }
    return places;
}

// The saved record of the picture at path: one of its name and size, and, where a copy stands
// at its source, of the same content as that copy.
const orvi::PictureInfo* recordFor(const Place& place, const QString& name, const QString& path, qint64 size)
{
    for (const SavedRecord& s : place.saved) {
        if (s.record.FileName.compare(name, Qt::CaseInsensitive) != 0 || qint64(s.record.FileSize) != size)
            continue;
        if (!s.sourceCopy.isEmpty() && s.sourceCopy != path && isRegularFile(s.sourceCopy) &&
            !sameFileContent(s.sourceCopy, path))
            continue;
        return &s.record;
    }
    return nullptr;
}

// The record a picture the journal proves arrived over a file of its name came with: of its name
// and size, from the album it left.
const orvi::PictureInfo* arrivingRecord(const Place& place, const QString& name, qint64 size)
{
    for (const orvi::PictureInfo& r : place.arriving)
        if (r.FileName.compare(name, Qt::CaseInsensitive) == 0 && qint64(r.FileSize) == size)
            return &r;
    return nullptr;
}

// The record is the one the album held for a picture of its name when the merge began.
bool isReplacedRecord(const Place& place, const orvi::PictureInfo& r)
{
    return std::any_of(place.replacedRecords.cbegin(), place.replacedRecords.cend(), [&](const orvi::PictureInfo& s) {
        return s.FileName.compare(r.FileName, Qt::CaseInsensitive) == 0 && s.FileSize == r.FileSize &&
               s.Title == r.Title && s.Comment == r.Comment;
    });
}

// A saved record of the name whose size is no longer the file's (the picture was edited
// meanwhile: a new picture by the album's rule), for the box: its title, or the name alone.
std::optional<QString> unplacedTitle(const QList<orvi::PictureInfo>& saved, const QString& name)
{
    for (const orvi::PictureInfo& r : saved)
        if (r.FileName.compare(name, Qt::CaseInsensitive) == 0)
            return r.Title;
    return std::nullopt;
}

} // namespace

QString carrySavedRecords(const OperationJournal& j, const QString& dataFolder, QStringList* unreached,
                          QStringList* unwritten)
{
    if (j.kind == OperationJournal::Kind::FolderCopy)
        return {};
    QStringList told, failed, unplaced;
    for (const Place& place : placesOf(j, TrashFolders::inDataFolder(dataFolder).TrashFolder)) {
        if (place.folder.isEmpty() || place.info.isEmpty())
            continue;
        if (!isRealFolder(place.folder)) {
            if (unreached && !place.saved.isEmpty() && !unreached->contains(place.folder))
                unreached->append(place.folder);
            continue;
        }
        // A journal that reaches outside its albums (crafted, or of an older version) gives no
        // user's folder information files: only an album, or the folder the operation made for
        // its album, gets them.
        if (!unsafeOperationFolder(place.folder, dataFolder, true).isEmpty() ||
            (!place.ownFolder && !orvi::HoldsAlbumInformation(place.info)))
            continue;
        QList<orvi::PictureInfo> have = albumRecords(place.info);
        QList<orvi::PictureInfo> adding;
        QStringList names, dropping, replacing;
        const QStringList files = QDir(place.folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& name : files) {
            const QString path = childPath(place.folder, name);
            if (!isRegularFile(path))
                continue;
            const qint64 size = QFileInfo(path).size();
            // A record of the name at the file's size is its own; one of another size is the
            // picture's that a merge replaced there. A picture a replace step brought there is not
            // the one whose record stands under its name, whatever their sizes.
            const auto named = [&](const orvi::PictureInfo& r) {
                return r.FileName.compare(name, Qt::CaseInsensitive) == 0;
            };
            const auto known = [&](const orvi::PictureInfo& r) { return named(r) && qint64(r.FileSize) == size; };
            // A picture a replace step brought there over a file of its name: the record under its
            // name is the replaced one's while it is the one the album held when the merge began;
            // any other is its own already (given since, or typed by the user).
            const bool proven = place.replacing.contains(name, Qt::CaseInsensitive);
            const auto there = std::find_if(have.cbegin(), have.cend(), named);
            const bool replacedThere = proven && there != have.cend() && isReplacedRecord(place, *there);
            if (std::any_of(adding.cbegin(), adding.cend(), known) ||
                (proven ? there != have.cend() && !replacedThere : std::any_of(have.cbegin(), have.cend(), known)))
                continue;
            const orvi::PictureInfo* r =
                proven ? arrivingRecord(place, name, size) : recordFor(place, name, path, size);
            if (!r) {
                // The replaced one's record goes all the same: the album gives the picture one of
                // its own when it opens (the replaced one's stays saved in the journal).
                if (replacedThere)
                    dropping.append(name);
                QList<orvi::PictureInfo> saved = place.arriving;
                if (!proven)
                    for (const SavedRecord& each : place.saved)
                        saved.append(each.record);
                if (const std::optional<QString> title = unplacedTitle(saved, name);
                    title && (proven || there == have.cend()))
                    unplaced.append(path + (title->isEmpty() ? QString() : QStringLiteral(" (") + *title + ')'));
                continue;
            }
            orvi::PictureInfo rec = *r;
            rec.FileName = name;
            if (replacedThere)
                replacing.append(name);
            adding.append(rec);
            names.append(rec.Title.isEmpty() ? name : name + QStringLiteral(" (") + rec.Title + QLatin1Char(')'));
        }
        const auto notSaved = [&] {
            failed.append(stepFailure());
            if (unwritten && !unwritten->contains(place.folder))
                unwritten->append(place.folder);
        };
        clearStepFailure();
        if (!dropping.isEmpty() && !dropRecords(place.info, dropping))
            notSaved();
        if (adding.isEmpty())
            continue;
        clearStepFailure();
        if (addRecords(place.info, adding, true, place.own, replacing))
            told.append(place.folder + QStringLiteral(" : ") + names.join(QStringLiteral(", ")));
        else
            notSaved();
    }
    QString text;
    if (!told.isEmpty())
        text =
            QStringLiteral("保存してあった写真のタイトルとコメントを、写真のある次のアルバムの情報に書き込みました。") +
            kCrLf + QStringLiteral("  ") + told.join(kCrLf + QStringLiteral("  "));
    if (!failed.isEmpty())
        text += (text.isEmpty() ? QString() : kCrLf + kCrLf) +
                QStringLiteral("次のアルバムには写真のタイトルとコメントを書き込めませんでした。") + kCrLf +
                QStringLiteral("  ") + failed.join(kCrLf + QStringLiteral("  "));
    if (!unplaced.isEmpty())
        text += (text.isEmpty() ? QString() : kCrLf + kCrLf) +
                QStringLiteral("次の写真はその後ファイルが変わっているため、保存してあったタイトルとコメントを") +
                QStringLiteral("書き込みませんでした。タイトルとコメントは操作の記録に残してあります。") + kCrLf +
                QStringLiteral("  ") + unplaced.join(kCrLf + QStringLiteral("  "));
    return text;
}

} // namespace zv::journal
