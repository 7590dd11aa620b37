/*
 * Wraps zv::runParallelJobs so that each run is counted in one process-wide counter while the
 * caller waits, which is what running() reports. Both entry points have the waiting caller handle
 * the innermost window work's events; runReads also lets the caller take jobs itself and passes
 * each rise in the finished count to ProgressShare.
 */
#include "control/album/paralleljobs.h"

#include "control/album/progressshare.h"

#include "platform/threads/paralleljobs.h"
#include "platform/threads/windowwork.h"

#include <atomic>

namespace orvi {

namespace {

// Runs now waited for (nested ones counted); window thread only where it matters.
std::atomic<int> g_running{0};

QList<bool> runCounted(int count, const std::function<bool(int)>& work, const zv::ParallelJobsOptions& options)
{
    ++g_running;
    // The guard's destructor lowers the count even when runParallelJobs throws, so running()
    // cannot stay true after a failed run.
    struct Leave
    {
        ~Leave() { --g_running; }
    } leave;
    return zv::runParallelJobs(count, work, options);
}

} // namespace

bool ParallelJobs::running()
{
    return g_running.load() > 0;
}

QList<bool> ParallelJobs::run(int count, const std::function<bool(int)>& work, const std::function<void(int)>& onDone,
                              int threads)
{
    zv::ParallelJobsOptions options;
    options.onDone = onDone;
    options.threads = threads;
    options.whileWaiting = zv::handleEventsOfInnermostWork;
    return runCounted(count, work, options);
}

QList<bool> ParallelJobs::runReads(int count, const std::function<bool(int)>& work, int threads)
{
    zv::ParallelJobsOptions options;
    options.threads = threads;
    options.callerWorks = true;
    options.whileWaiting = zv::handleEventsOfInnermostWork;
    // Each file read moves the bar's share, where one is shown.
    int told = 0;
    // onDone gets a running total, and told keeps the last one so that only the increase is passed
    // on: totals 2 then 5 report 2 then 3.
    options.onDone = [&told](int done) {
        ProgressShare::workDone(done - told);
        told = done;
    };
    return runCounted(count, work, options);
}

} // namespace orvi
