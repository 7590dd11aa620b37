#pragma once
// Runs independent jobs on all cores and returns only when every started one is done. Each
// job writes its own result slot, so the results come back in job order and equal those of
// a run one by one. The jobs run on threads of the pool Qt does its image work on, kept with
// room beside them, so that a job's own image work is done in place and Qt's image work for
// the windows' painting never queues behind it (paralleljobs.cpp). The calling thread waits; it is told each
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
    // Whether the jobs do Qt's image work (decoding, scaling, converting, drawing). Such jobs
    // take threads of Qt's image work pool, where that work is done in place. Jobs that only
    // read, hash or copy files take threads of a pool of their own (fileJobPool()): on Qt's
    // pool they would stand between the window's painting and the threads it hands its parts
    // to.
    bool qtImageWork = true;
};

// The processors this process may run on: those of its affinity mask, fewer where its
// control groups allow less processor time (processorquota.h). The machine's own count
// (std::thread::hardware_concurrency) ignores both: a job thread a core of a machine whose
// program is given two of them kept eight threads and Qt's queue busy.
int usableCores();

// The pool Qt splits its image work (converting, smooth scaling) over, in parts it waits for,
// except on the pool's own threads, where it does that work in place: Qt's shared pool in Qt
// 6.4, a pool of Qt's GUI module in later versions, whichever the running Qt uses.
QThreadPool& qtImageWorkPool();

// A pool apart from Qt's shared one, for a task started on its own beside the window (a view's
// picture): Qt spreads that task's image work over its pool. Runs of jobs take threads of Qt's
// image work pool instead (runParallelJobs).
QThreadPool& jobThreadPool();

// The pool of the runs whose jobs do no Qt image work (ParallelJobsOptions::qtImageWork):
// apart from Qt's pools and from jobThreadPool(), grown for each run as runs on Qt's pool are.
QThreadPool& fileJobPool();

// Two things of Qt's are shared by the jobs and the window's painting, and neither lets the
// window go first: all its font work (measuring, shaping, drawing text, loading a font) takes
// one lock that does not queue its waiters, and its image work (smooth scaling, converting,
// filling large areas, the window's own painting included) is split into parts queued on
// its shared pool, first come first served. Jobs scaling pictures or drawing text on every
// core kept a window from painting for seconds on a two-core machine. While a window handles
// its events between the reports of a run, jobs hold back both.
class WindowGoesFirst
{
public:
    WindowGoesFirst();
    ~WindowGoesFirst();
    WindowGoesFirst(const WindowGoesFirst&) = delete;
    WindowGoesFirst& operator=(const WindowGoesFirst&) = delete;
};
// A run of jobs started while a window goes first (from inside its events): its own jobs go
// ahead with their font and image work until it returns.
class WindowFirstLifted
{
public:
    WindowFirstLifted();
    ~WindowFirstLifted();
    WindowFirstLifted(const WindowFirstLifted&) = delete;
    WindowFirstLifted& operator=(const WindowFirstLifted&) = delete;

private:
    int m_held = 0;
};
// Called by a job before its font work or Qt's image work: waits (a tenth of a second at
// most) while a window goes first; returns at once on any thread that is not running a job.
void awaitWindowsTurn();

// Runs work(i) for i = 0..count-1 and answers each job's result in job order; a job that
// throws answers false, and one that was not started (after a failure or a stop) answers
// false. Jobs start in index order, so every job before the first false one ran and
// succeeded. Returns once no job runs any more; a worker started later finds nothing to do.
// Called from inside a job, the jobs run one by one on that job's thread.
QList<bool> runParallelJobs(int count, const std::function<bool(int)>& work, const ParallelJobsOptions& options = {});

} // namespace zv
