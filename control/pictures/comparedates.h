#pragma once
// Three-way comparison of two date values (days since 1899-12-30) to the second.

#include "control/base/orviexport.h"
#include <cstdint>

namespace orvi {

// 0 when a and b fall in the same second, 1 when a is later, -1 when a is earlier. Each date
// is taken to its nearest second first.
ORVI_EXPORT int16_t CompareDates(double a, double b);
// The date taken to its nearest second on one continuous scale: CompareDates(a, b) is the
// sign of DateSeconds(a) - DateSeconds(b), so a sort of many dates takes each one once.
ORVI_EXPORT double DateSeconds(double value);

} // namespace orvi
