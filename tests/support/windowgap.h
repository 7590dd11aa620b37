#pragma once
// Measures how long a window's thread went without handling its events while long work ran
// on it. A timer on that thread ticks every 50 ms; each tick does a piece of Qt's own image
// work of the size Qt spreads over its shared thread pool and waits for, as the painting of
// a window does. The longest time between two ticks is what a user sees as the window not
// answering. A tick may also read a progress display, to tell whether it moved.
//
// Gaps are asserted with a margin: a loaded machine delays a tick by some tens of
// milliseconds, a window that freezes does so for seconds. The time the window's thread stood
// ready to run while other programs held every processor (the kernel's run-queue wait of the
// thread) is not the program's doing and is left out, so that the verdict does not depend on
// what else the machine runs; time it spent working or waiting for its own jobs counts.

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace zv::test {

class WindowGapProbe
{
public:
    // The longest gap a test accepts: four times the aim of a quarter second.
    static constexpr qint64 kAcceptedGapMs = 1000;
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
        m_lastQueued = queuedMs();
        m_timer.start();
    }

    // Prints the figures, so that a run alone shows how long the window went unanswered.
    void stop()
    {
        tick();
        m_timer.stop();
        std::printf("[window gap] longest %lld ms over %d ticks; %d progress values, still at most %lld ms\n",
                    static_cast<long long>(m_longest), m_ticks, int(m_seen.size()),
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
        const qint64 queued = queuedMs();
        m_longest = std::max(m_longest, now - m_last - (queued - m_lastQueued));
        m_last = now;
        m_lastQueued = queued;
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

    // How long the calling thread has waited for a processor while ready to run (the second
    // field of its schedstat), in milliseconds; 0 where the kernel does not say.
    static qint64 queuedMs()
    {
        QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
        return fields.size() >= 2 ? fields[1].toLongLong() / 1000000 : 0;
    }

    std::function<int()> m_progress;
    QImage m_image{512, 512, QImage::Format_ARGB32};
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastQueued = 0;
    qint64 m_longest = 0;
    int m_value = 0;
    qint64 m_since = 0;
    qint64 m_longestStill = 0;
    int m_ticks = 0;
    QSet<int> m_seen;
};

} // namespace zv::test
