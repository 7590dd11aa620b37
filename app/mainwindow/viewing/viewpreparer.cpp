#include "app/mainwindow/viewing/viewpreparer.h"

#include "app/foundation/paralleljobs.h"

#include <QThreadPool>

#include <condition_variable>
#include <mutex>

namespace zv {

// A picture being prepared on a job thread: kept alive by the job and by the preparer, so
// that a dropped one is let run out.
struct ViewPreparer::Slot
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    ViewPicture picture;

    ViewPicture take()
    {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return done; });
        return std::move(picture);
    }
};

ViewPicture loadBesideWindow(const std::function<ViewPicture()>& load)
{
    ViewPicture v;
    runWindowJobs(1, [&](int) {
        v = load();
        return true;
    });
    return v;
}

ViewPreparer::~ViewPreparer()
{
    clear();
}

QString ViewPreparer::keyOf(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize)
{
    return sourcePath + QLatin1Char('|') + plan.path + QLatin1Char('|') + QString::number(coverSize.width()) +
           QLatin1Char('x') + QString::number(coverSize.height());
}

void ViewPreparer::prepare(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize)
{
    const QString key = keyOf(plan, sourcePath, coverSize);
    if (key == m_key && m_work)
        return;
    clear();
    if (sourcePath.isEmpty())
        return;
    m_key = key;
    m_work = std::make_shared<Slot>();
    // On the program's own job threads: Qt's shared pool paints the windows.
    jobThreadPool().start([slot = m_work, plan, sourcePath, coverSize] {
        ViewPicture v = loadForView(plan, sourcePath, coverSize);
        const std::lock_guard lock(slot->mutex);
        slot->picture = std::move(v);
        slot->done = true;
        slot->finished.notify_all();
    });
}

bool ViewPreparer::holds(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize) const
{
    return m_work && m_key == keyOf(plan, sourcePath, coverSize);
}

ViewPicture ViewPreparer::load(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize)
{
    // Taken out before the wait: a show started from the window's events meanwhile finds
    // nothing prepared and loads its own picture.
    std::shared_ptr<Slot> prepared;
    if (holds(plan, sourcePath, coverSize))
        prepared = std::move(m_work);
    clear();
    return loadBesideWindow([&] {
        if (prepared) {
            ViewPicture v = prepared->take();
            // A copy made meanwhile by someone else is still reused; only a failed
            // preparation is tried again here.
            if (v.ok())
                return v;
        }
        return loadForView(plan, sourcePath, coverSize);
    });
}

bool ViewPreparer::ready() const
{
    if (!m_work)
        return true;
    const std::lock_guard lock(m_work->mutex);
    return m_work->done;
}

void ViewPreparer::clear()
{
    m_work.reset();
    m_key.clear();
}

} // namespace zv
