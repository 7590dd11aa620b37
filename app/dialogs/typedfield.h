#pragma once
// The edit boxes of the tool windows whose texts go into an information file (line edits,
// grid cells' boxes, text areas, captions): every text typed, pasted or committed by an input
// method into one is taken the same way. A character the file cannot hold is left out alone,
// the cursor and everything else typed where they were, and a note beside the box names the
// field and every character left out since the box took the keyboard. The note never takes
// the focus and covers no text being typed: the keys that follow go on into the box.
//
// Such a box is one of the Typed*Edit classes below: a key, an input method's commit, a paste,
// a middle click and a drop all come in through one gate that copies the text out at once
// (once: a clipboard whose owner goes may answer differently the next time), ignores an empty
// one and gives the box only what its field can hold: no control character (an escape, a NUL,
// a tab at a line's start or end; a line break only in a box of lines), named in the same note;
// a tab between two characters of a line becomes a space, which loses nothing. A paste is one
// undo step of its own, as in a plain Qt box. The system's Qt reads the first format of a paste
// without looking whether there is one, and crashes on an empty clipboard; a document rewritten
// from inside its own insert is not safe either. Neither happens here.

#include "app/foundation/typedtext.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTextEdit>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace zv {

// The multi-line box of a typed text: pastes, middle clicks and drops through the gate. Where
// its text goes into a file, Tab moves the keyboard on rather than typing a tab.
class TypedPlainTextEdit : public QPlainTextEdit
{
public:
    explicit TypedPlainTextEdit(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};

// The same for a rich-text box; only plain text comes in.
class TypedTextEdit : public QTextEdit
{
public:
    explicit TypedTextEdit(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};

// The line edit of a typed text. QLineEdit reads the clipboard itself, with no function to
// override: the paste keys, its menu's paste, a middle click and a drop are taken here.
class TypedLineEdit : public QLineEdit
{
public:
    explicit TypedLineEdit(QWidget* parent = nullptr);
    explicit TypedLineEdit(const QString& text, QWidget* parent = nullptr);

    // Pastes the clipboard (or the selection) through the gate.
    void pasteFrom(bool selection);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// The plain text a paste or a drop gives, copied out of it once; empty where it has none (an
// empty clipboard, a clipboard whose owner went, a drop of files).
QString GivenPlainText(const QMimeData* source);

// Called from the box's change handler with its new text: the text to store (look-alikes
// mapped for free texts). A text the file cannot hold has been taken as above, the box set
// to what it keeps without change signals. Always holds a text. caption: the window's name,
// given to the note for screen readers.
std::optional<QString> AcceptTypedText(QLineEdit* box, const QString& field, TypedKind kind, const QString& caption);
std::optional<QString> AcceptTypedText(QPlainTextEdit* box, const QString& field, TypedKind kind,
                                       const QString& caption);

// The field a box's gate gives what it can hold, for a box whose change handler calls
// AcceptTypedText itself: from the first key or paste on.
void SetTypedField(QWidget* box, const QString& field, TypedKind kind, const QString& caption);

// The same gate put on a plain line edit made elsewhere (an input box's), from its first key,
// commit, paste, middle click or drop on. controlsOnly: its text goes into no file as text (a
// number, a search word): only control characters are left out, named in the note with field.
void GateLineEdit(QLineEdit* box, const QString& field, TypedKind kind, const QString& caption,
                  bool controlsOnly = false);

// Puts that gate on the field of every input box the program shows (platform/prompt), as the
// request names its field; one whose answer is stored as no text is named by its title.
void InstallTypedInputBoxes();

// A text given by a box as its edit ends (a grid cell's commit): the text to store, with
// what cannot be stored (and any control character but the line breaks of a box of lines) left
// out and named in the note beside the box.
QString AcceptTypedText(QWidget* box, const QString& field, const QString& text, TypedKind kind,
                        const QString& caption);

// An in-place edit box of a grid or a page (any typed box), taken as above as it is typed in
// while it shows: the gate of a Typed*Edit gives it only what the field holds; any other box is
// mended after the change.
// field: the name of the field the box edits at the time (a grid's box edits many), empty
// where its text goes into no such file (a number); the text the box is opened with is the
// stored one and is left as it is.
using FieldOfBox = std::function<QString()>;
void RefuseUnstorableAsTyped(QPlainTextEdit* box, const FieldOfBox& field, TypedKind kind, const QString& caption);
void RefuseUnstorableAsTyped(QLineEdit* box, const FieldOfBox& field, TypedKind kind, const QString& caption);
void RefuseUnstorableAsTyped(QTextEdit* box, const FieldOfBox& field, TypedKind kind, const QString& caption);

// Shows the note for some seconds without taking the focus from the box, outside the box's
// window (under it, or above it where the screen ends), or where the window fills the screen,
// at its edge away from the line being typed. The note names what it is given.
void ShowTypedNote(QWidget* box, const QString& note, const QString& caption);

// The note shown for the box now; empty when none shows.
QString ShownTypedNote(const QWidget* box);

} // namespace zv
