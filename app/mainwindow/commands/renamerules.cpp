/*
 * Builds the names and box texts of the rename commands without touching the disk. Single renames
 * turn an answer into a name through singleRenameTarget and the usability tests. Bulk renames
 * parse the answer into a BulkRenameAnswer and check its start number, then build numbered,
 * temporary or dated names, with datedNumbers and perDateOrder fitting numbers and order to
 * shooting dates. planRestore sorts pictures for the origin-name restore. Texts join their lines
 * with CRLF, and picture numbers shown to the user are the 0-based numbers plus one.
 */
#include "app/mainwindow/commands/renamerules.h"

#include "app/foundation/pathhelpers.h"
#include "control/base/derivednames.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

#include <QSet>

namespace zv {

namespace {

// Each empty QString in parts becomes a blank line, since join puts CRLF between every pair of
// parts.
QString lines(std::initializer_list<QString> parts)
{
    QStringList list(parts);
    return list.join(kCrLf);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Blanks around the text are ignored and a sign is accepted, so " 5 " gives 5 and "-3" gives -3;
// value is written only on success.
bool isNumberText(const QString& text, int* value = nullptr)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

// Only one leading ASCII or ideographic blank goes, which lets an answer of a single blank stand
// for an empty prefix.
QString withoutLeadingBlank(const QString& prefix)
{
    if (prefix.startsWith(QLatin1Char(' ')) || prefix.startsWith(QChar(0x3000)))
        return prefix.mid(1);
    return prefix;
}

} // namespace

QString singleRenameTarget(const QString& answer, const QString& ext)
{
    // First dot, so "a.b.c" with ext "jpg" becomes "a.jpg", and "abc" becomes "abc.jpg".
    const qsizetype dot = answer.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        return answer.left(dot + 1) + ext;
    return answer + QLatin1Char('.') + ext;
}

bool holdsSeparator(const QString& answer)
{
    return answer.contains(QLatin1Char('\\')) || answer.contains(QLatin1Char('/'));
}

bool renameNameUsable(const QString& name)
{
    // The length limit counts the UTF-8 bytes of the name.
    return isPortableFileName(name) && orvi::IsTypedFileName(name) && name.toUtf8().size() <= 255;
}

QString renamePrompt(int focusPicNo, const QString& originName, const QString& current)
{
    return lines({QStringLiteral("写真番号 ") + QString::number(focusPicNo + 1) + QStringLiteral(" 番の"), QString(),
                  QStringLiteral("新しいファイル名を入力してください。"), QStringLiteral("(拡張子は変更できません)"),
                  QString(), QStringLiteral("ｵﾘｼﾞﾅﾙ ﾌｧｲﾙ 名 : ") + originName,
                  QStringLiteral("現在のファイル名 : ") + current});
}

QString readOnlyQuestionOne()
{
    return lines({QStringLiteral("このファイルの属性がリードオンリーに設定されて"),
                  QStringLiteral("いるために、ファイル名変更が出来ません。"), QString(),
                  QStringLiteral("属性を変更してもよろしいですか？")});
}

QString separatorRefusal()
{
    return QStringLiteral("ファイル名に \"\\\" を含むことは出来ません。");
}

QString sameNameRefusal(const QString& newName, const QString& current)
{
    return lines({QStringLiteral("このファイル名 \"") + newName + QStringLiteral("\" は"), QString(),
                  QStringLiteral("変更前のファイル名 \"") + current + QStringLiteral("\" と同じです。"), QString(),
                  QStringLiteral("入力しなおしてください。"), QStringLiteral("(大文字と小文字は区別されません)")});
}

QString existingFileRefusal()
{
    return QStringLiteral("このファイルは既に存在します。入力しなおしてください。");
}

QString otherPictureRefusal(int otherPicNo)
{
    return lines({QStringLiteral("このファイル名は \"") + QString::number(otherPicNo + 1) + QStringLiteral("\" 番目の"),
                  QStringLiteral("写真のファイル名と同じです。"), QString(),
                  QStringLiteral("ファイル名を入力しなおしてください。")});
}

QString unusableNameRefusal(const QString& newName)
{
    return lines({QStringLiteral("このファイル名 \"") + newName + QStringLiteral("\" はファイル名として"),
                  QStringLiteral("不適当な文字を含んでいます。"), QString(),
                  QStringLiteral("ファイル名を入力しなおしてください。")});
}

QString restoreTitle(int focusPicNo)
{
    return QStringLiteral("元のファイル名に戻す　写真番号 : ") + QString::number(focusPicNo + 1);
}

bool originNameBroken(const QString& origin)
{
    return origin.isEmpty() || origin == QStringLiteral(" ") || origin == QStringLiteral("\u3000");
}

QString restoreTakenRefusal(const QString& origin)
{
    return lines({QStringLiteral("元のファイル名　: ") + origin, QString(),
                  QStringLiteral("と同じ名前のファイルが存在しますので"),
                  QStringLiteral("元のファイル名に戻すことが出来ません。")});
}

QString restoreQuestion(const QString& current, const QString& origin)
{
    return lines({QStringLiteral("現在のファイル名 : ") + current + QStringLiteral(" を"), QString(),
                  QStringLiteral("元のファイル名   : ") + origin + QStringLiteral(" に"), QString(),
                  QStringLiteral("戻します。"), QString(), QStringLiteral("よろしいですか？")});
}

// Scans from the end and stops at the last dot; each comma passed overwrites startText, so the
// leftmost comma after that dot splits the answer. "abc,5" gives prefix "abc" and start "5";
// "a,b.c" gives prefix "a,b" and the default start "1".
BulkRenameAnswer parseNumberedAnswer(const QString& answer)
{
    BulkRenameAnswer out;
    qsizetype comma = -1;
    qsizetype dot = -1;
    for (qsizetype i = answer.size() - 1; i >= 0; --i) {
        if (answer.at(i) == QLatin1Char(',')) {
            comma = i;
            out.startText = answer.mid(i + 1);
        } else if (answer.at(i) == QLatin1Char('.')) {
            dot = i;
            break;
        }
    }
    if (dot >= 0)
        out.prefix = answer.left(dot);
    else if (comma >= 0)
        out.prefix = answer.left(comma);
    else
        out.prefix = answer;
    out.prefix = withoutLeadingBlank(out.prefix);
    return out;
}

// Tries commas from the right: the first whose remainder is a number becomes the start, and a "dd"
// segment just before it puts the date first; a remainder of "dd" alone puts the date first with
// the default start. "abc,dd,5" gives prefix "abc", start "5", date first; a comma followed by
// anything else stays inside the prefix.
BulkRenameAnswer parseDatedAnswer(const QString& answer)
{
    BulkRenameAnswer out;
    out.prefix = answer;
    auto isDd = [](const QString& text) { return text.compare(QLatin1String("dd"), Qt::CaseInsensitive) == 0; };
    for (qsizetype i = answer.size() - 1; i >= 0; --i) {
        if (answer.at(i) != QLatin1Char(','))
            continue;
        const QString after = answer.mid(i + 1);
        if (isNumberText(after)) {
            out.startText = after;
            // left is the comma before this one, or -1 when this comma is the first.
            const qsizetype left = i > 0 ? answer.lastIndexOf(QLatin1Char(','), i - 1) : -1;
            if (left >= 0 && isDd(answer.mid(left + 1, i - left - 1))) {
                out.dateFirst = true;
                out.prefix = answer.left(left);
            } else {
                out.prefix = answer.left(i);
            }
            break;
        }
        if (isDd(after)) {
            out.dateFirst = true;
            out.prefix = answer.left(i);
            break;
        }
    }
    out.prefix = withoutLeadingBlank(out.prefix);
    return out;
}

bool bulkStartNumber(const QString& startText, int& start)
{
    int v = 0;
    // Negative values pass isNumberText and are refused here, as is anything above 9000.
    if (!isNumberText(startText, &v) || v < 0 || v > 9000)
        return false;
    start = v;
    return true;
}

QString takeDateText(double takeDate)
{
    // An invalid date value gives an empty text.
    const auto parts = splitDateValue(takeDate);
    if (!parts)
        return QString();
    const QDate d = parts->date;
    return QStringLiteral("%1_%2_%3").arg(d.year()).arg(d.month()).arg(d.day());
}

QString takeDayText(double takeDate)
{
    const auto parts = splitDateValue(takeDate);
    return parts ? parts->date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString numberedName(const QString& prefix, int number, const QString& ext)
{
    // Only numbered names lower the extension's case: numberedName("abc", 7, "JPG") is "abc7.jpg",
    // while temporary and dated names keep it.
    return prefix + QString::number(number) + QLatin1Char('.') + ext.toLower();
}

QString temporaryName(const QString& prefix, int picNo, const QString& ext)
{
    // Picture 0 with prefix "abc" and ext "jpg" gives "abc10000.jpg".
    return prefix + QString::number(10000 + picNo) + QLatin1Char('.') + ext;
}

QString datedName(const BulkRenameAnswer& answer, const QString& dateText, int number, const QString& ext)
{
    // With prefix "abc", date text "2004_5_3" and number 1: "abc2004_5_3-1.jpg", or
    // "2004_5_3abc-1.jpg" when dateFirst.
    const QString head = answer.dateFirst ? dateText + answer.prefix : answer.prefix + dateText;
    return head + QLatin1Char('-') + QString::number(number) + QLatin1Char('.') + ext;
}

QList<int> datedNumbers(const QStringList& dateTexts, int start, bool perDate)
{
    QList<int> numbers;
    for (int i = 0; i < dateTexts.size(); ++i) {
        int first = 0;
        // first is the index of the first picture with the same date text; dates [A, A, B] with
        // start 1 give 1, 2, 3, or 1, 2, 1 per date.
        if (perDate)
            first = int(dateTexts.indexOf(dateTexts[i]));
        numbers.append(start + i - first);
    }
    return numbers;
}

QList<int> perDateOrder(const QStringList& dateTexts)
{
    QList<int> order;
    QList<bool> done(dateTexts.size(), false);
    for (int first = 0; first < dateTexts.size(); ++first) {
        if (done[first])
            continue;
        // Each group takes every later picture of the same date text: [A, B, A, C, B] gives 0, 2,
        // 1, 4, 3.
        for (int i = first; i < dateTexts.size(); ++i)
            if (!done[i] && dateTexts[i] == dateTexts[first]) {
                done[i] = true;
                order.append(i);
            }
    }
    return order;
}

QString RestorePlan::head() const
{
    QString text;
    // Each list line already starts with CRLF, so the lines follow their heading directly.
    if (!brokenList.isEmpty())
        text += QStringLiteral("以下のファイルは元ファイル名が異常のため元に戻せません。") + brokenList + kCrLf + kCrLf;
    if (!sharedList.isEmpty())
        text += QStringLiteral("以下のファイルは同名の元ファイルが存在するため元に戻せません。") + sharedList + kCrLf +
                kCrLf;
    return text;
}

RestorePlan planRestore(const QStringList& fileNames, const QStringList& originNames)
{
    RestorePlan plan;
    const int n = int(std::min(fileNames.size(), originNames.size()));
    for (int i = 0; i < n; ++i) {
        const QString& name = fileNames[i];
        const QString& origin = originNames[i];
        // A picture already bearing its origin name, case ignored, lands in no list.
        if (sameName(origin, name))
            continue;
        const QString line = QString::number(i + 1) + QStringLiteral(" : ") + name + QStringLiteral("(元ﾌｧｲﾙ名:") +
                             origin + QLatin1Char(')');
        if (originNameBroken(origin)) {
            plan.brokenList += kCrLf + line;
            continue;
        }
        bool shared = false;
        // Compared case-insensitively with every other picture's origin name, so both pictures of
        // such a pair are refused; their lines get one leading blank.
        for (int k = 0; k < n && !shared; ++k)
            shared = k != i && sameName(originNames[k], origin);
        if (shared) {
            plan.sharedList += kCrLf + QLatin1Char(' ') + line;
            continue;
        }
        plan.restore.append(i);
    }
    return plan;
}

QString readOnlyQuestionAll(const QList<int>& picNos)
{
    QString list;
    for (qsizetype k = 0; k < picNos.size(); ++k) {
        list += QString::number(picNos[k] + 1) + QLatin1Char(',');
        // A line break follows every tenth number; each number, the last one too, is followed by a
        // comma.
        if ((k + 1) % 10 == 0)
            list += kCrLf;
    }
    return lines({QStringLiteral("以下の番号のファイルの属性が"),
                  QStringLiteral("リードオンリーに設定されているために、"),
                  QStringLiteral("ファイル名変更が出来ません。"), QString(),
                  QStringLiteral("属性を変更してもよろしいですか？"), QString(), list});
}

QString numberedPrompt()
{
    return lines({QStringLiteral("全写真のファイル名を"), QString(),
                  QStringLiteral("  abc***(abcは入力値、***は写真番号)"), QString(),
                  QStringLiteral("に一斉変更します。"), QString(),
                  QStringLiteral("abcに相当するファイル名を入力してください。"),
                  QStringLiteral("abcの部分を無しにしたい場合にはスペースを入力して下さい。"), QString(),
                  QStringLiteral("初期番号を指定したい場合には、***, 初期番号"),
                  QStringLiteral("の様に最初の番号を入力して下さい。"), QString(),
                  QStringLiteral("なお、拡張子は変更できません。")});
}

// The "abc,dd,初期番号" form in this text is the one parseDatedAnswer reads as date first.
QString datedPrompt()
{
    return lines({QStringLiteral("全写真のファイル名を"), QString(), QStringLiteral("  abcyyyy_mm_dd-***"), QString(),
                  QStringLiteral("(abcは入力値、yyyy_mm_ddは撮影日、***は写真番号)"), QString(),
                  QStringLiteral("に一斉変更します。"), QString(),
                  QStringLiteral("abcに相当するファイル名を入力してください。"),
                  QStringLiteral("abcの部分を無しにしたい場合にはスペースを入力して下さい。"), QString(),
                  QStringLiteral("初期番号を指定したい場合には、abc, 初期番号"),
                  QStringLiteral("の様に最初の番号を入力して下さい。"), QString(),
                  QStringLiteral("また、最初に日付、次にabc、続いて初期番号を指定したい場合には、"),
                  QStringLiteral("abc,dd,初期番号と入力してください。"), QString(),
                  QStringLiteral("なお、拡張子は変更できません。")});
}

QString perDateQuestion()
{
    return lines({QStringLiteral("撮影日付の違うファイルが混在しています。"), QString(),
                  QStringLiteral("日付毎に番号をつけますか？"), QString(),
                  QStringLiteral("\"いいえ\"をクリックした場合には、"), QStringLiteral("日付に関係なく最初から順の"),
                  QStringLiteral("番号になります。")});
}

QString improperNameMessage()
{
    return lines({QStringLiteral("ファイル名が不適当です。"), QStringLiteral("変更してください。")});
}

QString improperSeparatorMessage()
{
    return QStringLiteral("このファイル名は不適当です。");
}

} // namespace zv
