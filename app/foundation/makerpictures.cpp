/*
 * Copies an album picture and its thumbnail into a maker's work folder under a work name. It picks
 * the source file from modified-picture and old-layout flags. When a name clashes it asks for
 * another, it lists the pictures skipped, and it lists or deletes work files.
 * CopyMakerPictureFiles finds the source with MakerPictureSourcePath, copies it, then calls
 * CopyMakerThumbnail, removing the copied picture again when the thumbnail fails. EntryFilePaths
 * names the picture and both thumbnail forms that CopyMakerThumbnail can write, which
 * DeleteEntryFiles then removes.
 */
#include "app/foundation/makerpictures.h"

#include "app/foundation/derivednames.h"
#include "app/foundation/formatting.h"
#include "app/foundation/pathhelpers.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

namespace zv {

namespace {

// A source gone meanwhile reads as missing; anything else as the system put it.
QString copyFailureReason(const FsResult& result, const QString& missing)
{
    // NotFound maps to the caller's missing-file message.
    return result.error == FsError::NotFound ? missing : failureReason(result);
}

} // namespace

// corrected always ends in .jpg, while otherwise the name's own extension is kept. The result is
// empty when either part comes back empty.
QString MakerWorkName(const QString& fileName, bool corrected)
{
    const QString base = GetPathWithoutDot(fileName);
    const QString ext = orvi::GetExtension(fileName);
    if (base.isEmpty() || ext.isEmpty())
        return {};
    return corrected ? base + QStringLiteral(".jpg") : base + QLatin1Char('.') + ext;
}

// An unmodified picture comes straight from the album folder. A modified one uses the new-layout
// or old-layout rotated copy, tried in the order AlbOldInfo selects. The result is empty when
// neither is a regular file.
QString MakerPictureSourcePath(const orvi::PictureInfo& pic, const MakerPictureSource& source)
{
    if (!pic.PicModified)
        return childPath(source.OpenAlbFolder, pic.FileName);
    const QString rotated = orvi::GetRotatedFilePath(source.AlbumInfoFolder, pic.FileName, 0);
    const QString older = orvi::GetOldRotatedFilePath(source.AlbumInfoFolder, pic.FileName);
    const QString first = source.AlbOldInfo ? older : rotated;
    const QString second = source.AlbOldInfo ? rotated : older;
    if (!first.isEmpty() && isRegularFile(first))
        return first;
    if (!second.isEmpty() && isRegularFile(second))
        return second;
    return {};
}

bool CopyMakerPictureFiles(const orvi::PictureInfo& pic, const MakerPictureSource& source, const QString& workFolder,
                           const QString& workName, bool pictureRequired, bool thumbnailRequired, QString* why,
                           bool durable)
{
    // The maker's own copies: a read-only picture never makes its work files (nor the pages
    // that share them) undeletable.
    auto copy = [durable](const QString& from, const QString& to) { return copyFileOwned(from, to, true, durable); };
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QString target = childPath(workFolder, workName);
    const QString from = MakerPictureSourcePath(pic, source);
    // Without a source, a non-required picture is skipped, and only its thumbnail is copied.
    if (from.isEmpty() && pictureRequired)
        return fail(QStringLiteral("修正した写真のファイルがありません。"));
    if (!from.isEmpty()) {
        const FsResult copied = copy(from, target);
        if (!copied.ok())
            return fail(copyFailureReason(copied, QStringLiteral("写真のファイルがありません。")));
    }
    QString thumbWhy;
    // The picture is removed again only when this call copied it, so no entry is left without its
    // thumbnail.
    if (!CopyMakerThumbnail(pic, source, workFolder, workName, thumbnailRequired, &thumbWhy, durable)) {
        if (!from.isEmpty())
            removeFile(target);
        return fail(thumbWhy);
    }
    return true;
}

// Sources are tried in this order: the old .bmp for a non-temporary old-layout album, then the new
// j.jpg, the new .bmp and the old .bmp. The target keeps j.jpg only when the new j.jpg was taken.
// A missing thumbnail fails only when required.
bool CopyMakerThumbnail(const orvi::PictureInfo& pic, const MakerPictureSource& source, const QString& workFolder,
                        const QString& workName, bool thumbnailRequired, QString* why, bool durable)
{
    auto copy = [durable](const QString& from, const QString& to) { return copyFileOwned(from, to, true, durable); };
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QString thumbBase = orvi::GetThumbnailBasePath(source.AlbumInfoFolder, pic.FileName);
    const QString oldBase = orvi::GetOldThumbnailBasePath(source.AlbumInfoFolder, pic.FileName);
    const QString workThumb = orvi::GetThumbnailBasePath(workFolder, workName);
    QString thumbSource;
    QString thumbTarget = workThumb + QStringLiteral(".bmp");
    if (source.AlbOldInfo && !source.Temporary && !oldBase.isEmpty() &&
        isRegularFile(oldBase + QStringLiteral(".bmp"))) {
        thumbSource = oldBase + QStringLiteral(".bmp");
    } else if (isRegularFile(thumbBase + QStringLiteral("j.jpg"))) {
        thumbSource = thumbBase + QStringLiteral("j.jpg");
        thumbTarget = workThumb + QStringLiteral("j.jpg");
    } else if (isRegularFile(thumbBase + QStringLiteral(".bmp"))) {
        thumbSource = thumbBase + QStringLiteral(".bmp");
    } else if (!oldBase.isEmpty() && isRegularFile(oldBase + QStringLiteral(".bmp"))) {
        thumbSource = oldBase + QStringLiteral(".bmp");
    }
    if (thumbSource.isEmpty())
        return thumbnailRequired ? fail(QStringLiteral("サムネールがありません。")) : true;
    const FsResult copied = copy(thumbSource, thumbTarget);
    if (!copied.ok())
        return fail(copyFailureReason(copied, QStringLiteral("サムネールがありません。")));
    return true;
}

// A folder that cannot be listed gives an empty list.
QStringList MakerFolderFiles(const QString& folder)
{
    QStringList names;
    QList<DirEntry> entries;
    if (dirList(childPath(folder, QStringLiteral("*")), Attr::Hidden, entries).ok()) {
        for (const DirEntry& e : entries)
            names << e.name;
    }
    return names;
}

// A linear, case-insensitive comparison.
bool ContainsIgnoringCase(const QStringList& names, const QString& name)
{
    for (const QString& n : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Loops until a name passes every check or the input comes back empty, which returns an empty name
// and skips the picture. Each rejection shows a message and offers the rejected answer again.
QString AskMakerWorkName(const QString& fileName, const QStringList& taken, const QString& dataFolder,
                         const QString& title)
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
        QString answer = inputBox(prompt, title, proposal);
        if (answer.isEmpty())
            return {};
        // The extension is forced back to the original's, keeping everything before the first dot.
        // Example: for "a.JPG", the answer "b.c.png" becomes "b.JPG".
        if (orvi::GetExtension(answer).compare(ext, Qt::CaseInsensitive) != 0)
            answer = answer.section(QLatin1Char('.'), 0, 0) + QLatin1Char('.') + ext;
        const QString name = orvi::GetFileBaseName(answer) + QLatin1Char('.') + ext;
        // The name must also be absent from taken, compared without case.
        if (orvi::IsTypedFileName(name) && isPortableFileName(name) && !orvi::GetFileBaseName(answer).isEmpty() &&
            CanWriteTextFileName(dataFolder, GetPathWithoutDot(answer) + QStringLiteral(".jpg")) &&
            !ContainsIgnoringCase(taken, name))
            return name;
        msgBox(QStringLiteral("ファイル名にウィンドウズで許されていない") + kCrLf +
                   QStringLiteral("文字が含まれています。") + kCrLf + QStringLiteral("別の名前に変えてください。") +
                   kCrLf + QStringLiteral("なお、拡張子は変更できません。"),
               MsgButtons::OK, title);
        proposal = answer;
    }
}

void ShowMakerPicturesSkipped(const QStringList& skipped, const QString& title)
{
    if (skipped.isEmpty())
        return;
    // Example: 23 skipped pictures list 20 names, then "ほか3枚".
    constexpr int kNamed = 20;
    QString text = QStringLiteral("次の写真は追加できませんでした。") + kCrLf;
    for (int i = 0; i < skipped.size() && i < kNamed; ++i)
        text += kCrLf + skipped[i];
    if (skipped.size() > kNamed)
        text += kCrLf + QStringLiteral("ほか") + QString::number(skipped.size() - kNamed) + QStringLiteral("枚");
    msgBox(text, MsgButtons::OK, title);
}

QString MakerUnusableNameReason()
{
    return QStringLiteral("ファイル名に使えない文字が含まれています。");
}

QStringList EntryFilePaths(const QString& workFolder, const QString& workName)
{
    // For a name IsPlainFileName rejects, the list is empty and DeleteEntryFiles removes nothing.
    if (!orvi::IsPlainFileName(workName))
        return {};
    const QString thumb = orvi::GetThumbnailBasePath(workFolder, workName);
    return {childPath(workFolder, workName), thumb + QStringLiteral("j.jpg"), thumb + QStringLiteral(".bmp")};
}

void DeleteEntryFiles(const QString& workFolder, const QString& workName)
{
    for (const QString& path : EntryFilePaths(workFolder, workName)) {
        // Only existing regular files are removed, and removal failures are ignored.
        if (isRegularFile(path))
            removeFile(path);
    }
}

void DeleteAllWorkFiles(const QString& workFolder)
{
    // sFolder is emptied first, then the work folder. Symlinks are kept, and a folder that cannot
    // be listed is skipped.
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

} // namespace zv
