#pragma once
// A prompt service for tests: records every box and answers from a queue.
// When the queue is empty a box gets its default button's answer (input boxes
// their default text), and the box is still recorded, so a test can assert on it.
// A question asked again and again without answers (a retry loop the test did not
// script) gets the set's last button after kUnansweredLimit boxes (an input box: Cancel),
// so it ends.

#include "platform/prompt/prompt.h"

#include <QList>
#include <QStringList>

namespace zv {

class ScriptedPrompt : public PromptService
{
public:
    struct Shown
    {
        bool isInput = false;
        QString title;
        QString text; // message, or the input box's prompt
        MsgButtons buttons = MsgButtons::OK;
        int defaultButton = 1;
        MsgIcon icon = MsgIcon::None;
        QString defaultText;
        std::optional<QPoint> positionTwips; // where an input box was asked to open
        qsizetype selectionStart = 0;        // the part of its default text selected
        qsizetype selectionLength = 0;
    };

    static constexpr int kUnansweredLimit = 200;

    void queueAnswer(MsgResult answer) { m_answers.append(answer); }
    void queueInput(const QString& text) { m_inputs.append(text); }

    MsgResult messageBox(const MessageBoxRequest& request) override;
    QString inputBox(const InputBoxRequest& request) override;

    const QList<Shown>& shown() const { return m_shown; }
    QStringList shownTexts() const;
    void clear();
    int pendingAnswers() const { return int(m_answers.size() + m_inputs.size()); }

private:
    QList<MsgResult> m_answers;
    QStringList m_inputs;
    QList<Shown> m_shown;
    int m_unanswered = 0;
};

} // namespace zv
