#pragma once
// Long work that the window thread waits for, and the window's events meanwhile. While such
// work runs the windows paint and their timers run, but the user's input (clicks, keys, the
// wheel, a window's close box) is dropped, never run afterwards on whatever is then chosen:
// the queue of the window system holds input given during a wait until events are handled
// again, so input is eaten as it comes, and what the X server and Qt still hold when the
// work ends is eaten before input is taken again. A wait cursor shows meanwhile.
//
// The system's request to end (a signal, the end of the session) may arrive while the
// window thread waits: it must not close a window whose work still runs. It asks the work to
// end instead (endWindowJobs()); work that can stop stops, and the window is closed once no
// work waits any more.

#include <QtGlobal>

#include <functional>
#include <optional>

namespace zv {

// True on the thread of the windows (the application's).
bool onWindowThread();

// While one lives on the window thread, input given to the program's windows is dropped and
// the wait cursor shows; a dialog opened meanwhile (a question) takes its own input. When the
// last one goes, the input the window system still holds is dropped too. Nested ones are
// counted. Off the window thread it does nothing.
class InputDropped
{
public:
    InputDropped();
    ~InputDropped();
    InputDropped(const InputDropped&) = delete;
    InputDropped& operator=(const InputDropped&) = delete;

private:
    bool m_active = false;
};

// Long work that stays on the window thread or waits there, counted so that the system's end
// waits for it; input is dropped while it lives (an InputDropped).
class WindowWork
{
public:
    WindowWork();
    // For a window that takes its stop button while the work runs: ownEvents handles the
    // window's events (its input included) in place of handleWindowEvents' own handling.
    explicit WindowWork(std::function<void()> ownEvents);
    ~WindowWork();
    WindowWork(const WindowWork&) = delete;
    WindowWork& operator=(const WindowWork&) = delete;

    // Handles the window's pending paint, timer and posted events once a twentieth of a
    // second has passed since a work last did (input is dropped); false once an end was asked
    // for (work that can stop, stops). Called on the thread that made the work: one made
    // off the window thread handles nothing. Any other caller ends the program with a
    // message naming it (a widget touched from two threads fails later and anywhere).
    bool handleWindowEvents(const char* callerFile = __builtin_FILE(), unsigned callerLine = __builtin_LINE());
    // How long a wait beside the window may last before it handles the window's events (0: they
    // are due now), in milliseconds.
    qint64 msUntilEvents() const;

private:
    std::optional<InputDropped> m_input;
    std::function<void()> m_ownEvents;
    bool m_counted = false;
    const void* m_madeOn = nullptr;
};

// Calls handleWindowEvents of the innermost WindowWork living on the window thread, when
// called there; nothing elsewhere or where none lives (in a test of the work alone). For
// waits deep inside work that cannot see its WindowWork, and that may run on any thread.
void handleEventsOfInnermostWork();

// Handles the window's pending events at once, for a bounded time, without a WindowWork and
// its pace (input dropped while an InputDropped lives): for a wait that keeps its own pace.
// Window thread only: any other caller ends the program with a message naming it.
void handleWindowEventsUnpaced(const char* callerFile = __builtin_FILE(), unsigned callerLine = __builtin_LINE());

// Runs step on a thread of its own while the calling window thread handles its events at the
// work's pace (input dropped): a large step (a folder of thousands of pictures listed, a
// folder copied to another disk) never stops the window. What the step must do on the window
// thread (a question, a widget changed) it does through runOnWindowThread, which the wait
// serves at once. A job run inside the step still runs on all cores. Unlike a run of window
// jobs it runs also once an end was asked for: for a step of an operation that must not stop
// half way (a file of a journaled move). Off the window thread the step runs in place. An
// exception the step throws is thrown again here.
void runBesideWindow(WindowWork& work, const std::function<void()>& step);

// Runs call on the window thread and returns once it has run: at once on that thread; from
// another one it is handed to the window thread (a wait beside the window serves it, else the
// window's event loop) while the caller waits.
void runOnWindowThread(const std::function<void()>& call);

// True while window work runs (a run of window jobs, a WindowWork) on the window thread.
bool windowJobsRunning();
// Asks the work now waiting, and work started before the end is dealt with, to stop. Called
// on the window thread.
void endWindowJobs();
// The end was dealt with (the program ends, or the user kept it running): work goes on again.
void clearWindowJobsEnd();
// True once an end was asked for: a run that came back short was stopped, not failed, and
// its maker ends its command without a message.
bool windowJobsEnding();

} // namespace zv
