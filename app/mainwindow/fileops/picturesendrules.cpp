/*
 * Builds the texts and decisions of the selected-picture copy command as pure functions. Titles
 * and explanations are chosen by SendKind, a destination is refused from SendTargetFacts checked
 * in a fixed order, and the over-300 question is built here. Each picture also gets a plan: its
 * source path, its copy name and whether the date is written. Multi-line texts are QStringLists
 * joined with kCrLf, so an empty QString() entry gives a blank line between paragraphs. The
 * overwrite question puts kiloBytesText and dateValueText of the existing and the new file side by
 * side.
 */
#include "app/mainwindow/fileops/picturesendrules.h"

#include "control/base/pathhelpers.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"
#include "platform/text/rounding.h"

#include <QLocale>
#include <QStringList>

namespace zv {

namespace {

// Wraps a name in double quotes; each message below that names a file goes through it.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Lines 4 to 12 of both explanations: how to copy pictures together with their information.
QStringList albumCopyHint()
{
    return {QStringLiteral("このコピーは画像ファイルのみをコピーしますので、アルバムと"),
            QStringLiteral("しての情報(タイトル、コメント、撮影日時)はコピーされません。"),
            QStringLiteral("アルバムとして管理された状態でコピーするには"),
            QStringLiteral("「編集」-「選択写真を他のアルバムに移動」-「選択写真を他の"),
            QStringLiteral("アルバムにコピー設定」を使用し、次にフォルダーツリーまたは"),
            QStringLiteral("アルバムリストでコピー先のアルバムで右クリックして、"),
            QStringLiteral("「貼り付け」を行ってください。"),
            QStringLiteral("Ctrlキーを押しながらドラッグドロップすることで簡単に行うこと"),
            QStringLiteral("も出来ます。")};
}

} // namespace

QString sendTitle(SendKind kind)
{
    // Only Shown gets the first title; Source gets the original-picture title.
    return kind == SendKind::Shown ? QStringLiteral("選択写真をコピー") : QStringLiteral("選択写真の元画像をコピー");
}

QString sendExplanation(SendKind kind)
{
    // The first line is shared, and each kind appends its own continuation so the sentence runs
    // across the two lines. Source adds four more lines and a blank before the shared hint; Shown
    // adds only a blank.
    QStringList lines{QStringLiteral("選択された写真(サムネール上部の番号部分がブルーになっている)")};
    if (kind == SendKind::Shown) {
        lines << QStringLiteral("を指定のフォルダにコピーすることが出来ます。") << QString();
    } else {
        lines << QStringLiteral("の元画像を指定のフォルダにコピーすることが出来ます。") << QString()
              << QStringLiteral("このコピーは元画像をコピーしますので、回転や画質調整はされて")
              << QStringLiteral("いない元画像がコピーされます。")
              << QStringLiteral("回転や画質調整された画像をコピーするには「選択写真をコピー」")
              << QStringLiteral("を使用して下さい。") << QString();
    }
    // albumCopyHint's nine lines close both explanations, so changing them changes both kinds.
    lines << albumCopyHint();
    return lines.join(kCrLf);
}

QString sendFolderCaption()
{
    return QStringLiteral("選択写真をコピー(コピー先のフォルダ選択してください)");
}

QString sendNothingSelectedText()
{
    return QStringLiteral("コピーするファイルを選択してください。");
}

bool insideDocumentsFolder(const QString& folder, const QString& myDocumentsPath)
{
    const QString& d = myDocumentsPath;
    // This is a prefix test on a path boundary. With d "/home/u/Documents", the folder
    // "/home/u/Documents/a" compares its first d.size()+1 characters with "/home/u/Documents/" and
    // matches. "/home/u/DocumentsX" fails because its next character is not a slash.
    if (folder.size() > d.size())
        return folder.left(d.size() + 1).compare(d + QLatin1Char('/'), Qt::CaseInsensitive) == 0;
    // When the folder is the same length or shorter, only an equal path (ignoring case) counts, so
    // a shorter folder is never inside.
    return folder.compare(d, Qt::CaseInsensitive) == 0;
}

QString sendTargetRefusal(const SendTargetFacts& facts)
{
    // The first failing check wins. A limited-rights user outside the documents folder is refused
    // before the other facts are looked at, even when the folder is also the album's own.
    if (facts.limitedRightsUser && !facts.insideDocuments)
        return QStringLiteral("コピー先は書き込みの権限がありません。");
    if (facts.sameAsAlbum)
        return QStringLiteral("コピー先のフォルダがコピー元の") + kCrLf +
               QStringLiteral("フォルダーと同じになっています。");
    if (!facts.writable)
        return QStringLiteral("コピー先のドライブは書き込み出来ません。");
    if (facts.editLocked)
        return QStringLiteral("コピー先のアルバムが編集不可に設定されて") + kCrLf +
               QStringLiteral("いますのでコピーができません。");
    return QString();
}

QString sendOverLimitQuestion(int existingPictures, int selectedPictures)
{
    const int total = existingPictures + selectedPictures;
    // The limit is inclusive. 200 existing plus 100 selected gives 300 and no question; 201 plus
    // 100 gives 301 and a question naming 201, 100 and 301.
    if (total <= 300)
        return QString();
    return QStringList{QStringLiteral("コピー先のフォルダには写真が %1枚、").arg(existingPictures),
                       QStringLiteral("コピー予定の写真が %1枚で、").arg(selectedPictures),
                       QStringLiteral("合計 %1枚になります。").arg(total),
                       QStringLiteral("写真枚数がこのプログラムで扱える 300枚を"),
                       QStringLiteral("超えますが、実行してよろしいですか？")}
        .join(kCrLf);
}

SendItem planSendItem(SendKind kind, const QString& albumFolder, const QString& fileName, bool picModified,
                      const QString& correctedCopy, int takeDateCopyEnable)
{
    SendItem item;
    // Only a Shown copy of a modified picture takes the corrected copy. A Source copy always reads
    // the file in the album folder.
    if (kind == SendKind::Shown && picModified)
        item.source = correctedCopy;
    else
        item.source = orvi::childPath(albumFolder, fileName);
    // The copy's name is everything after the last slash of the chosen source. A corrected copy
    // therefore keeps its own file name rather than fileName. With no slash, lastIndexOf gives -1
    // and the whole source becomes the name.
    item.name = item.source.mid(item.source.lastIndexOf(QLatin1Char('/')) + 1);
    // The date is written only for Shown copies with the setting exactly 1, and only for
    // extensions jpg or jpeg in any letter case. In every other case writeDate stays false.
    if (kind == SendKind::Shown && takeDateCopyEnable == 1) {
        const QString ext = orvi::GetExtension(item.name);
        item.writeDate = ext.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0 ||
                         ext.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
    }
    return item;
}

QString kiloBytesText(qint64 bytes)
{
    // Divides by 1000, rounds, then groups with US English separators. For example, 1,234,567
    // bytes gives 1234.567, rounded to 1235, shown as "1,235".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(roundHalfEven(double(bytes) / 1000.0)));
}

QString sendReadOnlyText(const QString& name)
{
    return QStringList{QStringLiteral("選択されたフォルダには ") + quoted(name) + QStringLiteral(" の"),
                       QStringLiteral("リードオンリーファイルが存在しますので、"), QStringLiteral("コピーできません。")}
        .join(kCrLf);
}

QString sendHiddenText(const QString& name)
{
    return QStringList{QStringLiteral("選択されたフォルダには ") + quoted(name) + QStringLiteral(" の"),
                       QStringLiteral("隠し属性のファイルが存在しますので、"), QStringLiteral("コピーできません。")}
        .join(kCrLf);
}

QString sendCopyErrorText(const QString& name)
{
    return quoted(name) + QStringLiteral(" のコピー中にエラーが発生しました。");
}

QString sendOverwriteTitle()
{
    return QStringLiteral("オーバーライト確認");
}

// Builds eleven lines: the name, then a block each for the existing and the new file (size in
// thousands, time via dateValueFromDateTime), separated by blank lines, and the closing question.
QString sendOverwriteQuestion(const QString& name, qint64 existingSize, const QDateTime& existingTime, qint64 newSize,
                              const QDateTime& newTime)
{
    return QStringList{QStringLiteral("選択されたフォルダには既に ") + quoted(name) + QStringLiteral(" が存在します。"),
                       QString(),
                       QStringLiteral("  既存のファイル : "),
                       QStringLiteral("    サイズ : ") + kiloBytesText(existingSize) + QStringLiteral(" k バイト"),
                       QStringLiteral("    更新日時 : ") + dateValueText(dateValueFromDateTime(existingTime)),
                       QString(),
                       QStringLiteral("  新しいファイル : "),
                       QStringLiteral("    サイズ : ") + kiloBytesText(newSize) + QStringLiteral(" k バイト"),
                       QStringLiteral("    更新日時 : ") + dateValueText(dateValueFromDateTime(newTime)),
                       QString(),
                       QStringLiteral("オーバーライトしますか？ ")}
        .join(kCrLf);
}

} // namespace zv
