/*
 * Answers test boxes from two queues, message answers and typed inputs, after appending each box
 * to m_shown; an empty queue falls back to the box's own default.
 */
#include "platform/prompt/scriptedprompt.h"

namespace zv {

MsgResult ScriptedPrompt::messageBox(const MessageBoxRequest& request)
{
    m_shown.append(
        {false, request.title, request.text, request.buttons, request.defaultButton, request.icon, {}, std::nullopt});
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // Message and input boxes share one unanswered count; past 200, defaultButton 3 clamps to the
    // set's last button, Cancel for YesNoCancel, No for YesNo.
    if (++m_unanswered > kUnansweredLimit)
        return defaultAnswer(request.buttons, 3);
    return defaultAnswer(request.buttons, request.defaultButton);
}

QString ScriptedPrompt::inputBox(const InputBoxRequest& request)
{
    m_shown.append({true, request.title, request.prompt, MsgButtons::OKCancel, 1, MsgIcon::None, request.defaultText,
                    request.positionTwips, request.selectionStart, request.selectionLength});
    if (!m_inputs.isEmpty())
        return m_inputs.takeFirst();
    if (++m_unanswered > kUnansweredLimit)
        return {};
    return request.defaultText;
}

QStringList ScriptedPrompt::shownTexts() const
{
    QStringList texts;
    for (const auto& s : m_shown)
        texts.append(s.text);
    return texts;
}

void ScriptedPrompt::clear()
{
    m_answers.clear();
    m_inputs.clear();
    m_shown.clear();
    // The unanswered count resets too, so the limit counts from the last clear.
    m_unanswered = 0;
}

} // namespace zv
