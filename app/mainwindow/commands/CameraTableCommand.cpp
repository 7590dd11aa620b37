/*
 * Shows the camera condition table for the open album and, for the full table, copies selection
 * changes back into the control. showTable collects the album records into ToolRecords, hands
 * copies to the table through CameraTableInput, and stores the possibly changed picture list back.
 * mnuEditCameraCondition_Click then uses ApplyTableSelection to write differing Selected flags.
 * The views are redrawn and the album is marked edited only when a flag actually changed. The
 * selection-only table shares showTable but writes nothing back.
 */
#include "app/mainwindow/commands/CameraTableCommand.h"

#include "app/foundation/toolrecords.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/picturetools/camera/frmCameraConditionTable.h"
#include "control/IORVI.h"

namespace zv {

CameraTableCommand::CameraTableCommand(PictureEditContext& context, ToolRecords& records, PrintControl* printer,
                                       int* nonEdgePrint, QWidget* parent, ShowTable show)
    : m_ctx(context), m_records(records), m_printer(printer), m_nonEdgePrint(nonEdgePrint), m_parent(parent),
      m_show(std::move(show))
{
}

bool CameraTableCommand::ApplyTableSelection(orvi::IORVI& control, const orvi::PictureTable& pictures)
{
    bool changed = false;
    // At most kMaxPictures entries are compared, even if PicN is larger.
    const int n = std::min<int>(control.PicN(), orvi::kMaxPictures);
    for (int i = 0; i < n; ++i) {
        const bool wanted = pictures[size_t(i)].Selected;
        if (control.Selected(int16_t(i)) != wanted) {
            control.setSelected(int16_t(i), wanted);
            changed = true;
        }
    }
    return changed;
}

bool CameraTableCommand::showTable(bool selOnly)
{
    orvi::IORVI& c = m_ctx.orvi;
    // An album with no pictures shows no table.
    if (!c.AlbOpened() || c.PicN() == 0)
        return false;
    // If the records cannot be read, the busy state is cleared and no table is shown.
    if (!ToolRecordProcedures(c).GetAllRecords(m_records.AlbumRecord, m_records.AlbumPics)) {
        m_ctx.host.setBusy(false);
        return false;
    }
    CameraTableInput input;
    input.AlbumRecord = m_records.AlbumRecord;
    input.AlbumPics = m_records.AlbumPics;
    input.CameraTableSelOnly = selOnly;
    input.InfoPicNo = m_ctx.album.FocusPicNo;
    input.OpenAlbFolder = m_ctx.album.OpenAlbFolder;
    input.AlbumInfoFolder = m_ctx.album.AlbumInfoFolder;
    input.FullScreenHeight = m_ctx.host.screenPixels().height();
    input.NonEdgePrint = m_nonEdgePrint;

    m_ctx.host.setBusy(true);
    // An injected ShowTable replaces the dialog. The busy state covers its whole run.
    if (m_show) {
        m_show(input);
        m_ctx.host.setBusy(false);
    } else {
        frmCameraConditionTable window(input, m_printer, m_parent);
        // The table is built: the normal pointer while the user reads it.
        m_ctx.host.setBusy(false);
        window.exec();
    }
    // The table may have changed the Selected flags on its copy, so the copy is stored back into
    // the records.
    m_records.AlbumPics = input.AlbumPics;
    return true;
}

void CameraTableCommand::mnuEditCameraCondition_Click()
{
    if (!showTable(false))
        return;
    // Without a changed flag, nothing is redrawn and the album is not marked edited.
    if (!ApplyTableSelection(m_ctx.orvi, m_records.AlbumPics))
        return;
    m_ctx.host.setBusy(true);
    m_ctx.host.UpdateAlbumRecords(true);
    m_ctx.host.ArrangeWindowLayout();
    if (m_ctx.host.fullFrameVisible())
        m_ctx.host.DrawFittedPicture(m_ctx.album.FocusPicNo);
    m_ctx.album.AlbEdited = true;
    m_ctx.host.setBusy(false);
}

void CameraTableCommand::mnuEditCameraConditionSel_Click()
{
    // The table shown here has no effect on the control, even though showTable updates m_records.
    showTable(true);
}

} // namespace zv
