#include "control/pictures/comparedates.h"

#include "platform/text/datevalue.h"

#include <cmath>

namespace orvi {

// The date value of a day before the base day counts its days backwards but its time of day
// forwards, so it is split into date and time first.
double DateSeconds(double value)
{
    if (const auto parts = zv::splitDateValue(value))
        return double(parts->date.toJulianDay()) * 86400.0 + std::round(parts->msecsOfDay / 1000.0);
    return std::round(value * 86400.0);
}

int16_t CompareDates(double a, double b)
{
    const double difference = DateSeconds(a) - DateSeconds(b);
    if (difference == 0)
        return 0;
    return difference > 0 ? 1 : -1;
}

} // namespace orvi
