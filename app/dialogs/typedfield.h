#pragma once
// A line edit of a tool window whose text goes into an information file: each change is
// checked as it is typed or pasted; one that cannot be stored is refused with a message
// naming the field and the character, and the box goes back to its last text that could.

#include "app/foundation/typedtext.h"

#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace zv {

// Called from the box's change handler with its new text: the text to store, or nothing
// (the refusal shown, the box set back without change signals) when it cannot be stored.
std::optional<QString> AcceptTypedText(QLineEdit* box, const QString& field, TypedKind kind, const QString& caption);

// An in-place edit box of a grid or a page, checked as it is typed in while it shows: a
// character the file cannot hold is taken out as it comes (the text set back to its last
// storable one where it is too long), the refusal names the field and the characters, and
// everything else typed stays, the cursor where it was. The box keeps its edit while the
// message shows (kRefusingTypedText). field: the name of the field the box edits at the
// time (a grid's box edits many), empty where its text goes into no such file (a number).
using FieldOfBox = std::function<QString()>;
void RefuseUnstorableAsTyped(QPlainTextEdit* box, const FieldOfBox& field, TypedKind kind, const QString& caption);
void RefuseUnstorableAsTyped(QLineEdit* box, const FieldOfBox& field, TypedKind kind, const QString& caption);

} // namespace zv
