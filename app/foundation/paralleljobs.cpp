#include "app/foundation/paralleljobs.h"

#include "platform/fs/safewrite.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace zv {

namespace {

// Both only touched on the window thread; atomic because the stop poll may run elsewhere.
std::atomic<int> g_waiting{0};
std::atomic<bool> g_ending{false};

bool onWindowThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

QList<bool> runWindowJobs(int count, const std::function<bool(int)>& work, ParallelJobsOptions options)
{
    if (g_ending.load())
        return QList<bool>(std::max(count, 0), false);
    options.stopAtFailure = true;
    const std::function<bool()> ownStop = options.stopRequested;
    options.stopRequested = [ownStop] { return g_ending.load() || (ownStop && ownStop()); };
    if (!onWindowThread())
        return runParallelJobs(count, work, options);
    options.whileWaiting = [own = options.whileWaiting] {
        {
            // Paint, timer and posted events, for a bounded time: the caller polls its jobs again.
            const WindowFontsFirst fonts;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 30);
        }
        if (own)
            own();
    };
    ++g_waiting;
    struct Leave
    {
        ~Leave() { --g_waiting; }
    } leave;
    // A run started from inside the window's events (a timer) is not held back by the run
    // whose wait let those events run.
    const WindowFontsLifted lifted;
    return runParallelJobs(count, work, options);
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
    bool flushed = runWindowJobs(1, [&](int) { return step(); }).value(0);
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

WindowWork::WindowWork() : m_counted(onWindowThread())
{
    if (m_counted)
        ++g_waiting;
    m_clock.start();
}

WindowWork::~WindowWork()
{
    if (m_counted)
        --g_waiting;
}

bool WindowWork::breathe()
{
    if (m_counted && m_clock.elapsed() >= 50) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 30);
        m_clock.restart();
    }
    return !g_ending.load();
}

void runBesideWindow(WindowWork& work, const std::function<void()>& step)
{
    runBesideWindow([&work] { work.breathe(); }, step);
}

void runBesideWindow(const std::function<void()>& whileWaiting, const std::function<void()>& step)
{
    ParallelJobsOptions options;
    options.whileWaiting = whileWaiting;
    runParallelJobs(
        1,
        [&](int) {
            step();
            return true;
        },
        options);
}

bool windowJobsRunning()
{
    return g_waiting.load() > 0;
}

void endWindowJobs()
{
    g_ending = true;
}

void clearWindowJobsEnd()
{
    g_ending = false;
}

bool windowJobsEnding()
{
    return g_ending.load();
}

} // namespace zv
