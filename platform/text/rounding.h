#pragma once
// Conversion of computed values to whole numbers: to the nearest whole number, a half
// going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), as every such
// conversion of the program does.

#include <cstdint>
#include <optional>

namespace zv {

double roundHalfEven(double value);

// The rounded value when it fits the type; nothing when it does not or is not finite.
std::optional<int16_t> roundToInt16(double value);
std::optional<int32_t> roundToInt32(double value);

// The rounded value limited to the type's range (fields that keep their width on disk).
int16_t clampToInt16(double value);
int32_t clampToInt32(double value);

} // namespace zv
