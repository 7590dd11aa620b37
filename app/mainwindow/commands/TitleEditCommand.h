#pragma once
// TitleEditCommand: the Edit menu's title edit (mnuEditTitle), also run by a right click on
// the title shown over a picture. The focus picture's title is typed in an input box;
// trailing blanks and line breaks go, a blank alone deletes the title, and a title the
// album's information files cannot hold is refused with a message. UI thread.

#include "app/mainwindow/commands/pictureedithost.h"

#include <QString>

#include <optional>

namespace zv {

class TitleEditCommand
{
public:
    explicit TitleEditCommand(PictureEditContext& context) : m_ctx(context) {}

    void mnuEditTitle_Click();

    // The input box's prompt for picture n (0-based) with its title.
    static QString titlePrompt(int n, const QString& title);
    // What an answer stores: nothing for Cancel, an empty answer or one equal to the old
    // title (ignoring case), before or after trimming; else the trimmed text.
    static std::optional<QString> titleToStore(const QString& answer, const QString& current);

private:
    PictureEditContext& m_ctx;
};

} // namespace zv
