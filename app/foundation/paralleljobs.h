#pragma once
// Running the independent jobs of a maker (one picture's outputs each) on all cores while
// the window that started them keeps painting. The calling thread waits and meanwhile lets
// paint, timer and posted events run, but no user input, so the window shows its progress
// and takes no command until the work is done.

#include <QList>

#include <functional>

namespace zv {

struct ParallelJobsOptions
{
    // Called on the calling thread with the number of finished jobs, ending with the count.
    std::function<void(int done)> onDone;
    // Polled on the calling thread; once true, jobs not yet started are not started.
    std::function<bool()> stopRequested;
    // After a job answers false no further job is started (jobs that run finish).
    bool stopAtFailure = true;
    int threads = 0; // 0: one per core
};

// Runs work(i) for i = 0..count-1 and answers each job's result in job order; a job that
// was not started (after a failure or a stop) answers false. Jobs start in index order, so
// every job before the first false one ran and succeeded.
QList<bool> runParallelJobs(int count, const std::function<bool(int)>& work, const ParallelJobsOptions& options = {});

} // namespace zv
