/*
 * Tells a dialog's event filter whether a key would click one of its listed buttons, so that key
 * can be swallowed.
 */
#include "app/dialogs/mouseonlybuttons.h"

#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace zv {

bool isClickKeyOnButton(const QObject* watched, const QEvent* event, std::span<QPushButton* const> buttons)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The buttons are matched by pointer against watched; an empty span matches nothing.
    return std::find(buttons.begin(), buttons.end(), watched) != buttons.end();
}

} // namespace zv
