#pragma once

#include "core/rounding.h"

#include <cmath>
#include <cstdint>

namespace modPaintPellumara {

// The seven channel styles, by the level each gives at (u, v); a channel in
// any other style is off.
enum class ChannelStyle : std::int16_t {
    Off = 1,
    Full = 2, // 255
    Across = 3, // 255 u
    Down = 4, // 255 v
    Difference = 5, // 255 |u - v|
    Product = 6, // 255 u v
    Sum = 7, // 255 (u + v)
};

// The channel level of a style at the relative position (u, v). Each formula
// runs in double precision on the single-precision u and v and is rounded
// straight to an integer, halves to even. Styles other than 1 to 7 are off.
inline std::int16_t styleLevelAt(std::int16_t style, float u, float v)
{
    const double du = u;
    const double dv = v;
    double level = 0.0;
    switch (static_cast<ChannelStyle>(style)) {
    case ChannelStyle::Full:
        level = 255.0;
        break;
    case ChannelStyle::Across:
        level = 255.0 * du;
        break;
    case ChannelStyle::Down:
        level = 255.0 * dv;
        break;
    case ChannelStyle::Difference:
        level = 255.0 * std::fabs(du - dv);
        break;
    case ChannelStyle::Product:
        level = du * dv * 255.0;
        break;
    case ChannelStyle::Sum:
        level = 255.0 * (du + dv);
        break;
    default:
        break;
    }
    return static_cast<std::int16_t>(core::roundHalfEven(level));
}

// Levels above 255 count as full strength.
inline std::uint32_t packColour(std::int16_t red, std::int16_t green, std::int16_t blue)
{
    auto clamp
        = [](std::int16_t level) { return static_cast<std::uint32_t>(level > 255 ? 255 : level); };
    return clamp(red) + 256u * clamp(green) + 65536u * clamp(blue);
}

// A packed colour as an opaque RGB32 pixel, the value Qt's qRgb() gives.
inline constexpr std::uint32_t rgb32FromColour(std::uint32_t colour)
{
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// The relative position of column or row n (counted from 1) on an axis of
// the given length: divided in double precision, kept in single precision.
inline float relativePosition(std::int32_t n, std::int32_t length)
{
    return static_cast<float>(static_cast<double>(n) / static_cast<double>(length));
}

} // namespace modPaintPellumara
