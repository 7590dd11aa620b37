/*
 * One file-local flag, set by the guard's constructor and cleared by its destructor.
 */
#include "app/printing/printerbusy.h"

namespace zv {

namespace {
bool g_busy = false;
} // namespace

bool printerBusy()
{
    return g_busy;
}

PrinterBusyGuard::PrinterBusyGuard()
{
    g_busy = true;
}

PrinterBusyGuard::~PrinterBusyGuard()
{
    g_busy = false;
}

} // namespace zv
