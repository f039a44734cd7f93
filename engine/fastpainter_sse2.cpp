/*
 * Supplies the shared kernel with SSE2 operations, so that one dispatchBand call paints a band
 * with two levels per register and four pixels per store.
 */
#include "engine/fastpainter_kernel.h"

#include <emmintrin.h>

namespace modPaintPellumara::fast {
namespace {

// Two doubles per register: a step of four pixels.
struct Sse2
{
    using Double = __m128d;
    using Pixels = __m128i;
    static constexpr int halfStep = 2;

    static Double load(const double* values) { return _mm_loadu_pd(values); }
    static Double broadcast(double value) { return _mm_set1_pd(value); }
    static Double add(Double a, Double b) { return _mm_add_pd(a, b); }
    static Double sub(Double a, Double b) { return _mm_sub_pd(a, b); }
    static Double mul(Double a, Double b) { return _mm_mul_pd(a, b); }
    // Operand order matters: when the two are equal or either is NaN, the result is b.
    static Double min(Double a, Double b) { return _mm_min_pd(a, b); }
    // -0.0 has only the sign bit set, so and-not clears that bit: -0.25 becomes 0.25.
    static Double abs(Double a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }

    using Lanes = __m128i;
    static Lanes roundToLanes(Double a)
    {
        // The cast reinterprets the sum's bits without converting them, leaving the rounded level
        // in the low bits of each 64-bit lane.
        return _mm_castpd_si128(_mm_add_pd(a, _mm_set1_pd(roundingBias)));
    }
    static Lanes zeroLanes() { return _mm_setzero_si128(); }
    static Lanes orLanes(Lanes a, Lanes b) { return _mm_or_si128(a, b); }
    template<int Shift>
    static Lanes shiftLanes(Lanes a)
    {
        return _mm_slli_epi64(a, Shift);
    }
    static Pixels pack(Lanes low, Lanes high)
    {
        // Keeps 32-bit elements 0 and 2 of each operand, giving low0, low1, high0, high1; the
        // upper halves, which hold the doubles' exponent bits, drop out.
        return _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(low), _mm_castsi128_ps(high), _MM_SHUFFLE(2, 0, 2, 0)));
    }

    static Pixels bitOr(Pixels a, Pixels b) { return _mm_or_si128(a, b); }
    static Pixels broadcastPixels(std::uint32_t bits)
    {
        return _mm_set1_epi32(static_cast<int>(bits));
    }
    static Pixels loadPixels(const std::uint32_t* pixels)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    }
    static void storePixels(std::uint32_t* pixels, Pixels bits)
    {
        // Writes 16 bytes, so four pixels must be writable here, though no alignment is needed.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), bits);
    }
};

} // namespace

std::int32_t paintBandSse2(const Band& band)
{
    return dispatchBand<Sse2>(band);
}

} // namespace modPaintPellumara::fast
