// The memory budget of picture decoding: however many workers ask at once, the bytes held
// together never exceed it, a request larger than the whole budget runs alone, and every
// request is served.

#include "control/pictures/decodebudget.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <atomic>
#include <thread>
#include <vector>

namespace orvi {
namespace {

TEST(DecodeBudget, WorkersTogetherNeverHoldMoreThanTheBudget)
{
    constexpr qint64 kCapacity = 1000;
    DecodeBudget budget(kCapacity);
    std::atomic<int> served{0};
    std::atomic<bool> overHeld{false};
    std::atomic<bool> oversizeShared{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w) {
        workers.emplace_back([&, w] {
            QRandomGenerator random(quint32(w + 1));
            for (int i = 0; i < 200; ++i) {
                // Now and then a picture larger than the whole budget.
                const qint64 bytes = i % 37 == w ? 5000 : random.bounded(1, 600);
                const DecodeBudget::Lease lease(budget, bytes);
                const qint64 held = budget.held();
                if (held > kCapacity)
                    overHeld = true;
                if (bytes > kCapacity && held != kCapacity)
                    oversizeShared = true;
                std::this_thread::yield();
                ++served;
            }
        });
    }
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(served, 8 * 200);
    EXPECT_FALSE(overHeld);
    EXPECT_FALSE(oversizeShared);
    EXPECT_LE(budget.mostHeld(), kCapacity);
    EXPECT_EQ(budget.held(), 0);
}

} // namespace
} // namespace orvi
