// The titles and comments of a journal set aside go with each picture, wherever it stands.

#include "app/foundation/internaltrash.h"
#include "app/foundation/journal/journalfolders.h"
#include "app/foundation/journal/journalrecovery.h"
#include "control/base/albuminfofiles.h"
#include "control/base/binaryinfofile.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/regularfile.h"
#include "platform/text/crlf.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>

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
            addSaved(from, source, QString());
            addSaved(from, kept, QString());
            addSaved(from, arrived, QString());
            addSaved(to, source, a.folder);
            addSaved(to, kept, a.folder);
            addSaved(to, arrived, a.folder);
            addSaved(to, decodedRecords(a.saved), QString());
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
    if (!sourceIsTrash) {
        Place from{j.sourceFolder, j.sourceInfoFolder, {}};
        addSaved(from, atSource, QString());
        addSaved(from, sourceInfo, QString());
        places.append(from);
    }
    if (!targetIsTrash) {
        Place to{j.targetFolder, j.targetInfoFolder, {}};
        for (int i = 0; i < atTarget.size(); ++i)
            to.saved.append({atTarget[i], childPath(j.sourceFolder, j.pictures[i].name)});
        if (j.kind == OperationJournal::Kind::AlbumMove)
            addSaved(to, sourceInfo, j.sourceFolder);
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

} // namespace

QString carrySavedRecords(const OperationJournal& j, const QString& dataFolder, bool* unreached)
{
    if (j.kind == OperationJournal::Kind::FolderCopy)
        return {};
    QStringList told, failed;
    for (const Place& place : placesOf(j, TrashFolders::inDataFolder(dataFolder).TrashFolder)) {
        if (place.folder.isEmpty() || place.info.isEmpty())
            continue;
        if (!isRealFolder(place.folder)) {
            if (unreached && !place.saved.isEmpty())
                *unreached = true;
            continue;
        }
        // A journal that reaches outside its albums (crafted) gives no user's folder information
        // files: an album move's target may not hold its information yet, a merge's albums follow
        // their own saved information, any other place is an album already.
        const bool albumMoveTarget = j.kind == OperationJournal::Kind::AlbumMove && place.folder == j.targetFolder;
        if (!unsafeOperationFolder(place.folder, dataFolder, true).isEmpty() ||
            (!j.movesFolderTree() && !albumMoveTarget && !orvi::HoldsAlbumInformation(place.info)))
            continue;
        QList<orvi::PictureInfo> have = albumRecords(place.info);
        QList<orvi::PictureInfo> adding;
        QStringList names;
        const QStringList files = QDir(place.folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& name : files) {
            const QString path = childPath(place.folder, name);
            if (!isRegularFile(path))
                continue;
            const qint64 size = QFileInfo(path).size();
            // A record of the name at the file's size is its own; one of another size is the
            // picture's that a merge replaced there.
            const auto known = [&](const orvi::PictureInfo& r) {
                return r.FileName.compare(name, Qt::CaseInsensitive) == 0 && qint64(r.FileSize) == size;
            };
            if (std::any_of(have.cbegin(), have.cend(), known) || std::any_of(adding.cbegin(), adding.cend(), known))
                continue;
            const orvi::PictureInfo* r = recordFor(place, name, path, size);
            if (!r)
                continue;
            orvi::PictureInfo rec = *r;
            rec.FileName = name;
            adding.append(rec);
            names.append(rec.Title.isEmpty() ? name : name + QStringLiteral(" (") + rec.Title + QLatin1Char(')'));
        }
        if (adding.isEmpty())
            continue;
        clearStepFailure();
        if (addRecords(place.info, adding, true))
            told.append(place.folder + QStringLiteral(" : ") + names.join(QStringLiteral(", ")));
        else
            failed.append(stepFailure());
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
    return text;
}

} // namespace zv::journal
