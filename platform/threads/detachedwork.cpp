#include "platform/threads/detachedwork.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace zv {

namespace {

std::atomic<int> g_running{0};

} // namespace

void startDetached(std::function<void()> work)
{
    ++g_running;
    std::thread([work = std::move(work)]() mutable {
        work();
        work = nullptr; // what it held goes while it is still counted
        --g_running;
    }).detach();
}

int detachedWorkRunning()
{
    return g_running.load();
}

void endBesideDetachedWork(int code)
{
    // Counted before its thread runs: a thread counted is never missed. One that has just
    // ended its work may still be leaving; it touches nothing of ours on the way out.
    if (g_running.load() == 0)
        return;
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace zv
