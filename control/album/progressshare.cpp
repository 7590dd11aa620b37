/*
 * Shares stack per thread: each one pushes itself onto t_share when built and restores the outer
 * one when destroyed, so workDone feeds only the innermost. add caps the work at expected and maps
 * it onto from..to, showing only rises.
 */
#include "control/album/progressshare.h"

#include <algorithm>

namespace orvi {

namespace {

thread_local ProgressShare* t_share = nullptr;

} // namespace

ProgressShare::ProgressShare(std::function<void(int)> show, int from, int to, qint64 expected)
    : m_show(std::move(show)), m_from(from), m_to(std::max(from, to)), m_expected(expected), m_shown(from),
      m_outer(t_share), m_listing([this] { add(1); })
{
    t_share = this;
}

ProgressShare::~ProgressShare()
{
    t_share = m_outer;
}

void ProgressShare::workDone(qint64 units)
{
    if (t_share)
        t_share->add(units);
}

qint64 ProgressShare::entriesOf(const QString& folder)
{
    return std::max<qint64>(zv::entryCount(folder), 0);
}

void ProgressShare::add(qint64 units)
{
    if (m_expected <= 0 || !m_show)
        return;
    m_done = std::min(m_done + std::max<qint64>(units, 0), m_expected);
    // E.g. 20 to 60, expected 200, done 50: 20 + 40*50/200 = 30.
    const int value = m_from + int(qint64(m_to - m_from) * m_done / m_expected);
    if (value <= m_shown)
        return;
    m_shown = value;
    m_show(value);
}

} // namespace orvi
