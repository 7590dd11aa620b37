#include "control/base/filetime.h"

#include "platform/fs/fileops.h"
#include "platform/text/datevalue.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace orvi {

namespace {

// The local date value of a time in whole seconds since 1970, through the C library's own
// conversion. Qt's local time takes one lock of the whole process and reads the zone file
// again at every conversion: the times of hundreds of files converted on all cores held it
// nearly all the time, and the window's thread, which needs it too, waited behind a worker
// that the machine's load had taken off its processor.
std::optional<double> localDateValue(qint64 seconds)
{
    const auto t = time_t(seconds);
    struct tm local = {};
    if (qint64(t) != seconds || !::localtime_r(&t, &local))
        return std::nullopt;
    const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    if (!date.isValid())
        return std::nullopt;
    // A leap second counts as the second before it, as Qt's times do.
    const int secondsOfDay = local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
    return zv::joinDateValue(date, secondsOfDay * 1000);
}

} // namespace

std::optional<double> FileTime::modifiedDate(const QString& path)
{
    struct stat st = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    if (const std::optional<double> value = localDateValue(qint64(st.st_mtim.tv_sec)))
        return value;
    return dateValue(QDateTime::fromSecsSinceEpoch(qint64(st.st_mtim.tv_sec)));
}

double FileTime::dateValue(const QDateTime& time)
{
    return zv::dateValueFromDateTime(time.addMSecs(-time.time().msec()));
}

double FileTime::dateValueOfMSecs(qint64 msecsSinceEpoch)
{
    // Whole seconds counted down, as cutting off a time's milliseconds does before 1970 too.
    const qint64 seconds = msecsSinceEpoch >= 0 ? msecsSinceEpoch / 1000 : -((999 - msecsSinceEpoch) / 1000);
    if (const std::optional<double> value = localDateValue(seconds))
        return *value;
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds);
    return zv::joinDateValue(local.date(), local.time().msecsSinceStartOfDay());
}

int64_t FileTime::wholeSeconds(double date)
{
    const double day = std::trunc(date);
    // The time of day to the millisecond first: a whole second held as a double lies a hair
    // below or above its exact value.
    const int64_t ms = std::llround(std::fabs(date - day) * 86400000.0);
    return int64_t(day) * 86400 + ms / 1000;
}

} // namespace orvi
