#pragma once
// Buttons that answer the mouse only: a dialog's event filter swallows the keys that
// would click a focused button (Space, Return, Enter, pressed or released).

#include <span>

class QEvent;
class QObject;
class QPushButton;

namespace zv {

// True when event is a key press or release of Space, Return or Enter and watched is
// one of buttons: the filter should then return true so the key does not click it.
bool isClickKeyOnButton(const QObject* watched, const QEvent* event, std::span<QPushButton* const> buttons);

} // namespace zv
