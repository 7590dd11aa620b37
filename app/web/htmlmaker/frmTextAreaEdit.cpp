/*
 * Implements the dialog that edits one text area record, plus two free helpers: one writes the
 * cell's HTML table and one snaps a chosen font size to the maker's sizes. The constructor builds
 * the menu, buttons, text box and hidden browser, then opens the text view through
 * Command2_Click(0). Typing goes through Text1_Change into m_area.Text. Menu commands change other
 * m_area fields and call refresh(), which redraws whichever of the three views is showing.
 * m_applying is raised around programmatic text changes, and Text1_Change ignores those and
 * anything typed while SourceView is set, so only the user's own typing reaches the record.
 */
#include "app/web/htmlmaker/frmTextAreaEdit.h"

#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/formatting.h"
#include "app/foundation/typedtext.h"
#include "app/web/htmlmaker/htmlpages.h"
#include "platform/controls/choiceservice.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/cp932.h"
#include "platform/text/crlf.h"
#include "platform/text/fontalias.h"
#include "platform/text/rounding.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// Unpacks a colour stored with red in the low byte, green in the next and blue in the third,
// ignoring the top byte; for example 0x0000FF gives (255, 0, 0).
QColor qcolour(int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

QString WriteTextAreaHtml(const HtmlTextArea& t, int w, int h)
{
    // Both tables are indexed by the alignment clamped to 0..2, so an HAlign of 5 writes "right"
    // and -1 writes "left".
    static const char* const halign[3] = {"left", "center", "right"};
    static const char* const valign[3] = {"top", "middle", "bottom"};
    QString open, close;
    // Only a flag equal to -1 opens a tag; mnuFont_Click stores -1 for a style that is on.
    const std::pair<int16_t, const char*> tags[4] = {
        {t.FontBold, "B"}, {t.FontUnderline, "U"}, {t.FontItalic, "I"}, {t.FontStrikethru, "S"}};
    for (const auto& [flag, tag] : tags) {
        if (flag == -1) {
            open += QStringLiteral("<%1>").arg(QLatin1String(tag));
            // Closing tags are prepended so they nest in reverse: bold and italic give "<B><I>"
            // ... "</I></B>".
            close.prepend(QStringLiteral("</%1>").arg(QLatin1String(tag)));
        }
    }
    QString text = t.Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    const QStringList lines{
        QStringLiteral("<TABLE cellpadding=\"%1\" width=\"%2\" height=\"%3\" >").arg(t.Padding).arg(w).arg(h),
        QStringLiteral("  <TBODY>"),
        QStringLiteral("    <TR>"),
        QStringLiteral("      <TD align=\"%1\" valign=\"%2\" bgcolor=\"%3\" width=\"%4\" height=\"%5\">")
            .arg(QLatin1String(halign[std::clamp<int>(t.HAlign, 0, 2)]),
                 QLatin1String(valign[std::clamp<int>(t.VAlign, 0, 2)]), ColorToHtml(t.BackColor))
            .arg(w)
            .arg(h),
        open + QStringLiteral("<FONT color=\"") + ColorToHtml(t.ForeColor) + QStringLiteral("\" face=\"") +
            HtmlEscape(t.FontName) + QStringLiteral("\" size=\"") + QString::number(PointToHtmlFontSize(t.FontSize)) +
            QStringLiteral("\">") + text + QStringLiteral("</FONT>") + close + QStringLiteral("</TD>"),
        QStringLiteral("    </TR>"),
        QStringLiteral("  </TBODY>"),
        QStringLiteral("</TABLE>")};
    // The trailing kCrLf gives the last line its own line end, so every line ends in CR LF.
    return lines.join(kCrLf) + kCrLf;
}

// Rounds first, then takes the largest maker size not above the result; for example 17.6 rounds to
// 18 and gives 18, and 15 gives 14.
int16_t TextAreaFontSize(double points)
{
    const int p = int(roundHalfEven(points));
    if (p >= 8 && p <= 9)
        return 8;
    if (p >= 10 && p <= 11)
        return 10;
    if (p >= 12 && p <= 13)
        return 12;
    if (p >= 14 && p <= 17)
        return 14;
    if (p >= 18 && p <= 23)
        return 18;
    if (p >= 24 && p <= 35)
        return 24;
    if (p >= 36 && p <= 72)
        return 36;
    // Anything outside 8..72, including 0, negatives and 100, falls back to 8.
    return 8;
}

// m_area refers to the caller's record, so each edit lands there at once and nothing needs copying
// back on close.
frmTextAreaEdit::frmTextAreaEdit(HtmlTextArea& area, int entryIndex, int thumbWidth, int thumbHeight,
                                 const QString& previewFile, QWidget* parent)
    : QDialog(parent), m_area(area), m_entryIndex(entryIndex), m_thumbW(thumbWidth), m_thumbH(thumbHeight),
      PreviewFile(previewFile)
{
    setObjectName(QStringLiteral("frmTextAreaEdit"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* bar = new QMenuBar(this);
    buildEditMenu(bar);
    buildButtons();
    Text1 = new TypedPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // Shares Text1's rectangle and is shown only in the preview view.
    WebBrowser1->hide();
    // The text goes into the work area's information file: a character it cannot hold is
    // taken out as it is typed or pasted, the rest kept; checked before the change is taken.
    RefuseUnstorableAsTyped(
        Text1, [this] { return SourceView || m_applying ? QString() : QStringLiteral("テキストエリア"); },
        TypedKind::FreeText, QStringLiteral("テキストエリア編集"));
    connect(Text1, &QPlainTextEdit::textChanged, this, &frmTextAreaEdit::Text1_Change);
    // The menu bar's height is the offset that keeps the buttons and box below it.
    placeWidgets(bar->sizeHint().height());
    // Needs mnuH and mnuV, which buildEditMenu has just filled.
    markAlignment();
    // Loads the record's text and format into the box and selects the text view.
    Command2_Click(0);
}

void frmTextAreaEdit::buildEditMenu(QMenuBar* bar)
{
    QMenu* edit = bar->addMenu(QStringLiteral("編集"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    // Each action is connected with this as context, and it is returned so the alignment actions
    // can be kept in mnuH and mnuV.
    auto add = [&](const char* name, const QString& text, auto handler) {
        QAction* a = edit->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    add("mnuFont", QStringLiteral("フォント選択"), [this] { mnuFont_Click(); });
    add("mnuBackColor", QStringLiteral("背景色"), [this] { mnuBackColor_Click(); });
    edit->addSeparator();
    add("mnuAroundSpace", QStringLiteral("周囲の隙間"), [this] { mnuAroundSpace_Click(); });
    edit->addSeparator();
    mnuH[0] = add("mnuLeft", QStringLiteral("左揃え"), [this] { setAlignment(true, 0); });
    mnuH[1] = add("mnuCenterLR", QStringLiteral("左右の中央揃え"), [this] { setAlignment(true, 1); });
    mnuH[2] = add("mnuRight", QStringLiteral("右揃え"), [this] { setAlignment(true, 2); });
    edit->addSeparator();
    mnuV[0] = add("mnuUpper", QStringLiteral("上揃え"), [this] { setAlignment(false, 0); });
    mnuV[1] = add("mnuCenterUD", QStringLiteral("上下の中央揃え"), [this] { setAlignment(false, 1); });
    mnuV[2] = add("mnuUnder", QStringLiteral("下揃え"), [this] { setAlignment(false, 2); });
    // The actions are in no exclusive group; markAlignment keeps one tick per group.
    for (QAction* a : mnuH)
        a->setCheckable(true);
    for (QAction* a : mnuV)
        a->setCheckable(true);
}

void frmTextAreaEdit::buildButtons()
{
    const QStringList views{QStringLiteral("字入力"), QStringLiteral("HTML"), QStringLiteral("ソース")};
    for (int i = 0; i < 3; ++i) {
        Command2[size_t(i)] = new QPushButton(views[i], this);
        Command2[size_t(i)]->setObjectName(QStringLiteral("Command2_%1").arg(i));
        // Without auto-default a focused button does not become the dialog's default, so Return
        // does not press it.
        Command2[size_t(i)]->setAutoDefault(false);
        connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    }
    Command1[0] = new QPushButton(QStringLiteral("終了"), this);
    Command1[1] = new QPushButton(QStringLiteral("ﾍﾙﾌﾟ"), this);
    for (int i = 0; i < 2; ++i) {
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[size_t(i)]->setAutoDefault(false);
    }
    // Closing only accepts, because every edit is already in the record.
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(Command1[1], &QPushButton::clicked, this, &frmTextAreaEdit::showFontSizeHelp);
}

// Sizes from the thumbnail box, as the page will show the cell.
void frmTextAreaEdit::placeWidgets(int top)
{
    // The width is the larger of a fixed minimum and the thumbnail width plus the button column,
    // so a wide thumbnail widens the dialog.
    const int innerW = std::max(158 + twipsToPixels(855), m_thumbW + 8 + twipsToPixels(720 + 855));
    const int innerH = std::max(twipsToPixels(1455), m_thumbH + twipsToPixels(360 + 720));
    resize(innerW, innerH + top);
    const int bw = twipsToPixels(975), bh = twipsToPixels(375);
    for (int i = 0; i < 3; ++i)
        Command2[size_t(i)]->setGeometry(i * twipsToPixels(960), top, bw, bh);
    // The text box leaves a 960-twip column on the right for the two Command1 buttons.
    const int textW = std::max(twipsToPixels(1200), innerW - twipsToPixels(960));
    const int textH = std::max(twipsToPixels(600), innerH - twipsToPixels(420));
    Text1->setGeometry(0, top + twipsToPixels(360), textW, textH);
    WebBrowser1->setGeometry(Text1->geometry());
    for (int i = 0; i < 2; ++i)
        Command1[size_t(i)]->setGeometry(textW + twipsToPixels(60), top + twipsToPixels(i ? 960 : 480),
                                         twipsToPixels(735), bh);
}

void frmTextAreaEdit::Text1_Change()
{
    // In the source view the box holds markup, and during m_applying the text is being set by
    // code; neither is the user's text.
    if (SourceView || m_applying)
        return;
    QString text = Text1->toPlainText();
    // QPlainTextEdit ends lines with LF, while the record stores CR LF, so lengths are compared in
    // the stored form.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // What is left may be too long for the file once its line ends are stored as two
    // characters: its end is cut, named beside the box, and the box shows what is kept.
    const QString stored = AcceptTypedText(Text1, QStringLiteral("テキストエリア"), text, TypedKind::FreeText,
                                           QStringLiteral("テキストエリア編集"));
    // A shorter result means the end was cut; the box is rewritten under m_applying so this
    // handler does not run again on that rewrite.
    if (stored.size() != text.size()) {
        QString kept = stored;
        kept.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_applying = true;
        Text1->setPlainText(kept);
        // The cut is at the end, so the cursor goes there.
        Text1->moveCursor(QTextCursor::End);
        m_applying = false;
    }
    m_area.Text = stored;
}

void frmTextAreaEdit::showFontSizeHelp()
{
    msgBox(QStringLiteral("フォントサイズはHTMLでは自由度が少なく、以下のようになっています。") + kCrLf + kCrLf +
               QStringLiteral("  フォントサイズ : HTML文字指定") + kCrLf + QStringLiteral("  8,9      → 8  :  1") +
               kCrLf + QStringLiteral("  10,11    → 10 :  2") + kCrLf + QStringLiteral("  12       → 12 :  3") + kCrLf +
               QStringLiteral("  14       → 14 :  4") + kCrLf + QStringLiteral("  18,20,22 → 18 :  5") + kCrLf +
               QStringLiteral("  24,26,28 → 24 :  6") + kCrLf + QStringLiteral("  36,48,72 → 36 :  7") + kCrLf + kCrLf +
               QStringLiteral("HTMLボタンをクリックしてプレビューし、") + kCrLf +
               QStringLiteral("満足な状態になったら、終了してください。"),
           MsgButtons::OK, QStringLiteral("テキストエリア編集"));
}

// Ticks the action matching each alignment; a value outside 0..2 leaves its group unticked, while
// the markup clamps it.
void frmTextAreaEdit::markAlignment()
{
    for (int i = 0; i < 3; ++i) {
        mnuH[size_t(i)]->setChecked(m_area.HAlign == i);
        mnuV[size_t(i)]->setChecked(m_area.VAlign == i);
    }
}

// Shows AreaHtml, so writePreview must have run first; the style sheet is cleared so the area's
// colours do not tint the markup.
void frmTextAreaEdit::FormatTextAreaEditBox()
{
    QFont font(fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPointSize(9);
    m_applying = true;
    Text1->setFont(font);
    Text1->setStyleSheet(QString());
    Text1->setPlainText(AreaHtml);
    m_applying = false;
}

void frmTextAreaEdit::ApplyTextAreaFormat()
{
    QFont font(fontFamilyFor(m_area.FontName));
    // A point size below 1 is raised to 1, since QFont takes only positive sizes.
    font.setPointSize(std::max<int>(1, m_area.FontSize));
    font.setBold(m_area.FontBold != 0);
    font.setItalic(m_area.FontItalic != 0);
    font.setUnderline(m_area.FontUnderline != 0);
    font.setStrikeOut(m_area.FontStrikethru != 0);
    m_applying = true;
    Text1->setFont(font);
    Text1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: %1; background-color: %2 }")
                             .arg(qcolour(m_area.ForeColor).name(), qcolour(m_area.BackColor).name()));
    QString text = m_area.Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // setPlainText resets the cursor and undo history, so the text is replaced only when it really
    // differs, as after a cut in Text1_Change, and a format change keeps the user's place.
    if (Text1->toPlainText() != text)
        Text1->setPlainText(text);
    m_applying = false;
}

QByteArray frmTextAreaEdit::writePreview()
{
    // AreaHtml is refreshed even when the file cannot be written, and the source view reads it.
    AreaHtml = WriteTextAreaHtml(m_area, m_thumbW, m_thumbH);
    const QByteArray bytes = PageBytes(AreaHtml);
    if (!writeFileAtomically(PreviewFile, bytes))
        msgBox(QStringLiteral("プレビューのファイルを書き込めませんでした。") + kCrLf + kCrLf +
                   HtmlFileFailure(PreviewFile, lastWriteFailure()),
               MsgButtons::OK, QStringLiteral("テキストエリア編集"), MsgIcon::Exclamation);
    return bytes;
}

void frmTextAreaEdit::refresh()
{
    // Redraws the view now showing: the preview is written and reloaded, the source rewritten and
    // shown, or the text box reformatted.
    if (!WebBrowser1->isHidden()) {
        Command2_Click(1);
    } else if (SourceView) {
        writePreview();
        FormatTextAreaEditBox();
    } else {
        ApplyTextAreaFormat();
    }
}

// index must be 0, 1 or 2; it indexes captions without a check.
void frmTextAreaEdit::Command2_Click(int index)
{
    static const char* const captions[3] = {"テキストエリア編集(文字入力)", "テキストエリア編集(プレビュー)",
                                            "テキストエリア編集(HTMLソース)"};
    setWindowTitle(QString::fromUtf8(captions[index]));
    for (int i = 0; i < 3; ++i)
        Command2[size_t(i)]->setStyleSheet(i == index ? QStringLiteral("background-color: #a0a0a0") : QString());
    // Set before any text is loaded, so Text1_Change ignores the markup put into the box.
    SourceView = index == 2;
    if (index == 0) {
        ApplyTextAreaFormat();
        Text1->setReadOnly(false);
        Text1->show();
        WebBrowser1->hide();
    } else if (index == 1) {
        // The bytes of the file as Shift_JIS: the preview shows what is written now, also
        // when the file could not be.
        WebBrowser1->setHtml(fromCp932(writePreview()));
        WebBrowser1->show();
        Text1->hide();
    } else {
        writePreview();
        FormatTextAreaEditBox();
        // The markup is generated from the record, so it is shown but not edited.
        Text1->setReadOnly(true);
        Text1->show();
        WebBrowser1->hide();
    }
}

void frmTextAreaEdit::mnuFont_Click()
{
    FontChoice initial;
    initial.name = m_area.FontName;
    initial.size = m_area.FontSize;
    initial.bold = m_area.FontBold != 0;
    initial.italic = m_area.FontItalic != 0;
    initial.underline = m_area.FontUnderline != 0;
    initial.strikethru = m_area.FontStrikethru != 0;
    initial.colour = m_area.ForeColor;
    const std::optional<FontChoice> chosen = choices().chooseFont(initial, QString(), this);
    if (!chosen)
        return;
    bool changed = false;
    // Stores -1 for on and 0 for off, and marks a change only when the on/off state really
    // differs.
    auto flag = [&](int16_t& field, bool value) {
        if ((field != 0) != value) {
            field = value ? -1 : 0;
            changed = true;
        }
    };
    // The name is compared without case; a name that cannot be stored is refused and the old one
    // kept, while the other choices still apply.
    if (chosen->name.compare(m_area.FontName, Qt::CaseInsensitive) != 0 &&
        StorableTypedText(QStringLiteral("フォント名"), chosen->name, TypedKind::FileName,
                          QStringLiteral("テキストエリア編集"))) {
        m_area.FontName = chosen->name;
        changed = true;
    }
    flag(m_area.FontBold, chosen->bold);
    flag(m_area.FontItalic, chosen->italic);
    flag(m_area.FontUnderline, chosen->underline);
    flag(m_area.FontStrikethru, chosen->strikethru);
    if (chosen->colour != m_area.ForeColor) {
        m_area.ForeColor = chosen->colour;
        changed = true;
    }
    // The raw chosen size is compared, so choosing 20 when 18 is stored snaps back to 18 and still
    // counts as a change and refreshes.
    if (chosen->size != m_area.FontSize) {
        m_area.FontSize = TextAreaFontSize(chosen->size);
        changed = true;
    }
    if (changed)
        refresh();
}

void frmTextAreaEdit::mnuBackColor_Click()
{
    const std::optional<int32_t> chosen = choices().chooseColour(m_area.BackColor, QString(), this);
    // nullopt means the chooser was cancelled; the same colour changes nothing.
    if (!chosen || *chosen == m_area.BackColor)
        return;
    m_area.BackColor = *chosen;
    refresh();
}

void frmTextAreaEdit::mnuAroundSpace_Click()
{
    const QString title = QStringLiteral("テキストエリアの文字周りの隙間変更");
    const QString current = QString::number(m_area.Padding);
    // The entry is numbered from 1 for the user.
    const QString answer = inputBox(QString::number(m_entryIndex + 1) + QStringLiteral(" 番のテキストエリアの") +
                                        kCrLf + QStringLiteral("文字周りの隙間を入力してください。") + kCrLf + kCrLf +
                                        QStringLiteral("現在の隙間は") + current + QStringLiteral("(ピクセル)です。") +
                                        kCrLf + QStringLiteral("範囲は 0～50 にしてください。"),
                                    title, current);
    // An empty answer, which is what a cancel returns, leaves the padding unchanged.
    if (answer.isEmpty())
        return;
    const std::optional<double> typed = TypedDecimal(answer);
    if (!typed) {
        msgBox(QStringLiteral("数値を入力してください。"), MsgButtons::OK, title);
        return;
    }
    const double value = *typed;
    // Values from 0 to 50 inclusive are accepted.
    if (value < 0 || value > 50) {
        msgBox(QStringLiteral("範囲は 0～50 (ピクセル)にしてください。"));
        return;
    }
    const int16_t padding = int16_t(roundHalfEven(value));
    // With 12 stored, typing 12.3 rounds to 12 and changes nothing, which avoids a needless
    // rewrite.
    if (value == m_area.Padding || padding == m_area.Padding)
        return;
    m_area.Padding = padding;
    refresh();
}

void frmTextAreaEdit::setAlignment(bool horizontal, int16_t value)
{
    int16_t& field = horizontal ? m_area.HAlign : m_area.VAlign;
    // Clicking an action that is already ticked unticks it, so the ticks are set again even when
    // nothing changed.
    if (field == value) {
        markAlignment();
        return;
    }
    field = value;
    markAlignment();
    refresh();
}

} // namespace zv
