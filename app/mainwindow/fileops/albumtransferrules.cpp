/*
 * Holds the texts and decisions for moving or copying the whole open album into a chosen folder.
 * Box titles and messages are picked by AlbumTransfer; the other functions give the target path,
 * the refusal that applies, and whether the emptied old folder may be removed after a move.
 * Nothing here touches the disk. The caller gathers the facts (rights, self-target, occupied
 * target, writable drive, free space) and the names of the files left behind, and passes them in.
 */
#include "app/mainwindow/fileops/albumtransferrules.h"

#include "app/foundation/pathhelpers.h"
#include "control/base/pathhelpers.h"
#include "platform/text/crlf.h"

namespace zv {

QString albumTransferTitle(AlbumTransfer kind)
{
    return kind == AlbumTransfer::Move ? QStringLiteral("アルバム全体を移動") : QStringLiteral("アルバム全体をコピー");
}

QString albumTransferShortTitle(AlbumTransfer kind)
{
    return kind == AlbumTransfer::Move ? QStringLiteral("アルバム移動") : QStringLiteral("アルバムコピー");
}

QString albumTransferExplanation(AlbumTransfer kind, bool drvDirect)
{
    const bool move = kind == AlbumTransfer::Move;
    // The explanation is built in blocks: the fixed lead-in and file-manager note, then the
    // folder-tree hint only when drvDirect is false, then the sub-folder note that ends every
    // variant.
    QStringList lines{move ? QStringLiteral("現在開いているアルバム全体を指定のフォルダの下に移動する")
                           : QStringLiteral("現在開いているアルバム全体を指定のフォルダの下にコピーする"),
                      QStringLiteral("ことが出来ます。"), QString(),
                      move ? QStringLiteral("(ファイルマネージャで移動した場合にはアルバムリストや本棚は")
                           : QStringLiteral("(ファイルマネージャでコピーした場合にはアルバムリストや本棚は"),
                      QStringLiteral("連動しません。)")};
    if (!drvDirect) {
        lines << QString() << QStringLiteral("これと同じ操作は、[ExpertMode]ではフォルダーツリーを使用")
              << QStringLiteral("して便利に出来ます。");
    }
    lines << QString() << QStringLiteral("なお、このメニューはフォルダツリーでドラッグ-ドロップによ")
          << (move ? QStringLiteral("って移動した場合と違って、サブフォルダは移動されません。")
                   : QStringLiteral("ってコピーした場合と違って、サブフォルダはコピーされません。"));
    return lines.join(kCrLf);
}

QString albumTransferFolderCaption(AlbumTransfer kind)
{
    return kind == AlbumTransfer::Move ? QStringLiteral("アルバム全体を移動するフォルダを選択してください")
                                       : QStringLiteral("アルバム全体をコピーするフォルダを選択してください");
}

QString albumCopiedQuestion()
{
    return QStringLiteral("アルバムがコピーされました。") + kCrLf + kCrLf +
           QStringLiteral("コピーされたアルバムを開きますか？");
}

QString albumTransferFailure(AlbumTransfer kind)
{
    return kind == AlbumTransfer::Move ? QStringLiteral("アルバム移動中にエラーを起こしました。")
                                       : QStringLiteral("アルバムコピーエラーを起こしました。");
}

QString albumTransferProgressText(AlbumTransfer kind)
{
    return kind == AlbumTransfer::Move ? QStringLiteral("移動中:") : QStringLiteral("ｺﾋﾟｰ中:");
}

QString albumTransferProtectedTarget(AlbumTransfer kind)
{
    return kind == AlbumTransfer::Move ? QStringLiteral("このフォルダにはアルバムを移動できません。")
                                       : QStringLiteral("このフォルダにはアルバムをコピーできません。");
}

QString withoutTrailingSlash(const QString& folder)
{
    // Only one slash is dropped, and only from a path longer than one character: "/a/" becomes
    // "/a", "/a//" becomes "/a/", and "/" stays "/".
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        return folder.chopped(1);
    return folder;
}

QString albumTransferTarget(const QString& chosenFolder, const QString& albumFolder)
{
    // The target keeps the album folder's last name, as GetLastFolderName gives it, under the
    // chosen folder; for example "/media/x" and an album "/home/u/Trip" give childPath("/media/x",
    // "Trip").
    return orvi::childPath(chosenFolder, GetLastFolderName(albumFolder));
}

AlbumTransferRefusal albumTransferRefusal(AlbumTransfer kind, const AlbumTransferFacts& facts)
{
    const bool move = kind == AlbumTransfer::Move;
    // The checks run in a fixed order and the first true fact wins. A limited user outside the
    // documents folder who also picked the album itself is therefore told about rights, not about
    // the self-target.
    if (facts.limitedRightsUser && !facts.insideDocuments)
        return {move ? QStringLiteral("移動先は書き込みの権限がありません。")
                     : QStringLiteral("コピー先は書き込みの権限がありません。")};
    // Only the two refusals about the target itself set shortTitle, so the caller titles just
    // these with albumTransferShortTitle.
    if (facts.chosenIsAlbum)
        return {move ? QStringLiteral("自分自身の下には移動できません。")
                     : QStringLiteral("自分自身の下にはコピーできません。"),
                true};
    if (facts.targetIsAlbum)
        return {move ? QStringLiteral("移動先が移動元と同じです。") : QStringLiteral("コピー先がコピー元と同じです。"),
                true};
    // What counts as occupied differs by mode and is decided by the caller. Only the move wording
    // needs two lines, joined by kCrLf.
    if (facts.targetOccupied)
        return {move ? QStringLiteral("このフォルダには既に画像ファイルが存在します。") + kCrLf +
                           QStringLiteral("移動は出来ません。")
                     : QStringLiteral("このフォルダには同名のフォルダが既に存在します。")};
    if (!facts.writable)
        return {QStringLiteral("このドライブは書き込み出来ません。")};
    if (facts.spaceShort)
        return {QStringLiteral("このドライブの空き容量は不足しています。")};
    // A default-built refusal, with an empty text and shortTitle false, is the accepted answer.
    return {};
}

bool oldAlbumFolderRemovable(bool drvDirect, bool subFolderLeft, const QStringList& filesLeft)
{
    // A folder at a drive's root or the documents folder is kept whatever files remain, and so is
    // any folder still holding a sub-folder.
    if (drvDirect || subFolderLeft)
        return false;
    for (const QString& name : filesLeft) {
        // Thumbs.db matches in any letter case, but .hidden matches only exactly. One other name
        // such as "note.txt" keeps the folder, while an empty list lets it go.
        if (name.compare(QLatin1String("Thumbs.db"), Qt::CaseInsensitive) != 0 && name != QLatin1String(".hidden"))
            return false;
    }
    return true;
}

} // namespace zv
