/*
 * Builds the texts the print maker shows around a print run (print confirmation, page prompt and
 * confirmation, failure report, help and the borderless note) and reads a typed page list into one
 * flag per sheet. ParsePageInput fills the flags that PageConfirmText then summarises.
 * FailedSheetsText and PrintRunReport take zero-based sheet indexes together with the PDF files
 * written, and show the sheets one-based. Every multi-line text is joined with CR LF.
 */
#include "app/printing/printmaker/printrun.h"

#include "app/foundation/formatting.h"
#include "app/printing/makerlist.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cmath>

namespace zv {

namespace {

// ParsePageInput returns this or kOutOfRange as its error text. An empty return means the input
// was accepted.
const QString kNotNumber = QStringLiteral("数値を入力したください。");
const QString kOutOfRange = QStringLiteral("指定ページが範囲外です。");

QString lines(const QStringList& l)
{
    return l.join(QStringLiteral("\r\n"));
}

} // namespace

QString ParsePageInput(const QString& answer, int sheetN, std::vector<bool>& flags)
{
    // Flags are reset to sheetN false values first, but an error found after earlier pieces leaves
    // those pieces' flags set. An empty answer returns no error and no sheet chosen.
    flags.assign(size_t(std::max(sheetN, 0)), false);
    const int len = int(answer.size());
    int s = 0;
    QString pendingA;
    bool haveA = false;
    // A single pass: s marks where the current piece starts, '-' saves the text before it as a
    // range's first sheet, and a ',' or the final character closes a piece. For "1-3,5" with 7
    // sheets, the ',' closes range 1 to 3 and the last character closes "5", setting flags 0, 1, 2
    // and 4.
    for (int i = 0; i < len; ++i) {
        const QChar c = answer.at(i);
        const bool last = i == len - 1;
        if (c == QLatin1Char('-')) {
            pendingA = answer.mid(s, i - s);
            // An empty text before '-' starts no range, so "-3" is read as sheet 3 alone.
            haveA = !pendingA.isEmpty();
            s = i + 1;
            continue;
        }
        if (c != QLatin1Char(',') && !last)
            continue;
        // At the final character the piece includes that character, hence the extra 1.
        const QString piece = c == QLatin1Char(',') ? answer.mid(s, i - s) : answer.mid(s, i - s + 1);
        double p = 0;
        if (haveA) {
            double a = 0;
            if (!ReadsAsNumber(pendingA, a) || !ReadsAsNumber(piece, p))
                return kNotNumber;
            // Typed numbers are rounded to whole sheets half-to-even, so "2.5" selects sheet 2.
            const double first = std::nearbyint(a), lastSheet = std::nearbyint(p);
            // Both ends must lie within 1..sheetN in ascending order, so "5-3" is out of range.
            if (first < 1 || first > sheetN || lastSheet < 1 || lastSheet > sheetN || first > lastSheet)
                return kOutOfRange;
            for (int k = int(first); k <= int(lastSheet); ++k)
                flags[size_t(k - 1)] = true;
            haveA = false;
            pendingA.clear();
        } else {
            if (!ReadsAsNumber(piece, p))
                return kNotNumber;
            const double sheet = std::nearbyint(p);
            if (sheet < 1 || sheet > sheetN)
                return kOutOfRange;
            flags[size_t(sheet) - 1] = true;
        }
        // The next piece starts after the comma or the last character.
        s = i + 1;
    }
    return {};
}

QString PrintConfirmText()
{
    return lines({QStringLiteral("質の良い写真を印刷するには、写真用の用紙を使用し、"),
                  QStringLiteral("プリンター設定もその用紙の説明にある設定にあわせる"),
                  QStringLiteral("必要があります。"), QString(),
                  QStringLiteral("現在のプリンター設定で印刷してよろしいですか？"), QString(),
                  QStringLiteral("用紙の種類などを設定するには、「写真サイズ設定」"),
                  QStringLiteral("に戻って「プリンター設定」をクリックし、"),
                  QStringLiteral("「プリンターのプロパティ」をクリックして下さい。")});
}

QString PageInputPrompt(int sheetN)
{
    // Shows the valid range 1 to sheetN.
    return lines({QStringLiteral("印刷ページを指定してください。(1 ～ ") + QString::number(sheetN) + QLatin1Char(')'),
                  QString(), QStringLiteral("印刷ページを 1-3,5,7,12 ･･･ の様に入力してください。")});
}

QString PageConfirmText(const std::vector<bool>& flags)
{
    // The flags become −1 for chosen and 0 for not chosen before formatting into ranges, while
    // count tallies the chosen sheets.
    QList<int16_t> f;
    int count = 0;
    for (bool b : flags) {
        f << int16_t(b ? -1 : 0);
        count += b ? 1 : 0;
    }
    QStringList l{QStringLiteral("ページ番号 : "),
                  QString(),
                  QStringLiteral("  ") + FormatNumberRangesSpaced(f, 0),
                  QString(),
                  QStringLiteral("の印刷を開始します。"),
                  QString(),
                  QStringLiteral("よろしいですか？"),
                  QString(),
                  QStringLiteral("(いいえをクリックすると、印刷ページを再入力設定できます)")};
    // Only for more than 3 sheets does the text add a rule, the sheet count and the suggestion to
    // print one sheet first. The rule is eight spaces, then "-" followed by 21 " -".
    if (count > 3) {
        QString rule = QStringLiteral("        ");
        for (int i = 0; i < 22; ++i)
            rule += i == 0 ? QStringLiteral("-") : QStringLiteral(" -");
        l << QString() << rule << QStringLiteral("印刷枚数 : ") + QString::number(count) + QStringLiteral(" 枚です。")
          << QString() << QStringLiteral("＊多数枚印刷の前には、失敗をしないために最初の１枚のみを")
          << QStringLiteral("印刷し、確認後、残りを印刷されることをお勧めします。");
    }
    return lines(l);
}

QString FailedSheetsText(const std::vector<int>& failedSheets, const QString& reason)
{
    // No failed sheets gives an empty text even when a reason is given.
    if (failedSheets.empty())
        return {};
    QStringList numbers;
    for (int p : failedSheets)
        numbers << QString::number(p + 1);
    QStringList l{QStringLiteral("次のページは印刷できませんでした。"), QString(),
                  QStringLiteral("  ") + numbers.join(QStringLiteral(", "))};
    if (!reason.isEmpty())
        l << QString() << reason;
    return lines(l);
}

QString PrintRunReport(const std::vector<int>& failedSheets, const QString& reason, const QStringList& pdfFiles)
{
    const QString failed = FailedSheetsText(failedSheets, reason);
    const QString pdfs = PdfFilesText(pdfFiles);
    // A blank line separates the two parts only when both are present. Otherwise the non-empty
    // one, or nothing, is returned.
    if (failed.isEmpty() || pdfs.isEmpty())
        return failed + pdfs;
    return failed + QStringLiteral("\r\n\r\n") + pdfs;
}

QString HelpTitle(PrintMakerPage page)
{
    switch (page) {
    case PrintMakerPage::List:
        return QStringLiteral("印刷写真一覧");
    case PrintMakerPage::Settings:
        return QStringLiteral("写真サイズ設定");
    // Preview breaks to the shared return below, which also serves any value outside the three
    // pages.
    case PrintMakerPage::Preview:
        break;
    }
    return QStringLiteral("プレビュー/印刷実行");
}

QString HelpText(PrintMakerPage page)
{
    // Ends both the list page's help and the settings page's help, as well as the preview help
    // below.
    const QString paperNote =
        QStringLiteral("*** 用紙挿入はプリンタ設定の用紙方向にかかわらず、縦長にしてください ***");
    switch (page) {
    case PrintMakerPage::List:
        return lines({QStringLiteral("撮影日時、タイトル、コメントが各欄をクリックすると編集できます。"),
                      QStringLiteral("この編集は一時的で、印刷時のみです。元のアルバムは変更されません。"),
                      QStringLiteral("印刷部数もクリックすることで変更できます(0には出来ません。削除するか"),
                      QStringLiteral("プリント時に指定してください)。"), QString(),
                      QStringLiteral("順番移動は、シフトキーを押しながらサムネールをドラッグドロップ"),
                      QStringLiteral("することでできます。"), QString(),
                      QStringLiteral("行の番号部分をクリックすると、その写真を削除できます。"),
                      QStringLiteral("複数行をドラッグすると、複数写真を一度に削除できます。"),
                      QStringLiteral("最上欄の「No」をクリックすると、すべての印刷予定写真を"),
                      QStringLiteral("取り消すことができます。"), QString(),
                      QStringLiteral("プログラム終了後もこの表は保存されています。"), QString(),
                      QStringLiteral("写真枚数、写真部数共に最大値は ") + QString::number(kMaxMakerEntries) +
                          QStringLiteral(" です。"),
                      QString(), paperNote});
    case PrintMakerPage::Settings:
        return lines({QStringLiteral("先ずプリンター設定を行って下さい。"),
                      QStringLiteral("きれいな写真を印刷するには、プリンターのプロパティをクリックして、"),
                      QStringLiteral("使用する用紙の種類に合わせた印刷方法などを設定してください。"),
                      QString(),
                      QStringLiteral("「アスペクトあわせトリミング」がチェックされていると、写真の縦横比が"),
                      QStringLiteral("プリントサイズと合わない場合に、写真の縦または横を削って"),
                      QStringLiteral("プリントサイズに合わせることが行われます。"),
                      QStringLiteral("「オーバースキャン比」はこのあわせ動作を行う範囲です。1.0にすると"),
                      QStringLiteral("この動作はしないことになります。"),
                      QString(),
                      QStringLiteral("「カットマージン」は指定の寸法よりもマージン分だけ大きくし、"),
                      QStringLiteral("カットしやすくするためのものです。"),
                      QStringLiteral("「カッティングライン印刷」は、カット時の目印の線を写真の外に"),
                      QStringLiteral("書き込みます。更に写真の中にも緑の線が0.5mm外側に書き込まれ"),
                      QStringLiteral("ますので、この線を切り落とすようにカットして下さい。"),
                      QString(),
                      QStringLiteral("撮影日時の印刷で「年号」がチェックされていると、\"平成16年\"のように"),
                      QStringLiteral("年月日、時間の表示が変わります。"),
                      QString(),
                      QStringLiteral("** プリンターが縁なし印刷をサポートしている場合には縁なし印刷を"),
                      QStringLiteral("行うことが出来ます。プリンター設定ボタンの横の説明をご覧になって"),
                      QStringLiteral("お使い下さい。**"),
                      QString(),
                      paperNote});
    case PrintMakerPage::Preview:
        break;
    }
    return lines({QStringLiteral("写真を左クリックすると実寸大の表示ができます。特に文字の部分"),
                  QStringLiteral("などを詳しく確認できます。"),
                  QString(),
                  QStringLiteral("写真の部分を右クリックするとメニューが表示され、それぞれの"),
                  QStringLiteral("編集ができます。部数変更もできます。"),
                  QString(),
                  QStringLiteral("写真の印刷には写真用の用紙を使用する事をお勧めします。"),
                  QStringLiteral("写真用の用紙を使用する場合は「プリンター設定」-「プロパティ」で用紙の"),
                  QStringLiteral("設定をその写真用紙に合わせてください。"),
                  QString(),
                  QStringLiteral("プレビュー画像が赤の線で囲まれている場合には、拡大されて"),
                  QStringLiteral("印刷するために画質が落ちます。更に赤で×の線が表示されて"),
                  QStringLiteral("いる場合には拡大率が大きく画質が非常に低下します。"),
                  QString(),
                  QStringLiteral("タイトル、コメント、日付の印刷は、文字の大きさや、色、太字を確認して"),
                  QStringLiteral("ください。変更は「写真サイズ設定」で行ってください。"),
                  QString(),
                  QStringLiteral("印刷時に印刷ページを指定することができます。"),
                  QString(),
                  QString(),
                  QStringLiteral("「印刷写真一覧」には印刷済み部数が表示されていますが、"),
                  QStringLiteral("大きさを変えて複数回印刷することもありますので、印刷制限は"),
                  QStringLiteral("していません。単なるメモとして参照してください。"),
                  QString(),
                  QStringLiteral("印刷用紙サイズはプリンターがサポートしている範囲で使用できます。"),
                  QString(),
                  paperNote});
}

// A fixed text telling how to set up borderless printing, with its caution.
QString BorderlessExplanation()
{
    return lines(
        {QStringLiteral("縁なし印刷をするには、プリンターが縁なし印刷をサポートしている必要があります。"), QString(),
         QStringLiteral("先ずプリンターボタンをクリックして、用紙サイズと縁なし印刷を選定して下さい。"),
         QStringLiteral("その後で「縁なし印刷」チェックボックスをクリックしてチェックを入れて下さい。"),
         QStringLiteral("プレビューで用紙いっぱいに写真が表示されていることを確認のうえ印刷を行って"),
         QStringLiteral("下さい。"), QStringLiteral("ロール紙で左右縁なしを使用する場合も同様です。"), QString(),
         QString(), QStringLiteral("            ************  ご注意をお願いします  ************"), QString(),
         QStringLiteral("「縁なし印刷」チェックボックスがチェックされていると、プリンターで縁なし印刷が"),
         QStringLiteral("選定されていなくても、またプリンターが縁なし印刷をサポートしていなくても、"),
         QStringLiteral("プレビューには用紙いっぱいの写真が表示されますが、実際には縁が欠けた印刷しか"),
         QStringLiteral("できません。")});
}

} // namespace zv
