#pragma once

#include "engine/stylelevel.h"

#include <cstddef>
#include <cstdint>

// The fast painter's pixel loop, written once over a small set of vector
// operations and compiled once per instruction set (fastpainter_portable.cpp
// everywhere, fastpainter_sse2.cpp and fastpainter_avx2.cpp on x86-64). Everything here that
// generates code has internal linkage: an inline function shared between translation units built
// with different instruction sets could be merged by the linker into its AVX2 copy and then run on
// a processor without AVX2.
namespace modPaintPellumara::fast {

// One vertical band of the image's drawing area, where u and v are at most 1,
// and the tables its pixels are made of.
struct Band
{
    // The band's pixel in row 0, and the distance in pixels between rows.
    std::uint32_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    // u of each of the band's columns and v of each row, single-precision
    // values held as doubles.
    const double* columnU = nullptr;
    const double* rowV = nullptr;
    // The finished bits of the channels that depend on the column alone or on
    // nothing (with the alpha byte), and of those that depend on the row alone.
    const std::uint32_t* columnBits = nullptr;
    const std::uint32_t* rowBits = nullptr;
    // Red, green, blue: the style of each channel that varies from pixel to
    // pixel (5, 6 or 7), 0 for the others.
    std::int16_t pixelStyles[3] = { 0, 0, 0 };
    // When given, each row is painted here first and then streamed to the
    // image with streamPixels().
    std::uint32_t* rowBuffer = nullptr;
};

// Copies pixels to the image with stores that bypass the caches for every
// whole cache line, so that a picture larger than the caches is written
// without first being read. Where the processor has no such stores it is a
// plain copy, and the painter paints straight into the image instead.
void streamPixels(std::uint32_t* destination, const std::uint32_t* source, std::int32_t count);

// Paint the band's leading columns in whole vector steps and return how many
// columns that is; the caller paints the remaining few.
std::int32_t paintBandPortable(const Band& band);
#if defined(PELLUMARA_X86_LOOPS)
std::int32_t paintBandSse2(const Band& band);
std::int32_t paintBandAvx2(const Band& band);
#endif

// Added to a level from 0 to 2^51, 1.5 * 2^52 leaves it rounded to a whole
// number in the low bits of the sum: the sum's unit in the last place is 1,
// and the addition rounds to the nearest, halves to even, the processor's
// default that the program keeps. One instruction instead of a conversion.
inline constexpr double roundingBias = 6755399441055744.0;

namespace {

// How the loop treats a channel: not per pixel, styles 5 and 6, and style 7
// in three zones of a row. Where u + v, as the formula computes it, stays
// below 1 the level cannot pass 255; where it reaches 1 the level is at
// least 255 and so full. Only the vector step across the border is capped.
enum Channel { None = 0, Difference = 5, Product = 6, Sum = 7, SumBelowOne = 70, SumFull = 71 };

// Whether the loop works the channel's level out pixel by pixel.
constexpr bool computed(int kind)
{
    return kind != None && kind != SumFull;
}

// The formulas of styles 5, 6 and 7 with the same double-precision
// operations, in the same order, as styleLevelAt(). Capping before the
// conversion gives the same level as capping after it, because rounding keeps
// the order and 255 is a whole number.
template<class Ops, int Kind>
typename Ops::Double channelLevel(typename Ops::Double u, typename Ops::Double v)
{
    const auto full = Ops::broadcast(255.0);
    if constexpr (Kind == Difference)
        return Ops::mul(full, Ops::abs(Ops::sub(u, v)));
    else if constexpr (Kind == Product)
        return Ops::mul(Ops::mul(u, v), full);
    else if constexpr (Kind == SumBelowOne)
        return Ops::mul(full, Ops::add(u, v));
    else
        return Ops::min(Ops::mul(full, Ops::add(u, v)), full);
}

// One channel of half a vector step, moved to its place in a QRgb (red at
// bit 16, green at 8, blue at 0), one pixel in the low half of each 64-bit
// lane.
template<class Ops, int Kind, int Shift>
typename Ops::Lanes channelHalf(typename Ops::Lanes bits, typename Ops::Double u,
    typename Ops::Double v)
{
    if constexpr (!computed(Kind)) {
        return bits;
    } else {
        const auto level = Ops::roundToLanes(channelLevel<Ops, Kind>(u, v));
        return Ops::orLanes(bits, Ops::template shiftLanes<Shift>(level));
    }
}

template<class Ops, int Red, int Green, int Blue>
typename Ops::Lanes pixelHalf(typename Ops::Double u, typename Ops::Double v)
{
    auto bits = channelHalf<Ops, Red, 16>(Ops::zeroLanes(), u, v);
    bits = channelHalf<Ops, Green, 8>(bits, u, v);
    return channelHalf<Ops, Blue, 0>(bits, u, v);
}

// The full channels' bits.
template<int Red, int Green, int Blue>
constexpr std::uint32_t fullBits = (Red == SumFull ? 0xFF0000u : 0u)
    | (Green == SumFull ? 0x00FF00u : 0u) | (Blue == SumFull ? 0x0000FFu : 0u);

// Columns first to last - 1 of one row, in whole vector steps.
template<class Ops, int Red, int Green, int Blue>
void paintRun(std::uint32_t* target, const Band& band, std::int32_t first, std::int32_t last,
    typename Ops::Double v, std::uint32_t rowBits)
{
    constexpr int half = Ops::halfStep;
    const auto constantBits = Ops::broadcastPixels(rowBits | fullBits<Red, Green, Blue>);
    for (std::int32_t column = first; column < last; column += 2 * half) {
        auto bits = Ops::bitOr(Ops::loadPixels(band.columnBits + column), constantBits);
        if constexpr (computed(Red) || computed(Green) || computed(Blue)) {
            const auto low = pixelHalf<Ops, Red, Green, Blue>(Ops::load(band.columnU + column), v);
            const auto high
                = pixelHalf<Ops, Red, Green, Blue>(Ops::load(band.columnU + column + half), v);
            bits = Ops::bitOr(bits, Ops::pack(low, high));
        }
        Ops::storePixels(target + column, bits);
    }
}

template<int Kind>
constexpr int belowOne = Kind == Sum ? SumBelowOne : Kind;
template<int Kind>
constexpr int atOne = Kind == Sum ? SumFull : Kind;

// The first of the band's columns where u + v reaches 1; u grows along the
// band, and so does the computed sum.
inline std::int32_t firstColumnAtOne(const Band& band, std::int32_t columns, double v)
{
    std::int32_t low = 0;
    std::int32_t high = columns;
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (band.columnU[middle] + v >= 1.0)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

template<class Ops, int Red, int Green, int Blue>
std::int32_t paintBand(const Band& band)
{
    constexpr std::int32_t step = 2 * Ops::halfStep;
    const std::int32_t columns = band.columns - band.columns % step;
    for (std::int32_t row = 0; row < band.rows; ++row) {
        std::uint32_t* const line = band.pixels + row * band.stride;
        std::uint32_t* const target = band.rowBuffer != nullptr ? band.rowBuffer : line;
        const auto v = Ops::broadcast(band.rowV[row]);
        const std::uint32_t rowBits = band.rowBits[row];
        if constexpr (Red == Sum || Green == Sum || Blue == Sum) {
            const std::int32_t border = firstColumnAtOne(band, columns, band.rowV[row]);
            const std::int32_t below = border - border % step;
            const std::int32_t above = border == below ? below : below + step;
            paintRun<Ops, belowOne<Red>, belowOne<Green>, belowOne<Blue>>(target, band, 0, below, v,
                rowBits);
            paintRun<Ops, Red, Green, Blue>(target, band, below, above, v, rowBits);
            paintRun<Ops, atOne<Red>, atOne<Green>, atOne<Blue>>(target, band, above, columns, v,
                rowBits);
        } else {
            paintRun<Ops, Red, Green, Blue>(target, band, 0, columns, v, rowBits);
        }
        if (band.rowBuffer != nullptr)
            streamPixels(line, band.rowBuffer, columns);
    }
    return columns;
}

// Picks the loop built for the band's per-pixel styles, one channel at a time.
template<class Ops, int... Chosen>
std::int32_t dispatchBand(const Band& band)
{
    if constexpr (sizeof...(Chosen) == 3) {
        return paintBand<Ops, Chosen...>(band);
    } else {
        switch (static_cast<ChannelStyle>(band.pixelStyles[sizeof...(Chosen)])) {
        case ChannelStyle::Difference:
            return dispatchBand<Ops, Chosen..., Difference>(band);
        case ChannelStyle::Product:
            return dispatchBand<Ops, Chosen..., Product>(band);
        case ChannelStyle::Sum:
            return dispatchBand<Ops, Chosen..., Sum>(band);
        default:
            return dispatchBand<Ops, Chosen..., None>(band);
        }
    }
}

} // namespace
} // namespace modPaintPellumara::fast
