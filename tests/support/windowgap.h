#pragma once
// Measures how long a window's thread went without handling its events while long work ran
// on it. A timer on that thread ticks every 50 ms; each tick does a piece of Qt's own image
// work of the size Qt spreads over its shared thread pool and waits for, as the painting of
// a window does. The longest time between two ticks is what a user sees as the window not
// answering. A tick may also read a progress display, to tell whether it moved.
//
// Gaps are asserted with a margin: a loaded machine delays a tick by some tens of
// milliseconds, a window that freezes does so for seconds. What the machine's load adds is
// left out: the time the window's thread was ready to run but waited for a processor (the
// kernel's run-queue wait, /proc/thread-self/schedstat) does not count towards a gap, so the
// figure is the program's, not the machine's.

#include <QElapsedTimer>
#include <QImage>
#include <QSet>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace zv::test {

class WindowGapProbe
{
public:
    // The longest gap a test accepts: four times the aim of a quarter second.
    static constexpr qint64 kAcceptedGapMs = 1000;
    // The aim itself, for a wait whose every step on the window's thread is short (its own
    // work, a lock, a flush or a queued call it waits for are what a gap then holds).
    static constexpr qint64 kAimGapMs = 250;
    // The longest time a test accepts a progress display to stand still: twice the aim of a
    // second.
    static constexpr qint64 kAcceptedStillMs = 2000;

    // progress (when given) is read at every tick: the value a progress display shows.
    explicit WindowGapProbe(std::function<int()> progress = {}) : m_progress(std::move(progress))
    {
        m_image.fill(0xff336699);
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }

    void start()
    {
        m_clock.start();
        m_last = 0;
        m_lastWaited = runQueueWaitMs();
        m_timer.start();
    }

    // Prints the figures, so that a run alone shows how long the window went unanswered.
    void stop()
    {
        tick();
        m_timer.stop();
        std::printf("[window gap] longest %lld ms over %d ticks (%lld ms more waited for a processor); %d progress "
                    "values, still at most %lld ms\n",
                    static_cast<long long>(m_longest), m_ticks, static_cast<long long>(m_waited), int(m_seen.size()),
                    static_cast<long long>(m_longestStill));
        std::fflush(stdout);
    }

    qint64 longestGapMs() const { return m_longest; }
    int ticks() const { return m_ticks; }
    // How many different values the progress display showed at the ticks.
    int progressValuesSeen() const { return int(m_seen.size()); }
    // The longest time the progress display showed one value (from the start to the stop).
    qint64 longestStillMs() const { return m_longestStill; }

private:
    void tick()
    {
        // 512 x 512 pixels: Qt converts it in parts on its shared pool.
        const QImage converted = m_image.convertToFormat(QImage::Format_RGB888);
        Q_UNUSED(converted);
        const qint64 now = m_clock.elapsed();
        const qint64 waited = runQueueWaitMs();
        m_longest = std::max(m_longest, now - m_last - (waited - m_lastWaited));
        m_waited += waited - m_lastWaited;
        m_last = now;
        m_lastWaited = waited;
        ++m_ticks;
        if (m_progress) {
            const int value = m_progress();
            m_seen.insert(value);
            if (m_ticks == 1 || value != m_value) {
                m_value = value;
                m_since = now;
            }
            m_longestStill = std::max(m_longestStill, now - m_since);
        }
    }

    // The milliseconds this thread has waited on the run queue so far (0 where the kernel
    // does not tell).
    static qint64 runQueueWaitMs()
    {
        char text[96] = {};
        const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return 0;
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (n <= 0)
            return 0;
        char* rest = nullptr;
        std::strtoull(text, &rest, 10); // the time run
        return qint64(std::strtoull(rest, nullptr, 10) / 1000000);
    }

    std::function<int()> m_progress;
    QImage m_image{512, 512, QImage::Format_ARGB32};
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastWaited = 0;
    qint64 m_waited = 0;
    qint64 m_longest = 0;
    int m_value = 0;
    qint64 m_since = 0;
    qint64 m_longestStill = 0;
    int m_ticks = 0;
    QSet<int> m_seen;
};

} // namespace zv::test
