#include "app/toolwindows.h"

#include "app/mainwindow/shell/frmMain.h"

namespace zv {

void registerToolWindows(frmMain& window)
{
    // One registerWindow call for each tool window of this build; a kind left out makes
    // its launcher say that the window is not built in this version.
    (void)window.toolWindows();
}

} // namespace zv
