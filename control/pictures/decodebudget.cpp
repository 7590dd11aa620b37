#include "control/pictures/decodebudget.h"

#include <algorithm>

namespace orvi {

DecodeBudget::DecodeBudget(qint64 capacity) : m_capacity(std::max<qint64>(capacity, 1)) {}

DecodeBudget& DecodeBudget::pictures()
{
    static DecodeBudget budget(kPictureBytes);
    return budget;
}

qint64 DecodeBudget::take(qint64 bytes)
{
    // A request larger than the whole budget takes all of it: it runs alone.
    const qint64 weight = std::clamp<qint64>(bytes, 0, m_capacity);
    std::unique_lock lock(m_mutex);
    const uint64_t ticket = m_nextTicket++;
    m_changed.wait(lock, [&] { return ticket == m_serving && m_held + weight <= m_capacity; });
    ++m_serving;
    m_held += weight;
    m_mostHeld = std::max(m_mostHeld, m_held);
    lock.unlock();
    // The next in line may fit beside this one.
    m_changed.notify_all();
    return weight;
}

void DecodeBudget::give(qint64 weight)
{
    {
        std::lock_guard lock(m_mutex);
        m_held -= weight;
    }
    m_changed.notify_all();
}

qint64 DecodeBudget::held() const
{
    std::lock_guard lock(m_mutex);
    return m_held;
}

qint64 DecodeBudget::mostHeld() const
{
    std::lock_guard lock(m_mutex);
    return m_mostHeld;
}

DecodeBudget::Lease::Lease(DecodeBudget& budget, qint64 bytes) : m_budget(budget), m_bytes(budget.take(bytes)) {}

DecodeBudget::Lease::~Lease()
{
    m_budget.give(m_bytes);
}

} // namespace orvi
