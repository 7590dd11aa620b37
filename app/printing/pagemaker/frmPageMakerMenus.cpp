/*
 * Runs the page maker's right-click commands on whichever entry, cell or sheet the pointer last
 * marked in PointedEntry, PointedCell and the current sheet. Each command checks the pointed entry
 * is still within PageN, asks for confirmation or a value, and changes m_list or m_session.texts.
 * List edits end in afterEntriesChanged, which rebuilds the geometry and preview; text and style
 * edits end in redrawStep. Editing a text area in place is a two-step exchange: mnuTextInput_Click
 * opens the Text3 box and remembers EditEntry, and commitText3 later writes the text back.
 */
#include "app/printing/pagemaker/frmPageMaker.h"

// The page maker's menu commands on the entry, band or text area under the pointer:
// inserting and removing entries, editing titles, comments and dates, and the text areas'
// text, font, colour, spacing and alignment.

#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/typedtext.h"
#include "app/printing/pagemaker/pagelist.h"
#include "app/printing/pagemaker/textarea.h"
#include "platform/controls/choiceservice.h"
#include "platform/prompt/prompt.h"
#include "platform/text/fontalias.h"
#include "platform/text/olecolor.h"

#include <QPlainTextEdit>
#include <QTimer>

#include <cmath>

namespace zv {

// ---- Menu commands ----

QString frmPageMaker::pointedName() const
{
    // The entry and cell are shown counted from 1, and the parenthesis is left open for the
    // caller's tail to close: entry 4 and cell 0 give "5(1", and a tail starting with ")番"
    // completes it.
    return QString::number(PointedEntry + 1) + QLatin1Char('(') + QString::number(PointedCell + 1);
}

bool frmPageMaker::confirmPointed(const QString& tail, const QString& title)
{
    // True only for OK; Cancel or closing the box counts as a refusal.
    return msgBox(pointedName() + tail, MsgButtons::OKCancel, title, MsgIcon::None, 2) == MsgResult::OK;
}

void frmPageMaker::afterEntriesChanged()
{
    // The geometry is rebuilt before the caption and the redraw because inserting or removing an
    // entry can change how many sheets there are.
    ListChanged = true;
    computeGeometry();
    updateCaption();
    // -1 is not a sheet index, so the sheet last drawn no longer matches any sheet when the
    // preview is redrawn.
    DrawnSheet = -1;
    redrawPreview();
}

bool frmPageMaker::refusedWhenListFull()
{
    // The list can grow only while it is below kMaxMakerEntries; at the limit the user is told and
    // true is returned.
    if (m_list.PageN < kMaxMakerEntries)
        return false;
    msgBox(QStringLiteral("ページメーカー写真数がこのプログラムの\r\n最大値(") + QString::number(kMaxMakerEntries) +
               QStringLiteral(")になっています。\r\n追加は出来ませんでした。"),
           MsgButtons::OK, QStringLiteral("テキストエリア挿入"));
    return true;
}

void frmPageMaker::insertTextAreaAt(int position)
{
    if (refusedWhenListFull())
        return;
    // If the insertion fails nothing was changed, so the caption and preview are left as they are.
    if (!InsertTextArea(m_list, m_session.texts, position, NewTextArea, m_paths))
        return;
    afterEntriesChanged();
}

void frmPageMaker::mnuInsertNullPic_Click()
{
    // The pointer may be over empty space or an entry that has since gone, so the index is checked
    // before it is used.
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    if (!confirmPointed(QStringLiteral(")番の写真の位置に、テキストエリアを挿入します。よろしいですか？"),
                        QStringLiteral("テキストエリア挿入")))
        return;
    // The new text area takes the pointed entry's position.
    insertTextAreaAt(PointedEntry);
}

void frmPageMaker::mnuAddTextArea_Click()
{
    // Adding a text area is the same action as inserting one at the pointed entry, with the same
    // confirmation.
    mnuInsertNullPic_Click();
}

void frmPageMaker::mnuRemoveNullPic_Click()
{
    removePointedEntry(QStringLiteral(")番の写真を削除します。よろしいですか？"), QStringLiteral("写真削除"));
}

// Photo and text area removal share this path and differ only in the wording of the confirmation.
void frmPageMaker::removePointedEntry(const QString& questionTail, const QString& title)
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    if (!confirmPointed(questionTail, title))
        return;
    RemovePageEntry(m_list, m_session.texts, PointedEntry, m_paths);
    afterEntriesChanged();
}

void frmPageMaker::mnuDelTextArea_Click()
{
    removePointedEntry(QStringLiteral(")番のテキストエリアを削除します。よろしいですか？"),
                       QStringLiteral("テキストエリア削除"));
}

