#pragma once
// Colour and font choices for tests: records each dialog (what it was opened on) and
// answers from a queue; with nothing queued a dialog is cancelled.

#include "platform/controls/choiceservice.h"

#include <QList>

namespace zv {

class ScriptedChoices : public ChoiceService
{
public:
    struct Shown
    {
        bool font = false;
        QString title;
        int32_t colour = 0;    // the colour the dialog opened on
        FontChoice fontChoice; // the font it opened on
    };

    void queueColour(std::optional<int32_t> answer) { m_colours.append(answer); }
    void queueFont(std::optional<FontChoice> answer) { m_fonts.append(answer); }
    const QList<Shown>& shown() const { return m_shown; }

    std::optional<int32_t> chooseColour(int32_t initial, const QString& title, QWidget* parent) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial, const QString& title, QWidget* parent) override;

private:
    QList<std::optional<int32_t>> m_colours;
    QList<std::optional<FontChoice>> m_fonts;
    QList<Shown> m_shown;
};

} // namespace zv
