/*
 * Runs a modal explanation box whose setters only store values; on first show, setVisible calls
 * layOut once, which puts the text in the label, shows or hides the check box and Cancel, and
 * sizes everything from ExpMsgBoxLayout in twips. The OK, Cancel and close paths set
 * m_cancelPressed before closing, and user clicks on the check box write m_checkValue directly, so
 * CancelPressed and CheckValue are read after exec returns. explain() chains the whole sequence:
 * it sets the properties, places the box, runs exec and folds the results through
 * explanationOutcome into the caller's flag.
 */
#include "app/dialogs/frmExpMsgBox.h"

#include "app/dialogs/explanationflag.h"
#include "app/dialogs/expmsgboxlayout.h"
#include "app/dialogs/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace zv {

namespace {

// Creates a named button owned by parent; auto-default makes it act as the default button while it
// has the focus.
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Neither button is the window's default: Enter presses the focused one only, and the
    // default look follows the focus, so the user sees which one that is.
    b->setAutoDefault(true);
    b->setDefault(false);
    return b;
}

} // namespace

// Creates every child up front but leaves text, visibility and final sizes to layOut. The tab
// order runs OK, check box, Cancel, and the closing resize is only a design size that layOut
// replaces with a fixed size.
frmExpMsgBox::frmExpMsgBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExpMsgBox"));
    setWindowTitle(QStringLiteral("ﾀﾞｲｱﾛｸﾞ ｷｬﾌﾟｼｮﾝ"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(false);
    // The filter lets a press on the label copy its text when clipboard copying is enabled (see
    // eventFilter).
    Label1->installEventFilter(this);

    Check1 = new QCheckBox(QStringLiteral("今後はこの説明を表示しない。"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    OKButton = makeButton(QStringLiteral("OKButton"), QStringLiteral("OK"), this);
    CancelButton = makeButton(QStringLiteral("CancelButton"), QStringLiteral("キャンセル"), this);
    setTabOrder(OKButton, Check1);
    setTabOrder(Check1, CancelButton);

    // Started by layOut only when CancelFocus is set; it fires 30 ms later and moves the focus
    // that layOut gave to OK over to Cancel.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(30);
    Timer1->setSingleShot(true);

    connect(Timer1, &QTimer::timeout, this, [this] {
        // When Cancel is hidden the focus stays on OK.
        if (!CancelButton->isHidden())
            CancelButton->setFocus(Qt::OtherFocusReason);
    });
    // Only user clicks update m_checkValue; setChecked in layOut does not emit clicked, so the
    // value given to setCheckValue stands until the user toggles the box.
    connect(Check1, &QCheckBox::clicked, this, [this](bool checked) { m_checkValue = checked ? 1 : 0; });
    connect(OKButton, &QPushButton::clicked, this, [this] {
        m_cancelPressed = false;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        m_cancelPressed = true;
        reject();
    });
    resize(twipsToPixels(5775), twipsToPixels(1395));
}

void frmExpMsgBox::placeAtExplanationPoint()
{
    // Without a primary screen the box keeps its current position. Example: a screen 28800 twips
    // wide puts the left edge at (28800 - 6000) / 2 = 11400 twips.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize s = screen->size();
    move(twipsToPixels((pixelsToTwips(s.width()) - 6000) / 2), twipsToPixels((pixelsToTwips(s.height()) - 5000) / 2));
}

bool frmExpMsgBox::explain(QWidget* parent, const QString& caption, const QString& text, bool cancelOffered,
                           int& descriptionFlag)
{
    // With any flag other than 1 the explanation is off: the caller proceeds, no box is shown and
    // the flag is unchanged.
    if (descriptionFlag != 1)
        return true;
    frmExpMsgBox box(parent);
    box.setExpMsg(text);
    box.setCheckBox(true);
    // The check box always starts clear, so the flag can only be turned off by a tick made during
    // this showing.
    box.setCheckValue(0);
    box.setCancelButtonVisible(cancelOffered);
    box.setCancelFocus(cancelOffered);
    box.setWindowTitle(caption);
    box.placeAtExplanationPoint();
    box.exec();
    // explanationOutcome holds the decision rule; this method only copies its flag back through
    // the reference and returns its proceed value.
    const ExplanationOutcome outcome =
        explanationOutcome(cancelOffered, box.CancelPressed(), box.CheckValue(), descriptionFlag);
    descriptionFlag = outcome.flag;
    return outcome.proceed;
}

void frmExpMsgBox::setVisible(bool visible)
{
    // layOut runs only on the first show, before the window appears, so properties set after the
    // first show are not applied.
    if (visible && !m_laidOut)
        layOut();
    QDialog::setVisible(visible);
    // Take the keyboard even where no window manager hands it over.
    if (visible)
        activateWindow();
}

void frmExpMsgBox::layOut()
{
    m_laidOut = true;
    CancelButton->setVisible(m_cancelVisible);
    Check1->setVisible(m_checkBox);

    QString text = m_expMsg;
    // CR LF pairs become LF, a bare LF is kept as it is, and a lone CR is not converted.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Label1->setText(text);
    // The label is sized to its unwrapped text, and that size, converted to twips, determines the
    // dialog's fixed size.
    Label1->adjustSize();
    Label1->move(twipsToPixels(ExpMsgBoxLayout::kLabelLeft), twipsToPixels(ExpMsgBoxLayout::kLabelTop));

    Check1->setChecked(m_checkValue == 1);
    m_cancelPressed = false;

    const ExpMsgBoxLayout l =
        ExpMsgBoxLayout::compute(pixelsToTwips(Label1->width()), pixelsToTwips(Label1->height()), m_cancelVisible);
    setFixedSize(twipsToPixels(l.clientWidth), twipsToPixels(l.clientHeight));
    // The caption may need more room than the design width in this platform's font;
    // it takes what it needs up to the OK button.
    const int checkLeft = twipsToPixels(ExpMsgBoxLayout::kCheckLeft);
    // The check box is at least 2655 twips wide, or as wide as its size hint if that is larger,
    // but it always ends 2 pixels left of OK; when the hint needs more room than that, the cap
    // wins.
    const int checkWidth =
        std::min(std::max(twipsToPixels(2655), Check1->sizeHint().width()), twipsToPixels(l.okLeft) - checkLeft - 2);
    Check1->setGeometry(checkLeft, twipsToPixels(l.checkTop), checkWidth,
                        std::max(twipsToPixels(255), Check1->sizeHint().height()));
    OKButton->setGeometry(twipsToPixels(l.okLeft), twipsToPixels(l.okTop), twipsToPixels(1215), twipsToPixels(375));
    CancelButton->setGeometry(twipsToPixels(l.cancelLeft), twipsToPixels(l.cancelTop), twipsToPixels(1215),
                              twipsToPixels(375));
    // OK gets the focus first; the timer started below may hand it to Cancel 30 ms later.
    OKButton->setFocus(Qt::OtherFocusReason);

    if (m_cancelFocus)
        Timer1->start();
    if (m_clipboard)
        Label1->setToolTip(QStringLiteral("クリックすると、クリップボードに表示内容がコピーされます。"));
}

void frmExpMsgBox::keyPressEvent(QKeyEvent* event)
{
    // Escape answers Cancel where Cancel is offered; a plain explanation stays until the
    // user presses OK or closes it.
    if (event->key() == Qt::Key_Escape) {
        // The key is consumed either way, so QDialog's Escape-to-reject never runs; without a
        // visible Cancel, Escape does nothing.
        event->accept();
        if (!CancelButton->isHidden())
            CancelButton->click();
        return;
    }
    // Neither button is the default, so Enter presses whichever button has the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Only a visible push button that has the focus is clicked; when the check box has the
        // focus, Enter falls through to QDialog's own handling.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isVisible()) {
            event->accept();
            focused->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void frmExpMsgBox::closeEvent(QCloseEvent* event)
{
    // The close box counts as OK: CancelPressed keeps its value (False).
    event->accept();
    // Calls done(Accepted) so that exec returns Accepted instead of the rejection QDialog's own
    // close handling would give.
    QDialog::done(QDialog::Accepted);
}

bool frmExpMsgBox::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the label copies its whole text when copying is enabled; the press is swallowed
    // even when no clipboard is available.
    if (watched == Label1 && event->type() == QEvent::MouseButtonPress && m_clipboard) {
        if (QClipboard* clipboard = QApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(Label1->text());
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zv
