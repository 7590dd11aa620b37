#include "app/web/htmlmaker/htmlentries.h"

#include "app/foundation/derivednames.h"
#include "app/foundation/formatting.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/typedtext.h"
#include "app/web/htmlmaker/htmloriginals.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace zv {

namespace {

// Copies with their flushes in flight at most while the chosen pictures are loaded.
constexpr int kFlushingCopies = 32;

const QString kAddTitle = QStringLiteral("HTMLページ写真追加");

QString maxText()
{
    return QString::number(kMaxHtmlEntries);
}

// The picture is in the list already (same file of the same album folder).
bool alreadyListed(const HtmlEntryList& list, const QString& file, const QString& albumFolder)
{
    for (int e = 0; e < list.EntryN; ++e) {
        if (list.EntrySourceFiles[size_t(e)].compare(file, Qt::CaseInsensitive) == 0 &&
            list.EntrySourceFolders[size_t(e)].compare(albumFolder, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The name a chosen picture takes in the work album: its own, or a unique one when it
// clashes with an entry's (asked of the user when none can be made); Skip when the user
// gives none, Unfit when the record's name is unfit for the disk or the pages.
struct WorkName
{
    enum What { Use, Skip, Unfit } what = Use;
    QString fileName;
};

WorkName workNameFor(const HtmlEntryList& list, const orvi::PictureInfo& pic, const QString& dataFolder)
{
    // A name from a record touches the disk only as one plain name.
    const QString dotless = GetPathWithoutDot(pic.FileName);
    const QString ext = orvi::GetExtension(pic.FileName);
    if (!orvi::IsPlainFileName(pic.FileName) || dotless.isEmpty() || ext.isEmpty() ||
        !IsHtmlEntryName(dotless + QLatin1Char('.') + ext))
        return {WorkName::Unfit, QString()};
    QStringList entryNames;
    bool clash = false;
    for (int e = 0; e < list.EntryN; ++e) {
        const QString& name = list.EntryPics[size_t(e)].FileName;
        entryNames << name;
        if (!name.isEmpty() && GetFileTitle(name).compare(dotless, Qt::CaseInsensitive) == 0)
            clash = true;
    }
    QString fileName = dotless + QLatin1Char('.') + ext;
    if (pic.PicModified)
        fileName = dotless + QStringLiteral(".jpg");
    // A corrected copy's ".jpg" name can meet another entry's name that differs only in
    // case of the extension: that is a clash too, as no copy may replace another's.
    if (!clash && !ContainsIgnoringCase(entryNames, fileName))
        return {WorkName::Use, fileName};
    QString unique = MakeUniqueFileName(dotless + QLatin1Char('.') + ext, entryNames, {});
    if (!unique.isEmpty() && pic.PicModified)
        unique = orvi::GetFileBaseName(unique) + QStringLiteral(".jpg");
    if (unique.isEmpty() || ContainsIgnoringCase(entryNames, unique))
        unique = AskMakerWorkName(pic.FileName, entryNames, dataFolder, kAddTitle);
    if (unique.isEmpty())
        return {WorkName::Skip, QString()};
    fileName = pic.PicModified ? orvi::GetFileBaseName(unique) + QStringLiteral(".jpg")
                               : orvi::GetFileBaseName(unique) + QLatin1Char('.') + ext;
    if (ContainsIgnoringCase(entryNames, fileName))
        return {WorkName::Skip, QString()};
    return {WorkName::Use, fileName};
}

void appendEntry(HtmlEntryList& list, const orvi::PictureInfo& pic, const QString& fileName, const QString& albumFolder)
{
    const size_t k = size_t(list.EntryN);
    list.EntryPics[k] = pic;
    list.EntryPics[k].FileName = fileName;
    list.EntrySourceFolders[k] = albumFolder;
    list.EntrySourceFiles[k] = pic.FileName;
    list.EntryCreateNames[k] = orvi::GetFileBaseName(fileName) + QStringLiteral(".jpg");
    ++list.EntryN;
}

} // namespace

void DeletePhotoEntries(HtmlEntryList& list, int first, int last, const QString& workAlbumFolder)
{
    first = std::max(first, 0);
    last = std::min(last, list.EntryN - 1);
    if (first > last)
        return;
    const int k = last - first + 1;
    const int old = list.EntryN;
    for (int i = first; i <= last; ++i) {
        const QString& name = list.EntryPics[size_t(i)].FileName;
        if (!name.isEmpty())
            DeleteEntryFiles(workAlbumFolder, name);
    }
    list.EntryN = old - k;
    for (int i = first; i < list.EntryN; ++i)
        list.copyEntry(i + k, i);
    for (int i = list.EntryN; i < old; ++i)
        list.clearEntry(i);
}

void ClearPhotoEntries(HtmlEntryList& list, const QString& workAlbumFolder)
{
    if (!workAlbumFolder.isEmpty())
        DeleteAllWorkFiles(workAlbumFolder);
    list.clearAll();
}

void NumberCreateNames(HtmlEntryList& list, const QString& name)
{
    int counter = 0;
    for (int i = 0; i < list.EntryN; ++i) {
        if (list.isTextArea(i))
            continue;
        ++counter;
        list.EntryCreateNames[size_t(i)] =
            name + QStringLiteral("%1").arg(counter, 3, 10, QLatin1Char('0')) + QStringLiteral(".jpg");
    }
}

void RestoreCreateNames(HtmlEntryList& list)
{
    for (int i = 0; i < list.EntryN; ++i) {
        const QString& name = list.EntryPics[size_t(i)].FileName;
        list.EntryCreateNames[size_t(i)] =
            name.isEmpty() ? QString() : orvi::GetFileBaseName(name) + QStringLiteral(".jpg");
    }
}

bool InsertHtmlTextArea(HtmlEntryList& list, int index, double now)
{
    if (list.EntryN >= kMaxHtmlEntries) {
        msgBox(QStringLiteral("写真数がテキストエリアも含めて") + kCrLf + QStringLiteral("最大値(") + maxText() +
                   QStringLiteral(")を超えますので、") + kCrLf + QStringLiteral("追加はできません。"),
               MsgButtons::OK, QStringLiteral("テキストエリア挿入"));
        return false;
    }
    index = std::clamp(index, 0, list.EntryN);
    for (int c = list.EntryN; c > index; --c)
        list.copyEntry(c - 1, c);
    list.clearEntry(index);
    list.EntryPics[size_t(index)].TakeDate = now;
    list.EntryTextAreas[size_t(index)] = HtmlTextArea::defaults();
    ++list.EntryN;
    return true;
}

void MovePhotoEntry(HtmlEntryList& list, int from, int to)
{
    if (from < 0 || to < 0 || from >= list.EntryN || to >= list.EntryN || from == to)
        return;
    auto kept = std::make_unique<HtmlEntryList>();
    // Only slot 0 of the spare list is used to hold the moved entry.
    kept->EntryPics[0] = list.EntryPics[size_t(from)];
    kept->EntrySourceFolders[0] = list.EntrySourceFolders[size_t(from)];
    kept->EntrySourceFiles[0] = list.EntrySourceFiles[size_t(from)];
    kept->EntryCreateNames[0] = list.EntryCreateNames[size_t(from)];
    kept->EntryTextAreas[0] = list.EntryTextAreas[size_t(from)];
    if (to > from) {
        for (int i = from; i < to; ++i)
            list.copyEntry(i + 1, i);
    } else {
        for (int i = from; i > to; --i)
            list.copyEntry(i - 1, i);
    }
    list.EntryPics[size_t(to)] = kept->EntryPics[0];
    list.EntrySourceFolders[size_t(to)] = kept->EntrySourceFolders[0];
    list.EntrySourceFiles[size_t(to)] = kept->EntrySourceFiles[0];
    list.EntryCreateNames[size_t(to)] = kept->EntryCreateNames[0];
    list.EntryTextAreas[size_t(to)] = kept->EntryTextAreas[0];
}

CreateNameCheck CheckCreateName(const HtmlEntryList& list, int entry, const QString& name, const QString& dataFolder)
{
    const QString base = orvi::GetFileBaseName(name);
    if (!IsHtmlEntryName(name) || base.isEmpty() || !isPortableFileName(base + QStringLiteral(".txt")) ||
        !CanWriteTextFileName(dataFolder, base + QStringLiteral(".txt")))
        return CreateNameCheck::BadName;
    for (int i = 0; i < list.EntryN; ++i) {
        if (i == entry)
            continue;
        if (list.EntryCreateNames[size_t(i)].compare(name, Qt::CaseInsensitive) == 0 ||
            list.EntryPics[size_t(i)].FileName.compare(name, Qt::CaseInsensitive) == 0)
            return CreateNameCheck::Duplicate;
    }
    return CreateNameCheck::Accepted;
}

bool CheckNumberingName(const QString& name, const QString& dataFolder)
{
    const QString probe = name + QStringLiteral("001.jpg");
    return IsHtmlEntryName(probe) && CanWriteTextFileName(dataFolder, name + QStringLiteral(".txt"));
}

bool AddChosenPictures(HtmlEntryList& list, const HtmlPicturesToAdd& pictures, const HtmlMakerPaths& paths,
                       const QString& dataFolder, const std::function<void(int)>& progress)
{
    if (pictures.SelPicN < 1 || !pictures.SelPics)
        return false;
    const int initial = list.EntryN;
    if (initial >= kMaxHtmlEntries) {
        msgBox(QStringLiteral("HTMLページ写真数がこのプログラムの") + kCrLf + QStringLiteral("最大値(") + maxText() +
                   QStringLiteral(")になっています。") + kCrLf + QStringLiteral("追加は出来ませんでした。"),
               MsgButtons::OK, kAddTitle);
        return false;
    }
    const QString& albumFolder = pictures.source.OpenAlbFolder;
    // The list file names each entry's album folder in CP932, and so do the pages.
    if (const QString refusal = UnstorableFolderMessage(albumFolder, QStringLiteral("写真を追加できませんでした。"));
        !refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::OK, kAddTitle, MsgIcon::Exclamation);
        return false;
    }
    const int n = std::min(pictures.SelPicN, kMaxHtmlEntries);
    // One picture that cannot be taken is left out and named (in the order chosen); the rest
    // are still added.
    std::vector<std::pair<int, QString>> skipped;
    // The names are given one by one (a clash may ask the user for one); the entries go into
    // the list at once, so that the next picture's name is checked against them.
    std::vector<int> chosen; // the picture of each entry added, from entry `initial` on
    for (int j = 0; j < n; ++j) {
        if (progress)
            progress(int(double(j) / n * 5 + 5));
        const orvi::PictureInfo& pic = (*pictures.SelPics)[size_t(j)];
        if (alreadyListed(list, pic.FileName, albumFolder))
            continue;
        if (list.EntryN >= kMaxHtmlEntries) {
            msgBox(QStringLiteral("HTMLページ写真数がこのプログラムの") + kCrLf + QStringLiteral("最大値(") +
                       maxText() + QStringLiteral(")を超えました。") + kCrLf + QStringLiteral("最初の") +
                       QString::number(kMaxHtmlEntries - initial) + QStringLiteral("枚のみを追加しました。"),
                   MsgButtons::OK, kAddTitle);
            break;
        }
        const WorkName name = workNameFor(list, pic, dataFolder);
        if (name.what == WorkName::Skip)
            continue;
        if (name.what == WorkName::Unfit) {
            skipped.emplace_back(j, pic.FileName + QStringLiteral(": ") + MakerUnusableNameReason());
            continue;
        }
        appendEntry(list, pic, name.fileName, albumFolder);
        chosen.push_back(j);
    }
    // Only the thumbnails are copied now, each flushed by the thread that made it; each
    // picture's file is read once for the hash of its bytes as chosen, and copied into the work
    // album beside the window afterwards (HtmlWorkCopies). A copy mostly waits for its flush:
    // with several of them in flight on each core the file system joins their flushes into
    // fewer commits, and the window paints its progress meanwhile.
    const int added = int(chosen.size());
    std::vector<QString> why(chosen.size());
    std::vector<ChosenOriginal> originals(chosen.size());
    ParallelJobsOptions jobs;
    jobs.threads = std::min(kFlushingCopies, 4 * usableCores());
    // Reading, hashing and copying files: no image work, so Qt's pool stays the window's.
    jobs.qtImageWork = false;
    if (progress)
        jobs.onDone = [&](int done) { progress(int(double(done) / std::max(added, 1) * 90 + 10)); };
    const QList<bool> copied = runWindowJobs(
        added,
        [&](int k) {
            const orvi::PictureInfo& pic = (*pictures.SelPics)[size_t(chosen[size_t(k)])];
            const QString& workName = list.EntryPics[size_t(initial + k)].FileName;
            QString& reason = why[size_t(k)];
            const QString from = MakerPictureSourcePath(pic, pictures.source);
            if (from.isEmpty()) {
                reason = QStringLiteral("修正した写真のファイルがありません。");
                return true;
            }
            const auto original = ChooseOriginal(from, &reason);
            if (!original)
                return true;
            originals[size_t(k)] = *original;
            // A work file of an entry deleted before under this name is no copy of this picture.
            DeleteEntryFiles(paths.WorkAlbumFolder, workName);
            if (!CopyMakerThumbnail(pic, pictures.source, paths.WorkAlbumFolder, workName, true, &reason, true) &&
                reason.isEmpty())
                reason = QStringLiteral("写真のファイルをコピーできません。");
            return true;
        },
        jobs);
    // The program ends before every copy was started: none of the chosen pictures is taken
    // (the list is as it was, not part of the choice), and nothing is told.
    if (copied.contains(false)) {
        DeletePhotoEntries(list, initial, initial + added - 1, paths.WorkAlbumFolder);
        return false;
    }
    // Each copy was flushed by the thread that made it; the names they got go to the disk with
    // their folders, then the record of the pictures' files.
    QString reason;
    bool flushed = added == 0 || flushFoldersBesideWindow({paths.WorkSFolder, paths.WorkAlbumFolder}, &reason);
    if (flushed && added > 0) {
        PendingOriginals pending = LoadPendingOriginals(paths);
        for (int k = 0; k < added; ++k) {
            if (why[size_t(k)].isEmpty())
                pending.insert(list.EntryPics[size_t(initial + k)].FileName, originals[size_t(k)]);
        }
        QStringList names;
        for (int e = 0; e < list.EntryN; ++e)
            names << list.EntryPics[size_t(e)].FileName;
        flushed = SavePendingOriginals(paths, pending, names, &reason);
    }
    if (!flushed) {
        // Nothing is known to be on the disk: no picture is taken.
        for (QString& one : why) {
            if (one.isEmpty())
                one = reason;
        }
    }
    // A picture whose files could not be copied leaves the list again, with what was copied.
    for (int k = added - 1; k >= 0; --k) {
        if (why[size_t(k)].isEmpty())
            continue;
        skipped.emplace_back(chosen[size_t(k)], (*pictures.SelPics)[size_t(chosen[size_t(k)])].FileName +
                                                    QStringLiteral(": ") + why[size_t(k)]);
        DeletePhotoEntries(list, initial + k, initial + k, paths.WorkAlbumFolder);
    }
    std::sort(skipped.begin(), skipped.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList skippedNames;
    for (const auto& one : skipped)
        skippedNames << one.second;
    ShowMakerPicturesSkipped(skippedNames, kAddTitle);
    return list.EntryN != initial;
}

} // namespace zv
