/*
 * Keeps a maker's picture list as parallel arrays indexed by entry, counted by PrintN or
 * MakerEntries::count, each entry's picture copied into the work folder under a work name. Adding
 * runs in two phases: names are checked and chosen one by one on this thread (the user may be
 * asked), then all the copies run as window jobs. Only after every job has run are the entries
 * appended. Removing and moving shift every array together so they stay in step. The copies text
 * is parsed strictly, as ASCII numbers rounded half to even.
 */
#include "app/printing/makerlist.h"

#include "app/foundation/derivednames.h"
#include "app/foundation/formatting.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/typedtext.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/rounding.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv {

// Resets slot i in all five arrays, so a freed slot holds no stale picture or counts.
void PrintList::clearEntry(int i)
{
    const size_t k = size_t(i);
    PrintAlbFolders[k].clear();
    PrintFileNames[k].clear();
    PrintPics[k] = orvi::PictureInfo{};
    PrintCopies[k] = 0;
    PrintedCopies[k] = 0;
}

void AddPicturesToMakerList(PrintList& list, const PicturesToAdd& pictures, const QString& workFolder,
                            const QString& dataFolder)
{
    // The print list is seen through MakerEntries; each appended entry starts at one copy, none
    // printed.
    const MakerEntries entries{list.PrintN,
                               list.PrintAlbFolders,
                               list.PrintFileNames,
                               list.PrintPics,
                               QStringLiteral("プリントメーカー"),
                               [&list](int k) {
                                   list.PrintCopies[size_t(k)] = 1;
                                   list.PrintedCopies[size_t(k)] = 0;
                               }};
    AddPicturesToMakerEntries(entries, pictures, workFolder, dataFolder);
}

