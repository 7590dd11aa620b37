#include "app/mainwindow/viewing/viewpreparer.h"

namespace zv {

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
    if (key == m_key && m_work.valid())
        return;
    clear();
    if (sourcePath.isEmpty())
        return;
    m_key = key;
    m_work = std::async(std::launch::async,
                        [plan, sourcePath, coverSize] { return loadForView(plan, sourcePath, coverSize); });
}

bool ViewPreparer::holds(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize) const
{
    return m_work.valid() && m_key == keyOf(plan, sourcePath, coverSize);
}

ViewPicture ViewPreparer::load(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize)
{
    if (holds(plan, sourcePath, coverSize)) {
        ViewPicture v = m_work.get();
        m_key.clear();
        // A copy made meanwhile by someone else is still reused; only a failed preparation
        // is tried again here.
        if (v.ok())
            return v;
    }
    return loadForView(plan, sourcePath, coverSize);
}

bool ViewPreparer::ready() const
{
    return !m_work.valid() || m_work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void ViewPreparer::clear()
{
    if (m_work.valid())
        m_work.wait();
    m_work = {};
    m_key.clear();
}

} // namespace zv
