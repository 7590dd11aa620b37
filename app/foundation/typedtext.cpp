/*
 * Decides whether a typed text can go into an information file, and what to keep of it when it
 * cannot. Each scan walks the text one character at a time through characterAt, so a surrogate
 * pair is never split. Before any check, mapped applies the look-alike mapping to free texts only.
 * TakeTypedText strips the unstorable characters and then cuts before the cursor until the text
 * fits. AskStorableText reopens the input box after each refusal, with the offending part
 * selected. Messages go through msgBox; no state is kept between calls.
 */
#include "app/foundation/typedtext.h"

#include "control/base/olevariant.h"
#include "control/base/recordwriter.h"
#include "platform/prompt/prompt.h"
#include "platform/text/cp932.h"
#include "platform/text/crlf.h"
#include "platform/text/jislookalike.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

QString mapped(const QString& text, TypedKind kind)
{
    // File names are never mapped, so each of their characters is judged exactly as typed.
    return kind == TypedKind::FreeText ? toWindowsLookAlikes(text) : text;
}

// The character at i: a whole surrogate pair where one starts there.
QString characterAt(const QString& text, qsizetype i)
{
    // A lone surrogate, or a high one with no low one after it, is taken as a single unit. For
    // example, "a" followed by an emoji gives two units at i = 1.
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    return text.mid(i, pair ? 2 : 1);
}

} // namespace

QString firstUnstorableCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const QString one = characterAt(text, i);
        if (!isCp932Encodable(one))
            return one;
        // Stepping by the unit's size keeps the scan from landing inside a pair.
        i += one.size();
    }
    return {};
}

QStringList unstorableCharacters(const QString& text)
{
    QStringList found;
    for (qsizetype i = 0; i < text.size();) {
        const QString one = characterAt(text, i);
        // The contains check lists each character once, in the order it first appears.
        if (!isCp932Encodable(one) && !found.contains(one))
            found.append(one);
        i += one.size();
    }
    return found;
}

UnstorablePart unstorablePart(const QString& text, TypedKind kind)
{
    const QString stored = mapped(text, kind);
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < stored.size();) {
        const QString one = characterAt(stored, i);
        const std::optional<QByteArray> encoded = toCp932(one);
        // A character CP932 cannot hold returns only its own span.
        if (!encoded)
            return {i, one.size()};
        bytes += encoded->size();
        // The part starts at the first character that pushes the running CP932 byte count past
        // kMaxTextBytes, and it runs to the end. With one-byte ASCII characters, it starts at
        // position kMaxTextBytes.
        if (bytes > orvi::RecordWriter::kMaxTextBytes)
            return {i, stored.size() - i};
        i += one.size();
    }
    return {};
}

QString withoutUnstorableCharacters(const QString& text, TypedKind kind)
{
    QString kept;
    for (qsizetype i = 0; i < text.size();) {
        const QString one = characterAt(text, i);
        // Each character is tested in its mapped form but kept as typed, so the field still shows
        // what the user entered.
        if (isCp932Encodable(mapped(one, kind)))
            kept += one;
        i += one.size();
    }
    return kept;
}

QString UnstorableTextMessage(const QString& field, const QString& text)
{
    QString message = QStringLiteral("「") + field + QStringLiteral("」には保存できない文字");
    for (const QString& character : unstorableCharacters(text))
        message += QStringLiteral("「") + character + QStringLiteral("」");
    return message + QStringLiteral("が含まれているか、長すぎますので") + QStringLiteral("\r\n") +
           QStringLiteral("設定できません。");
}

QString UnstorableFolderMessage(const QString& folder, const QString& notDone)
{
    const QString character = firstUnstorableCharacter(folder);
    // Only characters are checked here; a path that is merely long gives no message.
    if (character.isEmpty())
        return {};
    return QStringLiteral("アルバムフォルダのパスに保存できない文字「") + character +
           QStringLiteral("」が含まれているため、") + kCrLf + notDone + kCrLf + kCrLf + folder + kCrLf + kCrLf +
           QStringLiteral("「") + character + QStringLiteral("」を含まない名前にフォルダ名を変更してから、") + kCrLf +
           QStringLiteral("もう一度操作してください。");
}

