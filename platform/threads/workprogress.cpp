/*
 * Fills a shared WorkProgress counter from nested spans: each thread tracks its innermost open
 * ProgressStep, a nested step maps its 0..1 range into its outer step's span, and reportRows moves
 * the counter within the innermost span. The counter only ever rises.
 */
#include "platform/threads/workprogress.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

thread_local ProgressStep* t_innermost = nullptr;

} // namespace

void WorkProgress::reach(int value)
{
    value = std::clamp(value, 0, kWorkProgressEnd);
    int now = m_value.load(std::memory_order_relaxed);
    // A lost race reloads now, and the loop ends once now is already at or above value, so
    // concurrent reports never lower the counter.
    while (now < value && !m_value.compare_exchange_weak(now, value, std::memory_order_relaxed)) {
    }
}

ProgressStep::ProgressStep(WorkProgress& progress) : m_progress(&progress), m_outer(t_innermost), m_open(true)
{
    t_innermost = this;
}

ProgressStep::ProgressStep(double from, double to) : m_outer(t_innermost)
{
    if (!m_outer)
        return;
    m_progress = m_outer->m_progress;
    const double span = m_outer->m_to - m_outer->m_from;
    m_from = m_outer->m_from + span * std::clamp(from, 0.0, 1.0);
    // Taking max(from, to) keeps the span from running backwards: from 0.5 and to 0.2 gives an
    // empty span at the middle.
    m_to = m_outer->m_from + span * std::clamp(std::max(from, to), 0.0, 1.0);
    m_open = true;
    t_innermost = this;
    reach(0);
}

ProgressStep::~ProgressStep()
{
    if (!m_open)
        return;
    reach(1);
    t_innermost = m_outer;
}

void ProgressStep::reach(double fraction) const
{
    const double at = m_from + (m_to - m_from) * std::clamp(fraction, 0.0, 1.0);
    // The small epsilon keeps a position landing a hair below a whole step from flooring one
    // short.
    m_progress->reach(int(std::floor(at * kWorkProgressEnd + 1e-9)));
}

void reportRows(qint64 done, qint64 total)
{
    if (t_innermost && total > 0)
        t_innermost->reach(double(done) / double(total));
}

} // namespace zv
