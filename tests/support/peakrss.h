#pragma once
// Running a part of a test in a forked child and measuring the child's resident memory at
// its peak: a reader that allocates far more than its file, or an album open that decodes
// too many large pictures at once, shows there however the memory is given back later.

#include "tests/support/residentmemory.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QThreadPool>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace zv::test {

struct ChildPeak
{
    qint64 startBytes = 0; // resident when the part began
    qint64 peakBytes = 0;  // resident at the most while it ran
    qint64 growth() const { return peakBytes - startBytes; }
};

// Runs `part` in a child process and answers its resident memory at the start and at the
// peak; nothing when the child failed an expectation, crashed or could not measure.
inline std::optional<ChildPeak> runMeasuringPeak(const std::function<void()>& part)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    // The child has no threads but the forking one: pool threads left idle by earlier work
    // would be waited for there forever (the raster painter hands bands to Qt's pool).
    QThreadPool::globalInstance()->waitForDone();
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(fds[0]);
        if (!resetPeakResident())
            ::_exit(3);
        ChildPeak peak;
        peak.startBytes = statusBytes("VmRSS:");
        part();
        peak.peakBytes = statusBytes("VmHWM:");
        if (::write(fds[1], &peak, sizeof peak) != sizeof peak)
            ::_exit(4);
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(fds[1]);
    ChildPeak peak;
    const bool read = ::read(fds[0], &peak, sizeof peak) == sizeof peak;
    ::close(fds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !read ||
        peak.startBytes <= 0 || peak.peakBytes <= 0)
        return std::nullopt;
    return peak;
}

} // namespace zv::test