TypedTake TakeTypedText(const QString& field, const QString& text, qsizetype cursor, const QString& lastKept,
                        TypedKind kind)
{
    // The cursor is clamped so that a stale position past the text cannot index beyond it.
    TypedTake take{text, std::clamp<qsizetype>(cursor, 0, text.size()), {}};
    if (IsStorableTypedText(text, kind))
        return take;
    // The characters are named as they appear after mapping, which is how they would be stored.
    const QStringList left = unstorableCharacters(mapped(text, kind));
    take.kept = withoutUnstorableCharacters(text, kind);
    // The cursor becomes the number of kept characters before the old cursor, so it stays behind
    // the same typed character.
    take.cursor = withoutUnstorableCharacters(text.left(take.cursor), kind).size();
    bool cut = false;
    // Only text before the cursor is cut; text after it is never removed here.
    while (!IsStorableTypedText(take.kept, kind) && take.cursor > 0) {
        // What was typed last is what no longer fits: the characters before the cursor.
        const bool pair = take.cursor >= 2 && take.kept.at(take.cursor - 1).isLowSurrogate() &&
                          take.kept.at(take.cursor - 2).isHighSurrogate();
        const qsizetype n = pair ? 2 : 1;
        take.kept.remove(take.cursor - n, n);
        take.cursor -= n;
        cut = true;
    }
    // The text after the cursor alone is still too long, so the field falls back to lastKept if
    // that can be stored, and otherwise to an empty text.
    if (!IsStorableTypedText(take.kept, kind)) {
        take.kept = IsStorableTypedText(lastKept, kind) ? lastKept : QString();
        take.cursor = take.kept.size();
    }
    take.left = left;
    take.cut = cut;
    take.note = TypedNote(field, left, cut);
    return take;
}

QString TypedNote(const QString& field, const QStringList& left, bool cut)
{
    QString note = QStringLiteral("「") + field + QStringLiteral("」");
    // No characters left out means that length was the only reason for the take.
    if (!left.isEmpty()) {
        note += QStringLiteral("に保存できない文字");
        for (const QString& character : left)
            note += QStringLiteral("「") + character + QStringLiteral("」");
        note += QStringLiteral("は入れていません。");
        if (cut)
            note += QStringLiteral("また、これより長くは入力できません。");
    } else {
        note += QStringLiteral("にはこれより長くは入力できません。");
    }
    return note + QStringLiteral("ほかに入力した文字は、そのまま残しています。");
}

QString StoredFormOf(const QString& kept, TypedKind kind)
{
    return mapped(kept, kind);
}

bool IsStorableTypedText(const QString& text, TypedKind kind)
{
    // Free texts are judged after mapping, the same form that StorableTypedText returns and
    // StoredFormOf gives.
    return orvi::isStorableText(mapped(text, kind));
}

std::optional<QString> StorableTypedText(const QString& field, const QString& text, TypedKind kind,
                                         const QString& caption)
{
    const QString stored = mapped(text, kind);
    // The mapped form is returned, so the caller stores the text with the look-alikes already
    // replaced.
    if (orvi::isStorableText(stored))
        return stored;
    msgBox(UnstorableTextMessage(field, stored), MsgButtons::OK, caption, MsgIcon::Exclamation);
    return std::nullopt;
}

UnstorablePart RefuseTypedTextGivenBack(const QString& field, const QString& typed, const QString& stored,
                                        TypedKind kind, const QString& caption)
{
    // This decides the closing request: change or delete the named characters, or shorten the text
    // when none are named.
    const bool named = !unstorableCharacters(mapped(stored, kind)).isEmpty();
    msgBox(UnstorableTextMessage(field, mapped(stored, kind)) + kCrLf + kCrLf +
               (named ? QStringLiteral("入力した内容はそのまま戻しますので、この文字を変えるか消してください。")
                      : QStringLiteral("入力した内容はそのまま戻しますので、短くしてください。")),
           MsgButtons::OK, caption, MsgIcon::Exclamation);
    // The part is measured in typed, not stored, because typed is the text the box gets back.
    return unstorablePart(typed, kind);
}

QString AskStorableText(InputBoxRequest request, const QString& field, TypedKind kind, const QString& caption,
                        const std::function<std::optional<QString>(const QString&)>& toStore)
{
    // The box's field leaves out as they are given what the answer cannot store.
    request.field = field;
    request.fileName = kind == TypedKind::FileName;
    for (;;) {
        const QString answer = inputBox(request);
        // An empty answer, from Cancel or an empty entry, returns without any check.
        if (answer.isEmpty())
            return answer;
        // If toStore returns nothing, no check applies and the answer is accepted as it is.
        const std::optional<QString> stored = toStore ? toStore(answer) : std::optional<QString>(answer);
        if (!stored || IsStorableTypedText(*stored, kind))
            return answer;
        const UnstorablePart part = RefuseTypedTextGivenBack(field, answer, *stored, kind, caption);
        // The box reopens holding the rejected answer, with the part to change selected.
        request.defaultText = answer;
        request.selectionStart = part.start;
        request.selectionLength = part.length;
    }
}

std::optional<double> TypedDecimal(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace zv
