#pragma once
// Work a window does on its own thread right after it opens (loading what it shows) waits
// until the window has been drawn once, so that the user sees the window and what it is
// doing rather than nothing. UI thread only.

#include <functional>

class QWidget;

namespace zv {

// Calls action once window has been drawn for the first time, looking every 10 ms from now
// on. A window that is hidden at the first look, or that the system has not drawn within half
// a second, does not wait. The wait ends with the window; action runs at most once.
void callWhenDrawn(QWidget* window, std::function<void()> action);

} // namespace zv
