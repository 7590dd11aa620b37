/*
 * Builds the fixed help, confirmation and failure texts the page maker shows, joining their lines
 * with CR LF, and maintains the per-page title and comment tables. It counts the rows the title
 * grid needs, names each page's picture range, deletes a span of rows while moving the rest up,
 * and turns a typed answer into a stored text. The functions share no state: the caller passes in
 * the tables and is responsible for keeping them.
 */
#include "app/printing/pagemaker/pagemakertexts.h"

#include "app/printing/makerlist.h"

#include <QStringList>

namespace zv {

namespace {

// Each empty QString() in a list becomes a blank line between paragraphs, because joining puts CR
// LF on both sides of it; an empty list gives an empty string.
QString lines(const QStringList& parts)
{
    return parts.join(QStringLiteral("\r\n"));
}

} // namespace

QString PageMakerHelpTitle(PageMakerView view)
{
    // The switch has no default, so Preview and any value outside the four cases both reach the
    // shared return after it.
    switch (view) {
    case PageMakerView::List:
        return QStringLiteral("印刷写真一覧");
    case PageMakerView::Titles:
        return QStringLiteral("ページタイトル一覧");
    case PageMakerView::Layout:
        return QStringLiteral("ページレイアウト設定");
    case PageMakerView::Preview:
        break;
    }
    return QStringLiteral("プレビュー/印刷実行");
}

QString PageMakerHelpText(PageMakerView view)
{
    // As in PageMakerHelpTitle, Preview and any unlisted value fall through to the text after the
    // switch.
    switch (view) {
    case PageMakerView::List:
        // The closing line builds its limit from kMaxMakerEntries, so the stated maximum follows
        // that constant.
        return lines({QStringLiteral("撮影日時、タイトル、コメントが各欄をクリックすると編集できます。"),
                      QStringLiteral("この編集は一時的で、印刷時のみです。元のアルバムは変更されません。"), QString(),
                      QStringLiteral("順番移動は、サムネールまたはファイル名をシフトキーを押しながら、"),
                      QStringLiteral("左ボタンでドラッグアンドドロップすることでできます。"), QString(),
                      QStringLiteral("写真無しのエリアを挿入することが出来ます。写真番号の欄を"),
                      QStringLiteral("クリックすると、写真がある場合には「テキストエリア挿入」ができます。"),
                      QStringLiteral("既にテキストエリアになっている場合には「テキストエリア削除」が"),
                      QStringLiteral("できます。"), QString(),
                      QStringLiteral("行の番号部分をクリックすると、その写真を削除できます。"),
                      QStringLiteral("複数行をドラッグすると、複数写真を一度に削除できます。"),
                      QStringLiteral("最上欄の「No」をクリックすると、すべての印刷写真を含む"),
                      QStringLiteral("すべての情報を削除すことができます。"), QString(),
                      QStringLiteral("プログラム終了後もこの表は保存されています。"), QString(),
                      QStringLiteral("写真枚数はテキストエリアも含めて、最大 ") + QString::number(kMaxMakerEntries) +
                          QStringLiteral(" 枚です。")});
    case PageMakerView::Titles:
        return lines({QStringLiteral("各ページ上部のタイトル、下部のコメントが各欄をクリックすると編集"),
                      QStringLiteral("できます。"), QString(),
                      QStringLiteral("サムネールはそのページの最初の画像です。右端の欄にはそのページに"),
                      QStringLiteral("含まれる写真番号が表示されています。"), QString(),
                      QStringLiteral("欄が少し暗くなっている場合は、そのページがないことを示しています。"),
                      QStringLiteral("ページあたりの写真数を変更して、増やした場合にはこの様なことが"),
                      QStringLiteral("起こる可能性があります。"), QString(),
                      QStringLiteral("この編集はプレビュー画面でもできます。その方がそのページの写真を"),
                      QStringLiteral("見ながらできるので良いと思います。")});
    case PageMakerView::Layout:
        return lines({QStringLiteral("A4用紙を縦または横にして10個のレイアウトから選んでください。"),
                      QStringLiteral("また、用紙の周りの余白、写真間の隙間を変えることができます。"), QString(),
                      QStringLiteral("「アスペクトあわせトリミング」がチェックされていると、写真の縦横比が"),
                      QStringLiteral("プリントサイズと合わない場合に、写真の縦または横を削って"),
                      QStringLiteral("プリントサイズに合わせることが行われます。"),
                      QStringLiteral("「オーバースキャン比」はこのあわせ動作を行う範囲です。1.0にすると"),
                      QStringLiteral("この動作はしないことになります。"), QString(),
                      QStringLiteral("用紙の上部にページタイトル、下部にページコメントを書き込むことも"),
                      QStringLiteral("できます。入力、編集はプレビュー画面で行ってください。"), QString(),
                      QStringLiteral("タイトル、コメント、撮影日時を写真内に印刷するか、写真外に"),
                      QStringLiteral("印刷するかを設定できます。日時のみを写真内に印刷することも"),
                      QStringLiteral("できます。"),
                      QStringLiteral("文字の縁取りは、写真内に印刷される時のみに有効です。")});
    case PageMakerView::Preview:
        break;
    }
    return lines({QStringLiteral("ページタイトル、コメント、写真を左クリックすると実寸大の表示が"),
                  QStringLiteral("できます。特に文字の部分などを詳しく確認できます。"),
                  QString(),
                  QStringLiteral("シフトキーを押しながら写真をドラッグドロップすると、順番を"),
                  QStringLiteral("移動できます。"),
                  QString(),
                  QStringLiteral("ページタイトル、コメント、写真の部分を右クリックするとメニューが"),
                  QStringLiteral("表示され、それぞれの編集ができます。"),
                  QString(),
                  QStringLiteral("写真の印刷には写真用の用紙を使用する事をお勧めします。"),
                  QStringLiteral("写真用の用紙を使用する場合は「プリンター設定」を行って"),
                  QStringLiteral("プリンターの設定をその写真用紙に合わせてください。"),
                  QString(),
                  QStringLiteral("プレビュー画像が赤の線で囲まれている場合には、拡大されて"),
                  QStringLiteral("印刷するために画質が落ちます。更に赤で×の線が表示されて"),
                  QStringLiteral("いる場合には拡大率が大きく画質が非常に低下します。この場合"),
                  QStringLiteral("にはプリントサイズを小さくすることをお勧めします。"),
                  QString(),
                  QStringLiteral("印刷を失敗すると、高価な用紙やインクを無駄遣いすることになりますので"),
                  QStringLiteral("プレビュー画面でよく確認してから行ってください。"),
                  QString(),
                  QStringLiteral("一度にすべてのページを印刷すること、表示ページのみ印刷する"),
                  QStringLiteral("ことができます。")});
}

QString PageMakerPrintConfirmText()
{
    return lines({QStringLiteral("質の良い写真を印刷するには、写真用の用紙を使用し、"),
                  QStringLiteral("プリンター設定もその用紙の説明にある設定にあわせる"),
                  QStringLiteral("必要があります。"), QString(),
                  QStringLiteral("現在のプリンター設定で印刷してよろしいですか？"), QString(),
                  QStringLiteral("用紙の種類などを設定するには、「レイアウト選択」"),
                  QStringLiteral("に戻って「プリンター設定」をクリックし、"),
                  QStringLiteral("「プリンターのプロパティ」を確認して下さい。")});
}

QString PageMakerAllPagesText(int curSheet)
{
    // curSheet is 0-based and is shown 1-based: a curSheet of 2 prints "ページ(3)".
    return lines({QStringLiteral("すべてのページを印刷しますか？"), QString(),
                  QStringLiteral("「いいえ」をクリックした場合には"), QStringLiteral("現在プレビューに表示されている"),
                  QStringLiteral("ページ(") + QString::number(curSheet + 1) + QStringLiteral(")のみを印刷します。")});
}

QString PageMakerFailedText(const std::vector<int>& failedPages, const QString& reason)
{
    QStringList pages;
    // Page numbers arrive 0-based and are shown 1-based: {0, 4} becomes "1, 5".
    for (int p : failedPages)
        pages << QString::number(p + 1);
    QString text = QStringLiteral("次のページを印刷できませんでした: ") + pages.join(QStringLiteral(", "));
    // The reason goes after a blank line, and only when one is given.
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n\r\n") + reason;
    return text;
}

int PageTitleRows(const PageTexts& texts, int sheetN)
{
    int r = 0;
    // Scans down from the last slot for the highest page that has a title or a comment; r becomes
    // its 1-based count. The tables must hold at least kMaxMakerEntries entries.
    for (int i = kMaxMakerEntries - 1; i >= 0; --i) {
        if (!texts.PageTitles[size_t(i)].isEmpty() || !texts.PageComments[size_t(i)].isEmpty()) {
            r = i + 1;
            break;
        }
    }
    // For example, if only slot 7 has a comment and sheetN is 5, the result is 8. With every slot
    // empty, the result is sheetN.
    return std::max(r, sheetN);
}

QString PagePictureNumbers(int page, int per)
{
    // Page 1 with 12 per page gives "13-24". The range is not capped at the number of pictures
    // that actually exist.
    return QString::number(page * per + 1) + QLatin1Char('-') + QString::number(page * per + per);
}

void DeletePageTitles(PageTexts& texts, int a, int b, int rows)
{
    // a and b may come in either order. They are clamped to 1..rows, and a span that lies wholly
    // outside that range changes nothing.
    if (a > b)
        std::swap(a, b);
    a = std::max(a, 1);
    b = std::min(b, rows);
    if (a > b)
        return;
    const int n = b - a + 1;
    // For rows 10, a 3, b 4: n is 2, so slots 2..7 take the values from slots 4..9. The following
    // loop then clears slots 8 and 9. rows must not exceed the table size.
    for (int i = a - 1; i <= rows - n - 1; ++i) {
        texts.PageTitles[size_t(i)] = texts.PageTitles[size_t(i + n)];
        texts.PageComments[size_t(i)] = texts.PageComments[size_t(i + n)];
    }
    for (int i = std::max(0, rows - n); i < rows; ++i) {
        texts.PageTitles[size_t(i)].clear();
        texts.PageComments[size_t(i)].clear();
    }
}

bool TypedTextAnswer(const QString& answer, QString& stored)
{
    // An empty answer returns false and leaves stored as it was. A lone ASCII space or a lone
    // U+3000 ideographic space stores an empty text, so a space clears the field.
    if (answer.isEmpty())
        return false;
    stored = answer == QStringLiteral(" ") || answer == QString(QChar(0x3000)) ? QString() : answer;
    return true;
}

} // namespace zv
