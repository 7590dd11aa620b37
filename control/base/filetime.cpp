#include "control/base/filetime.h"

#include "platform/fs/fileops.h"
#include "platform/text/datevalue.h"

#include <cmath>

namespace orvi {

std::optional<double> FileTime::modifiedDate(const QString& path)
{
    const QDateTime time = zv::modificationTime(path);
    if (!time.isValid())
        return std::nullopt;
    return dateValue(time);
}

double FileTime::dateValue(const QDateTime& time)
{
    return zv::dateValueFromDateTime(time.addMSecs(-time.time().msec()));
}

double FileTime::dateValueOfMSecs(qint64 msecsSinceEpoch)
{
    // Whole seconds counted down, as cutting off a time's milliseconds does before 1970 too.
    const qint64 seconds = msecsSinceEpoch >= 0 ? msecsSinceEpoch / 1000 : -((999 - msecsSinceEpoch) / 1000);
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
