#pragma once
// Measures how long a window's thread went without handling its events while long work ran
// on it. A timer on that thread ticks every 50 ms; each tick does a piece of Qt's own image
// work of the size Qt spreads over its shared thread pool and waits for, as the painting of
// a window does. The longest time between two ticks is what a user sees as the window not
// answering. A tick may also read a progress display, to tell whether it moved.
//
// What the machine's load adds is left out, and only that: across each gap the window
// thread's own scheduler figures (/proc/thread-self/schedstat: the time it ran, the time it
// was ready to run but waited for a processor) split the gap into its run-queue wait, its own
// work and the rest, asleep. A gap counts less its run-queue wait: what remains is the
// program's, its work on the window thread and every sleep there on a lock, a condition, a
// pool or a queue that a job holds. (The tick's own image work waits for Qt's pool threads;
// where they were free, their wait for processors is the machine's too: see tick().) Run beside BusyProcessors (as many
// busy processes as the test's processors), a window thread that sleeps on its jobs shows it: the jobs then wait for
// processors, and the window thread for them.
#include "platform/threads/paralleljobs.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace zv::test {

class WindowGapProbe
{
public:
    // The aim for the longest gap, for a wait whose every step on the window's thread is short
    // and which never sleeps on its jobs (its own work, a flush or a queued call of its own are
    // what a gap then holds): a figure the window-gap bench reports, never a test's verdict.
    static constexpr qint64 kAimGapMs = 250;
    // A work that never let the window's timer fire, yet took its thread less than this besides
    // its waits for a processor, tells nothing of the window's answer.
    static constexpr qint64 kShortWorkMs = 1000;

    // progress (when given) is read at every tick: the value a progress display shows.
    explicit WindowGapProbe(std::function<int()> progress = {}) : m_progress(std::move(progress))
    {
        m_image.fill(0xff336699);
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ++m_answers;
            tick();
        });
    }

    void start()
    {
        m_clock.start();
        m_last = 0;
        m_lastTimes = threadTimes();
        m_timer.start();
    }

    // Prints the figures, so that a run alone shows how long the window went unanswered and
    // where the longest gap went.
    void stop()
    {
        tick();
        m_timer.stop();
        std::printf("[window gap] longest %lld ms over %d ticks (%lld ms more waited for processors; that gap: "
                    "%lld ms in all, %lld ms waiting for processors, %lld ms running, %lld ms asleep); %d progress "
                    "values, still at most %lld ms\n",
                    static_cast<long long>(m_longest), m_ticks, static_cast<long long>(m_waited),
                    static_cast<long long>(m_worst.elapsedMs), static_cast<long long>(m_worst.waitedMs),
                    static_cast<long long>(m_worst.ranMs), static_cast<long long>(m_worst.asleepMs()),
                    int(m_seen.size()), static_cast<long long>(m_longestStill));
        std::fflush(stdout);
    }

    // Whether the window thread handled its events while the work ran: its timer fired at least
    // once, unless the whole work took the window thread less than kShortWorkMs besides its
    // waits for a processor (a short step of its own, too short to tell). A window thread held
    // for the whole of a longer work never answers. How long it went unanswered depends on the
    // machine: the window-gap bench (bench/windowgap) reports it against the aim.
    bool answered() const { return m_answers > 0 || m_longest < kShortWorkMs; }

    // The longest gap less the window thread's run-queue wait during it.
    qint64 longestGapMs() const { return m_longest; }
    // The longest gap less its run-queue wait, split: asleep (on a lock, a condition, the
    // timer's own 50 ms) and running.
    qint64 longestGapAsleepMs() const { return m_worst.asleepMs(); }
    qint64 longestGapRanMs() const { return m_worst.ranMs; }
    int ticks() const { return m_ticks; }
    // How many different values the progress display showed at the ticks.
    int progressValuesSeen() const { return int(m_seen.size()); }
    // The longest time the progress display showed one value (from the start to the stop).
    qint64 longestStillMs() const { return m_longestStill; }

