#pragma once
// Running the independent jobs of a maker (one picture's outputs each) on all cores while
// the window that started them keeps painting. The calling thread waits and meanwhile lets
// paint, timer and posted events run, but no user input, so the window shows its progress
// and takes no command until the work is done.
//
// The system's request to end (a signal, the end of the session) may arrive while the
// window thread waits: it must not close a window whose jobs still run. It asks the runs to
// end instead: no further job starts, the running ones finish, and the maker that started
// them ends its command quietly; the window is closed once that command has returned.

#include "platform/threads/paralleljobs.h"

#include <QElapsedTimer>
#include <QStringList>

namespace zv {

// Runs the jobs as runParallelJobs does, with no job started after one fails and the
// windows painting while the calling (window) thread waits; the options' whileWaiting runs
// after the window's events. Starts nothing once an end was asked for (windowJobsEnding()).
QList<bool> runWindowJobs(int count, const std::function<bool(int)>& work, ParallelJobsOptions options = {});

// Flushes the file system of path (syncFileSystemOf) on a thread of the jobs while the
// window paints: a slow disk never stops the window. False with the system's reason in *why
// when the flush failed, or was not run as the program ends.
bool flushBesideWindow(const QString& path, QString* why = nullptr);
// Flushes the entries of each folder (syncFolder: the names of files each flushed by
// itself, without waiting for every other program's writes as a flush of the disk would) in
// the same way. As the program ends the flush is made on the calling thread instead, so that
// files already on the disk are not left without their names.
bool flushFoldersBesideWindow(const QStringList& folders, QString* why = nullptr);

// Long work that must stay on the window thread (values made one after another): it lets
// paint and timer events run every tenth of a second, and counts as window jobs meanwhile,
// so that the system's end waits for it as for jobs.
class WindowWork
{
public:
    WindowWork();
    ~WindowWork();
    WindowWork(const WindowWork&) = delete;
    WindowWork& operator=(const WindowWork&) = delete;

    // Lets pending paint and timer events run when their time has come; false once an end
    // was asked for (the work stops, as a run of jobs does).
    bool breathe();

private:
    QElapsedTimer m_clock;
    bool m_counted = false;
};

// Runs one step of such work on a thread of the jobs while the window paints at work's pace:
// a large step (a folder copied to another disk) does not stop the window. Unlike a run of
// window jobs it runs also once an end was asked for: for a step of an operation that must
// not stop half way (a file of a journaled move).
void runBesideWindow(WindowWork& work, const std::function<void()>& step);
// The same with the caller's own wait (a window that also watches its stop button).
void runBesideWindow(const std::function<void()>& whileWaiting, const std::function<void()>& step);

// True while a run of window jobs waits on the window thread.
bool windowJobsRunning();
// Asks the runs now waiting, and those started before the end is dealt with, to start no
// further job. Called on the window thread.
void endWindowJobs();
// The end was dealt with (the program ends, or the user kept it running): runs go on again.
void clearWindowJobsEnd();
// True once an end was asked for: a run that came back short was stopped, not failed, and
// its maker ends its command without a message.
bool windowJobsEnding();

} // namespace zv
