#include "app/dialogs/frmTextInput.h"

#include "app/dialogs/textinputlayout.h"
#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/typedtext.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/jislookalike.h"

#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>

namespace zv {

frmTextInput::frmTextInput(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTextInput"));
    setWindowTitle(QStringLiteral("テキスト入力"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsToPixels(120), twipsToPixels(120), twipsToPixels(1095), twipsToPixels(375));
    Command2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twipsToPixels(1320), twipsToPixels(120), twipsToPixels(1095), twipsToPixels(375));
    for (QPushButton* b : {Command1, Command2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    Text1 = new TypedTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAcceptRichText(false);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    Text1->setGeometry(twipsToPixels(TextInputLayout::kBoxLeft), twipsToPixels(TextInputLayout::kBoxTop),
                       twipsToPixels(4455), twipsToPixels(2415));
    // A text stored in an information file (setStoredAs): a character it cannot hold is left
    // out as it is typed, named beside the box, and the keys that follow stay.
    RefuseUnstorableAsTyped(
        Text1, [this] { return m_field; }, TypedKind::FreeText, windowTitle());
    setMinimumSize(1, 1);
    resize(twipsToPixels(7515), twipsToPixels(4770));

    connect(Command1, &QPushButton::clicked, this, [this] {
        // An unedited text is handed back exactly as it came in, so the caller sees no
        // change. An edited one breaks its lines with CR LF, as every other text box of the
        // program stores them.
        const QString edited = Text1->toPlainText();
        if (edited != m_shown && !m_field.isEmpty() && !IsStorableTypedText(edited, TypedKind::FreeText)) {
            const QString stored = toWindowsLookAlikes(edited);
            msgBox(UnstorableTextMessage(m_field, stored) + kCrLf + kCrLf +
                       QStringLiteral("入力した内容はそのまま残していますので、選択した文字を変えるか消してください。"),
                   MsgButtons::OK, m_caption, MsgIcon::Exclamation);
            const UnstorablePart part = unstorablePart(edited, TypedKind::FreeText);
            QTextCursor c = Text1->textCursor();
            c.setPosition(int(part.start));
            c.setPosition(int(part.start + part.length), QTextCursor::KeepAnchor);
            Text1->setTextCursor(c);
            Text1->setFocus();
            return;
        }
        if (edited != m_shown) {
            // The comment is stored in the Windows code page: JIS look-alikes typed here
            // become the characters that page holds.
            m_text = toWindowsLookAlikes(edited).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        }
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void frmTextInput::setVisible(bool visible)
{
    if (visible && !m_loaded) {
        m_loaded = true;
        setWindowTitle(m_title);
        QString text = m_text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        Text1->setPlainText(text);
        m_shown = Text1->toPlainText();
        applyAlignment();
        // The window opens to be typed in: the keys go into the text, after what it holds, never
        // to a button (a space would press it and close the window with nothing stored).
        Text1->moveCursor(QTextCursor::End);
        Text1->setFocus();
    }
    QDialog::setVisible(visible);
}

void frmTextInput::applyAlignment()
{
    Qt::Alignment align = Qt::AlignLeft;
    if (m_alignment == 1)
        align = Qt::AlignRight;
    else if (m_alignment == 2)
        align = Qt::AlignHCenter;
    QTextOption option = Text1->document()->defaultTextOption();
    option.setAlignment(align);
    Text1->document()->setDefaultTextOption(option);
}

void frmTextInput::layOutBox()
{
    const TextInputLayout l = TextInputLayout::compute(pixelsToTwips(width()), pixelsToTwips(height()));
    Text1->resize(twipsToPixels(l.boxWidth), twipsToPixels(l.boxHeight));
    Text1->setFont(font());
    applyAlignment();
}

void frmTextInput::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOutBox();
}

void frmTextInput::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    layOutBox();
}

} // namespace zv
