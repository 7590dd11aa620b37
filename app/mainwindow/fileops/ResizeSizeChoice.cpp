/*
 * Asks for the resize box in a loop: the entry is read and checked, a Retry shows the check's
 * message and asks again, and an accepted box is offered with Yes, No or Cancel. Only Yes writes
 * box, and No asks again.
 */
#include "app/mainwindow/fileops/ResizeSizeChoice.h"

#include "app/mainwindow/fileops/resizesizerules.h"
#include "platform/prompt/prompt.h"

namespace zv {

ResizeSizeChoice::Result ResizeSizeChoice::run(QSize& box)
{
    // With nothing remembered yet, the question starts from the fixed entry "8".
    if (m_LastResizeEntry.isEmpty())
        m_LastResizeEntry = QStringLiteral("8");
    const QString title = resizeAlbumTitle();
    for (;;) {
        const ResizeAnswer answer = readResizeAnswer(inputBox(resizeSizePrompt(), title, m_LastResizeEntry));
        switch (answer.kind) {
        case ResizeAnswer::Kind::Cancelled:
            return Result::Cancelled;
        case ResizeAnswer::Kind::Failed:
            return Result::Failed;
        case ResizeAnswer::Kind::Retry:
            msgBox(answer.message, MsgButtons::OK, title);
            continue;
        case ResizeAnswer::Kind::Accepted:
            break;
        }
        // Stored before the confirmation so that a No reopens the question with this entry, not
        // the older one.
        m_LastResizeEntry = answer.entry;
        const MsgResult confirm = msgBox(resizeConfirmText(answer.box.width(), answer.box.height()),
                                         MsgButtons::YesNoCancel, title, MsgIcon::None, 2);
        if (confirm == MsgResult::Yes) {
            box = answer.box;
            return Result::Confirmed;
        }
        // Any answer other than Yes or No, such as Cancel or closing the box, ends as Cancelled.
        if (confirm != MsgResult::No)
            return Result::Cancelled;
    }
}

} // namespace zv
