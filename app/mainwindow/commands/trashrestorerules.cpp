/*
 * Builds each restore message as a list of lines joined by CR LF, with empty entries as blank
 * lines and file or folder paths indented so they stand apart. Every function only formats its
 * arguments; none of them checks folders or files.
 */
#include "app/mainwindow/commands/trashrestorerules.h"

namespace zv {

namespace TrashRestoreText {

namespace {

QString lines(const QStringList& list)
{
    return list.join(QStringLiteral("\r\n"));
}

// Two spaces put before each folder line, which most texts frame with blank lines.
const QString kIndent = QStringLiteral("  ");

} // namespace

QString title()
{
    return QStringLiteral("ゴミ箱の写真を元に戻す");
}

QString folderCaption()
{
    return QStringLiteral("戻し先フォルダ選択");
}

// f is the file's name and o the folder it came from; the text ends by asking whether to choose a
// destination.
QString originMissing(const QString& f, const QString& o)
{
    return lines({QStringLiteral("ファイル名 : ") + f, QStringLiteral("の戻し先のフォルダ : "), QString(), kIndent + o,
                  QString(), QStringLiteral("が見つかりません。"), QString(),
                  QStringLiteral("戻し先を選択しますか？")});
}

QString nameTaken(const QString& f, const QString& o)
{
    return lines({QStringLiteral("ファイル名 : ") + f, QStringLiteral("が戻し先のフォルダ : "), QString(), kIndent + o,
                  QString(), QStringLiteral("に存在します。"), QString(), QStringLiteral("戻し先を変更しますか？")});
}

// c is the folder the user chose, so M3 and M4 ask for a different folder, while M6 and M7, about
// the origin o, ask whether to choose again.
QString chosenNotWritable(const QString& c)
{
    return lines({QStringLiteral("この戻し先のフォルダ"), QString(), kIndent + c, QString(),
                  QStringLiteral("は書き込みできませんので戻すことができません。"), QString(),
                  QStringLiteral("戻すフォルダを変更してください。")});
}

QString chosenLocked(const QString& c)
{
    return lines({QStringLiteral("この戻し先のフォルダ"), QString(), kIndent + c, QString(),
                  QStringLiteral("は編集不可に設定されていますので"), QStringLiteral("戻すことができません。"),
                  QString(), QStringLiteral("戻すフォルダを変更してください。")});
}

QString chosenClash()
{
    return lines({QStringLiteral("戻す予定のファイルの中に同名のファイルがあります。"), QString(),
                  QStringLiteral("戻すフォルダを変更してください。")});
}

QString originNotWritable(const QString& o)
{
    return lines({QStringLiteral("戻し先のフォルダ"), QString(), kIndent + o, QString(),
                  QStringLiteral("は書き込みできませんので戻すことができません。"), QString(),
                  QStringLiteral("戻し先を再選択しますか？")});
}

QString originLocked(const QString& o)
{
    return lines({QStringLiteral("戻し先のフォルダ"), QString(), kIndent + o, QString(),
                  QStringLiteral("が編集不可に設定されていますので"), QStringLiteral("戻すことができません。"),
                  QStringLiteral("戻し先を再選択しますか？")});
}

// The names come one per line: {"a.jpg", "b.jpg"} gives the label, a blank line, a.jpg, b.jpg, a
// blank line and the closing sentence.
QString notRestored(const QStringList& names)
{
    QStringList list{QStringLiteral("ファイル名 : "), QString()};
    list << names << QString() << QStringLiteral("は元に戻す事が出来ませんでした。");
    return lines(list);
}

QString trashFileMissing(const QString& f)
{
    // Here the name gets a single space, not kIndent.
    return lines({QStringLiteral("戻すファイル"), QLatin1Char(' ') + f, QStringLiteral("が見当たりません。")});
}

QString noRoom()
{
    return QStringLiteral("戻し先ドライブの空き容量が不足しています。");
}

QString albumFull()
{
    // The 300-picture limit exists here only as text; nothing in this file checks a count.
    return lines({QStringLiteral("戻し先のアルバムには写真が"), QStringLiteral("このプログラムで扱える 300枚を"),
                  QStringLiteral("超えますので戻すことができません。")});
}

QString sameName(const QString& f, const QString& o)
{
    // Unlike nameTaken, the folder line has no blank lines around it, and the text announces a
    // skip instead of asking.
    return lines({QStringLiteral("ファイル名 : ") + f, QStringLiteral("が戻し先のフォルダ : "), kIndent + o,
                  QStringLiteral("に存在します。"), QString(),
                  QStringLiteral("このフォルダへの戻しをスキップします。")});
}

QString hiddenSameName(const QString& hidden)
{
    return lines({QStringLiteral("戻し先のアルバム中に、戻し予定の写真と同名の隠しファイル"),
                  QStringLiteral("「") + hidden + QStringLiteral("」があるため"),
                  QStringLiteral("この戻しはスキップします。")});
}

QString infoUnreadable(const QString& o)
{
    return lines({QStringLiteral("戻し先のアルバム"), kIndent + o, QString(),
                  QStringLiteral("のアルバム情報が読み込めませんので戻すことができません。")});
}

QString infoNotSaved(const QString& o)
{
    return lines({QStringLiteral("戻し先のアルバム"), kIndent + o, QString(),
                  QStringLiteral("のアルバム情報を保存できませんでしたので戻すことができません。")});
}

QString trashNotSaved()
{
    return QStringLiteral("ゴミ箱の情報を保存できませんでした。");
}

} // namespace TrashRestoreText

} // namespace zv
