#pragma once
// Runs independent jobs on all cores and returns only when every started one is done. Each
// job writes its own result slot, so the results come back in job order and equal those of
// a run one by one. The jobs run on a pool of their own, so that Qt's image work (a
// window's painting too) finds Qt's pool free. The calling thread waits; it is told each
// completion (for a progress bar) and, when asked, runs a callback meanwhile (a window's
// painting). Used by the album control for its pictures and by the makers for their outputs.

#include <QList>

#include <functional>

class QThreadPool;

namespace zv {

struct ParallelJobsOptions
{
    // Called on the calling thread with the number of finished jobs, ending with the count.
    std::function<void(int done)> onDone;
    // Polled on the calling thread while it waits; once true, no further job is started.
    std::function<bool()> stopRequested;
    // After a job answers false no further job is started (jobs that run finish).
    bool stopAtFailure = false;
    // Called on the calling thread at least every 40 ms while it waits.
    std::function<void()> whileWaiting;
    int threads = 0; // 0: one per core
    // The calling thread takes jobs too, between its reports. For short jobs that mostly wait
    // for the disk (a header read): the first of them need not wait for a worker thread to be
    // started or given a core. Not for picture work, which Qt hands to its pool from a thread
    // outside it.
    bool callerWorks = false;
};

// The pool the jobs run on, apart from Qt's shared one, which Qt's own image work and the
// windows' painting need free.
QThreadPool& jobThreadPool();

// Qt guards all its font work (measuring, shaping, drawing text, loading a font) with one
// lock that does not queue its waiters: jobs drawing text on every core could keep a window
// from painting its own text for a good part of a second. While a window handles its events
// between the reports of a run, jobs hold back their font work.
class WindowFontsFirst
{
public:
    WindowFontsFirst();
    ~WindowFontsFirst();
    WindowFontsFirst(const WindowFontsFirst&) = delete;
    WindowFontsFirst& operator=(const WindowFontsFirst&) = delete;
};
// A run of jobs started while a window has the fonts first (from inside its events): its own
// jobs go ahead with their font work until it returns.
class WindowFontsLifted
{
public:
    WindowFontsLifted();
    ~WindowFontsLifted();
    WindowFontsLifted(const WindowFontsLifted&) = delete;
    WindowFontsLifted& operator=(const WindowFontsLifted&) = delete;

private:
    int m_held = 0;
};
// Called by a job before its font work: waits (a tenth of a second at most) while a window
// has the fonts first; returns at once on any thread that is not running a job.
void awaitWindowFonts();

// Runs work(i) for i = 0..count-1 and answers each job's result in job order; a job that
// throws answers false, and one that was not started (after a failure or a stop) answers
// false. Jobs start in index order, so every job before the first false one ran and
// succeeded. Returns once no job runs any more; a worker started later finds nothing to do.
// Called from inside a job, the jobs run one by one on that job's thread.
QList<bool> runParallelJobs(int count, const std::function<bool(int)>& work, const ParallelJobsOptions& options = {});

} // namespace zv
