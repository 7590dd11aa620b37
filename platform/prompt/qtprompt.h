#pragma once
// The prompt service shown to the user: QMessageBox and QInputDialog.

#include "platform/prompt/prompt.h"

namespace zv {

class QtPrompt : public PromptService
{
public:
    MsgResult messageBox(const MessageBoxRequest& request) override;
    QString inputBox(const InputBoxRequest& request) override;
};

} // namespace zv
