#include "control/album/albumsync.h"

#include "control/album/progressshare.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/pictureadd.h"
#include "control/pictures/stocksizemeter.h"
#include "control/stock/stockrows.h"
#include "platform/fs/dirlookup.h"
#include "platform/prompt/prompt.h"
#include "platform/text/cp932.h"
#include "platform/text/datevalue.h"
#include "platform/text/rounding.h"
#include "platform/text/textcompare.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <numeric>

namespace orvi {

namespace {

constexpr int kMaxStrayFiles = 1000;
// The bar's value once the new picture files are appended; the album folder's listing before
// it fills the bar up to it.
constexpr int kAppendedProgress = 2;

bool hasExtension(const QString& name, const QString& ext)
{
    return name.size() > ext.size() && name.at(name.size() - ext.size() - 1) == QLatin1Char('.') &&
           name.endsWith(ext, Qt::CaseInsensitive);
}

// A folder's plain files as one listing gave them, looked up by name without going back
// to the disk.
class FolderSnapshot
{
public:
    explicit FolderSnapshot(QList<FolderFile> files) : m_files(std::move(files))
    {
        m_exact.reserve(m_files.size());
        m_folded.reserve(m_files.size());
        // Backwards, so that of names equal but for case the first in the listing's order stays.
        for (qsizetype i = m_files.size() - 1; i >= 0; --i) {
            m_exact.insert(m_files[i].name, i);
            m_folded.insert(m_files[i].name.toCaseFolded(), i);
        }
    }
    const QList<FolderFile>& files() const { return m_files; }
    // The file of exactly that name.
    const FolderFile* exact(const QString& name) const
    {
        const auto it = m_exact.constFind(name);
        return it == m_exact.cend() ? nullptr : &m_files[*it];
    }
    // The file of that name, letter case ignored and the exact spelling preferred.
    const FolderFile* find(const QString& name) const
    {
        if (const FolderFile* f = exact(name))
            return f;
        const auto it = m_folded.constFind(name.toCaseFolded());
        return it == m_folded.cend() ? nullptr : &m_files[*it];
    }

private:
    QList<FolderFile> m_files;
    QHash<QString, qsizetype> m_exact;
    QHash<QString, qsizetype> m_folded;
};

// One run of the synchronisation. Each folder is listed at most once (the information
// sub-folders again only when this run renamed or failed to make files in them), and
// no picture of a record that still matches its file is read.
// Whether slot i's derived file at a path can be used as it is.
using DerivedFileCheck = std::function<bool(int, const QString&)>;

class SyncRun
{
public:
    SyncRun(ControlState& state, AlbumServices& services) : s(state), svc(services) {}

    bool run();

private:
    enum class Outcome { Found, NotFound, Failed };

    // A folder's listing, read at its first use in this run; nullptr when it cannot be listed.
    const FolderSnapshot* listing(const QString& folder);
    const QList<FolderFile>* albumFiles();
    bool checkRecords(bool& allFound, SlotMarks& found);
    // The record of a slot against the file the listing gave for its name; true when the file
    // is still its picture (the record then takes the file's spelling and, where it was saved
    // again or turned, its size and time).
    bool checkRecordFile(int slot, const FolderFile& file);
    Outcome findRenamed(int slot, int picN);
    void dropMissingAndDuplicates(bool allFound, SlotMarks& found);
    bool appendNewPictures(SlotMarks& newMark);
    // The folder's picture files without a record, in listing order; names the information
    // file cannot hold go to unstorable, those too long for their derived files to tooLong.
    QStringList newCandidates(const QList<FolderFile>& files, QStringList& unstorable, QStringList& tooLong) const;
    struct Probed
    {
        QSize size;
        std::optional<ProbeThumbnail> thumbnail;
    };
    void probeCandidates(const QStringList& candidates, const QList<FolderFile>& files, QList<NewPicture>& entries,
                         QList<Probed>& probed);
    bool storeNewRecords(const QList<NewPicture>& entries, const QHash<QString, Probed>& probedOf, SlotMarks& newMark);
    bool saveWhenEdited();
    // PicNoInFolder from what this run learnt of the files, reading only the others.
    void countPictureFiles();
    bool followSpelling(int slot);
    // The derived files of the slots to check that their folders' listings show with some
    // bytes and whose headers can be read.
    QSet<QString> intactDerivedFiles(const SlotMarks& check);
    bool makeDerivedFiles(const SlotMarks& newMark);
    // The steps of makeDerivedFiles. A slot whose files took a new spelling is marked touched
    // (looked at on the disk itself); one whose files could not follow it is to be remade.
    void followRespelledFiles(SlotMarks& remake, SlotMarks& touched);
    void remakeCorrectedCopies(const SlotMarks& remake, SlotMarks& touched, const DerivedFileCheck& usable);
    // The slots whose thumbnails are to be made; blank origin names take the file's name.
    QList<int> thumbnailsToMake(const SlotMarks& remake, const DerivedFileCheck& usable);
    // Makes the thumbnails; a new picture whose thumbnail cannot be made is left out.
    void makeThumbnails(const QList<int>& thumbnails, const SlotMarks& newMark);
    bool deleteStrays(const QString& folder, bool thumbnails);

