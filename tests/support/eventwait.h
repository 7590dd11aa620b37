#pragma once
// Runs the events of the test's thread in a plain event loop until a condition holds. Unlike
// QTest's waits it does not pause between rounds of events, which would starve work that
// posts many small tasks (the web engine's).

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace zv::test {

// True once done() holds, looked at every 20 ms; false after timeoutMs.
inline bool runEventsUntil(const std::function<bool()>& done, qint64 timeoutMs = 60000)
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(20);
    loop.exec();
    return done();
}

} // namespace zv::test
