#pragma once
// Texts the user types into a tool window that end up in an information file, which holds
// them in CP932 with a 2-byte byte count. Such a text is checked where it is typed (or
// when its dialog's OK is pressed): one CP932 cannot hold is refused there, with a
// message naming the field and the character, so that no later save fails over it.
// Free texts (titles, comments) get the six JIS look-alikes mapped first; file and folder
// names are taken exactly as they are. Also the reading of a typed decimal number.
// Widget-free; the message goes through the prompt.

#include <QString>

#include <optional>

namespace zv {

// The first character (a whole surrogate pair) of text that CP932 cannot hold; empty when
// there is none.
QString firstUnstorableCharacter(const QString& text);

// The refusal for a text of the field: it names the field and, when there is one, the
// character that cannot be stored.
QString UnstorableTextMessage(const QString& field, const QString& text);

// The refusal for an album folder whose path CP932 cannot hold, where that path would go
// into a file (a maker's list, the trash table, the album lists): it names the character,
// what could not be done (notDone, a whole sentence) and the folder, and tells the user to
// rename the folder. Empty when the path can be stored.
QString UnstorableFolderMessage(const QString& folder, const QString& notDone);

enum class TypedKind { FreeText, FileName };

// The text as the file will store it (look-alikes mapped for free texts), or nothing when
// it cannot be stored; then the refusal has been shown (title: caption).
std::optional<QString> StorableTypedText(const QString& field, const QString& text, TypedKind kind,
                                         const QString& caption);

// The same check without a message: true when the text can be stored as it is.
bool IsStorableTypedText(const QString& text, TypedKind kind);

// A number the user typed: a decimal with '.' (an exponent allowed), spaces around it
// ignored; nothing for any other text (empty, letters, an infinity).
std::optional<double> TypedDecimal(const QString& text);

} // namespace zv
