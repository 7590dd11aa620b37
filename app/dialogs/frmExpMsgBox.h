#pragma once
// frmExpMsgBox: the program's message box for long explanations and confirmations.
// It sizes itself to its text, can offer a Cancel button and a "don't show again"
// check box, and can copy its text to the clipboard.
//
// The caller sets every property, the caption and the place (placeAtExplanationPoint)
// before the box is first shown, calls exec() and then reads CancelPressed and
// CheckValue. The box lays itself out once, when it is first shown. The focused button
// looks like the default one; Escape presses Cancel when Cancel is shown (else nothing);
// the close box counts as OK. explain() wraps the whole calling convention.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace zv {

class frmExpMsgBox : public QDialog
{
    Q_OBJECT
public:
    explicit frmExpMsgBox(QWidget* parent = nullptr);

    // Lines separated by CR LF (a bare LF works too).
    QString ExpMsg() const { return m_expMsg; }
    void setExpMsg(const QString& text) { m_expMsg = text; }
    bool CheckBox() const { return m_checkBox; }
    void setCheckBox(bool shown) { m_checkBox = shown; }
    // 0 clear, 1 ticked; the check box's state once the box has closed.
    int CheckValue() const { return m_checkValue; }
    void setCheckValue(int value) { m_checkValue = value; }
    bool CancelButtonVisible() const { return m_cancelVisible; }
    void setCancelButtonVisible(bool shown) { m_cancelVisible = shown; }
    bool CancelFocus() const { return m_cancelFocus; }
    void setCancelFocus(bool focus) { m_cancelFocus = focus; }
    bool ClipboardEneabled() const { return m_clipboard; }
    void setClipboardEneabled(bool enabled) { m_clipboard = enabled; }
    // True only when the box was closed with its Cancel button.
    bool CancelPressed() const { return m_cancelPressed; }

    // Moves the box to the one fixed point every caller uses: (screen - 6000 x 5000
    // twips) / 2, whatever the box's own size.
    void placeAtExplanationPoint();

    // The calling convention of the program's explanations: shows the box when
    // descriptionFlag is 1 (with the check box, Cancel offered when cancelOffered),
    // and returns whether the caller goes on. A ticked check box turns the flag to 0
    // unless the user cancelled.
    static bool explain(QWidget* parent, const QString& caption, const QString& text, bool cancelOffered,
                        int& descriptionFlag);

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();

    QString m_expMsg;
    bool m_checkBox = false;
    int m_checkValue = 0;
    bool m_cancelVisible = false;
    bool m_cancelFocus = false;
    bool m_clipboard = false;
    bool m_cancelPressed = false;
    bool m_laidOut = false;

    QLabel* Label1;
    QCheckBox* Check1;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QTimer* Timer1;
};

} // namespace zv
