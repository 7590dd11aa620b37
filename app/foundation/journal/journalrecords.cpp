// The album records that follow a journaled operation's pictures.

#include "app/foundation/albumfiles.h"
#include "app/foundation/journal/journalrecovery.h"
#include "control/base/albuminfofiles.h"
#include "control/base/binaryinfofile.h"
#include "control/base/infofileoptions.h"
#include "platform/fs/attributes.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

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
    // A target folder the operation made (none stood there when it began) that got no
    // information yet becomes the empty album it was made for, not a folder that no longer opens.
    const bool made = j.identified && j.targetRoot.state == FileIdentity::State::Absent &&
                      QDir::cleanPath(j.targetInfoFolder) == QDir::cleanPath(j.targetFolder) &&
                      isRealFolder(j.targetFolder) && !orvi::HoldsAlbumInformation(j.targetFolder);
    if (made) {
        // Its information folders hidden, as the operation was making them.
        for (const QString& name : {orvi::kSFolderName, orvi::kRFolderName, orvi::kPFolderName})
            if (const QString sub = childPath(j.targetFolder, name); isRealFolder(sub))
                setFileAttributes(sub, Attr::Hidden);
        return SaveAlbumInfo(j.targetInfoFolder, t.album, *t.pictures) ||
               saveFailed(j.targetInfoFolder, lastWriteFailure());
    }
    QList<int> positions;
    for (const JournalPicture& p : j.pictures) {
        const int at = indexOfName(t, p.dest);
        if (at >= 0 && !pathExists(childPath(j.targetFolder, p.dest)))
            positions.append(at);
    }
    return removeRecords(j.targetInfoFolder, t, positions);
}

QList<std::optional<orvi::PictureInfo>> sourceRecordsNow(const OperationJournal& j)
{
    QList<std::optional<orvi::PictureInfo>> now(j.pictures.size());
    if (!pathExists(j.sourceInfoFolder))
        return now;
    const Table t = readTable(j.sourceInfoFolder);
    for (qsizetype i = 0; i < j.pictures.size(); ++i)
        if (const int at = indexOfName(t, j.pictures[i].name); at >= 0)
            now[i] = (*t.pictures)[size_t(at)];
    return now;
}

bool takeTextsChangedSince(orvi::PictureInfo& there, const orvi::PictureInfo& now, const orvi::PictureInfo& saved)
{
    bool changed = false;
    for (QString orvi::PictureInfo::*text : {&orvi::PictureInfo::Title, &orvi::PictureInfo::Comment}) {
        if (now.*text == saved.*text || there.*text != saved.*text || there.*text == now.*text)
            continue;
        there.*text = now.*text;
        there.readTexts.keepFrom(now.readTexts, now.*text);
        changed = true;
    }
    return changed;
}

bool carryChangedTexts(const OperationJournal& j)
{
    if (!pathExists(j.targetInfoFolder))
        return true;
    const QList<std::optional<orvi::PictureInfo>> now = sourceRecordsNow(j);
    Table t = readTable(j.targetInfoFolder);
    if (t.read <= 0)
        return true;
    bool changed = false;
    for (qsizetype i = 0; i < j.pictures.size() && i < j.records.size(); ++i) {
        const int at = now[i] ? indexOfName(t, j.pictures[i].dest) : -1;
        if (at >= 0 && takeTextsChangedSince((*t.pictures)[size_t(at)], *now[i], j.records[i]))
            changed = true;
    }
    return !changed || SaveAlbumInfo(j.targetInfoFolder, t.album, *t.pictures) ||
           saveFailed(j.targetInfoFolder, lastWriteFailure());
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
bool joinedHalves(const QString& infoFolder, const QList<orvi::PictureInfo>& records, const SavedAlbum& own,
                  const SavedAlbum& began, const QDateTime& restChanged);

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
                     const SavedAlbum& began, const QDateTime& restChanged, QString& failure)
{
    journal::clearStepFailure();
    if (joinedHalves(infoFolder, records, own, began, restChanged))
        return true;
    failure = journal::stepFailure();
    return false;
}

