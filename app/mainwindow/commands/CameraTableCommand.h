#pragma once
// The Edit menu's camera data tables: mnuEditCameraCondition lists every picture of the
// open album, and the selection marks switched in it are written back into the control
// after it closed (ApplyTableSelection), the views drawn again; mnuEditCameraConditionSel
// lists the selected pictures only and writes nothing back. The table works on copies of
// the records (ToolRecords' AlbumRecord and AlbumPics). UI thread only.

#include "app/mainwindow/commands/pictureedithost.h"
#include "app/picturetools/camera/camerainforules.h"

#include <functional>

class QWidget;

namespace zv {

struct ToolRecords;
class PrintControl;

class CameraTableCommand
{
public:
    // Shows the table modally on the input; the default shows frmCameraConditionTable.
    using ShowTable = std::function<void(CameraTableInput& input)>;

    // printer: the main window's printing control (VSPrinter1); nonEdgePrint: the print
    // maker's borderless choice, set off when the table prints.
    CameraTableCommand(PictureEditContext& context, ToolRecords& records, PrintControl* printer, int* nonEdgePrint,
                       QWidget* parent, ShowTable show = nullptr);

    void mnuEditCameraCondition_Click();
    void mnuEditCameraConditionSel_Click();

    // Writes every Selected flag of the copies that differs into the control; true when one
    // was written.
    static bool ApplyTableSelection(orvi::IORVI& control, const orvi::PictureTable& pictures);

private:
    // Steps shared by both tables; false when nothing was shown.
    bool showTable(bool selOnly);

    PictureEditContext& m_ctx;
    ToolRecords& m_records;
    PrintControl* m_printer;
    int* m_nonEdgePrint;
    QWidget* m_parent;
    ShowTable m_show;
};

} // namespace zv
