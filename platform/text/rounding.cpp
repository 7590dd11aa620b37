/*
 * Converts doubles to whole numbers by rounding ties to the even neighbour; the optional variants
 * answer nothing when the rounded value is out of range, and the clamping variants saturate at the
 * type's limits instead.
 */
#include "platform/text/rounding.h"

#include <cmath>
#include <limits>

namespace zv {

double roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1;
    // A tie keeps the even neighbour: -2.5 has lower -3, fmod gives -1, so the answer is -2.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

namespace {
template <typename T> std::optional<T> roundTo(double value)
{
    const double r = roundHalfEven(value);
    // The range is checked after rounding: 32767.5 rounds to 32768, above the int16 maximum, so
    // nothing is returned.
    if (!std::isfinite(r) || r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return T(r);
}

template <typename T> T clampTo(double value)
{
    // NaN gives 0, while infinities clamp to the type's ends.
    if (std::isnan(value))
        return 0;
    const double r = roundHalfEven(value);
    if (r <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (r >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(r);
}
} // namespace

std::optional<int16_t> roundToInt16(double value)
{
    return roundTo<int16_t>(value);
}

std::optional<int32_t> roundToInt32(double value)
{
    return roundTo<int32_t>(value);
}

int16_t clampToInt16(double value)
{
    return clampTo<int16_t>(value);
}

int32_t clampToInt32(double value)
{
    return clampTo<int32_t>(value);
}

} // namespace zv
