#pragma once
// The rules of the comment and shooting-date commands: the comment prompt, what a typed
// comment becomes, the date question and the shift of the listed pictures' dates.
// Widget-free.

#include <QList>
#include <QString>

#include <optional>

namespace zv {

// The input box's prompt for picture focusPicNo (0-based) with its current comment.
QString commentPrompt(int focusPicNo, const QString& current);

// The comment to store for an answer, or nothing when the comment stays: an empty answer
// (Cancel too), or one equal to the current comment ignoring case. A single blank
// (half- or full-width) clears the comment.
std::optional<QString> commentToStore(const QString& answer, const QString& current);

// The question before the selected pictures' dates move with the focus picture's.
QString dateShiftQuestion(int focusPicNo);

// The pictures a command works on: every selected picture and the focus picture,
// ascending (the date edit's list, the delete list).
QList<int> focusAndSelected(const QList<bool>& selected, int focusPicNo);

// The album-wide change asked of the control for a mode of the bulk date dialog: the
// request text and whether the shift is passed; false for an unknown or empty mode.
struct DateChangeRequest
{
    QString request;
    bool withShift = false;
};
bool dateChangeRequestOf(const QString& mode, DateChangeRequest& out);

} // namespace zv
