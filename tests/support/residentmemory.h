#pragma once
// The resident memory of this process as the kernel counts it (/proc/self/status), and the
// reset of its peak, for the measures of tests and benchmarks.

#include <QByteArray>
#include <QFile>

namespace zv::test {

// A "Vm...:" line of /proc/self/status in bytes; -1 when missing.
inline qint64 statusBytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Sets the peak (VmHWM) to the present resident memory; false when the kernel refused.
inline bool resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace zv::test
