#pragma once
// Running the independent jobs of a maker (one picture's outputs each) on all cores while
// the window that started them keeps painting. The calling thread waits and meanwhile lets
// paint, timer and posted events run, but no user input, so the window shows its progress
// and takes no command until the work is done.

#include "platform/threads/paralleljobs.h"

namespace zv {

// Runs the jobs as runParallelJobs does, with no job started after one fails and the
// windows painting while the calling (window) thread waits.
QList<bool> runWindowJobs(int count, const std::function<bool(int)>& work, ParallelJobsOptions options = {});

} // namespace zv
