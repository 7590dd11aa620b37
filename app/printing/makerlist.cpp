#include "app/printing/makerlist.h"

#include "app/foundation/derivednames.h"
#include "app/foundation/formatting.h"
#include "app/foundation/pathhelpers.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/prompt/prompt.h"
#include "platform/text/rounding.h"

#include <QFileInfo>

#include <cmath>

namespace zv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool fileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QStringList workFolderFiles(const QString& workFolder)
{
    QStringList names;
    QList<DirEntry> entries;
    if (dirList(childPath(workFolder, QStringLiteral("*")), Attr::Hidden, entries).ok()) {
        for (const DirEntry& e : entries)
            names << e.name;
    }
    return names;
}

bool containsIgnoringCase(const QStringList& names, const QString& name)
{
    for (const QString& n : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The typed name when the automatic numbering ran out; empty when the user skips.
QString askWorkName(const QString& fileName, const QStringList& taken, const QString& dataFolder,
                    const QString& kAddTitle)
{
    const QString ext = orvi::GetExtension(fileName);
    QString proposal = fileName;
    for (;;) {
        const QString prompt = QStringLiteral("追加写真のファイル名：") + fileName + kCrLf +
                               QStringLiteral("既に集められた写真のファイル名と同じファイル名の") + kCrLf +
                               QStringLiteral("写真が追加されようとしていますが、") + kCrLf +
                               QStringLiteral("このプログラムで行っている名前変更の方法では、") + kCrLf +
                               QStringLiteral("うまく変更ができません。") + kCrLf +
                               QStringLiteral("適当なファイル名を入力してください。") + kCrLf +
                               QStringLiteral("キャンセルがクリックされた場合には、") + kCrLf +
                               QStringLiteral("この写真の追加をスキップします。");
        QString answer = inputBox(prompt, kAddTitle, proposal);
        if (answer.isEmpty())
            return {};
        if (orvi::GetExtension(answer).compare(ext, Qt::CaseInsensitive) != 0)
            answer = answer.section(QLatin1Char('.'), 0, 0) + QLatin1Char('.') + ext;
        const QString name = orvi::GetFileBaseName(answer) + QLatin1Char('.') + ext;
        if (orvi::IsTypedFileName(name) && !orvi::GetFileBaseName(answer).isEmpty() &&
            CanWriteTextFileName(dataFolder, GetPathWithoutDot(answer) + QStringLiteral(".jpg")) &&
            !containsIgnoringCase(taken, name))
            return name;
        msgBox(QStringLiteral("ファイル名に使用できない") + kCrLf + QStringLiteral("文字が含まれています。") + kCrLf +
                   QStringLiteral("別の名前に変えてください。") + kCrLf +
                   QStringLiteral("なお、拡張子は変更できません。"),
               MsgButtons::OK, kAddTitle);
        proposal = answer;
    }
}

void addFailed()
{
    msgBox(QStringLiteral("写真追加でエラーを起こしました。"), MsgButtons::OK, QStringLiteral("写真追加"));
}

} // namespace

void PrintList::clearEntry(int i)
{
    const size_t k = size_t(i);
    PrintAlbFolders[k].clear();
    PrintFileNames[k].clear();
    PrintPics[k] = orvi::PictureInfo{};
    PrintCopies[k] = 0;
    PrintedCopies[k] = 0;
}

QString MakerWorkName(const QString& fileName, bool corrected)
{
    const QString base = GetPathWithoutDot(fileName);
    const QString ext = orvi::GetExtension(fileName);
    if (base.isEmpty() || ext.isEmpty())
        return {};
    return corrected ? base + QStringLiteral(".jpg") : base + QLatin1Char('.') + ext;
}

void AddPicturesToMakerList(PrintList& list, const PicturesToAdd& pictures, const QString& workFolder,
                            const QString& dataFolder)
{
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

void AddPicturesToMakerEntries(const MakerEntries& list, const PicturesToAdd& pictures, const QString& workFolder,
                               const QString& dataFolder)
{
    const QString kAddTitle = list.makerName + QStringLiteral("写真追加");
    if (pictures.SelPicN < 1 || !pictures.SelPics)
        return;
    if (list.count >= kMaxMakerEntries) {
        msgBox(list.makerName + QStringLiteral("写真数がこのプログラムの") + kCrLf + QStringLiteral("最大値(") +
                   QString::number(kMaxMakerEntries) + QStringLiteral(")になっています。") + kCrLf +
                   QStringLiteral("追加は出来ませんでした。"),
               MsgButtons::OK, kAddTitle);
        return;
    }
    const int start = list.count;
    const int n = std::min(pictures.SelPicN, kMaxMakerEntries);
    for (int i = 0; i < n; ++i) {
        const orvi::PictureInfo& pic = (*pictures.SelPics)[size_t(i)];
        bool listed = false;
        for (int e = 0; e < list.count && !listed; ++e) {
            listed = list.albFolders[size_t(e)] == pictures.OpenAlbFolder &&
                     list.fileNames[size_t(e)].compare(pic.FileName, Qt::CaseInsensitive) == 0;
        }
        if (listed)
            continue;
        if (list.count >= kMaxMakerEntries) {
            msgBox(list.makerName + QStringLiteral("写真数がこのプログラムの") + kCrLf + QStringLiteral("最大値(") +
                       QString::number(kMaxMakerEntries) + QStringLiteral(")を超えました。") + kCrLf +
                       QStringLiteral("最初の") + QString::number(kMaxMakerEntries - start) +
                       QStringLiteral("枚のみを追加しました。"),
                   MsgButtons::OK, kAddTitle);
            return;
        }
        // A name from a record touches the disk only as one plain name.
        QString workName = MakerWorkName(pic.FileName, pic.PicModified);
        if (!orvi::IsPlainFileName(pic.FileName) || !orvi::IsTypedFileName(workName)) {
            addFailed();
            return;
        }
        // Unique by the whole name against every entry and every file already in the folder,
        // so no copy ever replaces another entry's picture.
        QStringList entryNames;
        for (int e = 0; e < list.count; ++e)
            entryNames << list.pics[size_t(e)].FileName;
        const QStringList files = workFolderFiles(workFolder);
        if (containsIgnoringCase(entryNames, workName) || containsIgnoringCase(files, workName)) {
            QString unique = MakeUniqueFileName(workName, entryNames, files);
            if (unique.isEmpty())
                unique = askWorkName(pic.FileName, entryNames + files, dataFolder, kAddTitle);
            if (unique.isEmpty())
                continue;
            workName = pic.PicModified ? orvi::GetFileBaseName(unique) + QStringLiteral(".jpg") : unique;
        }
        const QString target = childPath(workFolder, workName);
        QString source;
        if (pic.PicModified) {
            const QString rotated = orvi::GetRotatedFilePath(pictures.AlbumInfoFolder, pic.FileName, 0);
            const QString older = orvi::GetOldRotatedFilePath(pictures.AlbumInfoFolder, pic.FileName);
            if (fileExists(rotated))
                source = rotated;
            else if (!older.isEmpty() && fileExists(older))
                source = older;
        } else {
            source = childPath(pictures.OpenAlbFolder, pic.FileName);
        }
        if (!source.isEmpty() && !copyFile(source, target, true).ok()) {
            addFailed();
            return;
        }
        const QString thumbBase = orvi::GetThumbnailBasePath(pictures.AlbumInfoFolder, pic.FileName);
        const QString workThumb = orvi::GetThumbnailBasePath(workFolder, workName);
        QString thumbSource;
        QString thumbTarget;
        if (fileExists(thumbBase + QStringLiteral("j.jpg"))) {
            thumbSource = thumbBase + QStringLiteral("j.jpg");
            thumbTarget = workThumb + QStringLiteral("j.jpg");
        } else {
            const QString oldBase = orvi::GetOldThumbnailBasePath(pictures.AlbumInfoFolder, pic.FileName);
            if (fileExists(thumbBase + QStringLiteral(".bmp")))
                thumbSource = thumbBase + QStringLiteral(".bmp");
            else if (!oldBase.isEmpty() && fileExists(oldBase + QStringLiteral(".bmp")))
                thumbSource = oldBase + QStringLiteral(".bmp");
            thumbTarget = workThumb + QStringLiteral(".bmp");
        }
        if (!thumbSource.isEmpty() && !copyFile(thumbSource, thumbTarget, true).ok()) {
            removeFile(target);
            addFailed();
            return;
        }
        const size_t k = size_t(list.count);
        list.pics[k] = pic;
        list.pics[k].FileName = workName;
        list.albFolders[k] = pictures.OpenAlbFolder;
        list.fileNames[k] = pic.FileName;
        if (list.initEntry)
            list.initEntry(int(k));
        ++list.count;
    }
}

void DeleteEntryFiles(const QString& workFolder, const QString& workName)
{
    if (!orvi::IsPlainFileName(workName))
        return;
    const QString thumb = orvi::GetThumbnailBasePath(workFolder, workName);
    for (const QString& path :
         {childPath(workFolder, workName), thumb + QStringLiteral("j.jpg"), thumb + QStringLiteral(".bmp")}) {
        if (fileExists(path))
            removeFile(path);
    }
}

void DeleteAllWorkFiles(const QString& workFolder)
{
    for (const QString& folder : {childPath(workFolder, QStringLiteral("sFolder")), workFolder}) {
        QList<DirEntry> entries;
        if (!dirList(childPath(folder, QStringLiteral("*")), Attr::Hidden, entries).ok())
            continue;
        for (const DirEntry& e : entries) {
            // The folder's own list of hidden names stays: it keeps sFolder hidden.
            if (!e.isSymlink && e.name != QStringLiteral(".hidden"))
                removeFile(childPath(folder, e.name));
        }
    }
}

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

void RemoveAllMakerEntries(PrintList& list, const QString& workFolder)
{
    DeleteAllWorkFiles(workFolder);
    for (int i = 0; i < kMaxMakerEntries; ++i)
        list.clearEntry(i);
    list.PrintN = 0;
}

void MoveMakerEntry(PrintList& list, int from, int to)
{
    if (from < 0 || to < 0 || from >= list.PrintN || to >= list.PrintN || from == to)
        return;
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
    if (text.isEmpty())
        return CopiesInput::Empty;
    double value = 0;
    if (!ReadsAsNumber(text, value))
        return CopiesInput::NotNumeric;
    const double rounded = roundHalfEven(value);
    if (rounded < 1 || rounded > kMaxMakerEntries)
        return CopiesInput::OutOfRange;
    copies = int(rounded);
    return CopiesInput::Valid;
}

} // namespace zv
