#pragma once
// ParallelJobs: runs independent jobs on all cores and returns only when every one is
// done. Each job writes its own result slot, so the results come back in job order and
// equal those of a run one by one. The calling thread waits and is told each completion
// (for a progress bar). Where the program waits as window work (zv::WindowWork) the window
// handles its events meanwhile, taking no input; elsewhere no event runs.

#include <QList>

#include <functional>

namespace orvi {

class ParallelJobs
{
public:
    // Runs work(i) for i = 0..count-1 on up to `threads` worker threads (0: one per core)
    // and answers their results in job order. A job that throws answers false.
    // onDone(done), when given, is called on the calling thread after jobs finish, with
    // the number finished so far, ending with count. Called from inside a job, the jobs run
    // one by one on that job's thread.
    static QList<bool> run(int count, const std::function<bool(int)>& work, const std::function<void(int)>& onDone = {},
                           int threads = 0);
    // The same for short reads with no picture work (a header, a file's first bytes): the
    // calling thread takes jobs too, so a few of them need not wait for workers to start.
    // Each finished read is work done for the ProgressShare living on the calling thread.
    static QList<bool> runReads(int count, const std::function<bool(int)>& work, int threads = 0);
    // True while a run waits: the album's records are being filled, and the control's own
    // timers (the saves), which the window's events may run meanwhile, wait for their end.
    static bool running();
};

} // namespace orvi
