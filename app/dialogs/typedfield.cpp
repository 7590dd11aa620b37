#include "app/dialogs/typedfield.h"

#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/jislookalike.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>

namespace zv {

namespace {
const char* const kLastStored = "zvLastStoredText";
}

std::optional<QString> AcceptTypedText(QLineEdit* box, const QString& field, TypedKind kind, const QString& caption)
{
    const QString text = box->text();
    if (IsStorableTypedText(text, kind)) {
        box->setProperty(kLastStored, text);
        return StorableTypedText(field, text, kind, caption);
    }
    // Set back first: the message's event loop must not see the refused text.
    const QString last = box->property(kLastStored).toString();
    {
        const QSignalBlocker blocker(box);
        box->setText(IsStorableTypedText(last, kind) ? last : QString());
    }
    StorableTypedText(field, text, kind, caption);
    return std::nullopt;
}

namespace {

// The box's text checked after a change: what to set in its place and the refusal to show,
// or nothing when it can be stored. cursor: the cursor's place in text, moved to its place in
// the text set.
struct Refusal
{
    QString text;
    QString message;
};

std::optional<Refusal> refusalOf(QObject* box, const QString& text, const QString& field, TypedKind kind, int& cursor)
{
    if (IsStorableTypedText(text, kind)) {
        box->setProperty(kLastStored, text);
        return std::nullopt;
    }
    Refusal r;
    r.text = withoutUnstorableCharacters(text, kind);
    cursor -= int(text.left(cursor).size() - withoutUnstorableCharacters(text.left(cursor), kind).size());
    if (!IsStorableTypedText(r.text, kind)) {
        r.text = box->property(kLastStored).toString();
        cursor = int(r.text.size());
    }
    const QString stored = kind == TypedKind::FreeText ? toWindowsLookAlikes(text) : text;
    r.message = UnstorableTextMessage(field, stored) + kCrLf + kCrLf +
                (unstorableCharacters(stored).isEmpty()
                     ? QStringLiteral("これより長くは入力できません。")
                     : QStringLiteral("その文字のほかに入力した文字は、そのまま残しています。"));
    box->setProperty(kLastStored, r.text);
    return r;
}

// Shows the refusal with the box marked, then gives it back the focus.
void showRefusal(QWidget* box, const QString& message, const QString& caption)
{
    QPointer<QWidget> held(box);
    box->setProperty(kRefusingTypedText, true);
    msgBox(message, MsgButtons::OK, caption, MsgIcon::Exclamation);
    if (!held)
        return;
    held->setProperty(kRefusingTypedText, false);
    if (held->isVisible())
        held->setFocus();
}

} // namespace

namespace {

// The text and cursor of the two kinds of box, read and set alike.
struct PlainBox
{
    static QString text(const QPlainTextEdit* b) { return b->toPlainText(); }
    static int cursor(const QPlainTextEdit* b) { return b->textCursor().position(); }
    static void set(QPlainTextEdit* b, const QString& text, int cursor)
    {
        b->setPlainText(text);
        QTextCursor c = b->textCursor();
        c.setPosition(cursor);
        b->setTextCursor(c);
    }
};

struct LineBox
{
    static QString text(const QLineEdit* b) { return b->text(); }
    static int cursor(const QLineEdit* b) { return b->cursorPosition(); }
    static void set(QLineEdit* b, const QString& text, int cursor)
    {
        b->setText(text);
        b->setCursorPosition(cursor);
    }
};

template <class Ops, class Box, class Signal>
void refuseAsTyped(Box* box, Signal changed, const FieldOfBox& field, TypedKind kind, const QString& caption)
{
    QObject::connect(box, changed, box, [=] {
        const QString text = Ops::text(box);
        // The text the box is opened with is the stored one: only what is typed is checked.
        const QString name = field();
        if (!box->isVisible() || name.isEmpty()) {
            box->setProperty(kLastStored, text);
            return;
        }
        int cursor = Ops::cursor(box);
        const std::optional<Refusal> r = refusalOf(box, text, name, kind, cursor);
        if (!r)
            return;
        {
            const QSignalBlocker blocker(box);
            Ops::set(box, r->text, std::clamp(cursor, 0, int(r->text.size())));
        }
        showRefusal(box, r->message, caption);
    });
}

} // namespace

void RefuseUnstorableAsTyped(QPlainTextEdit* box, const FieldOfBox& field, TypedKind kind, const QString& caption)
{
    refuseAsTyped<PlainBox>(box, &QPlainTextEdit::textChanged, field, kind, caption);
}

void RefuseUnstorableAsTyped(QLineEdit* box, const FieldOfBox& field, TypedKind kind, const QString& caption)
{
    refuseAsTyped<LineBox>(box, &QLineEdit::textChanged, field, kind, caption);
}

} // namespace zv
