/*
 * Supplies the fixed texts of the resized-album command and maps a target folder's information
 * version to how the command may use that folder. Each multi-line text is a list joined with CR LF
 * by the local helper, and empty entries become blank lines. The functions hold no state and can
 * be called in any order.
 */
#include "app/mainwindow/fileops/resizedalbumrules.h"

#include <QStringList>

namespace zv {

namespace {

// Joins with a literal CR LF; an empty entry becomes a blank line between paragraphs.
QString lines(const QStringList& list)
{
    return list.join(QStringLiteral("\r\n"));
}

} // namespace

QString resizedAlbumExplanation()
{
    return lines({QStringLiteral("選択された写真(サムネール上部の番号部分がブルーになっている)"),
                  QStringLiteral("を指定のサイズに変換したアルバムを作成できます。"), QString(),
                  QStringLiteral("指定サイズよりも大きい画像ファイルは、指定サイズに縮小されます。"),
                  QStringLiteral("縮小されたファイルは元のファイル形式に関係なく、jpgファイル"),
                  QStringLiteral("になります。"), QString(),
                  QStringLiteral("作成するフォルダを既存のフォルダにした場合には、そのフォルダに"),
                  QStringLiteral("追加されることになります。別のアルバムからも写真を集めたい場合に"),
                  QStringLiteral("この方法を使用してください。")});
}

QString resizedAlbumNothingSelected()
{
    return QStringLiteral("作成するファイルを選択してください。");
}

QString resizedAlbumFolderCaption()
{
    return QStringLiteral("選択写真の縮小されたアルバム作成(フォルダ作成または選択してください)");
}

QString resizedAlbumSameFolder()
{
    return lines({QStringLiteral("作成先のフォルダが現在開いている"), QStringLiteral("アルバムになっています。")});
}

QString resizedAlbumNotWritable()
{
    return QStringLiteral("作成先のドライブは書き換えできません。");
}

QString resizedAlbumLocked()
{
    return lines({QStringLiteral("作成先のフォルダが編集不可に"), QStringLiteral("設定されています。")});
}

QString resizedAlbumAddQuestion()
{
    return lines({QStringLiteral("このフォルダには既にファイルまたはフォルダが"),
                  QStringLiteral("存在しますので、追加することになります。"), QString(),
                  QStringLiteral("追加でよろしいですか？"), QString(),
                  QStringLiteral("新規に作成するには、フォルダを新規に作成するか、"),
                  QStringLiteral("空のフォルダを選択してください。")});
}

QString resizedAlbumOverLimit(int existing, int added)
{
    // The total shown is existing + added: 250 and 80 give 330. This function applies no limit
    // itself and always returns the text.
    return lines({QStringLiteral("作成先のアルバムには写真が %1枚、").arg(existing),
                  QStringLiteral("作成予定の写真が %1枚で、").arg(added),
                  QStringLiteral("合計 %1枚になります。").arg(existing + added),
                  QStringLiteral("写真枚数がこのプログラムで扱える 300枚を"),
                  QStringLiteral("超えますのでコピーができません。")});
}

QString resizedAlbumHiddenFolder()
{
    return lines({QStringLiteral("このフォルダは隠し属性に"), QStringLiteral("設定されていますので、"),
                  QStringLiteral("新規アルバム作成はできません。"), QString(),
                  QStringLiteral("フォルダを新規に作成するか、"), QStringLiteral("別のフォルダを選択してください。")});
}

QString resizedAlbumOldVersion()
{
    return lines({QStringLiteral("このアルバムは旧バージョンのため"), QStringLiteral("この動作は出来ません。"),
                  QString(), QStringLiteral("一度コピー先のアルバムを開いてからやり直して下さい。")});
}

QString resizedAlbumNotEmpty()
{
    return lines({QStringLiteral("このフォルダは空ではなく、アルバム情報がありませんので、"),
                  QStringLiteral("この動作は出来ません。"), QString(),
                  QStringLiteral("一度このフォルダを開いてからもう一度このメニューを"),
                  QStringLiteral("使用してやり直して下さい。")});
}

QString resizedAlbumNoRoom()
{
    return QStringLiteral("作成するドライブの空き容量が不足しています。");
}

QString resizedAlbumCreatedQuestion()
{
    return lines({QStringLiteral("サイズ変換アルバムが作成されました。"), QString(),
                  QStringLiteral("作成されたアルバムを開きますか？")});
}

QString resizedAlbumFailure()
{
    return lines({QStringLiteral("サイズ変換アルバム作成でエラーを起こしました。"),
                  QStringLiteral("アルバ作成が正常に出来ませんでした。")});
}

// Versions 1 and 2 append, and 3 to 6 are refused as old. Every other value is handled as having
// no album information, so the target is treated as a new album.
ResizeTargetKind resizeTargetKind(int infoVersion)
{
    if (infoVersion == 1 || infoVersion == 2)
        return ResizeTargetKind::Append;
    if (infoVersion >= 3 && infoVersion <= 6)
        return ResizeTargetKind::OldVersion;
    // This is the fallback for every value outside 1 to 6: 0, 7 and any negative number all land
    // here, not only -1 and -2.
    return ResizeTargetKind::NewAlbum;
}

} // namespace zv
