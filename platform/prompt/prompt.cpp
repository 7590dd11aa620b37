/*
 * Sends every message and input box to one installed prompt service, or to a QtPrompt made on
 * first use when none is installed. The shorthands build a request and run the service call
 * through runOnWindowThread, capturing a local answer by reference and returning it afterwards.
 * defaultAnswer turns a button set and a 1-based default index into the answer Enter would give.
 */
#include "platform/prompt/prompt.h"

#include "platform/prompt/qtprompt.h"
#include "platform/threads/windowwork.h"

#include <memory>

namespace zv {

namespace {
PromptService* g_service = nullptr;

// A function-local static, so the QtPrompt is built only when first needed and never when a
// service is installed first.
PromptService& fallback()
{
    static QtPrompt qt;
    return qt;
}

// A box is shown on the window thread: work beside the window asks its questions there and
// waits for the answer.
MsgResult askMessage(const MessageBoxRequest& request)
{
    // Cancel is what comes back if the window-thread call never assigns an answer.
    MsgResult answer = MsgResult::Cancel;
    runOnWindowThread([&] { answer = prompts().messageBox(request); });
    return answer;
}

QString askInput(const InputBoxRequest& request)
{
    QString answer;
    runOnWindowThread([&] { answer = prompts().inputBox(request); });
    return answer;
}
} // namespace

PromptService& prompts()
{
    // g_service is read on every call, so setPromptService(nullptr) sends later boxes back to the
    // fallback.
    return g_service ? *g_service : fallback();
}

void setPromptService(PromptService* service)
{
    g_service = service;
}

MsgResult msgBox(const QString& text, MsgButtons buttons, const QString& title, MsgIcon icon, int defaultButton)
{
    return askMessage({title, text, buttons, defaultButton, icon});
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return askInput({title, prompt, defaultText, std::nullopt});
}

QString inputBox(const InputBoxRequest& request)
{
    return askInput(request);
}

QString inputBoxAt(const QString& prompt, const QString& title, const QString& defaultText, QPoint positionTwips)
{
    return askInput({title, prompt, defaultText, positionTwips});
}

MsgResult defaultAnswer(MsgButtons buttons, int defaultButton)
{
    auto pick = [defaultButton](std::initializer_list<MsgResult> set) {
        // Clamps the 1-based default into the set: YesNo with defaultButton 3 gives index 1, No; a
        // default of 0 gives Yes.
        const int i = std::clamp(defaultButton, 1, int(set.size())) - 1;
        return *(set.begin() + i);
    };
    switch (buttons) {
    case MsgButtons::OK:
        return MsgResult::OK;
    case MsgButtons::OKCancel:
        return pick({MsgResult::OK, MsgResult::Cancel});
    case MsgButtons::AbortRetryIgnore:
        return pick({MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore});
    case MsgButtons::YesNoCancel:
        return pick({MsgResult::Yes, MsgResult::No, MsgResult::Cancel});
    case MsgButtons::YesNo:
        return pick({MsgResult::Yes, MsgResult::No});
    case MsgButtons::RetryCancel:
        return pick({MsgResult::Retry, MsgResult::Cancel});
    }
    // Reached only for a value outside the enum's named members.
    return MsgResult::OK;
}

} // namespace zv
