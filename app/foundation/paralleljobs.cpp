#include "app/foundation/paralleljobs.h"

#include "platform/fs/safewrite.h"
#include "platform/threads/workprogress.h"

#include <algorithm>
#include <vector>

namespace zv {

QList<bool> runWindowJobs(int count, const std::function<bool(int)>& work, ParallelJobsOptions options)
{
    if (windowJobsEnding())
        return QList<bool>(std::max(count, 0), false);
    options.stopAtFailure = true;
    const std::function<bool()> ownStop = options.stopRequested;
    options.stopRequested = [ownStop] { return windowJobsEnding() || (ownStop && ownStop()); };
    if (!onWindowThread())
        return runParallelJobs(count, work, options);
    options.whileWaiting = [own = options.whileWaiting] {
        handleWindowEventsUnpaced();
        if (own)
            own();
    };
    const WindowWork counted;
    // A run started from inside the window's events (a timer) is not held back by the run
    // whose wait let those events run.
    const WindowFirstLifted lifted;
    return runParallelJobs(count, work, options);
}

QList<bool> runWindowJobsShowing(int count, const std::function<bool(int)>& work,
                                 const std::function<void(double part)>& shown, ParallelJobsOptions options)
{
    std::vector<WorkProgress> progress(size_t(std::max(count, 0)));
    const auto part = [&] {
        qint64 sum = 0;
        for (const WorkProgress& p : progress)
            sum += p.value();
        return progress.empty() ? 1.0 : double(sum) / (double(kWorkProgressEnd) * double(progress.size()));
    };
    options.whileWaiting = [&, own = options.whileWaiting] {
        shown(part());
        if (own)
            own();
    };
    const QList<bool> ran = runWindowJobs(
        count,
        [&](int i) {
            const ProgressStep step(progress[size_t(i)]);
            return work(i);
        },
        options);
    shown(part());
    return ran;
}

namespace {

// Runs the flush on a thread of the jobs while the window paints; with evenAsProgramEnds on
// the calling thread when the jobs no longer start.
bool flushBeside(const std::function<bool()>& flush, bool evenAsProgramEnds, QString* why)
{
    QString reason; // the flushing thread's own
    bool ran = false;
    const auto step = [&] {
        ran = true;
        if (flush())
            return true;
        reason = lastWriteFailure();
        return false;
    };
    // A flush is no image work: it leaves Qt's image work pool to the window's painting.
    ParallelJobsOptions options;
    options.qtImageWork = false;
    const QList<bool> results = runWindowJobs(
        1, [&](int) { return step(); }, options);
    bool flushed = results.value(0);
    if (!ran && evenAsProgramEnds)
        flushed = step();
    if (!flushed && why)
        *why = reason;
    return flushed;
}

} // namespace

bool flushBesideWindow(const QString& path, QString* why)
{
    return flushBeside([&] { return syncFileSystemOf(path); }, false, why);
}

bool flushFoldersBesideWindow(const QStringList& folders, QString* why)
{
    return flushBeside(
        [&] {
            for (const QString& folder : folders) {
                if (!syncFolder(folder))
                    return false;
            }
            return true;
        },
        true, why);
}

} // namespace zv
