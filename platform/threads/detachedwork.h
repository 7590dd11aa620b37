#pragma once
// Work on threads of its own that the program's end never waits for: checks whose result is
// only worth having while the program runs, and which a later start takes up again. Such a
// thread touches nothing that the windows own, and the program ends without running the
// static destructors while one still runs (they would pull libraries' state from under it):
// by then everything the user made is saved and every window is gone.

#include <functional>

namespace zv {

// Runs work on a new thread that nothing joins.
void startDetached(std::function<void()> work);

// Threads started by startDetached that have not finished their work.
int detachedWorkRunning();

// Where the program ends with code once its windows are gone and its files written: ends the
// process at once, output flushed, while detached work still runs; else returns.
void endBesideDetachedWork(int code);

} // namespace zv
