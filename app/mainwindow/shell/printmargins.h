#pragma once
// The printer margins command: the four unprintable margins (millimetres) read off the
// test sheet are typed as "left, right, top, bottom" and checked before all four are
// kept together. The question loop runs through the prompt service; the answer parsing
// is apart from it so that tests can call it directly. UI thread.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zv {

struct PaperMargins
{
    int left = 3, right = 3, top = 3, bottom = 3;
    bool operator==(const PaperMargins&) const = default;
};

class PrintMargins
{
public:
    static QString title();
    // The input box's prompt naming the current margins.
    static QString prompt(const PaperMargins& margins);
    // "3 ,3 ,3 ,3": the form the box proposes.
    static QString defaultAnswer(const PaperMargins& margins);
    // The values of an answer: the text before each comma, and the text after the last
    // comma when it is not empty. Blanks stay part of a value.
    static QStringList split(const QString& answer);
    // A value as a number (blanks around it allowed); nothing when it is none.
    static std::optional<double> number(const QString& value);

    // Asks until the answer passes or the user gives up (an empty answer or Cancel).
    // True when the margins were changed; they change all four together, each rounded to
    // a whole millimetre (halves to even). refreshViews(true) before the boxes cover the
    // window, (false) after.
    static bool ask(PaperMargins& margins, const std::function<void(bool)>& refreshViews = {});
};

} // namespace zv