    ControlState& s;
    AlbumServices& svc;
    QHash<QString, std::optional<FolderSnapshot>> m_listings;
    // Files of the information sub-folders were renamed, or may have been left half made, since
    // they were listed: their strays are looked for in a new listing.
    bool m_infoFoldersChanged = false;
    // New pictures whose thumbnails were made while they were probed.
    SlotMarks m_thumbnailsMade{};
    bool m_progressShown = false;
    // Files of the album folder (names as on disk) this run found to be pictures, or not: a
    // record's unchanged file, and each new file probed.
    QSet<QString> m_knownPictures;
    QSet<QString> m_knownNonPictures;
    // Per slot: the record's name before it took the spelling of the file on disk.
    std::array<QString, kMaxPictures> m_respelledFrom;
    // Per slot: the record's file became empty or unreadable; the record stays as it was.
    SlotMarks m_unreadable{};
    // The records of pictures changed elsewhere, by their file's name as on disk (case folded):
    // the new record read from the file takes their title and comment.
    QHash<QString, PictureInfo> m_replaced;
    // Per slot: a new record that carries the texts of a replaced one; it stays even when its
    // thumbnail cannot be made, for its texts.
    SlotMarks m_carriesTexts{};
    // The names for the one notice of the open.
    QStringList m_readAgain;
    QStringList m_keptUnreadable;
    int m_picNAtStart = 0;
};

const FolderSnapshot* SyncRun::listing(const QString& folder)
{
    auto it = m_listings.find(folder);
    if (it == m_listings.end()) {
        const bool album = folder == s.OpenAlbFolder;
        std::optional<ProgressShare> share;
        if (album)
            share.emplace([this](int value) { svc.setProgress(value); }, 0, kAppendedProgress,
                          ProgressShare::entriesOf(folder));
        std::optional<QList<FolderFile>> files = svc.listFiles(folder, album);
        it = m_listings.insert(folder, files ? std::optional<FolderSnapshot>(FolderSnapshot(std::move(*files)))
                                             : std::optional<FolderSnapshot>());
    }
    return *it ? &**it : nullptr;
}

const QList<FolderFile>* SyncRun::albumFiles()
{
    const FolderSnapshot* album = listing(s.OpenAlbFolder);
    return album ? &album->files() : nullptr;
}

bool SyncRun::checkRecords(bool& allFound, SlotMarks& found)
{
    const int picN = s.Album.PicN;
    // The records are looked up in one listing of the album folder.
    const FolderSnapshot* album = picN > 0 ? listing(s.OpenAlbFolder) : nullptr;
    for (int i = 0; i < picN; ++i) {
        found[i] = false;
        s.InvDispFile[i] = false;
        const QString& name = s.Pictures[i].FileName;
        if (name.isEmpty())
            continue;
        // A name that is not one path element never names a file of the album folder.
        const FolderFile* listed = album && IsPlainFileName(name) ? album->find(name) : nullptr;
        if (listed) {
            found[i] = checkRecordFile(i, *listed);
        } else {
            const Outcome outcome = findRenamed(i, picN);
            if (outcome == Outcome::Failed)
                return false;
            found[i] = outcome == Outcome::Found;
        }
        if (!found[i])
            allFound = false;
    }
    return true;
}

bool SyncRun::checkRecordFile(int slot, const FolderFile& file)
{
    PictureInfo& rec = s.Pictures[slot];
    const QString path = childPath(s.OpenAlbFolder, file.name);
    const RecordCheck check = SyncRules::checkRecord(rec, file.size, file.modified, svc.isPicExtension(s, path),
                                                     s.OldAlbum, [&] { return svc.pixelSize(s, path); });
    // The file was a picture when recorded; unchanged, it still is (an older album's
    // records are kept whatever the file became).
    if (check == RecordCheck::Unchanged && !s.OldAlbum)
        m_knownPictures.insert(file.name);
    // The first record of the name gives its texts, as it is the one a duplicate
    // would have left.
    if (check == RecordCheck::Replaced && !m_replaced.contains(file.name.toCaseFolded()))
        m_replaced.insert(file.name.toCaseFolded(), rec);
    if (check == RecordCheck::Unreadable) {
        // Its thumbnails are made again, so every view shows what the bytes now are.
        m_unreadable[slot] = true;
        s.InvDispFile[slot] = true;
        m_keptUnreadable << file.name;
    }
    if (check == RecordCheck::Missing || check == RecordCheck::Replaced)
        return false;
    // Later steps open the exact path: the record takes the name as it is on disk.
    if (file.name != rec.FileName) {
        m_respelledFrom[slot] = rec.FileName;
        rec.FileName = file.name;
        s.Edited = true;
    }
    if (check == RecordCheck::Resaved || check == RecordCheck::Rotated) {
        rec.ModifiedDate = file.modified;
        rec.FileSize = int32_t(std::min<qint64>(file.size, std::numeric_limits<int32_t>::max()));
        s.InvDispFile[slot] = true;
        if (check == RecordCheck::Rotated)
            std::swap(rec.PicWidth, rec.PicHeight);
    }
    return true;
}

SyncRun::Outcome SyncRun::findRenamed(int slot, int picN)
{
    const QList<FolderFile>* files = albumFiles();
    if (!files)
        return Outcome::Failed;
    PictureInfo& rec = s.Pictures[slot];
    QSet<QString> recordNames;
    for (int r = 0; r < picN; ++r)
        recordNames.insert(s.Pictures[r].FileName.toCaseFolded());

    QStringList candidates;
    for (const QString& ext : std::as_const(s.PicExt)) {
        for (const FolderFile& f : *files) {
            if (!hasExtension(f.name, ext) || recordNames.contains(f.name.toCaseFolded()))
                continue;
            const QString path = childPath(s.OpenAlbFolder, f.name);
            if (SyncRules::isRenameCandidate(rec, f, [&] { return svc.pixelSize(s, path); }))
                candidates << f.name;
        }
    }
    if (candidates.isEmpty())
        return Outcome::NotFound;

    const QString prompt = SyncRules::renamePrompt(rec, zv::dateValueText(rec.ModifiedDate), candidates);
    for (;;) {
        const QString answer = zv::inputBox(prompt, SyncRules::renameTitle(), QStringLiteral("1"));
        const SyncRules::RenameAnswer parsed = SyncRules::parseRenameAnswer(answer, int(candidates.size()));
        switch (parsed.kind) {
        case SyncRules::AnswerKind::Cancelled:
            return Outcome::NotFound;
        case SyncRules::AnswerKind::NotNumber:
            zv::msgBox(SyncRules::notNumberMessage(), zv::MsgButtons::OK, SyncRules::renameTitle());
            break;
        case SyncRules::AnswerKind::OutOfRange:
            zv::msgBox(SyncRules::rangeMessage(int(candidates.size())), zv::MsgButtons::OK, SyncRules::renameTitle());
            break;
        case SyncRules::AnswerKind::Chosen:
            // The new name at once, so the chosen file is no candidate for a later record.
            rec.FileName = candidates[parsed.index];
            s.InvDispFile[slot] = true;
            return Outcome::Found;
        }
    }
}

bool SyncRun::appendNewPictures(SlotMarks& newMark)
{
    const QList<FolderFile>* files = albumFiles();
    if (!files)
        return false;
    const int picN = s.Album.PicN;
    QStringList unstorable;
    QStringList tooLong;
    const QStringList candidates = newCandidates(*files, unstorable, tooLong);
    QList<NewPicture> entries;
    QList<Probed> probed;
    probeCandidates(candidates, *files, entries, probed);
    NoticeUnstorableNames(unstorable, tooLong);
    // The pixel sizes and thumbnails travel with their entries through the sort.
    QHash<QString, Probed> probedOf;
    probedOf.reserve(entries.size());
    for (qsizetype k = 0; k < entries.size(); ++k)
        probedOf.insert(entries[k].name, probed[k]);
    SyncRules::sortByTakeDate(entries, [&](double a, double b) { return svc.compareDates(a, b); });
    // Where the album cannot take them all, the pictures read again (whose records made room)
    // stay and the latest of the others are left out.
    for (qsizetype k = entries.size() - 1; k >= 0 && picN + entries.size() > kMaxPictures; --k) {
        if (!m_replaced.contains(entries[k].name.toCaseFolded()))
            entries.removeAt(k);
    }
    return storeNewRecords(entries, probedOf, newMark);
}

QStringList SyncRun::newCandidates(const QList<FolderFile>& files, QStringList& unstorable, QStringList& tooLong) const
{
    QSet<QString> recordNames;
    for (int r = 0; r < s.Album.PicN; ++r)
        recordNames.insert(s.Pictures[r].FileName.toCaseFolded());
    QStringList candidates;
    for (const FolderFile& f : files) {
        if (recordNames.contains(f.name.toCaseFolded()))
            continue;
        if (!svc.isPicExtension(s, f.name) || f.size < 1)
            continue;
        // One name the information file cannot hold must not keep the whole album from saving.
        if (!zv::isCp932Encodable(f.name)) {
            unstorable << f.name;
            continue;
        }
        // Nor one whose thumbnails and trash copy could not be named.
        if (!DerivedNamesFit(f.name)) {
            tooLong << f.name;
            continue;
        }
        candidates << f.name;
    }
    // The pictures read again are probed first, so that a full album still takes them.
    std::stable_partition(candidates.begin(), candidates.end(),
                          [this](const QString& name) { return m_replaced.contains(name.toCaseFolded()); });
    return candidates;
}

// Whether each candidate is a picture, its shooting date and its size are asked for in
// batches no larger than the room left, so that a folder of thousands of pictures is not
// read whole for the 300 it can hold.
void SyncRun::probeCandidates(const QStringList& candidates, const QList<FolderFile>& files, QList<NewPicture>& entries,
                              QList<Probed>& probed)
{
    const int picN = s.Album.PicN;
    QHash<QString, FolderFile> byName;
    byName.reserve(files.size());
    for (const FolderFile& f : files)
        byName.insert(f.name, f);
    const qsizetype expected = std::min<qsizetype>(candidates.size(), kMaxPictures - picN);
    qsizetype probedSoFar = 0;
    bool full = false;
    for (qsizetype next = 0; next < candidates.size() && !full;) {
        const qsizetype room = kMaxPictures - picN - entries.size();
        const qsizetype batch = std::max<qsizetype>(1, room + 1);
        QStringList paths;
        // The thumbnails are made with the probe for the files that surely find room; the one
        // file beyond it is only looked at.
        QList<bool> thumbnailsWanted;
        for (qsizetype j = next; j < candidates.size() && j < next + batch; ++j) {
            paths << childPath(s.OpenAlbFolder, candidates[j]);
            thumbnailsWanted << (j - next < room);
        }
        const QList<NewFileProbe> probes = svc.probeNewFiles(s, paths, thumbnailsWanted, [&](int done) {
            if (expected <= 0)
                return;
            const qsizetype shown = std::min(expected, probedSoFar + done);
            svc.setProgress(int(zv::roundHalfEven(96.0 * double(shown) / double(expected) + 2)));
            m_progressShown = true;
        });
        probedSoFar += probes.size();
        for (qsizetype j = 0; j < probes.size(); ++j)
            (probes[j].rightPicture ? m_knownPictures : m_knownNonPictures).insert(candidates[next + j]);
        for (qsizetype j = 0; j < probes.size() && !full; ++j) {
            const NewFileProbe& probe = probes[j];
            // A picture read again keeps its texts even where its new bytes are no picture:
            // it stays in the album as one that cannot be read.
            if (!probe.rightPicture && !m_replaced.contains(candidates[next + j].toCaseFolded()))
                continue;
            if (entries.size() + picN >= kMaxPictures) {
                zv::msgBox(SyncRules::limitMessage(s.WritableDisk, s.PicNoInFolder), zv::MsgButtons::OK,
                           SyncRules::limitTitle());
                full = true;
                break;
            }
            const FolderFile& f = byName[candidates[next + j]];
            NewPicture entry;
            entry.name = f.name;
            entry.fileType = svc.fileType(s, paths[j]);
            entry.modified = f.modified;
            entry.size = f.size;
            entry.takeDate = probe.takeDate.value_or(f.modified);
            entries << entry;
            probed << Probed{probe.fileInfoSize.value_or(QSize()), probe.thumbnail};
        }
        next += probes.size();
    }
}

bool SyncRun::storeNewRecords(const QList<NewPicture>& entries, const QHash<QString, Probed>& probedOf,
                              SlotMarks& newMark)
{
    const int picN = s.Album.PicN;
    for (qsizetype k = 0; k < entries.size(); ++k) {
        const NewPicture& entry = entries[k];
        const Probed probed = probedOf.value(entry.name);
        const auto replaced = m_replaced.constFind(entry.name.toCaseFolded());
        const bool carried = replaced != m_replaced.cend();
        QSize size(160, 120);
        if (!zv::equalsIgnoreCase(entry.fileType, QStringLiteral("avi"))) {
            size = probed.size;
            // A picture read again whose bytes tell no size stays without one.
            if (!size.isValid() && carried)
                size = QSize(0, 0);
            if (!size.isValid())
                return false;
        }
        const int slot = picN + int(k);
        PictureInfo& rec = s.Pictures[slot];
        rec = SyncRules::newRecord(entry, size);
        if (carried) {
            rec.Title = replaced->Title;
            rec.Comment = replaced->Comment;
            rec.readTexts.keepFrom(replaced->readTexts, rec.Title);
            rec.readTexts.keepFrom(replaced->readTexts, rec.Comment);
            m_carriesTexts[slot] = true;
            m_readAgain << entry.name;
        }
        if (probed.thumbnail) {
            // What MakeThumbnail gives the new record.
            rec.PicWidth = int16_t(probed.thumbnail->pixelSize.width());
            rec.PicHeight = int16_t(probed.thumbnail->pixelSize.height());
            rec.ThumbL = probed.thumbnail->ThumbL;
            rec.ThumbT = probed.thumbnail->ThumbT;
            rec.ThumbW = probed.thumbnail->ThumbW;
            rec.ThumbH = probed.thumbnail->ThumbH;
            m_thumbnailsMade[slot] = true;
        }
        s.InvDispFile[slot] = false;
        newMark[slot] = true;
    }
    if (!entries.isEmpty()) {
        // The album's own texts stay: an album whose every picture was read again, or that
        // was titled before it had pictures, keeps its title and comment.
        if (picN == 0) {
            s.Album.IndexPicNo = 0;
            if (m_picNAtStart == 0)
                s.Album.AlbDate = s.Pictures[0].TakeDate;
        }
        s.Album.PicN = int16_t(picN + entries.size());
        s.Edited = true;
    }
    return true;
}

// Renames the derived files of a record whose name changed its letter case to the new
// spelling. False when one of them could not follow; it is then made again.
bool SyncRun::followSpelling(int slot)
{
    const PictureInfo& rec = s.Pictures[slot];
    PictureInfo before = rec;
    before.FileName = m_respelledFrom[slot];
    const QString oldBase = svc.thumbnailBasePath(s, s.AlbInfoFolder, before);
    const QString newBase = svc.thumbnailBasePath(s, s.AlbInfoFolder, rec);
    const QList<std::pair<QString, QString>> moves{
        {oldBase + QStringLiteral("j.jpg"), newBase + QStringLiteral("j.jpg")},
        {oldBase + QStringLiteral(".jpg"), newBase + QStringLiteral(".jpg")},
        {svc.rotatedFilePath(s, s.AlbInfoFolder, before), svc.rotatedFilePath(s, s.AlbInfoFolder, rec)}};
    bool followed = true;
    for (const auto& [from, to] : moves) {
        if (from.isEmpty() || to.isEmpty() || from == to || !svc.fileExists(from))
            continue;
        if (!svc.renameFile(from, to))
            followed = false;
    }
    return followed;
}

QSet<QString> SyncRun::intactDerivedFiles(const SlotMarks& check)
{
    QStringList present;
    const auto consider = [&](const QString& path) {
        if (path.isEmpty())
            return;
        QString folder, name;
        zv::splitLastPart(path, folder, name);
        const FolderSnapshot* files = listing(folder);
        // An empty file is what a write cut short by a crash most often leaves.
        if (const FolderFile* f = files ? files->exact(name) : nullptr; f && f->size > 0)
            present << path;
    };
    for (int i = 0; i < s.Album.PicN; ++i) {
        if (!check[i])
            continue;
        const PictureInfo& rec = s.Pictures[i];
        if (rec.PicModified)
            consider(svc.rotatedFilePath(s, s.AlbInfoFolder, rec));
        const QString base = svc.thumbnailBasePath(s, s.AlbInfoFolder, rec);
        if (!base.isEmpty()) {
            consider(base + QStringLiteral("j.jpg"));
            consider(base + QStringLiteral(".jpg"));
        }
    }
    const QList<bool> intact = svc.derivedFilesIntact(present);
    QSet<QString> out;
    out.reserve(present.size());
    for (qsizetype k = 0; k < present.size() && k < intact.size(); ++k) {
        if (intact[k])
            out.insert(present[k]);
    }
    return out;
}

void SyncRun::followRespelledFiles(SlotMarks& remake, SlotMarks& touched)
{
    for (int i = 0; i < s.Album.PicN; ++i) {
        if (m_respelledFrom[i].isEmpty())
            continue;
        touched[i] = true;
        m_infoFoldersChanged = true;
        if (!followSpelling(i))
            remake[i] = true;
    }
}

void SyncRun::remakeCorrectedCopies(const SlotMarks& remake, SlotMarks& touched, const DerivedFileCheck& usable)
{
    for (int i = 0; i < s.Album.PicN; ++i) {
        const PictureInfo& rec = s.Pictures[i];
        if (!rec.PicModified)
            continue;
        const QString rotated = svc.rotatedFilePath(s, s.AlbInfoFolder, rec);
        if (remake[i] || s.InvDispFile[i] || !usable(i, rotated)) {
            svc.makeCorrectedCopy(s, i);
            s.Edited = true;
            touched[i] = true;
            m_infoFoldersChanged = true;
        }
    }
}

QList<int> SyncRun::thumbnailsToMake(const SlotMarks& remake, const DerivedFileCheck& usable)
{
    QList<int> thumbnails;
    for (int i = 0; i < s.Album.PicN; ++i) {
        PictureInfo& rec = s.Pictures[i];
        if (!m_thumbnailsMade[i]) {
            const QString base = svc.thumbnailBasePath(s, s.AlbInfoFolder, rec);
            if (remake[i] || s.InvDispFile[i] || base.isEmpty() || !usable(i, base + QStringLiteral("j.jpg")) ||
                !usable(i, base + QStringLiteral(".jpg"))) {
                thumbnails << i;
                s.Edited = true;
            }
        }
        if (SyncRules::isBlankOriginName(rec.OriginFileName)) {
            rec.OriginFileName = rec.FileName;
            s.Edited = true;
        }
    }
    return thumbnails;
}

void SyncRun::makeThumbnails(const QList<int>& thumbnails, const SlotMarks& newMark)
{
    const int picN = s.Album.PicN;
    SlotMarks keep{};
    std::fill(keep.begin(), keep.end(), true);
    const int count = int(thumbnails.size());
    const QList<bool> made = svc.makeThumbnails(
        s, thumbnails, [&](int done) { svc.setProgress(int(zv::roundHalfEven(96.0 * done / count + 2))); });
    // A picture that had a record keeps it, with its title and comment, when its thumbnail
    // cannot be made: the view shows it without one. Only a new picture is left out; it is
    // tried again at the next open.
    for (int j = 0; j < count; ++j) {
        if (j < made.size() && made[j])
            continue;
        m_infoFoldersChanged = true; // a half-made thumbnail may be left
        const int slot = thumbnails[j];
        if (newMark[slot] && !m_carriesTexts[slot])
            keep[slot] = false;
        // The thumbnails of what the file held before would show a picture that is gone.
        if (m_unreadable[slot] || m_carriesTexts[slot]) {
            const QString base = svc.thumbnailBasePath(s, s.AlbInfoFolder, s.Pictures[slot]);
            for (const QString& path : {base + QStringLiteral("j.jpg"), base + QStringLiteral(".jpg")}) {
                if (!base.isEmpty() && svc.fileExists(path))
                    svc.deleteFile(path);
            }
        }
    }
    if (std::find(keep.begin(), keep.begin() + picN, false) != keep.begin() + picN)
        s.Album.PicN = int16_t(SyncRules::compact(s.Pictures, s.InvDispFile, keep, picN));
}

bool SyncRun::makeDerivedFiles(const SlotMarks& newMark)
{
    SlotMarks remake = newMark;
    // Slots whose derived files changed on disk in this run are looked at on the disk itself.
    SlotMarks touched{};
    followRespelledFiles(remake, touched);
    SlotMarks check{};
    for (int i = 0; i < s.Album.PicN; ++i)
        check[i] = !remake[i] && !s.InvDispFile[i] && !touched[i];
    const QSet<QString> intact = intactDerivedFiles(check);
    const DerivedFileCheck usable = [&](int i, const QString& path) {
        return !path.isEmpty() && (touched[i] ? svc.fileExists(path) : intact.contains(path));
    };

    // Corrected copies first: a picture's copy also makes its thumbnails, which the test below
    // then finds present.
    remakeCorrectedCopies(remake, touched, usable);
    const QList<int> thumbnails = thumbnailsToMake(remake, usable);
    if (!thumbnails.isEmpty())
        makeThumbnails(thumbnails, newMark);
    return true;
}

bool SyncRun::deleteStrays(const QString& folder, bool thumbnails)
{
    QStringList names;
    names.reserve(s.Album.PicN);
    for (int i = 0; i < s.Album.PicN; ++i) {
        const PictureInfo& rec = s.Pictures[i];
        names << GetFileName(thumbnails ? svc.thumbnailBasePath(s, s.AlbInfoFolder, rec)
                                        : svc.rotatedFilePath(s, s.AlbInfoFolder, rec));
    }
    // The names are made once and each file is looked up among them.
    const QSet<QString> expected = thumbnails ? SyncRules::sFolderNames(names) : SyncRules::rFolderNames(names);
    // The listing of this run serves while nothing but whole derived files was written into
    // the folder since: those all have expected names.
    const FolderSnapshot* snapshot = m_infoFoldersChanged ? nullptr : listing(folder);
    std::optional<QList<FolderFile>> relisted;
    if (!snapshot) {
        relisted = svc.listFiles(folder, false);
        if (!relisted)
            return false;
    }
    const QList<FolderFile>& files = snapshot ? snapshot->files() : *relisted;
    QStringList strays;
    for (const FolderFile& f : files) {
        const bool keep =
            thumbnails ? SyncRules::keepInSFolder(f.name, expected) : SyncRules::keepInRFolder(f.name, expected);
        if (!keep)
            strays << f.name;
    }
    if (strays.size() > kMaxStrayFiles)
        return false;
    for (const QString& name : std::as_const(strays)) {
        if (!svc.deleteFile(childPath(folder, name)))
            return false;
    }
    return true;
}

void SyncRun::countPictureFiles()
{
    int count = 0;
    QStringList unknown;
    for (const QString& path : std::as_const(s.PicFilesUncounted)) {
        const QString name = GetFileName(path);
        if (m_knownPictures.contains(name))
            ++count;
        else if (!m_knownNonPictures.contains(name))
            unknown << path;
    }
    if (!unknown.isEmpty())
        count += svc.countRightPicFiles(s, unknown);
    s.PicNoInFolder = int16_t(std::min(count, 32767));
    s.PicFilesUncounted.clear();
}

void SyncRun::dropMissingAndDuplicates(bool allFound, SlotMarks& found)
{
    const int picN = s.Album.PicN;
    // Of records naming one file (letter case ignored) the first stays: the slots in name
    // order, each run of equal names keeping its lowest slot.
    QList<int> byName(picN);
    std::iota(byName.begin(), byName.end(), 0);
    const auto nameOf = [&](int slot) { return QStringView(s.Pictures[slot].FileName); };
    std::stable_sort(byName.begin(), byName.end(),
                     [&](int a, int b) { return zv::compareIgnoreCase(nameOf(a), nameOf(b)) < 0; });
    for (qsizetype k = 1; k < byName.size(); ++k) {
        if (zv::equalsIgnoreCase(nameOf(byName[k - 1]), nameOf(byName[k]))) {
            found[byName[k]] = false;
            allFound = false;
        }
    }
    if (!allFound) {
        SyncRules::compactSlots(m_respelledFrom, found, picN);
        SyncRules::compactSlots(m_unreadable, found, picN);
        s.Album.PicN = int16_t(SyncRules::compact(s.Pictures, s.InvDispFile, found, picN));
        s.Edited = true;
    }
}

bool SyncRun::saveWhenEdited()
{
    const int32_t total = SyncRules::totalSize(s.Pictures, s.Album.PicN);
    if (total != s.Album.TotalSize) {
        s.Album.TotalSize = total;
        s.Edited = true;
    }
    if (s.Edited && !s.NonStockOpen) {
        if (!svc.saveAlbumInfo(s, s.AlbInfoFolder))
            return false;
        s.Edited = false;
    }
    return true;
}

bool SyncRun::run()
{
    s.Edited = false;
    svc.setProgress(0);
    // The table has 300 slots whatever count a damaged information file gave.
    s.Album.PicN = int16_t(std::clamp<int>(s.Album.PicN, 0, kMaxPictures));
    m_picNAtStart = s.Album.PicN;
    const bool stockKept = InfoInStock(s);
    qint64 sizeBefore = 0;
    if (stockKept) {
        const std::optional<qint64> size = svc.treeSize(s.AlbInfoFolder);
        if (!size)
            return false;
        sizeBefore = *size;
    }

    bool allFound = true;
    SlotMarks found{};
    if (!checkRecords(allFound, found))
        return false;

    dropMissingAndDuplicates(allFound, found);
    if (s.Album.PicN == 0) {
        s.Album.IndexPicNo = -1;
        s.WorkPicNo = -1;
        s.Edited = true;
    }

    SlotMarks newMark{};
    if (!appendNewPictures(newMark))
        return false;
    if (!m_progressShown)
        svc.setProgress(kAppendedProgress);

    if (!makeDerivedFiles(newMark))
        return false;
    if (!deleteStrays(s.InfoSFolder, true))
        return false;
    svc.setProgress(100);
    if (!deleteStrays(s.InfoRFolder, false))
        return false;

    if (!saveWhenEdited())
        return false;
    if (stockKept) {
        const std::optional<qint64> sizeAfter = svc.treeSize(s.AlbInfoFolder);
        if (!sizeAfter)
            return false;
        StockRows::addToTotal(s, double(*sizeAfter - sizeBefore));
    }
    if (!s.PicFilesUncounted.isEmpty())
        countPictureFiles();
    // Told once the records are saved: what the notice says is then on disk.
    if (!m_readAgain.isEmpty() || !m_keptUnreadable.isEmpty())
        zv::msgBox(SyncRules::changedFilesMessage(m_readAgain, m_keptUnreadable), zv::MsgButtons::OK,
                   SyncRules::changedFilesTitle(), zv::MsgIcon::Information);
    svc.setProgress(0);
    s.AlbOpened = true;
    return true;
}

} // namespace

bool AlbumSync::SyncAlbumWithFolder(ControlState& state, AlbumServices& services, const QString& mode)
{
    if (!zv::equalsIgnoreCase(mode, kModeWritable) && !zv::equalsIgnoreCase(mode, kModeTemporary))
        return false;
    SyncRun run(state, services);
    if (run.run())
        return true;
    services.setProgress(0);
    return false;
}

} // namespace orvi
