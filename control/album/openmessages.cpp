/*
 * Builds the Japanese texts shown while an album opens. Fixed multi-line messages are kept as
 * lists of lines and joined with kCrLf on each call. The other texts put a fixed sentence together
 * with the given path or numbers. Every function returns a new QString and no state is kept.
 */
#include "control/album/openmessages.h"

#include "platform/text/crlf.h"

#include <QStringList>

namespace orvi {

using namespace Qt::StringLiterals;

namespace {

using zv::kCrLf;

// Empty entries become blank lines, because join puts kCrLf between every two entries, including
// around an empty one.
const QStringList kNewAlbumLines{
    u"このディスクにはシリアル番号が無く、ボリウムラベルもありません。"_s,
    u"更にフルパス名が６文字以内なので、アルバム情報を特定することが"_s,
    u"困難なので通常のモードでは開くことができません。"_s,
    u""_s,
    u"ディスクを特定するために他のディスクと重ならないようなユニークな"_s,
    u"ボリウムラベルを付けるか、フォルダ名を長くすることをお勧めします。"_s,
    u"(ボリウムラベルは、フォルダツリーでディスクを右クリックし、プロパティ"_s,
    u"を表示させると変更できます)"_s,
    u""_s,
    u"それともかまわずアルバム情報を保存しないモードで開きますか？"_s,
};

const QStringList kMismatchLines{
    u"このドライブはリムーバブルディスク又はリムーバブルドライブであり、"_s,
    u"このアルバムの画像ファイルはアルバム情報と一致していません。"_s,
    u""_s,
    u"間違って別のアルバムの情報が適用されようとしている可能性があります"_s,
    u"が、それでもかまわず開きますか？"_s,
    u""_s,
    u"「いいえ」をクリックした場合には、アルバム情報を保存しないモードで"_s,
    u"開かれますが、閉じた時にアルバム情報は保存されません。"_s,
    u""_s,
    u"    ----    ----    ----    ----    ----    ----"_s,
    u"シリアル番号、ボリウムラベルが同じで、フォルダ名もフルパスで同じもの"_s,
    u"が存在した可能性があります。"_s,
    u""_s,
    u"ファイルマネージャでファイルの追加/削除をしたか、別のドライブでファイルの"_s,
    u"追加/削除をしたために合わなくなってしまったと思われる場合には、"_s,
    u"かまわず開けば現状の写真ファイルにアルバム情報が合わされます。"_s,
    u"その場合、ファイルマネージャで削除された写真のアルバム情報は失われます。"_s,
};

const QStringList kAtoBLines{
    u"このディスクは、ボリウムラベルもシリアル番号も無く、"_s,
    u"フォルダのパス名が６文字以下ですので、アルバム情報の"_s,
    u"特定にエラーが起こりやすいので、変換できません。"_s,
    u""_s,
    u"Aモードのまま開かれます。"_s,
    u""_s,
    u"ディスクに他のディスクと重ならないようなユニークなボ"_s,
    u"リウムラベルを付けるか、ルートのフォルダに入れるか、"_s,
    u"フォルダ名を長くするか、いずれかの方法で、修正してくだ"_s,
    u"さい。"_s,
};

} // namespace

QString OpenMessages::albumAlreadyOpen()
{
    return u"現在アルバムをオープン中です。"_s + kCrLf + u"先ずオープン中のアルバムを閉じてからにしてください。"_s;
}

QString OpenMessages::folderNotFound(const QString& path)
{
    return u"フォルダーが見つかりません。"_s + kCrLf + path;
}

QString OpenMessages::modeUndecided()
{
    return u"開くモードが決められません。"_s;
}

QString OpenMessages::infoUnreadable()
{
    return u"アルバム情報が読み出しできませんでした。"_s;
}

QString OpenMessages::unstorableFolderText(const QString& path)
{
    // The breaks are written as \r\n inside the literal rather than with kCrLf; the path follows a
    // blank line.
    return u"このフォルダのパス名かディスクのボリウムラベルに、アルバム情報に記録できない文字が"_s
           u"含まれています。\r\n"_s
           u"アルバム情報を保存しないモードで開きます。閉じた時にアルバム情報は保存されません。\r\n\r\n"_s +
           path;
}

QString OpenMessages::newAlbumQuestion()
{
    return kNewAlbumLines.join(kCrLf);
}

QString OpenMessages::mismatchQuestion(bool readOnly)
{
    QString text = kMismatchLines.join(kCrLf);
    // Two breaks put the read-only note after a blank line.
    if (readOnly)
        text += kCrLf + kCrLf + u"(*** このアルバムは編集不可に設定されていますが、Yで解除されます ***)"_s;
    return text;
}

QString OpenMessages::countMismatch(int recordCount, int fileCount)
{
    // The empty QString gives a blank line. For example, countMismatch(120, 118) yields the
    // heading, a blank line, then the lines ending in 120 and 118.
    return QStringList{u"写真枚数が一致していません。"_s, QString(),
                       u"アルバム情報の写真枚数 : "_s + QString::number(recordCount),
                       u"フォルダ内写真ファイル数  : "_s + QString::number(fileCount)}
        .join(kCrLf);
}

QString OpenMessages::missingFilesHead()
{
    // The head ends with a break, so missingFileLine results can be appended straight after it.
    return u"以下のファイルがありません。"_s + kCrLf + kCrLf + u"番号 : 存在しないファイル"_s + kCrLf +
           u"   --------------------------------"_s + kCrLf;
}

QString OpenMessages::missingFileLine(int number, const QString& fileName)
{
    // Each line carries its own break; for example, (7, "a.jpg") gives "7 : a.jpg" followed by CR
    // LF.
    return QString::number(number) + u" : "_s + fileName + kCrLf;
}

QString OpenMessages::missingFilesMore()
{
    // Also ends with a break, like the lines before it.
    return u"    ･･･"_s + kCrLf;
}

// Joined like the other line lists; its empty entries become blank lines.
QString OpenMessages::unidentifiableDiskText()
{
    return kAtoBLines.join(kCrLf);
}

} // namespace orvi
