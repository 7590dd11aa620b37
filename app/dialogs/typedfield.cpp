#include "app/dialogs/typedfield.h"

#include <QLineEdit>
#include <QSignalBlocker>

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

} // namespace zv