void frmPageMaker::mnuTitleEdit_Click()
{
    editPointedText(&orvi::PictureInfo::Title, QStringLiteral(")番の写真のタイトルを入力してください。"),
                    QStringLiteral("タイトル編集"));
}

void frmPageMaker::editPointedText(QString orvi::PictureInfo::*field, const QString& promptTail, const QString& title)
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    // The pointer to member picks the Title or Comment of the pointed photo, so one routine edits
    // both; the reference is written only after both checks pass.
    QString& text = m_list.PagePics[size_t(PointedEntry)].*field;
    QString value;
    // The box's title without its "編集" names the field; a text the page's file cannot hold
    // comes back as typed, its characters named.
    if (!TypedTextAnswer(AskStorableText(InputBoxRequest{title, pointedName() + promptTail, text}, title.chopped(2),
                                         TypedKind::FreeText, title),
                         value))
        return;
    // The answer is checked a second time; when no storable text comes back, the stored field is
    // left unchanged.
    const auto typed = StorableTypedText(title.chopped(2), value, TypedKind::FreeText, title);
    if (!typed)
        return;
    text = *typed;
    redrawStep(true);
}

void frmPageMaker::mnuCommentEdit_Click()
{
    editPointedText(&orvi::PictureInfo::Comment, QStringLiteral(")番の写真のコメントを入力してください。"),
                    QStringLiteral("コメント編集"));
}

void frmPageMaker::mnuTakedateEdit_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    // EditTakeDate reports whether the date was changed, and only a change is redrawn.
    if (EditTakeDate(m_list.PagePics[size_t(PointedEntry)], PointedEntry, this, runModal))
        redrawStep(true);
}

void frmPageMaker::mnuPageTitle_Click()
{
    editPageBandText(m_session.texts.PageTitles, QStringLiteral("ページタイトルを入力してください。"),
                     QStringLiteral("ページタイトル編集"));
}

void frmPageMaker::editPageBandText(std::array<QString, kMaxMakerEntries>& texts, const QString& prompt,
                                    const QString& title)
{
    // The page title and comment are kept per sheet; the current sheet is clamped into the array,
    // so a CurSheet of -1 edits slot 0.
    const size_t p = size_t(std::clamp(m_geo.CurSheet, 0, kMaxMakerEntries - 1));
    QString value;
    if (!TypedTextAnswer(
            AskStorableText(InputBoxRequest{title, prompt, texts[p]}, title.chopped(2), TypedKind::FreeText, title),
            value))
        return;
    const auto typed = StorableTypedText(title.chopped(2), value, TypedKind::FreeText, title);
    if (!typed)
        return;
    texts[p] = *typed;
    redrawStep(true);
}

void frmPageMaker::mnuPageComment_Click()
{
    editPageBandText(m_session.texts.PageComments, QStringLiteral("ページコメントを入力してください。"),
                     QStringLiteral("ページコメント編集"));
}

void frmPageMaker::mnuAllDelete_Click()
{
    if (m_list.PageN <= 0)
        return;
    // Called with fromMenu true, so a refusal restarts Timer1.
    deleteAllAsked(true);
}

void frmPageMaker::deleteAllAsked(bool fromMenu)
{
    const QString text =
        QStringLiteral("すべての写真、ページタイトルとコメント、\r\nテキストエリアを削除します。\r\n\r\n"
                       "新規にページ作成を始めるときにこの操作を\r\n使用してください。\r\n\r\n"
                       "実行してよろしいですか？");
    if (msgBox(text, MsgButtons::OKCancel, QStringLiteral("***ページメーカーのすべての情報削除***"), MsgIcon::None,
               2) != MsgResult::OK) {
        // Only the menu path restarts Timer1 on Cancel; other callers keep their own timer state.
        if (fromMenu)
            Timer1->start();
        return;
    }
    // The hold on autosave lasts until this function returns, covering the deletion and the reset
    // of the sheet counters.
    const MakerAutoSave::Hold hold(m_autosave);
    // A failure message is shown, but the reset below still runs, so the form is left with an
    // empty layout either way.
    if (const QString failed = DeleteAllPageEntries(m_list, m_session.texts, m_paths); !failed.isEmpty())
        msgBox(failed, MsgButtons::OK, QStringLiteral("***ページメーカーのすべての情報削除***"), MsgIcon::Exclamation);
    // The sheet counters are set to 0 before computeGeometry, which rebuilds the layout from them.
    m_geo.SheetN = 0;
    m_geo.CurSheet = 0;
    computeGeometry();
    DrawnSheet = -1;
    ListChanged = true;
    updateCaption();
    // The redraw is left to Timer2 rather than done here.
    Timer2->start();
}

