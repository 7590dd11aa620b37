/*
 * Changes the open album's date once albumInfoEditable allows it. The input box returns after each
 * unreadable answer, and an empty answer ends without change. A date equal to the current one is
 * dropped silently; a different one needs OK, with the second button as default, before setAlbDate
 * and albumInfoChanged. Views are released on every path past the first check.
 */
#include "app/mainwindow/fileops/AlbumDateCommand.h"

#include "app/mainwindow/fileops/AlbumCommandHost.h"
#include "app/mainwindow/fileops/albuminforules.h"
#include "control/IORVI.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"

namespace zv {

void AlbumDateCommand::mnuChangeAlbDate_Click()
{
    if (!albumInfoEditable(m_control, m_host))
        return;
    const double current = m_control.AlbDate();
    m_host.RefreshViews(true);
    std::optional<double> typed;
    for (;;) {
        const QString answer = inputBox(albumDatePrompt(current), albumDateTitle(), albumDateText(current));
        if (answer.isEmpty())
            break;
        typed = parseDateValueText(answer);
        if (typed)
            break;
        msgBox(albumDateFormatError(), MsgButtons::OK, albumDateTitle());
    }
    if (typed && *typed != current &&
        msgBox(albumDateConfirmText(*typed, current), MsgButtons::OKCancel, albumDateTitle(), MsgIcon::Information,
               2) == MsgResult::OK) {
        m_control.setAlbDate(*typed);
        albumInfoChanged(m_album, m_host);
    }
    m_host.RefreshViews(false);
}

} // namespace zv
