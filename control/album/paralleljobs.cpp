#include "control/album/paralleljobs.h"

#include "platform/threads/paralleljobs.h"

namespace orvi {

QList<bool> ParallelJobs::run(int count, const std::function<bool(int)>& work, const std::function<void(int)>& onDone,
                              int threads)
{
    zv::ParallelJobsOptions options;
    options.onDone = onDone;
    options.threads = threads;
    return zv::runParallelJobs(count, work, options);
}

QList<bool> ParallelJobs::runReads(int count, const std::function<bool(int)>& work, int threads)
{
    zv::ParallelJobsOptions options;
    options.threads = threads;
    options.callerWorks = true;
    return zv::runParallelJobs(count, work, options);
}

} // namespace orvi
