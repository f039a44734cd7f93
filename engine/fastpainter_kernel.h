#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

// The fast painter's pixel loop, written once over a small set of vector
// operations and compiled once per instruction set (fastpainter_sse2.cpp,
// fastpainter_avx2.cpp). Everything here that generates code has internal
// linkage: an inline function shared between translation units built with
// different instruction sets could be merged by the linker into its AVX2
// copy and then run on a processor without AVX2.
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
};

// Paint the band's leading columns in whole vector steps and return how many
// columns that is; the caller paints the remaining few.
std::int32_t paintBandSse2(const Band& band);
std::int32_t paintBandAvx2(const Band& band);

namespace {

// The formulas of styles 5, 6 and 7 with the same double-precision
// operations, in the same order, as styleLevelAt().
template<class Ops, int Style>
typename Ops::Double styleLevel(typename Ops::Double u, typename Ops::Double v)
{
    const auto full = Ops::broadcast(255.0);
    if constexpr (Style == 5)
        return Ops::mul(full, Ops::abs(Ops::sub(u, v)));
    else if constexpr (Style == 6)
        return Ops::mul(Ops::mul(u, v), full);
    else
        return Ops::mul(full, Ops::add(u, v));
}

// The level as the packing takes it. With u and v at most 1 only style 7 can
// pass 255. Capping before the conversion gives the same level as capping
// after it, because rounding keeps the order and 255 is a whole number.
template<class Ops, int Style>
typename Ops::Double cappedLevel(typename Ops::Double u, typename Ops::Double v)
{
    if constexpr (Style == 7)
        return Ops::min(styleLevel<Ops, Style>(u, v), Ops::broadcast(255.0));
    else
        return styleLevel<Ops, Style>(u, v);
}

// One channel of a vector step of pixels, moved to its place in the pixel.
// The conversion rounds halves to even, the processor's default that the
// program keeps.
template<class Ops, int Style, int Shift>
typename Ops::Pixels channelBits(typename Ops::Double u0, typename Ops::Double u1, typename Ops::Double v)
{
    const auto low = Ops::toInt32(cappedLevel<Ops, Style>(u0, v));
    const auto high = Ops::toInt32(cappedLevel<Ops, Style>(u1, v));
    return Ops::template shiftLeft<Shift>(Ops::join(low, high));
}

template<class Ops, int Red, int Green, int Blue>
std::int32_t paintBand(const Band& band)
{
    constexpr int half = Ops::halfStep;
    const std::int32_t columns = band.columns - band.columns % (2 * half);
    for (std::int32_t row = 0; row < band.rows; ++row) {
        std::uint32_t* line = band.pixels + row * band.stride;
        const auto v = Ops::broadcast(band.rowV[row]);
        const auto rowBits = Ops::broadcastPixels(band.rowBits[row]);
        for (std::int32_t column = 0; column < columns; column += 2 * half) {
            const auto u0 = Ops::load(band.columnU + column);
            const auto u1 = Ops::load(band.columnU + column + half);
            auto bits = Ops::bitOr(Ops::loadPixels(band.columnBits + column), rowBits);
            if constexpr (Red != 0)
                bits = Ops::bitOr(bits, channelBits<Ops, Red, 16>(u0, u1, v));
            if constexpr (Green != 0)
                bits = Ops::bitOr(bits, channelBits<Ops, Green, 8>(u0, u1, v));
            if constexpr (Blue != 0)
                bits = Ops::bitOr(bits, channelBits<Ops, Blue, 0>(u0, u1, v));
            Ops::storePixels(line + column, bits);
        }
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
        switch (band.pixelStyles[sizeof...(Chosen)]) {
        case 5:
            return dispatchBand<Ops, Chosen..., 5>(band);
        case 6:
            return dispatchBand<Ops, Chosen..., 6>(band);
        case 7:
            return dispatchBand<Ops, Chosen..., 7>(band);
        default:
            return dispatchBand<Ops, Chosen..., 0>(band);
        }
    }
}

} // namespace
} // namespace modPaintPellumara::fast
