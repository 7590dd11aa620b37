#pragma once
// The edit boxes of the tool windows whose texts go into an information file (line edits,
// grid cells' boxes, text areas, captions): every text typed, pasted or committed by an input
// method into one is taken the same way. A character the file cannot hold is left out alone,
// the cursor and everything else typed where they were, and a note beside the box names the
// field and the character. The note never takes the focus: the keys that follow go on into
// the box.

#include "app/foundation/typedtext.h"

#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace zv {

// Called from the box's change handler with its new text: the text to store (look-alikes
// mapped for free texts). A text the file cannot hold has been taken as above, the box set
// to what it keeps without change signals. Always holds a text. caption: the window's name,
// given to the note for screen readers.
std::optional<QString> AcceptTypedText(QLineEdit* box, const QString& field, TypedKind kind, const QString& caption);
std::optional<QString> AcceptTypedText(QPlainTextEdit* box, const QString& field, TypedKind kind,
                                       const QString& caption);

// A text given by a box as its edit ends (a grid cell's commit): the text to store, with
// what cannot be stored left out and named in the note beside the box.
QString AcceptTypedText(QWidget* box, const QString& field, const QString& text, TypedKind kind,
                        const QString& caption);

// An in-place edit box of a grid or a page, taken as above as it is typed in while it shows.
// field: the name of the field the box edits at the time (a grid's box edits many), empty
// where its text goes into no such file (a number); the text the box is opened with is the
// stored one and is left as it is.
using FieldOfBox = std::function<QString()>;
void RefuseUnstorableAsTyped(QPlainTextEdit* box, const FieldOfBox& field, TypedKind kind, const QString& caption);
void RefuseUnstorableAsTyped(QLineEdit* box, const FieldOfBox& field, TypedKind kind, const QString& caption);
void RefuseUnstorableAsTyped(QTextEdit* box, const FieldOfBox& field, TypedKind kind, const QString& caption);

// Shows the note beside the box (under it, or above it at the window's foot) for some
// seconds, without taking the focus from it.
void ShowTypedNote(QWidget* box, const QString& note, const QString& caption);

// The note shown for the box now; empty when none shows.
QString ShownTypedNote(const QWidget* box);

} // namespace zv
