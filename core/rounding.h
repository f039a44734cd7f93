#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace core {

// Every fractional-to-integer conversion in the program rounds to the nearest
// integer and sends halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
// std::nearbyint does exactly that in the default floating-point environment,
// which the program never changes.
inline double roundHalfEven(double value)
{
    return std::nearbyint(value);
}

// The rounded value if it fits the integer type, nothing for NaN and for
// values outside its range.
template<typename Int>
std::optional<Int> roundToInt(double value)
{
    const double rounded = roundHalfEven(value);
    if (!(rounded >= static_cast<double>(std::numeric_limits<Int>::min())
            && rounded <= static_cast<double>(std::numeric_limits<Int>::max())))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

inline std::optional<std::int32_t> roundToInt32(double value)
{
    return roundToInt<std::int32_t>(value);
}

inline std::optional<std::int16_t> roundToInt16(double value)
{
    return roundToInt<std::int16_t>(value);
}

} // namespace core
