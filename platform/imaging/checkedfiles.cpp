#include "platform/imaging/checkedfiles.h"

#include <QFile>

#include <sys/stat.h>
#include <time.h>

namespace zv {

std::optional<CheckedFile> checkedFile(QIODevice* device)
{
    auto* file = qobject_cast<QFile*>(device);
    if (!file || file->handle() < 0)
        return std::nullopt;
    timespec now = {}, step = {};
    struct stat st = {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0 || ::fstat(file->handle(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    CheckedFile checked;
    checked.identity = fs::entryIdentity(st);
    // The kernel stamps a change with its coarse clock, which lags the clock read here by up to
    // its step; the file system keeps the time to its own step.
    const qint64 clockStep = ::clock_getres(CLOCK_REALTIME_COARSE, &step) == 0 ? fs::nanoseconds(step) : 10000000;
    // A file opened from its descriptor has no name: its file system is found through it.
    const qint64 margin = clockStep + fs::timeGranularityNs(QStringLiteral("/proc/self/fd/%1").arg(file->handle()));
    const qint64 latest = std::max(checked.identity.modifiedNs, checked.identity.changedNs);
    checked.settled = latest < fs::nanoseconds(now) - margin;
    return checked;
}

} // namespace zv