namespace {

// When the information of the half that went first was last written (its binary file).
QDateTime infoChanged(const QString& infoFolder)
{
    return QFileInfo(childPath(childPath(infoFolder, orvi::kSFolderName), orvi::kPicInfo3Name)).lastModified();
}

// Of one field of the album's own record, what the user changed last: the rest's value where the
// user changed it there (it differs from what the album held when the move began) and not in the
// first half, or changed it there later; else the first half's. A first half still holding the
// default never took the record, which is no change of the user's.
template <typename T> T changedLast(const T& first, const T& rest, const T& began, bool firstDefault, bool restLater)
{
    const bool firstChanged = !firstDefault && first != began;
    const bool restChanged = rest != began;
    return restChanged && (!firstChanged || restLater) ? rest : first;
}

// The album's own record of the joined album, field by field from the two halves against what the
// album held when its move began. firstIndex: the first half's index picture before the rest
// joined it, where it is the user's choice (empty: none).
void joinAlbumRecords(journal::Table& t, const SavedAlbum& rest, const SavedAlbum& began, const QString& firstIndex,
                      bool restLater)
{
    orvi::AlbumInfo& a = t.album;
    const orvi::AlbumInfo& r = *rest.album;
    const orvi::AlbumInfo& b = *began.album;
    a.AlbTitle = changedLast(a.AlbTitle, r.AlbTitle, b.AlbTitle, a.AlbTitle.isEmpty(), restLater);
    a.AlbComment = changedLast(a.AlbComment, r.AlbComment, b.AlbComment, a.AlbComment.isEmpty(), restLater);
    a.AlbDate = changedLast(a.AlbDate, r.AlbDate, b.AlbDate, a.AlbDate == 0, restLater);
    a.ReadOnlyAlb = a.ReadOnlyAlb || r.ReadOnlyAlb;
    // The cover: the rest kept the number it had while the album stood whole; another number
    // there, naming another picture, is the user's choice.
    const bool restChose = r.IndexPicNo != b.IndexPicNo && !rest.indexName.isEmpty() &&
                           rest.indexName.compare(began.indexName, Qt::CaseInsensitive) != 0;
    const bool firstChose = !firstIndex.isEmpty();
    QString index = began.indexName;
    if (restChose && (!firstChose || restLater))
        index = rest.indexName;
    else if (firstChose)
        index = firstIndex;
    if (const int at = index.isEmpty() ? -1 : journal::indexOfName(t, index); at >= 0)
        a.IndexPicNo = int16_t(at);
}

bool joinedHalves(const QString& infoFolder, const QList<orvi::PictureInfo>& records, const SavedAlbum& own,
                  const SavedAlbum& began, const QDateTime& restChanged)
{
    const QDateTime firstChanged = infoChanged(infoFolder);
    journal::Table t = journal::readTable(infoFolder);
    if (t.read == orvi::kInfoFailure)
        return journal::saveFailed(infoFolder, QStringLiteral("アルバムの情報を読み取れませんでした。"));
    const bool tableDefault = t.album.PicN == 0 || (t.album.AlbTitle.isEmpty() && t.album.AlbComment.isEmpty() &&
                                                    t.album.AlbDate == 0 && t.album.IndexPicNo <= 0);
    // The first half's index picture is the user's choice where the album's stood in that half
    // and the user chose another there; else it is only where the half's number fell.
    QString firstIndex;
    if (began.indexRecorded && journal::indexOfName(t, began.indexName) >= 0 && t.album.IndexPicNo >= 0 &&
        t.album.IndexPicNo < t.album.PicN &&
        (*t.pictures)[size_t(t.album.IndexPicNo)].FileName.compare(began.indexName, Qt::CaseInsensitive) != 0)
        firstIndex = (*t.pictures)[size_t(t.album.IndexPicNo)].FileName;
    for (const orvi::PictureInfo& rec : records) {
        if (journal::indexOfName(t, rec.FileName) >= 0)
            continue;
        if (t.album.PicN >= orvi::kMaxPictures)
            return journal::saveFailed(infoFolder, QStringLiteral("アルバムの写真が多すぎます。"));
        journal::appendRecord(t, rec);
    }
    // Where the journal kept what the album held when its move began, what the user typed in
    // either half since is kept; without it, the first half's record stands where it is not
    // the default.
    if (own.album && began.album)
        joinAlbumRecords(t, own, began, firstIndex,
                         restChanged.isValid() && (!firstChanged.isValid() || restChanged > firstChanged));
    else if (own.album)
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
