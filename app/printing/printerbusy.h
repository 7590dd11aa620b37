#pragma once
// PrinterBusy: true while a print run of the print maker or the page maker is sending its
// pages. Both makers refuse to start a run while it is set. The guard sets it for its own
// lifetime, so every way out of a run (also an exception) clears it. UI thread.

namespace zv {

bool printerBusy();

class PrinterBusyGuard
{
public:
    PrinterBusyGuard();
    ~PrinterBusyGuard();
    PrinterBusyGuard(const PrinterBusyGuard&) = delete;
    PrinterBusyGuard& operator=(const PrinterBusyGuard&) = delete;
};

} // namespace zv
