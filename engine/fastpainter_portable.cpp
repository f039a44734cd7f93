#include "engine/fastpainter_kernel.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace modPaintPellumara::fast {
namespace {

// One double at a time, in plain C++ for every processor: a step of two
// pixels. Each level sits in the low bits of a 64-bit word, as in one lane of
// the vector loops, so the kernel's arithmetic is the same bit for bit.
struct Portable
{
    using Double = double;
    using Lanes = std::uint64_t;
    static constexpr int halfStep = 1;

    struct Pixels
    {
        std::uint32_t first;
        std::uint32_t second;
    };

    static Double load(const double* values) { return *values; }
    static Double broadcast(double value) { return value; }
    static Double add(Double a, Double b) { return a + b; }
    static Double sub(Double a, Double b) { return a - b; }
    static Double mul(Double a, Double b) { return a * b; }
    // As the vector minimum: the second operand unless the first is smaller.
    static Double min(Double a, Double b) { return a < b ? a : b; }
    static Double abs(Double a) { return std::fabs(a); }

    static Lanes roundToLanes(Double a) { return std::bit_cast<Lanes>(a + roundingBias); }
    static Lanes zeroLanes() { return 0; }
    static Lanes orLanes(Lanes a, Lanes b) { return a | b; }
    template<int Shift>
    static Lanes shiftLanes(Lanes a)
    {
        return a << Shift;
    }
    static Pixels pack(Lanes low, Lanes high)
    {
        return { static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(high) };
    }

    static Pixels bitOr(Pixels a, Pixels b) { return { a.first | b.first, a.second | b.second }; }
    static Pixels broadcastPixels(std::uint32_t bits) { return { bits, bits }; }
    static Pixels loadPixels(const std::uint32_t* pixels) { return { pixels[0], pixels[1] }; }
    static void storePixels(std::uint32_t* pixels, Pixels bits)
    {
        pixels[0] = bits.first;
        pixels[1] = bits.second;
    }
};

} // namespace

std::int32_t paintBandPortable(const Band& band)
{
    return dispatchBand<Portable>(band);
}

} // namespace modPaintPellumara::fast
