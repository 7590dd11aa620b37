#pragma once
// A line edit of a tool window whose text goes into an information file: each change is
// checked as it is typed or pasted; one that cannot be stored is refused with a message
// naming the field and the character, and the box goes back to its last text that could.

#include "app/foundation/typedtext.h"

#include <QString>

#include <optional>

class QLineEdit;

namespace zv {

// Called from the box's change handler with its new text: the text to store, or nothing
// (the refusal shown, the box set back without change signals) when it cannot be stored.
std::optional<QString> AcceptTypedText(QLineEdit* box, const QString& field, TypedKind kind, const QString& caption);

} // namespace zv
