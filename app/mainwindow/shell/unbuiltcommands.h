#pragma once
// The main window's menu items and tool-bar buttons whose commands are not part of this
// version yet. Each one shows the not-built box with the command's name, so that no enabled
// item is silent; a command that gets built leaves this table and connects its own handler.
// UI thread.

#include <QString>

#include <span>

namespace zv {

class frmMain;

struct UnbuiltCommand
{
    const char* objectName; // a menu item's or a tool-bar button's object name
    const char* name;       // the command's name in the box
};

std::span<const UnbuiltCommand> unbuiltCommands();

// Connects every item and button of the table found in the window to the box.
void connectUnbuiltCommands(frmMain& window);

} // namespace zv
