#include "app/toolwindows.h"

#include "app/backup/frmDiskBackupMaker.h"
#include "app/foundation/starttables.h"
#include "app/mainwindow/shell/frmMain.h"

namespace zv {

void registerToolWindows(frmMain& window)
{
    // One registerWindow call for each tool window of this build; a kind left out makes
    // its launcher say that the window is not built in this version.
    ToolWindowFactory& factory = window.toolWindows();

    // Disk backup: takes the settings store, the stock root and the picture types; it
    // exchanges nothing with the album.
    factory.registerWindow(ToolWindow::DiskBackupMaker, [&window](ToolRecords&, ToolShared&, QWidget* parent) {
        DiskBackupInput input;
        input.store = &window.settingStore();
        input.StockRootFolder = window.folders().StockRootFolder;
        input.DataFolder = window.folders().DataFolder;
        input.types = PictureTypes{window.startTables().PicExt, window.settings().AviExcuteEnable};
        frmDiskBackupMaker dialog(input, parent);
        dialog.exec();
    });
}

} // namespace zv
