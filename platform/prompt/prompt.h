#pragma once
// The prompt service: every message box and input box of the program goes through
// it, so that tests can answer them (ScriptedPrompt) and windows stay out of logic.
// One service is installed for the process; it is used on the UI thread only (the shorthands
// below, called by work beside the window, ask it there).

#include <QPoint>
#include <QString>

#include <optional>

namespace zv {

// Button sets and answers carry the Windows message-box numbers the program's
// logic was written against, so a caller can compare with them directly.
enum class MsgButtons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest
{
    QString title;
    QString text;
    MsgButtons buttons = MsgButtons::OK;
    int defaultButton = 1; // 1, 2 or 3: which of the set's buttons has the focus
    MsgIcon icon = MsgIcon::None;
};

struct InputBoxRequest
{
    QString title;
    QString prompt;
    QString defaultText;
    // The box's top-left corner on the screen in twips (15 to a pixel); none: centred.
    std::optional<QPoint> positionTwips = std::nullopt;
    // The part of the default text selected when the box opens (length 0: the box's own choice).
    qsizetype selectionStart = 0;
    qsizetype selectionLength = 0;
    // What the answer is stored as, for the gate the program puts on the box's field: the
    // field's name, empty where the answer goes into no file as text (a number, a search
    // word); fileName where it is a file or folder name, taken exactly as typed.
    QString field = QString();
    bool fileName = false;
};

class PromptService
{
public:
    virtual ~PromptService() = default;
    virtual MsgResult messageBox(const MessageBoxRequest& request) = 0;
    // Returns the typed text; Cancel gives an empty text.
    virtual QString inputBox(const InputBoxRequest& request) = 0;
};

// The installed service. Until one is installed, a QtPrompt is created on first use.
PromptService& prompts();
// Installs a service (not owned); nullptr restores the default.
void setPromptService(PromptService* service);

// Shorthands for the common forms.
MsgResult msgBox(const QString& text, MsgButtons buttons = MsgButtons::OK, const QString& title = QString(),
                 MsgIcon icon = MsgIcon::None, int defaultButton = 1);
QString inputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());
// The same from a whole request (its selection, its place).
QString inputBox(const InputBoxRequest& request);
// The same with the box's top-left corner on the screen in twips.
QString inputBoxAt(const QString& prompt, const QString& title, const QString& defaultText, QPoint positionTwips);

// The answer that the set's default button gives (what Enter would choose).
MsgResult defaultAnswer(MsgButtons buttons, int defaultButton);

} // namespace zv
