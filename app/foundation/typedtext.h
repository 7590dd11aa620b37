#pragma once
// Texts the user types into a tool window that end up in an information file, which holds
// them in CP932 with a 2-byte byte count. Such a text is checked where it is typed (or
// when its dialog's OK is pressed): one CP932 cannot hold is refused there, with a
// message naming the field and the character, so that no later save fails over it.
// Free texts (titles, comments) get the six JIS look-alikes mapped first; file and folder
// names are taken exactly as they are. Also the reading of a typed decimal number.
// Widget-free; the message goes through the prompt.

#include "platform/prompt/prompt.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zv {

// The first character (a whole surrogate pair) of text that CP932 cannot hold; empty when
// there is none.
QString firstUnstorableCharacter(const QString& text);

// Every character of text that CP932 cannot hold, each once, in the order they come.
QStringList unstorableCharacters(const QString& text);

// The refusal for a text of the field: it names the field and the characters that cannot be
// stored, when there are any.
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

// The part of a typed text that keeps it from being stored, in the text's own positions: its
// first character CP932 cannot hold, or else all from where it runs past what a record holds.
// Length 0 when the whole text can be stored.
struct UnstorablePart
{
    qsizetype start = 0;
    qsizetype length = 0;
};
UnstorablePart unstorablePart(const QString& text, TypedKind kind);

// The refusal of a typed text whose stored form (stored; the typed text itself where no other
// applies) cannot be stored, for a box that comes back holding the text as typed: it names the
// field and the characters and asks to change them, or to shorten the text. Returns the part
// of the typed text to select for the change.
UnstorablePart RefuseTypedTextGivenBack(const QString& field, const QString& typed, const QString& stored,
                                        TypedKind kind, const QString& caption);

// The input box of a text that goes into such a file, asked until its answer can be stored or
// the user gives up: an answer that cannot is refused with the message naming the field and
// its characters, and the box comes back holding the answer as it was typed with the part to
// change selected, so that nothing typed is lost. toStore gives the text an answer would
// store, nothing where no check applies (an answer that changes nothing); unset, the answer
// itself is checked. The request names the field and its kind, so that the box's own field
// leaves out as they are typed or pasted what cannot be stored (app/dialogs/typedfield.h).
// Returns the last answer as the box gave it (empty for Cancel).
QString AskStorableText(InputBoxRequest request, const QString& field, TypedKind kind, const QString& caption,
                        const std::function<std::optional<QString>(const QString&)>& toStore = {});

// The text without the characters CP932 cannot hold (look-alikes mapped for free texts first,
// as they are stored); a character of it is kept as typed.
QString withoutUnstorableCharacters(const QString& text, TypedKind kind);

// What a field keeps of a text typed, pasted or committed into it: the characters CP932
// cannot hold left out alone (everything else where it was typed), and where the text runs
// past what a record holds, what was typed just before the cursor cut until it fits (the text
// it had before, lastKept, when that is not enough). note: what to tell the user beside the
// field, naming the field and the characters left out; empty when the text was kept whole.
// left: the characters left out, each once; cut: whether what was typed last was cut to fit.
struct TypedTake
{
    QString kept;
    qsizetype cursor = 0;
    QString note;
    QStringList left;
    bool cut = false;
};
TypedTake TakeTypedText(const QString& field, const QString& text, qsizetype cursor, const QString& lastKept,
                        TypedKind kind);

// The note of a take: names the field and every character left (each once); says the text was
// cut where it was.
QString TypedNote(const QString& field, const QStringList& left, bool cut);

// The text a field's kept text stores (look-alikes mapped for free texts).
QString StoredFormOf(const QString& kept, TypedKind kind);

// The same check without a message: true when the text can be stored as it is.
bool IsStorableTypedText(const QString& text, TypedKind kind);

// A number the user typed: a decimal with '.' (an exponent allowed), spaces around it
// ignored; nothing for any other text (empty, letters, an infinity).
std::optional<double> TypedDecimal(const QString& text);

} // namespace zv
