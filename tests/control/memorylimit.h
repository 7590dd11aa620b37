#pragma once
// Running a part of a test in a forked child whose address space may grow by only so many
// bytes: a reader that allocates far more than the file it reads fails there (the child
// dies on the failed allocation), one that allocates what it needs passes.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace orvi::test {

// The process's address-space size now (from /proc/self/statm); 0 when unknown.
inline qint64 addressSpaceBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.isEmpty() ? 0 : fields[0].toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// Runs `part` with room for `headroom` more bytes of address space; true when the child
// ended without a failed expectation.
inline bool runWithHeadroom(qint64 headroom, const std::function<void()>& part)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const qint64 now = addressSpaceBytes();
        const rlimit limit{rlim_t(now + headroom), rlim_t(now + headroom)};
        if (now <= 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(3);
        part();
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace orvi::test
