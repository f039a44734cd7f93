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
    static Double min(Double a, Double b) { return _mm_min_pd(a, b); }
    static Double abs(Double a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
    // Two levels in the low half.
    static __m128i toInt32(Double a) { return _mm_cvtpd_epi32(a); }
    static Pixels join(__m128i low, __m128i high) { return _mm_unpacklo_epi64(low, high); }

    template<int Shift>
    static Pixels shiftLeft(Pixels a)
    {
        return _mm_slli_epi32(a, Shift);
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
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), bits);
    }
};

} // namespace

std::int32_t paintBandSse2(const Band& band)
{
    return dispatchBand<Sse2>(band);
}

} // namespace modPaintPellumara::fast
