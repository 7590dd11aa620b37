// The album records that follow a journaled operation's pictures.

#include "app/foundation/albumfiles.h"
#include "app/foundation/journal/journalrecovery.h"
#include "control/base/albuminfofiles.h"
#include "control/base/binaryinfofile.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/safewrite.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace zv {

namespace journal {

namespace {

struct Table
{
    orvi::AlbumInfo album;
    std::unique_ptr<orvi::PictureTable> pictures = std::make_unique<orvi::PictureTable>();
    int read = -1;
};

Table readTable(const QString& infoFolder)
{
    Table t;
    bool old = false;
    t.read = orvi::OpenAlbumInfo(infoFolder, t.album, *t.pictures, old);
    if (t.read <= 0) {
        t.album = orvi::AlbumInfo();
        t.album.PicN = 0;
        *t.pictures = orvi::PictureTable();
    }
    return t;
}

int indexOfName(const Table& t, const QString& name)
{
    for (int i = 0; i < t.album.PicN; ++i)
        if ((*t.pictures)[size_t(i)].FileName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Removes the records at the given positions; false when the file could not be saved.
bool removeRecords(const QString& infoFolder, Table& t, QList<int> positions)
{
    if (positions.isEmpty())
        return true;
    std::sort(positions.begin(), positions.end());
    const int index = t.album.IndexPicNo;
    const QString indexName = index >= 0 && index < t.album.PicN ? (*t.pictures)[size_t(index)].FileName : QString();
    qint64 total = t.album.TotalSize;
    int kept = 0;
    for (int i = 0; i < t.album.PicN; ++i) {
        if (positions.contains(i)) {
            total -= (*t.pictures)[size_t(i)].FileSize;
            continue;
        }
        if (kept != i)
            (*t.pictures)[size_t(kept)] = (*t.pictures)[size_t(i)];
        ++kept;
    }
    for (int i = kept; i < t.album.PicN; ++i)
        (*t.pictures)[size_t(i)] = orvi::PictureInfo();
    t.album.PicN = int16_t(kept);
    t.album.TotalSize = int32_t(std::clamp<qint64>(total, 0, std::numeric_limits<int32_t>::max()));
    t.album.IndexPicNo = 0;
    for (int i = 0; i < kept; ++i)
        if ((*t.pictures)[size_t(i)].FileName == indexName)
            t.album.IndexPicNo = int16_t(i);
    return SaveAlbumInfo(infoFolder, t.album, *t.pictures) || saveFailed(infoFolder, lastWriteFailure());
}

// Appends a record below the last, its file counted in the album's size. The caller keeps
// the count under the album's limit.
void appendRecord(Table& t, const orvi::PictureInfo& rec)
{
    (*t.pictures)[size_t(t.album.PicN)] = rec;
    t.album.PicN = int16_t(t.album.PicN + 1);
    t.album.TotalSize =
        int32_t(std::min<qint64>(qint64(t.album.TotalSize) + rec.FileSize, std::numeric_limits<int32_t>::max()));
}

// The album's own record (title, comment, date, read-only flag, index picture) where the
// table's is still the default: an empty text, no date, not read-only. The index picture
// follows by name where it stands in the table; it replaces the table's where its name was
// recorded while the album stood whole, where the table's record was the default whole, or where
// the own index is no first picture.
void keepAlbumRecord(Table& t, const SavedAlbum& own, bool tableDefault)
{
    const orvi::AlbumInfo& a = *own.album;
    if (t.album.AlbTitle.isEmpty())
        t.album.AlbTitle = a.AlbTitle;
    if (t.album.AlbComment.isEmpty())
        t.album.AlbComment = a.AlbComment;
    if (t.album.AlbDate == 0)
        t.album.AlbDate = a.AlbDate;
    t.album.ReadOnlyAlb = t.album.ReadOnlyAlb || a.ReadOnlyAlb;
    if (!own.indexRecorded && !tableDefault && a.IndexPicNo <= 0)
        return;
    if (const int at = own.indexName.isEmpty() ? -1 : indexOfName(t, own.indexName); at >= 0)
        t.album.IndexPicNo = int16_t(at);
}

} // namespace

// The target's records for the pictures of a phase-1 operation, added again where a
// failed or interrupted write left them out.
bool addMissingRecords(const OperationJournal& j)
{
    Table t = readTable(j.targetInfoFolder);
    const bool fresh = t.album.PicN == 0;
    bool changed = false;
    for (int i = 0; i < j.pictures.size() && i < j.records.size(); ++i) {
        if (indexOfName(t, j.pictures[i].dest) >= 0)
            continue;
        if (t.album.PicN >= orvi::kMaxPictures)
            return false;
        orvi::PictureInfo rec = j.records[i];
        rec.FileName = j.pictures[i].dest;
        appendRecord(t, rec);
        changed = true;
    }
    if (!changed)
        return true;
    if (fresh) {
        t.album.IndexPicNo = 0;
        if (t.album.AlbDate == 0)
            t.album.AlbDate = (*t.pictures)[0].TakeDate;
    }
    return SaveAlbumInfo(j.targetInfoFolder, t.album, *t.pictures) ||
           saveFailed(j.targetInfoFolder, lastWriteFailure());
}

// Phase 0: the target may hold records written just before the kill; their files never came.
bool dropUnarrivedTargetRecords(const OperationJournal& j)
{
    if (!pathExists(j.targetInfoFolder))
        return true;
    Table t = readTable(j.targetInfoFolder);
    QList<int> positions;
    for (const JournalPicture& p : j.pictures) {
        const int at = indexOfName(t, p.dest);
        if (at >= 0 && !pathExists(childPath(j.targetFolder, p.dest)))
            positions.append(at);
    }
    return removeRecords(j.targetInfoFolder, t, positions);
}

bool dropRecords(const QString& infoFolder, const QStringList& names)
{
    Table t = readTable(infoFolder);
    if (t.read <= 0)
        return true;
    QList<int> positions;
    for (const QString& name : names)
        if (const int at = indexOfName(t, name); at >= 0 && !positions.contains(at))
            positions.append(at);
    return removeRecords(infoFolder, t, positions);
}

QList<orvi::PictureInfo> albumRecords(const QString& infoFolder)
{
    QList<orvi::PictureInfo> records;
    if (!pathExists(infoFolder))
        return records;
    const Table t = readTable(infoFolder);
    for (int i = 0; i < t.album.PicN; ++i)
        records.append((*t.pictures)[size_t(i)]);
    return records;
}

bool addRecords(const QString& infoFolder, const QList<orvi::PictureInfo>& records, bool replaceOthers,
                const SavedAlbum& own, const QStringList& replacing)
{
    Table t = readTable(infoFolder);
    // Information that cannot be read is never written over.
    if (t.read == orvi::kInfoFailure)
        return saveFailed(infoFolder, QStringLiteral("アルバムの情報を読み取れませんでした。"));
    const bool fresh = t.album.PicN == 0;
    bool changed = false;
    for (const orvi::PictureInfo& rec : records) {
        if (const int at = indexOfName(t, rec.FileName); at >= 0) {
            // A record of another size than its file is another picture's (one a merge replaced):
            // the saved record of the file that stands there takes its place; so does the record
            // of a picture the journal proves replaced, whatever its size.
            orvi::PictureInfo& there = (*t.pictures)[size_t(at)];
            const bool proven = replacing.contains(rec.FileName, Qt::CaseInsensitive);
            if ((there.FileSize != rec.FileSize && replaceOthers) || (proven && !(there == rec))) {
                t.album.TotalSize = int32_t(std::clamp<qint64>(
                    qint64(t.album.TotalSize) - there.FileSize + rec.FileSize, 0, std::numeric_limits<int32_t>::max()));
                there = rec;
                changed = true;
            }
            continue;
        }
        if (t.album.PicN >= orvi::kMaxPictures)
            return saveFailed(infoFolder, QStringLiteral("アルバムの写真が多すぎます。"));
        appendRecord(t, rec);
        changed = true;
    }
    if (!changed)
        return true;
    if (fresh) {
        t.album.IndexPicNo = 0;
        // The album's own record goes with the pictures: a fresh information takes it whole.
        if (own.album)
            keepAlbumRecord(t, own, true);
    }
    return SaveAlbumInfo(infoFolder, t.album, *t.pictures) || saveFailed(infoFolder, lastWriteFailure());
}

QStringList pictureNames(const OperationJournal& j)
{
    QStringList names;
    for (const JournalPicture& p : j.pictures)
        names.append(p.name);
    return names;
}

} // namespace journal

void saveAlbumRecords(OperationJournal& journal)
{
    // An album's records take 30 KB to a few hundred; the journal's reader takes 64 MB.
    constexpr qint64 kBudget = 16LL * 1024 * 1024;
    qint64 saved = 0;
    for (JournalAlbum& a : journal.albums) {
        a.records.clear();
        if (!a.ownInfo || saved >= kBudget || !pathExists(a.folder))
            continue;
        const journal::Table t = journal::readTable(a.folder);
        if (t.read <= 0 || t.album.PicN <= 0)
            continue;
        // The records read keep the bytes of their texts, so they are stored as they were.
        QByteArray bytes = orvi::encodePicInfo3(t.album, *t.pictures).value_or(QByteArray());
        if (saved + bytes.size() > kBudget)
            continue;
        saved += bytes.size();
        a.records = std::move(bytes);
    }
}

namespace {

// The rest of a split album joins the half that went first (joinAlbumHalves).
bool joinedHalves(const QString& infoFolder, const QList<orvi::PictureInfo>& records, const SavedAlbum& own);

} // namespace

SavedAlbum savedAlbum(const QByteArray& records)
{
    SavedAlbum saved;
    orvi::AlbumInfo album;
    auto table = std::make_unique<orvi::PictureTable>();
    if (records.isEmpty() || !orvi::decodePicInfo3(records, album, *table))
        return saved;
    if (album.IndexPicNo >= 0 && album.IndexPicNo < album.PicN && album.IndexPicNo < orvi::kMaxPictures)
        saved.indexName = (*table)[size_t(album.IndexPicNo)].FileName;
    saved.album = album;
    saved.indexRecorded = true;
    return saved;
}

bool joinAlbumHalves(const QString& infoFolder, const QList<orvi::PictureInfo>& records, const SavedAlbum& own,
                     QString& failure)
{
    journal::clearStepFailure();
    if (joinedHalves(infoFolder, records, own))
        return true;
    failure = journal::stepFailure();
    return false;
}

namespace {

bool joinedHalves(const QString& infoFolder, const QList<orvi::PictureInfo>& records, const SavedAlbum& own)
{
    journal::Table t = journal::readTable(infoFolder);
    if (t.read == orvi::kInfoFailure)
        return journal::saveFailed(infoFolder, QStringLiteral("アルバムの情報を読み取れませんでした。"));
    const bool tableDefault = t.album.PicN == 0 || (t.album.AlbTitle.isEmpty() && t.album.AlbComment.isEmpty() &&
                                                    t.album.AlbDate == 0 && t.album.IndexPicNo <= 0);
    for (const orvi::PictureInfo& rec : records) {
        if (journal::indexOfName(t, rec.FileName) >= 0)
            continue;
        if (t.album.PicN >= orvi::kMaxPictures)
            return journal::saveFailed(infoFolder, QStringLiteral("アルバムの写真が多すぎます。"));
        journal::appendRecord(t, rec);
    }
    if (own.album)
        journal::keepAlbumRecord(t, own, tableDefault);
    return SaveAlbumInfo(infoFolder, t.album, *t.pictures) || journal::saveFailed(infoFolder, lastWriteFailure());
}

} // namespace

bool removeDepartedRecords(const QString& infoFolder, const QString& albumFolder, const QStringList& names)
{
    if (!pathExists(infoFolder))
        return true;
    journal::Table t = journal::readTable(infoFolder);
    if (t.read <= 0)
        return true;
    QList<int> positions;
    for (const QString& name : names) {
        const int at = journal::indexOfName(t, name);
        if (at >= 0 && !positions.contains(at) && !pathExists(childPath(albumFolder, name)))
            positions.append(at);
    }
    return journal::removeRecords(infoFolder, t, positions);
}

} // namespace zv
