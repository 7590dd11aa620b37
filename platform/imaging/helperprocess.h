#pragma once
// Runs a helper program of ours on untrusted input under limits: the input is handed over on
// its standard input, its standard output is read up to a byte limit and until a wall-clock
// deadline, after which (or when the caller has read enough) the helper is killed. Nothing is
// shared between calls, so any number may run at once on different threads, and no call waits
// for another.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace zv {

struct HelperRun
{
    enum class End {
        Exited,     // the helper ended by itself; exitCode tells how
        Crashed,    // it ended by a signal (a fault, or its own CPU limit)
        TimedOut,   // killed at the wall-clock deadline
        TooMuch,    // killed because its output exceeded the byte limit
        Stopped,    // killed because the caller had read enough
        NotStarted, // the program could not be started
    };
    End end = End::NotStarted;
    int exitCode = -1;
    QByteArray output;

    bool exitedWith(int code) const { return end == End::Exited && exitCode == code; }
};

class HelperProcess
{
public:
    HelperProcess(QString program, QStringList arguments);

    // Called with all output read so far after each read; answering false ends the helper.
    using Reader = std::function<bool(QByteArrayView output)>;

    HelperRun run(QByteArrayView input, std::chrono::milliseconds wallTime, qint64 maxOutputBytes,
                  const Reader& reader = {}) const;

private:
    QString m_program;
    QStringList m_arguments;
};

} // namespace zv
