#pragma once
// The program's tool windows (print and page makers, HTML pages, the exhibition site,
// disk backup) are registered with the main window here, at the top of the program: they
// sit beside the main window and never include it, so whatever an opener needs of the
// window's state it takes here and hands over as the tool window's own values.

namespace zv {

class frmMain;

// Registers every tool window this build has; call before Form_Load.
void registerToolWindows(frmMain& window);

} // namespace zv