private:
    // A thread's scheduler figures so far, in milliseconds.
    struct Times
    {
        qint64 ranMs = 0;
        qint64 waitedMs = 0; // ready to run, waiting for a processor
    };
    struct Gap
    {
        qint64 elapsedMs = 0;
        qint64 waitedMs = 0;
        qint64 ranMs = 0;
        qint64 asleepMs() const { return std::max<qint64>(0, elapsedMs - waitedMs - ranMs); }
    };

    void tick()
    {
        // 512 x 512 pixels: Qt converts it in four parts on its image work pool and waits for them.
        // Where the pool has threads free for all four, they start at once, and the time this
        // thread then sleeps is theirs waiting for processors: the machine's, left out like its
        // own. Parts that queue behind other work on the pool (a job's) count.
        QThreadPool* const qtPool = &qtImageWorkPool();
        const bool room = qtPool->maxThreadCount() - qtPool->activeThreadCount() >= 4;
        const Times beforeParts = threadTimes();
        QElapsedTimer parts;
        parts.start();
        const QImage converted = m_image.convertToFormat(QImage::Format_RGB888);
        Q_UNUSED(converted);
        const qint64 partsMs = parts.elapsed();
        const qint64 now = m_clock.elapsed();
        const Times times = threadTimes();
        const qint64 helpersWaited = room ? std::max<qint64>(0, partsMs - (times.ranMs - beforeParts.ranMs) -
                                                                    (times.waitedMs - beforeParts.waitedMs))
                                          : 0;
        const Gap gap{now - m_last, times.waitedMs - m_lastTimes.waitedMs + helpersWaited,
                      times.ranMs - m_lastTimes.ranMs};
        if (gap.elapsedMs - gap.waitedMs > m_longest) {
            m_longest = gap.elapsedMs - gap.waitedMs;
            m_worst = gap;
        }
        m_waited += gap.waitedMs;
        m_last = now;
        m_lastTimes = times;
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

    // The calling thread's time run and time waited on the run queue so far (0 where the
    // kernel does not tell).
    static Times threadTimes()
    {
        char text[96] = {};
        const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return {};
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (n <= 0)
            return {};
        char* rest = nullptr;
        const unsigned long long ran = std::strtoull(text, &rest, 10);
        const unsigned long long waited = std::strtoull(rest, nullptr, 10);
        return {qint64(ran / 1000000), qint64(waited / 1000000)};
    }

    std::function<int()> m_progress;
    QImage m_image{512, 512, QImage::Format_ARGB32};
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    Times m_lastTimes;
    qint64 m_waited = 0;
    qint64 m_longest = 0;
    Gap m_worst;
    int m_value = 0;
    qint64 m_since = 0;
    qint64 m_longestStill = 0;
    int m_ticks = 0;
    int m_answers = 0; // ticks of the timer, during the work
    QSet<int> m_seen;
};

// As many processes as the test may use processors, each spinning on one, from construction to
// destruction: the load of a machine that builds beside the program. Bounded: each ends by
// itself after ten minutes and with the test's process. Only for the window-gap bench
// (ZV_BUSY_MACHINE=1, bench/windowgap/windowgap.sh), which reports the gaps beside that load:
// the test command checks what is not a time and leaves the machine's other processors to
// the other tests.
class BusyProcessors
{
public:
    BusyProcessors()
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        const char* const bench = std::getenv("ZV_BUSY_MACHINE");
        const int count = !bench || std::strcmp(bench, "1") != 0          ? 0
                          : ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                                          : 2;
        const pid_t parent = ::getpid();
        for (int k = 0; k < count; ++k) {
            const pid_t child = ::fork();
            if (child == 0) {
                // Only calls safe in the child of a process with threads.
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (::getppid() != parent)
                    ::_exit(0);
                ::alarm(600); // kept across the exec
                // A program of its own, as a build's processes are: a fork left running shares
                // the test's memory, so each first write of the test to a page of it copies the
                // page and interrupts the other processors to flush it (hundreds of ms of the
                // window thread's running for a canvas), which a program beside a build never pays.
                static const char* const argv[] = {"sh", "-c", "while :; do :; done", nullptr};
                static const char* const envp[] = {nullptr};
                ::execve("/bin/sh", const_cast<char* const*>(argv), const_cast<char* const*>(envp));
                for (;;)
                    asm volatile("" ::: "memory");
            }
            if (child > 0)
                m_children.push_back(child);
        }
        std::printf("[window gap] %d busy processes beside the test\n", int(m_children.size()));
        std::fflush(stdout);
    }
    ~BusyProcessors()
    {
        for (const pid_t child : m_children)
            ::kill(child, SIGKILL);
        for (const pid_t child : m_children)
            ::waitpid(child, nullptr, 0);
    }
    BusyProcessors(const BusyProcessors&) = delete;
    BusyProcessors& operator=(const BusyProcessors&) = delete;

    int count() const { return int(m_children.size()); }

private:
    std::vector<pid_t> m_children;
};

} // namespace zv::test
