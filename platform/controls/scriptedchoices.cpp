/*
 * Records each dialog before answering, so a cancelled one is recorded too, then answers from the
 * front of its queue; an empty queue or a queued nothing cancels.
 */
#include "platform/controls/scriptedchoices.h"

namespace zv {

std::optional<int32_t> ScriptedChoices::chooseColour(int32_t initial, const QString& title, QWidget*)
{
    m_shown.append({false, title, initial, {}});
    return m_colours.isEmpty() ? std::nullopt : m_colours.takeFirst();
}

std::optional<FontChoice> ScriptedChoices::chooseFont(const FontChoice& initial, const QString& title, QWidget*)
{
    m_shown.append({true, title, initial.colour, initial});
    return m_fonts.isEmpty() ? std::nullopt : m_fonts.takeFirst();
}

} // namespace zv
