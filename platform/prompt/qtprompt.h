#pragma once
// The prompt service shown to the user: QMessageBox and QInputDialog.

#include "platform/prompt/prompt.h"

#include <functional>
#include <memory>

class QInputDialog;
class QLineEdit;

namespace zv {

class QtPrompt : public PromptService
{
public:
    MsgResult messageBox(const MessageBoxRequest& request) override;
    QString inputBox(const InputBoxRequest& request) override;

    // The input box of a request as inputBox shows it, its field's gate in place, not yet shown.
    static std::unique_ptr<QInputDialog> makeInputBox(const InputBoxRequest& request);
};

// The gate the program puts on the field of every input box before it shows, so that what is
// typed, pasted, dropped or committed into it is taken as in every other box of the program;
// none by default (an empty function: none).
using InputFieldGate = std::function<void(QLineEdit* field, const InputBoxRequest& request)>;
void setInputFieldGate(InputFieldGate gate);

} // namespace zv
