/*
 * Builds the fixed Japanese texts of the backup dialog from lists of lines joined with CR LF: the
 * help, the notice of albums whose information and files disagree, the notice of folders left out
 * of the table, and the notes shown after a copy. Nothing is kept between calls. The mismatch and
 * left-out notices end with a line saying that a click on the message copies it.
 */
#include "app/backup/backupmessages.h"

#include "platform/text/crlf.h"

namespace zv {

namespace {

// Folders left out of a table are named up to this many in their notice.
constexpr int kLeftOutListed = 20;

} // namespace

QString buildHelpText()
{
    // Each empty QString becomes a blank line once joined, which separates the paragraphs of the
    // help.
    const QStringList lines{
        QStringLiteral("アルバムをCD、DVD等にバックアップするための補助ツールです。"),
        QStringLiteral("元のルートフォルダを指定すると、その下にあるアルバムを、ディスクの容量に合わせて"),
        QStringLiteral("集め、CDやDVDにフォルダ毎書き込めばよいようにコピーしたフォルダを作成することが"),
        QStringLiteral("できます。"),
        QString(),
        QStringLiteral("作成後はお使いのCD/DVD書き込みツールを使用して、フォルダ毎にディスクに書き込んで"),
        QStringLiteral("ください。"),
        QString(),
        QStringLiteral("Zendravolistでは最低限アルバムフォルダにある\"TextPicInfo3.afi\"のファイルが必要です"),
        QStringLiteral("ので、画像ファイルとこのファイルが少なくとも加えられます。"),
        QStringLiteral("書き込みの余裕があれば、サムネールファイルと回転/画質補正ファイルを加えられるように"),
        QStringLiteral("なっています。含めるファイルのチェックしてください。"),
        QStringLiteral("これ等のファイルを含めないでも最初に開く時に作成されますので、最初だけ開くのに時間が"),
        QStringLiteral("かかる以外に不都合はありません。"),
        QString(),
        QStringLiteral("最初に\"配置表作成\"を行ってください。表を確認して次に\"コピー開始\"をクリックして"),
        QStringLiteral("ください。"),
        QStringLiteral("途中で中止した場合には、最初からもう一度実行されます。"),
        QStringLiteral("[フォルダ内に存在してもZendravolistで表示されないファイルは無視され、バックアップされ"),
        QStringLiteral("ません。]"),
    };
    return lines.join(kCrLf);
}

QString mismatchText(const QList<BackupAlbum>& mismatches)
{
    QStringList lines{QStringLiteral("以下のアルバムが、アルバム情報と実在する画像ファイルが一致しません。"),
                      QStringLiteral("一度開いて確認してから、もう一度やり直してください。"), QString()};
    // Every mismatch passed in is listed; nothing here caps the count.
    for (const BackupAlbum& m : mismatches)
        lines.append(m.FolderPath);
    // Five or more folders add a " ･･･" line, and fewer add an empty line in its place, so the
    // hints below stand at the same distance after the list.
    lines.append(mismatches.size() >= 5 ? QStringLiteral(" ･･･") : QString());
    lines << QStringLiteral("[一度開いてもこの表示が出る場合は、フォルダの中に隠し属性に設定されている")
          << QStringLiteral("画像ファイルがないか、エラーを起こして表示されない画像ファイルがないかなど")
          << QStringLiteral("を確認してください。]") << QString()
          << QStringLiteral("[Zendravolistで扱えない形式の画像ファイルも含めて関係の無いファイルは無視され、")
          << QStringLiteral("バックアップはされません。]") << QString()
          << QStringLiteral("(メッセージをクリックすると、クリップボードに表示内容がコピーされます。)");
    return lines.join(kCrLf);
}

QString leftOutText(const QStringList& folders)
{
    QStringList lines{QStringLiteral("以下のフォルダは、読み取れないか、アルバム情報のない画像ファイルが"),
                      QStringLiteral("300を超えるため、配置表に含めませんでした。"), QString()};
    // Both bounds hold. With 25 folders the first 20 are listed and the line below adds " ･･･".
    // With 20 or fewer, every folder is listed and nothing is added.
    for (int i = 0; i < folders.size() && i < kLeftOutListed; ++i)
        lines.append(folders[i]);
    if (folders.size() > kLeftOutListed)
        lines.append(QStringLiteral(" ･･･"));
    lines << QString() << QStringLiteral("(メッセージをクリックすると、クリップボードに表示内容がコピーされます。)");
    return lines.join(kCrLf);
}

QString copyNotesText(const QStringList& renamedAlbums, const QStringList& oversizedDisks)
{
    QStringList notes;
    // Each list that has entries becomes one block. Two blocks are joined by a blank line, and
    // with both lists empty the result is empty.
    if (!renamedAlbums.isEmpty())
        notes << QStringLiteral("同じ名前のアルバムがあったため、以下のアルバムは番号を付けた名前で") + kCrLf +
                     QStringLiteral("コピーしました。") + kCrLf + kCrLf + renamedAlbums.join(kCrLf);
    if (!oversizedDisks.isEmpty())
        notes << QStringLiteral("以下のディスクフォルダが、ディスク容量を超えています。") + kCrLf + kCrLf +
                     oversizedDisks.join(kCrLf);
    return notes.join(kCrLf + kCrLf);
}

QString dotFolderNameText()
{
    // A folder whose name begins with a dot is hidden, and the copy leaves hidden entries of
    // the destination alone (a disk's own trash): it could neither record nor replace it.
    return QStringLiteral("フォルダ名の先頭に「.」は使えません。") + QStringLiteral("\r\n") +
           QStringLiteral("先頭が「.」のフォルダは隠しフォルダになります。名前を変更してください。");
}

} // namespace zv
