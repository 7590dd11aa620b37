/*
 * Counts one pushed override cursor at most, and pops it on set(false) or on destruction.
 */
#include "app/foundation/busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace zv {

BusyCursor::~BusyCursor()
{
    // Pops nothing once the application object is gone.
    if (m_busy && QGuiApplication::instance())
        QGuiApplication::restoreOverrideCursor();
}

void BusyCursor::set(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace zv