// ---- Text areas ----

void frmPageMaker::mnuTextInput_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    const PageTextArea& a = m_session.texts.PageTextAreas[size_t(PointedEntry)];
    // An empty font name falls back to a fixed default family so that the editor always has a
    // family to use.
    QFont font(fontFamilyFor(a.FontName.isEmpty() ? QStringLiteral("ＭＳ Ｐゴシック") : a.FontName));
    // A stored size of 0 or less is raised to 1, because a point size has to be positive.
    font.setPointSize(std::max<int>(1, a.FontSize));
    font.setBold(a.FontBold != 0);
    font.setItalic(a.FontItalic != 0);
    font.setUnderline(a.FontUnderline != 0);
    font.setStrikeOut(a.FontStrikethru != 0);
    Text3->setFont(font);
    QPalette pal = Text3->palette();
    // Only the low 24 bits are kept as the colour; any higher bits of ForeColor are ignored.
    pal.setColor(QPalette::Text, oleColorToQColor(a.ForeColor & 0xFFFFFF));
    Text3->setPalette(pal);
    const double w = pixelsToTwips(width()), h = pixelsToTwips(height());
    double left = TextEditLeft, top = TextEditTop;
    // The box is moved left and up so that a cell-sized box stays inside the form: with a form
    // 9000 twips wide, TextEditLeft 8000 and CellW 2000, left becomes 7000.
    if (left + m_geo.CellW > w)
        left = w - m_geo.CellW;
    if (top + m_geo.CellH > h)
        top = h - m_geo.CellH;
    // The box is the cell less AroundSpace on each side, and at least 20 pixels each way.
    Text3->setGeometry(twipsToPixels(left), twipsToPixels(top),
                       std::max(20, twipsToPixels(m_geo.CellW - 2 * a.AroundSpace)),
                       std::max(20, twipsToPixels(m_geo.CellH - 2 * a.AroundSpace)));
    QString text = a.Text;
    // Stored text uses CRLF line ends, while the plain text editor works with LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text3->setPlainText(text);
    Text3->selectAll();
    // The entry is remembered here because PointedEntry may change before the text is committed.
    EditEntry = PointedEntry;
    Text3->show();
    Text3->raise();
    Text3->setFocus();
}

void frmPageMaker::Text3_Enter()
{
    const qint64 now = m_enterClock.elapsed();
    // Two Enter presses less than 300 ms apart commit the text; a single press only records when
    // it happened, and -1 means no press is recorded.
    if (LastEnterTime >= 0 && now - LastEnterTime < 300) {
        commitText3();
        return;
    }
    LastEnterTime = now;
}

void frmPageMaker::commitText3()
{
    // A hidden box has already been committed or was never opened, so a second call does nothing.
    if (Text3->isHidden())
        return;
    Text3->hide();
    LastEnterTime = -1;
    // If the list has shrunk while the box was open, the typed text is dropped.
    if (EditEntry < 0 || EditEntry >= m_list.PageN)
        return;
    QString text = Text3->toPlainText();
    // Line ends go back to CRLF before the comparison, so text that only had its line ends
    // converted does not count as a change.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    text = EditorTextToStore(text);
    PageTextArea& a = m_session.texts.PageTextAreas[size_t(EditEntry)];
    if (text == a.Text)
        return;
    // What the list's file cannot hold (too long once its line ends are two characters) is
    // left out, named beside the box, and the rest taken.
    a.Text = AcceptTypedText(Text3, QStringLiteral("テキストエリア"), text, TypedKind::FreeText,
                             QStringLiteral("ページメーカー"));
    redrawStep(true);
}