namespace {

// The album folder must match exactly; the file name only ignoring case.
bool alreadyListed(const MakerEntries& list, const QString& albFolder, const QString& fileName)
{
    for (int e = 0; e < list.count; ++e) {
        if (list.albFolders[size_t(e)] == albFolder &&
            list.fileNames[size_t(e)].compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Unique by the whole name against every entry (those being added among them) and every file
// already in the folder, so no copy ever replaces another entry's picture; empty when the user
// gives no other name.
QString uniqueWorkName(const orvi::PictureInfo& pic, const QString& workName, const QStringList& entryNames,
                       const QStringList& files, const QString& dataFolder, const QString& addTitle)
{
    // A name free among both the entries and the folder's files is used as is; otherwise a
    // generated name, and failing that one the user types.
    if (!ContainsIgnoringCase(entryNames, workName) && !ContainsIgnoringCase(files, workName))
        return workName;
    QString unique = MakeUniqueFileName(workName, entryNames, files);
    if (unique.isEmpty())
        unique = AskMakerWorkName(pic.FileName, entryNames + files, dataFolder, addTitle);
    if (unique.isEmpty())
        return QString();
    // For a modified picture the chosen name's extension becomes .jpg.
    return pic.PicModified ? orvi::GetFileBaseName(unique) + QStringLiteral(".jpg") : unique;
}

void appendEntry(const MakerEntries& list, const orvi::PictureInfo& pic, const QString& albFolder,
                 const QString& workName)
{
    // Writes at index count and only then raises count, so initEntry sees the new index.
    // pics[k].FileName is the work name, fileNames[k] the album's name.
    const size_t k = size_t(list.count);
    list.pics[k] = pic;
    list.pics[k].FileName = workName;
    list.albFolders[k] = albFolder;
    list.fileNames[k] = pic.FileName;
    if (list.initEntry)
        list.initEntry(int(k));
    ++list.count;
}

} // namespace

void AddPicturesToMakerEntries(const MakerEntries& list, const PicturesToAdd& pictures, const QString& workFolder,
                               const QString& dataFolder)
{
    const QString addTitle = list.makerName + QStringLiteral("写真追加");
    // Nothing selected: returns without a message.
    if (pictures.SelPicN < 1 || !pictures.SelPics)
        return;
    // The list file names each entry's album folder in CP932: a folder it cannot name would
    // make every later save of the list fail.
    if (const QString refusal =
            UnstorableFolderMessage(pictures.OpenAlbFolder, QStringLiteral("写真を追加できませんでした。"));
        !refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::OK, addTitle, MsgIcon::Exclamation);
        return;
    }
    if (list.count >= kMaxMakerEntries) {
        msgBox(list.makerName + QStringLiteral("写真数がこのプログラムの") + kCrLf + QStringLiteral("最大値(") +
                   QString::number(kMaxMakerEntries) + QStringLiteral(")になっています。") + kCrLf +
                   QStringLiteral("追加は出来ませんでした。"),
               MsgButtons::OK, addTitle);
        return;
    }
    const int start = list.count;
    // Only caps how many selected pictures are looked at; the real room left is checked per
    // picture below.
    const int n = std::min(pictures.SelPicN, kMaxMakerEntries);
    // One picture that cannot be taken is left out and named (in the order chosen); the rest
    // are still added.
    std::vector<std::pair<int, QString>> skipped;
    // The names are given one by one (a clash may ask the user for one), against the entries,
    // the names given before and the folder's files, listed once.
    QStringList entryNames;
    for (int e = 0; e < list.count; ++e)
        entryNames << list.pics[size_t(e)].FileName;
    const QStringList files = MakerFolderFiles(workFolder);
    struct Chosen
    {
        int picture;
        QString workName;
        QString why;
    };
    std::vector<Chosen> chosen;
    for (int i = 0; i < n; ++i) {
        const orvi::PictureInfo& pic = (*pictures.SelPics)[size_t(i)];
        // Skips a picture already in the list from this album, or one whose name matches an
        // earlier pick in this selection, ignoring case.
        if (alreadyListed(list, pictures.OpenAlbFolder, pic.FileName) ||
            std::any_of(chosen.begin(), chosen.end(), [&](const Chosen& c) {
                return (*pictures.SelPics)[size_t(c.picture)].FileName.compare(pic.FileName, Qt::CaseInsensitive) == 0;
            }))
            continue;
        // Counts only pictures already chosen; stops choosing once they would fill the list.
        if (start + int(chosen.size()) >= kMaxMakerEntries) {
            msgBox(list.makerName + QStringLiteral("写真数がこのプログラムの") + kCrLf + QStringLiteral("最大値(") +
                       QString::number(kMaxMakerEntries) + QStringLiteral(")を超えました。") + kCrLf +
                       QStringLiteral("最初の") + QString::number(kMaxMakerEntries - start) +
                       QStringLiteral("枚のみを追加しました。"),
                   MsgButtons::OK, addTitle);
            break;
        }
        // A name from a record touches the disk only as one plain name.
        const QString plainName = MakerWorkName(pic.FileName, pic.PicModified);
        if (!orvi::IsPlainFileName(pic.FileName) || !orvi::IsTypedFileName(plainName)) {
            skipped.emplace_back(i, pic.FileName + QStringLiteral(": ") + MakerUnusableNameReason());
            continue;
        }
        const QString workName = uniqueWorkName(pic, plainName, entryNames, files, dataFolder, addTitle);
        // Empty: the user gave no name, so the picture is dropped silently.
        if (workName.isEmpty())
            continue;
        // Later names in the loop are then checked against this one too.
        entryNames << workName;
        chosen.push_back({i, workName, QString()});
    }
    // The copies are made on all cores while the window handles its events.
    const MakerPictureSource source{pictures.OpenAlbFolder, pictures.AlbumInfoFolder, false, false};
    const QList<bool> copied = runWindowJobs(int(chosen.size()), [&](int k) {
        Chosen& c = chosen[size_t(k)];
        // A failed copy keeps its own reason when it gave one; otherwise a general one. Each job
        // returns true, so a false in copied comes only from runWindowJobs itself.
        if (!CopyMakerPictureFiles((*pictures.SelPics)[size_t(c.picture)], source, workFolder, c.workName, false, false,
                                   &c.why) &&
            c.why.isEmpty())
            c.why = QStringLiteral("写真のファイルをコピーできません。");
        return true;
    });
    // The program ends before every copy was started: none of the chosen pictures is taken
    // (the list stays as it was, not part of the choice), and nothing is told.
    if (copied.contains(false)) {
        // Removes the work files of every chosen name, copied or not.
        for (const Chosen& c : chosen)
            DeleteEntryFiles(workFolder, c.workName);
        return;
    }
    // Successes are appended in selection order; failed copies join the skipped list.
    for (const Chosen& c : chosen) {
        if (c.why.isEmpty())
            appendEntry(list, (*pictures.SelPics)[size_t(c.picture)], pictures.OpenAlbFolder, c.workName);
        else
            skipped.emplace_back(c.picture,
                                 (*pictures.SelPics)[size_t(c.picture)].FileName + QStringLiteral(": ") + c.why);
    }
    // Name failures were recorded during choosing and copy failures after; sorting by selection
    // index restores the chosen order.
    std::sort(skipped.begin(), skipped.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList skippedNames;
    for (const auto& one : skipped)
        skippedNames << one.second;
    ShowMakerPicturesSkipped(skippedNames, addTitle);
}

void TellMakerWorkFolderUnusable(const QString& makerName, const QString& why)
{
    msgBox(makerName + QStringLiteral("の作業フォルダーを作成できませんでした。") + kCrLf +
               QStringLiteral("写真の追加と一覧の保存はできません。") + kCrLf + kCrLf + why,
           MsgButtons::OK, makerName);
}

// The range is clamped to the list. Example: PrintN 5, first 1, last 2 gives gap 2. Slot 1 takes
// slot 3, slot 2 takes slot 4. Slots 3 and 4 are cleared and PrintN becomes 3.
void RemoveMakerEntries(PrintList& list, int first, int last, const QString& workFolder)
{
    first = std::max(first, 0);
    last = std::min(last, list.PrintN - 1);
    if (first > last)
        return;
    for (int i = first; i <= last; ++i)
        DeleteEntryFiles(workFolder, list.PrintPics[size_t(i)].FileName);
    const int gap = last - first + 1;
    for (int i = first; i + gap < list.PrintN; ++i) {
        const size_t to = size_t(i), from = size_t(i + gap);
        list.PrintAlbFolders[to] = list.PrintAlbFolders[from];
        list.PrintFileNames[to] = list.PrintFileNames[from];
        list.PrintPics[to] = list.PrintPics[from];
        list.PrintCopies[to] = list.PrintCopies[from];
        list.PrintedCopies[to] = list.PrintedCopies[from];
    }
    for (int i = list.PrintN - gap; i < list.PrintN; ++i)
        list.clearEntry(i);
    list.PrintN -= gap;
}

// Collects each work name's entry files plus the caller's own files; paths that are not files are
// skipped.
QString DeleteMakerFiles(const QString& workFolder, const QStringList& workNames, const QStringList& ownFiles)
{
    QStringList paths;
    for (const QString& name : workNames)
        paths << EntryFilePaths(workFolder, name);
    paths << ownFiles;
    // Every file is tried; each that stays is named with the system's reason.
    QStringList failed;
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        // One failure does not stop the rest; each is named with its reason.
        if (const FsResult removed = removeFile(path); !removed.ok())
            failed << failureNaming(path, removed, QStringLiteral("\r\n    "));
    }
    if (failed.isEmpty())
        return QString();
    return QStringLiteral("次のファイルを削除できませんでした。") + QStringLiteral("\r\n\r\n") +
           failed.join(QStringLiteral("\r\n"));
}

// Clears every slot up to kMaxMakerEntries, not just the first PrintN. Returns the deletion
// failures, empty when none.
QString RemoveAllMakerEntries(PrintList& list, const QString& workFolder, const QStringList& ownFiles)
{
    QStringList names;
    for (int i = 0; i < list.PrintN; ++i)
        names << list.PrintPics[size_t(i)].FileName;
    const QString failed = DeleteMakerFiles(workFolder, names, ownFiles);
    for (int i = 0; i < kMaxMakerEntries; ++i)
        list.clearEntry(i);
    list.PrintN = 0;
    return failed;
}

void MoveMakerEntry(PrintList& list, int from, int to)
{
    if (from < 0 || to < 0 || from >= list.PrintN || to >= list.PrintN || from == to)
        return;
    // Rotates one element. Example: from 1, to 3 keeps a[1], moves a[2] and a[3] down one, then
    // puts the kept value at 3.
    auto move = [&](auto& a) {
        auto kept = a[size_t(from)];
        if (from < to) {
            for (int i = from; i < to; ++i)
                a[size_t(i)] = a[size_t(i + 1)];
        } else {
            for (int i = from; i > to; --i)
                a[size_t(i)] = a[size_t(i - 1)];
        }
        a[size_t(to)] = kept;
    };
    move(list.PrintAlbFolders);
    move(list.PrintFileNames);
    move(list.PrintPics);
    move(list.PrintCopies);
    move(list.PrintedCopies);
}

bool ReadsAsNumber(const QString& text, double& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t) {
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-') &&
            c != QLatin1Char('+') && c != QLatin1Char('e') && c != QLatin1Char('E'))
            return false;
    }
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value);
}

CopiesInput ParseCopies(const QString& text, int& copies)
{
    // Only a truly empty text is Empty; blanks trim to empty inside ReadsAsNumber and give
    // NotNumeric.
    if (text.isEmpty())
        return CopiesInput::Empty;
    double value = 0;
    if (!ReadsAsNumber(text, value))
        return CopiesInput::NotNumeric;
    // Half to even: 2.5 gives 2 and 0.5 gives 0, which is then out of range. copies is written
    // only on Valid.
    const double rounded = roundHalfEven(value);
    if (rounded < 1 || rounded > kMaxMakerEntries)
        return CopiesInput::OutOfRange;
    copies = int(rounded);
    return CopiesInput::Valid;
}

} // namespace zv
