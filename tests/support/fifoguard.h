#pragma once
// A named pipe in a fixture folder, and a guard that notices a reader stuck on it: a
// plain open of a pipe waits for a writer for ever, so a test would hang instead of
// failing. While the guard lives, a helper thread waits for the test to finish; if it has
// not after a generous grace, the thread opens the pipe for writing (which releases a
// reader stuck in its open, and it then reads an empty pipe) and records the fact.

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::test {

inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

class FifoGuard
{
public:
    explicit FifoGuard(const QString& fifo) : m_fifo(QFile::encodeName(fifo))
    {
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Far beyond what the few operations of a test take: only a hang reaches it.
            while (!m_done.wait_for(lock, std::chrono::seconds(10), [this] { return m_finished; })) {
                const int fd = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_stuck = true;
                    ::close(fd);
                }
            }
        });
    }
    ~FifoGuard() { finish(); }

    // Ends the watch; true when some reader was stuck on the pipe.
    bool finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_stuck;
    }

private:
    QByteArray m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_stuck{false};
    std::thread m_thread;
};

} // namespace zv::test
