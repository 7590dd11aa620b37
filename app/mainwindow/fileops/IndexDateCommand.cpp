/*
 * Sets the open album's date to its index picture's shooting date after an OK/Cancel question.
 * Nothing changes when album information is not editable, and equal dates only bring a notice.
 */
#include "app/mainwindow/fileops/IndexDateCommand.h"

#include "app/mainwindow/fileops/AlbumCommandHost.h"
#include "app/mainwindow/fileops/albuminforules.h"
#include "control/IORVI.h"
#include "platform/prompt/prompt.h"

namespace zv {

void IndexDateCommand::mnuMatchToIndexDate_Click()
{
    if (!albumInfoEditable(m_control, m_host))
        return;
    const double current = m_control.AlbDate();
    const double indexDate = indexPictureDate(m_control);
    if (indexDate == current) {
        msgBox(indexDateSameText(), MsgButtons::OK, indexDateTitle());
        return;
    }
    // Paired with RefreshViews(false) at the end, which runs after either answer.
    m_host.RefreshViews(true);
    if (msgBox(indexDateConfirmText(current, indexDate), MsgButtons::OKCancel, indexDateTitle(), MsgIcon::Information,
               2) == MsgResult::OK) {
        m_control.setAlbDate(indexPictureDate(m_control));
        albumInfoChanged(m_album, m_host);
    }
    m_host.RefreshViews(false);
}

} // namespace zv
