#include "app/foundation/paralleljobs.h"

#include <QCoreApplication>
#include <QThread>

namespace zv {

QList<bool> runWindowJobs(int count, const std::function<bool(int)>& work, ParallelJobsOptions options)
{
    options.stopAtFailure = true;
    options.whileWaiting = [] {
        // Paint and timer events of the calling thread, when it is the one the windows live on.
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    return runParallelJobs(count, work, options);
}

} // namespace zv
