#pragma once
// frmTextInput: edits one multi-line text (a picture's comment) in a resizable window.
// The caller sets DialogTitle, InOutText and Alignment (0 left, 1 right, 2 centre),
// optionally the window's font, place and size, calls exec() and reads InOutText: the
// edited text after OK, the text handed in after Cancel or the close box. Enter in
// the box starts a new line; no button is the window's default, and the window opens with the
// keyboard in the text.

#include <QDialog>

class QPushButton;
class QTextEdit;

namespace zv {

class frmTextInput : public QDialog
{
    Q_OBJECT
public:
    explicit frmTextInput(QWidget* parent = nullptr);

    QString DialogTitle() const { return m_title; }
    void setDialogTitle(const QString& title) { m_title = title; }
    // Line breaks are "\n" in memory; an edited text handed in with CR LF comes back with
    // "\n", an unedited one (OK without a change) exactly as it was handed in.
    QString InOutText() const { return m_text; }
    void setInOutText(const QString& text) { m_text = text; }
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment) { m_alignment = alignment; }

    // The text goes into a CP932 file as the named field: OK with a text it cannot hold
    // shows the refusal naming the characters (with caption) and keeps the window open with
    // everything typed, the first of them selected.
    void setStoredAs(const QString& field, const QString& caption)
    {
        m_field = field;
        m_caption = caption;
    }

    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layOutBox();
    void applyAlignment();

    QString m_title;
    QString m_field;
    QString m_caption;
    QString m_text;
    QString m_shown; // the box's text as the window showed it first
    int m_alignment = 0;
    bool m_loaded = false;

    QPushButton* Command1;
    QPushButton* Command2;
    QTextEdit* Text1;
};

} // namespace zv
