#pragma once
// DisplayFlagCommands: the Edit menu's six display-flag commands (file name, shooting
// date and over-scan, each on and off) on the focus picture and the selected pictures.
// Each asks before it changes anything and offers the focus picture alone. UI thread.

#include "app/mainwindow/commands/displayflagrules.h"
#include "app/mainwindow/commands/pictureedithost.h"

namespace zv {

class DisplayFlagCommands
{
public:
    explicit DisplayFlagCommands(PictureEditContext& context) : m_ctx(context) {}

    void mnuDispFileName_Click() { run({DisplayFlag::FileName, true}); }
    void mnuDispDate_Click() { run({DisplayFlag::Date, true}); }
    void mnuDoOverScan_Click() { run({DisplayFlag::OverScan, true}); }
    void mnuNoDispFileName_Click() { run({DisplayFlag::FileName, false}); }
    void mnuNoDispDate_Click() { run({DisplayFlag::Date, false}); }
    void mnuNonOverScan_Click() { run({DisplayFlag::OverScan, false}); }

    void run(const DisplayFlagCommand& command);

private:
    DisplayFlagValue valueOf(const DisplayFlagCommand& command, int picNo);
    void apply(const DisplayFlagCommand& command, int picNo);

    PictureEditContext& m_ctx;
};

} // namespace zv