void frmPageMaker::mnuFontSelect_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    PageTextArea& a = m_session.texts.PageTextAreas[size_t(PointedEntry)];
    FontChoice initial;
    initial.name = a.FontName;
    initial.size = a.FontSize;
    initial.bold = a.FontBold != 0;
    initial.italic = a.FontItalic != 0;
    initial.underline = a.FontUnderline != 0;
    initial.strikethru = a.FontStrikethru != 0;
    initial.colour = a.ForeColor;
    const std::optional<FontChoice> chosen = choices().chooseFont(initial, QStringLiteral("フォント選択"), this);
    if (!chosen)
        return;
    // The list file keeps the name in CP932: a name it cannot hold is refused here.
    if (!StorableTypedText(QStringLiteral("フォント名"), chosen->name, TypedKind::FileName,
                           QStringLiteral("ページメーカー")))
        return;
    PageTextArea before = a;
    a.FontName = chosen->name;
    // The size chosen may be fractional; lround rounds halves away from zero, so 10.5 points is
    // stored as 11.
    a.FontSize = int16_t(std::lround(chosen->size));
    // On is stored as -1 and off as 0.
    a.FontBold = chosen->bold ? -1 : 0;
    a.FontItalic = chosen->italic ? -1 : 0;
    a.FontUnderline = chosen->underline ? -1 : 0;
    a.FontStrikethru = chosen->strikethru ? -1 : 0;
    a.ForeColor = chosen->colour;
    // Any nonzero value counts as on, so an area stored with bold as 1 and chosen bold again
    // counts as unchanged.
    auto same = [](int16_t x, int16_t y) { return (x != 0) == (y != 0); };
    if (before.FontName == a.FontName && before.FontSize == a.FontSize && same(before.FontBold, a.FontBold) &&
        same(before.FontItalic, a.FontItalic) && same(before.FontUnderline, a.FontUnderline) &&
        same(before.FontStrikethru, a.FontStrikethru) && before.ForeColor == a.ForeColor) {
        // When nothing differs, the earlier values are put back, so a bold of 1 is not rewritten
        // as -1 and no redraw is made.
        a = before;
        return;
    }
    redrawStep(true);
}

void frmPageMaker::mnuBackColor_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    PageTextArea& a = m_session.texts.PageTextAreas[size_t(PointedEntry)];
    // chooseColourOrKeep returns the current colour when the dialog is cancelled, and then nothing
    // is redrawn.
    const int32_t colour = chooseColourOrKeep(a.BackColor, QStringLiteral("背景色"), this);
    if (colour == a.BackColor)
        return;
    a.BackColor = colour;
    redrawStep(true);
}

void frmPageMaker::editMm(bool around)
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    PageTextArea& a = m_session.texts.PageTextAreas[size_t(PointedEntry)];
    // One routine edits either spacing; both are stored in twips and shown and typed in
    // millimetres.
    int16_t& field = around ? a.AroundSpace : a.LineSpace;
    const QString title =
        around ? QStringLiteral("テキストエリアの文字周りの隙間変更") : QStringLiteral("行間スペース変更");
    const QString value = TwipsAsMm(field);
    const QString prompt =
        around
            ? pointedName() +
                  QStringLiteral(")番のテキストエリアの\r\n文字周りの隙間を入力してください。\r\n\r\n現在の隙間は") +
                  value + QStringLiteral("(mm)です。\r\n範囲は 0～20.0 (mm)にしてください。")
            : pointedName() +
                  QStringLiteral(")番のテキストエリアの\r\n行間スペースを入力してください。\r\n\r\n現在のスペースは") +
                  value + QStringLiteral("(mm)です。\r\n範囲は 0～20.0 (mm)にしてください。");
    int16_t twips = 0;
    switch (ParseMmTwips(inputBox(prompt, title, value), twips)) {
    // An empty answer, including a cancelled box, leaves the value as it was and shows no message.
    case MmInput::Empty:
        return;
    case MmInput::NotNumeric:
        msgBox(QStringLiteral("数値を入力してください。"), MsgButtons::OK, title);
        return;
    case MmInput::OutOfRange:
        msgBox(QStringLiteral("範囲は 0～20 (mm)にしてください。"), MsgButtons::OK);
        return;
    case MmInput::Valid:
        break;
    }
    // Only a Valid parse reaches this point, so the field is written only with a value in the
    // allowed range.
    field = twips;
    redrawStep(true);
}

void frmPageMaker::mnuSpace_Click()
{
    editMm(false);
}

void frmPageMaker::mnuAround_Click()
{
    editMm(true);
}

void frmPageMaker::mnuAlign_Click(int align)
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PageN)
        return;
    PageTextArea& a = m_session.texts.PageTextAreas[size_t(PointedEntry)];
    // The checks are first set from the stored alignment, so that re-choosing the current
    // alignment still leaves exactly the stored item checked.
    mnuUpeer->setChecked(a.VertAlign == 0);
    mnuCenter->setChecked(a.VertAlign == 1);
    mnuBottom->setChecked(a.VertAlign == 2);
    if (a.VertAlign == align)
        return;
    // 0 is top, 1 is centre and 2 is bottom, matching the three menu items.
    a.VertAlign = int16_t(align);
    mnuUpeer->setChecked(align == 0);
    mnuCenter->setChecked(align == 1);
    mnuBottom->setChecked(align == 2);
    redrawStep(true);
}

} // namespace zv
