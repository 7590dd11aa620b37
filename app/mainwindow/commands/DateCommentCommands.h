#pragma once
// DateCommentCommands: the focus picture's comment (mnuEditComment), its shooting date
// with the selected pictures moved by the same amount (mnuEditDate), and the album-wide
// date change through the bulk date dialog (mnuEditDateAll). Only the album information
// changes; no picture file is touched. UI thread.

#include "app/mainwindow/commands/pictureedithost.h"

#include <functional>

namespace zv {

class DateCommentCommands
{
public:
    explicit DateCommentCommands(PictureEditContext& context) : m_ctx(context) {}

    void mnuEditComment_Click();
    void mnuEditDate_Click();
    void mnuEditDateAll_Click();

    // The bulk date dialog: given the index picture's date and the mode applied last, the
    // chosen mode ("ExifHeadder", "ModifiedDate", "ShiftDate", "ShiftTime"; empty when
    // cancelled) with the shift in days for the two shift modes. Unset: the album-wide
    // command does nothing.
    using TakeDateShiftDialog = std::function<QString(double shiftIndexDate, const QString& lastMode, double& delta)>;
    void setTakeDateShiftDialog(TakeDateShiftDialog dialog) { m_shiftDialog = std::move(dialog); }
    bool hasTakeDateShiftDialog() const { return bool(m_shiftDialog); }

    // The mode applied last, kept for the whole run.
    const QString& LastDateChangeMode() const { return m_lastMode; }

private:
    void afterChange();

    PictureEditContext& m_ctx;
    TakeDateShiftDialog m_shiftDialog;
    QString m_lastMode;
};

} // namespace zv
