#pragma once
// DecodeBudget: a weighted semaphore over the memory that decoding pictures takes. The
// thumbnails of an album are made on every core; a few large pictures decoded at once
// would each hold a full frame, and an album of them could make the program take many
// gigabytes. Each decode first takes its estimated peak bytes from the budget and gives
// them back when its frame is gone; a decode that does not fit waits. Requests are served
// in the order they came, so a large picture is not starved by small ones; one larger than
// the whole budget waits until nothing else is held and then runs alone. Thread-safe.

#include <QtGlobal>

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace orvi {

class DecodeBudget
{
public:
    explicit DecodeBudget(qint64 capacity);
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // The budget every picture decode of the control shares.
    static DecodeBudget& pictures();
    // Bytes the shared budget holds: with the program's own memory it keeps an album's open
    // to about 1 GB.
    static constexpr qint64 kPictureBytes = 640LL * 1024 * 1024;

    // Holds its bytes from construction (after waiting for them) until destruction.
    class Lease
    {
    public:
        Lease(DecodeBudget& budget, qint64 bytes);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

    private:
        DecodeBudget& m_budget;
        qint64 m_bytes;
    };

    qint64 capacity() const { return m_capacity; }
    // Bytes held now, and the most held at once since construction.
    qint64 held() const;
    qint64 mostHeld() const;

private:
    qint64 take(qint64 bytes);
    void give(qint64 bytes);

    const qint64 m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    qint64 m_held = 0;
    qint64 m_mostHeld = 0;
    uint64_t m_nextTicket = 0;
    uint64_t m_serving = 0;
};

} // namespace orvi
