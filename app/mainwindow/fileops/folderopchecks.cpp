/*
 * Decides, without widgets, whether a folder delete, move or copy must be refused; each check
 * returns a title, a text and a pointer flag, or nothing. The mode is one of the kDelete, kMove
 * and kCopy numbers, and each check skips the parts that do not apply to it. Path tests work on
 * slash-separated paths trimmed of trailing slashes. The containment test compares the paths
 * literally first, then through canonical paths, so a symbolic link into the source is caught. The
 * size and free-space checks compare counted bytes with kSizeLimit and kFreeMargin.
 */
#include "app/mainwindow/fileops/folderopchecks.h"

#include "app/foundation/folderlisting.h"
#include "platform/fs/fsresult.h"
#include "platform/fs/pathjoin.h"
#include "platform/text/crlf.h"

#include <QFileInfo>

#include <cerrno>

namespace zv {

namespace {

QString withoutTrailingSlash(QString path)
{
    // Every trailing slash is stripped here, so "/a//" becomes "/a", while "/" is kept.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool sameOrInside(const QString& path, const QString& base, Qt::CaseSensitivity cs)
{
    // An empty path or base never counts as inside anything.
    if (base.isEmpty() || path.isEmpty())
        return false;
    // The root base "/" needs its own case, because base + "/" would be "//" and match nothing
    // below the root.
    if (base == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The appended slash keeps a sibling with a common prefix out: "/home/ab" is not inside
    // "/home/a", but "/home/a/b" is.
    return path.compare(base, cs) == 0 || path.startsWith(base + QLatin1Char('/'), cs);
}

// The real path of a folder that may not exist yet: its nearest existing ancestor made
// canonical, with the rest appended ("/" always exists, so the walk ends).
QString realPath(const QString& path)
{
    QString head = withoutTrailingSlash(path);
    QStringList tail;
    // Example: for "/x/new/sub" where only "/x" exists, "sub" and then "new" are pushed onto tail.
    // Once "/x" resolves, the names are added back in reverse push order, giving canonical "/x" +
    // "/new/sub".
    while (!head.isEmpty()) {
        // canonicalFilePath is empty for a path that does not exist, which is what makes the loop
        // climb to the parent.
        const QString canonical = QFileInfo(head).canonicalFilePath();
        if (!canonical.isEmpty()) {
            QString real = canonical;
            for (auto it = tail.crbegin(); it != tail.crend(); ++it)
                real = childPath(real, *it);
            return real;
        }
        const qsizetype cut = head.lastIndexOf(QLatin1Char('/'));
        // A relative path with no slash left has no ancestor to try, so it gives an empty result,
        // which newFolderInsideSource treats as unknown.
        if (cut < 0)
            return QString();
        tail.append(head.mid(cut + 1));
        // A cut at position 0 means the parent is the root, which is tried next instead of an
        // empty head.
        head = cut == 0 ? QStringLiteral("/") : head.left(cut);
    }
    return QString();
}

} // namespace

QString FolderOpChecks::protectedFolderMessage()
{
    // Paragraphs are separated by two line breaks, so each sentence stands as its own block in the
    // box.
    return QStringList{QStringLiteral("このフォルダは書き込み/削除できません。"),
                       QStringLiteral("このプログラムでは安全のため以下のフォルダ内は書き込み/削除できません。"),
                       QStringLiteral("システムのフォルダ (/usr, /etc, /var など)、ゴミ箱"),
                       QStringLiteral("(操作するにはファイルマネージャを使用してください)")}
        .join(kCrLf + kCrLf);
}

MaybeRefusal FolderOpChecks::protectedFolders(int mode, const QString& source, const QString& destination,
                                              const std::function<bool(const QString&)>& isProtected)
{
    // A delete has no destination, so only the source is tested then; the callback alone decides
    // what counts as protected.
    const bool hit = isProtected(source) || (mode != kDelete && isProtected(destination));
    if (!hit)
        return std::nullopt;
    return FolderOpRefusal{QStringLiteral("フォルダ削除/移動/コピーの制限"), protectedFolderMessage(), false};
}

bool FolderOpChecks::insideDocuments(const QString& path, const QString& myDocumentsPath)
{
    const QString docs = withoutTrailingSlash(myDocumentsPath);
    return sameOrInside(withoutTrailingSlash(path), docs, Qt::CaseInsensitive);
}

MaybeRefusal FolderOpChecks::restrictedUser(int mode, bool limitedRightsUser, const QString& myDocumentsPath,
                                            const QString& source, const QString& destination)
{
    if (!limitedRightsUser)
        return std::nullopt;
    // A copy leaves the source in place, so only a delete or a move needs the source inside the
    // documents folder; their two refusals differ only in wording.
    if (mode != kCopy && !insideDocuments(source, myDocumentsPath)) {
        if (mode == kDelete)
            return FolderOpRefusal{QStringLiteral("フォルダ削除"),
                                   QStringLiteral("このフォルダを削除する権限がありません。"), false};
        return FolderOpRefusal{QStringLiteral("フォルダ移動"), QStringLiteral("このフォルダは移動の権限がありません。"),
                               false};
    }
    // A move or a copy also needs the destination inside. The documents folder itself passes,
    // because sameOrInside accepts equality, and the comparison ignores letter case.
    if (mode != kDelete && !insideDocuments(destination, myDocumentsPath))
        return FolderOpRefusal{QStringLiteral("フォルダ移動/コピー"),
                               QStringLiteral("移動/コピー先は移動/コピーの権限がありません。"), false};
    return std::nullopt;
}

bool FolderOpChecks::probeFoundDiskFull()
{
    // This reads errno as the failed probe left it, so it has to be called straight after that
    // failure, before any other call can change errno.
    return FsResult::fromErrno(errno, QString()).error == FsError::NoSpace;
}

MaybeRefusal FolderOpChecks::writableDrives(int mode, bool sourceWritable, bool destinationWritable, bool sourceFull,
                                            bool destinationFull)
{
    // A full drive: the free-space check's own words where it has them.
    if (mode == kDelete && !sourceWritable && sourceFull)
        return FolderOpRefusal{QStringLiteral("ドライブの空き容量確認"),
                               QStringLiteral("このドライブの空き容量は不足しています。"), false};
    // The full-drive refusals come before the read-only ones, so a probe refused for lack of room
    // is reported in free-space wording.
    if (mode == kMove && !sourceWritable && sourceFull)
        return FolderOpRefusal{QStringLiteral("移動元ドライブの空き容量確認"),
                               QStringLiteral("移動元ドライブの空き容量が不足しています。"), false};
    // The destination counts only for a copy, or for a move whose source is writable. A move with
    // an unwritable source is reported by the read-only source refusal below instead.
    if (mode != kDelete && (mode == kCopy || sourceWritable) && !destinationWritable && destinationFull)
        return mode == kMove ? FolderOpRefusal{QStringLiteral("移動先ドライブの空き容量確認"),
                                               QStringLiteral("移動先ドライブの空き容量が不足しています。"), false}
                             : FolderOpRefusal{QStringLiteral("コピー先ドライブの空き容量確認"),
                                               QStringLiteral("コピー先ドライブの空き容量が不足しています。"), false};
    // Otherwise the plain read-only refusals follow, with the source checked before the
    // destination for a move.
    const QString title = QStringLiteral("ドライブがリードオンリーてないか確認");
    if (mode == kDelete && !sourceWritable)
        return FolderOpRefusal{title, QStringLiteral("このドライブは書込み禁止になっています。"), false};
    if (mode == kMove && !sourceWritable)
        return FolderOpRefusal{title, QStringLiteral("移動元ドライブは書き込みできません。"), false};
    if (mode == kMove && !destinationWritable)
        return FolderOpRefusal{title, QStringLiteral("移動先ドライブは書き込みできません。"), false};
    if (mode == kCopy && !destinationWritable)
        return FolderOpRefusal{title, QStringLiteral("コピー先のドライブは書き込みできません。"), false};
    return std::nullopt;
}

QString FolderOpChecks::newFolderPath(const QString& source, const QString& destination)
{
    // Example: source "/a/Trip/" and destination "/b/" give base "/b" and name "Trip", so the new
    // path is childPath("/b", "Trip").
    const QString base = withoutTrailingSlash(destination);
    // section with -1 takes the segment after the last slash; trimming first keeps that segment
    // from being empty.
    const QString name = withoutTrailingSlash(source).section(QLatin1Char('/'), -1);
    return childPath(base, name);
}

bool FolderOpChecks::newFolderInsideSource(const QString& source, const QString& newFolder)
{
    const QString src = withoutTrailingSlash(source);
    // The literal test ignores letter case, so "/Media/A/x" counts as inside "/media/a". It works
    // even before the new folder exists.
    if (sameOrInside(withoutTrailingSlash(newFolder), src, Qt::CaseInsensitive))
        return true;
    // realPath resolves the nearest existing ancestors, so a destination reached through a link
    // into the source still shows as inside. The real paths are compared with case.
    const QString realSource = realPath(src);
    const QString realNew = realPath(newFolder);
    // When either real path cannot be formed, the answer stays false after the literal test.
    return !realSource.isEmpty() && !realNew.isEmpty() && sameOrInside(realNew, realSource, Qt::CaseSensitive);
}

MaybeRefusal FolderOpChecks::targetInsideSource(const QString& source, const QString& newFolder)
{
    if (!newFolderInsideSource(source, newFolder))
        return std::nullopt;
    return FolderOpRefusal{QStringLiteral("移動/コピー不可"),
                           QStringLiteral("移動/コピー先がサブフォルダになっています。") + kCrLf +
                               QStringLiteral("移動/コピーできません。"),
                           true};
}

FolderOpRefusal FolderOpChecks::excludedFiles(const QStringList& excludeFileNames)
{
    QString text = QStringLiteral("このフォルダには操作できないファイルが含まれています。") + kCrLf +
                   QStringLiteral("操作できないのは以下のファイルです。");
    // Names are listed five to a line: every index divisible by five starts a new line and the
    // others follow a comma, so seven names give a line of five and a line of two.
    for (qsizetype i = 0; i < excludeFileNames.size(); ++i) {
        if (i % 5 == 0)
            text += kCrLf;
        else
            text += QStringLiteral(", ");
        text += excludeFileNames.at(i);
    }
    text += kCrLf + kCrLf + QStringLiteral("(操作するにはファイルマネージャを使用してください)");
    return FolderOpRefusal{QStringLiteral("フォルダ削除/移動/コピー"), text, true};
}

MaybeRefusal FolderOpChecks::destinationReady(int mode, bool ready)
{
    // A delete needs no destination drive, so it is never refused here.
    if (ready || mode == kDelete)
        return std::nullopt;
    if (mode == kMove)
        return FolderOpRefusal{QStringLiteral("フォルダ移動"), QStringLiteral("移動先のドライブが準備されていません。"),
                               true};
    return FolderOpRefusal{QStringLiteral("フォルダコピー"), QStringLiteral("コピー先のドライブが準備されていません。"),
                           true};
}

MaybeRefusal FolderOpChecks::treeSize(int mode, bool sameDrive, double size, bool limitReached)
{
    // A delete, or a move within one drive, is exempt from both size and room checks.
    if (mode == kDelete || (mode == kMove && sameDrive))
        return std::nullopt;
    // The tree is refused when the count stopped at the limit or the counted size reaches
    // kSizeLimit; exactly 10000000000 bytes is refused. Only the copy refusal resets the pointer.
    if (!limitReached && size < kSizeLimit)
        return std::nullopt;
    return FolderOpRefusal{QStringLiteral("トータルファイル容量確認"),
                           QStringLiteral("ファイルが大きすぎてこの動作はできません。"), mode == kCopy};
}

MaybeRefusal FolderOpChecks::freeSpace(int mode, bool sameDrive, double size, double freeBytes)
{
    if (mode == kDelete || (mode == kMove && sameDrive))
        return std::nullopt;
    // Example: 5000000 bytes need at least 5100000 bytes free, so 5099999 free is refused.
    if (freeBytes >= size + kFreeMargin)
        return std::nullopt;
    const bool move = mode == kMove;
    const QString first = move ? QStringLiteral("移動先ドライブの空き容量が不足しています。")
                               : QStringLiteral("コピー先ドライブの空き容量が不足しています。");
    const QString sizeLabel = move ? QStringLiteral("                    移動予定の容量 : ")
                                   : QStringLiteral("                    コピー予定の容量 : ");
    const QString freeLabel = move ? QStringLiteral("移動先のドライブの使用可能容量 : ")
                                   : QStringLiteral("コピー先のドライブの使用可能容量 : ");
    // The box shows the planned size and the available space as separate paragraphs, both
    // formatted by FormatByteSize.
    const QString text = first + kCrLf + kCrLf + sizeLabel + FormatByteSize(size) + kCrLf + kCrLf + freeLabel +
                         FormatByteSize(freeBytes);
    return FolderOpRefusal{move ? QStringLiteral("移動先ドライブの空き容量確認")
                                : QStringLiteral("コピー先ドライブの空き容量確認"),
                           text, true};
}

FolderOpRefusal FolderOpChecks::attributeRights(RightsFailure which)
{
    // Each RightsFailure has its own text; CopyDestination leaves the switch and takes the return
    // after it.
    switch (which) {
    case RightsFailure::MoveSource:
        return {QStringLiteral("フォルダ移動"), QStringLiteral("移動元ドライブを移動する権限がありません。"), true};
    case RightsFailure::MoveDestination:
        return {QStringLiteral("フォルダ移動"), QStringLiteral("移動先ドライブを変更する権限がありません。"), true};
    case RightsFailure::CopyDestination:
        break;
    }
    return {QStringLiteral("フォルダ移動"), QStringLiteral("コピー先ドライブを変更する権限がありません。"), true};
}

} // namespace zv
