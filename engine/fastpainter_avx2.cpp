// Built with -mavx2 and called only where the processor has AVX2. Not with
// fused multiply-add: it would round differently from the point-by-point
// painter.
#include "engine/fastpainter_kernel.h"

#include <immintrin.h>

namespace modPaintPellumara::fast {
namespace {

// Four doubles per register: a step of eight pixels.
struct Avx2
{
    using Double = __m256d;
    using Pixels = __m256i;
    static constexpr int halfStep = 4;

    static Double load(const double* values) { return _mm256_loadu_pd(values); }
    static Double broadcast(double value) { return _mm256_set1_pd(value); }
    static Double add(Double a, Double b) { return _mm256_add_pd(a, b); }
    static Double sub(Double a, Double b) { return _mm256_sub_pd(a, b); }
    static Double mul(Double a, Double b) { return _mm256_mul_pd(a, b); }
    static Double min(Double a, Double b) { return _mm256_min_pd(a, b); }
    static Double abs(Double a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }

    using Lanes = __m256i;
    static Lanes roundToLanes(Double a)
    {
        return _mm256_castpd_si256(_mm256_add_pd(a, _mm256_set1_pd(roundingBias)));
    }
    static Lanes zeroLanes() { return _mm256_setzero_si256(); }
    static Lanes orLanes(Lanes a, Lanes b) { return _mm256_or_si256(a, b); }
    template<int Shift>
    static Lanes shiftLanes(Lanes a)
    {
        return _mm256_slli_epi64(a, Shift);
    }
    // The shuffle leaves the pixels in the order 0 1 4 5 2 3 6 7.
    static Pixels pack(Lanes low, Lanes high)
    {
        const __m256 pairs = _mm256_shuffle_ps(_mm256_castsi256_ps(low), _mm256_castsi256_ps(high),
            _MM_SHUFFLE(2, 0, 2, 0));
        return _mm256_permute4x64_epi64(_mm256_castps_si256(pairs), _MM_SHUFFLE(3, 1, 2, 0));
    }

    static Pixels bitOr(Pixels a, Pixels b) { return _mm256_or_si256(a, b); }
    static Pixels broadcastPixels(std::uint32_t bits)
    {
        return _mm256_set1_epi32(static_cast<int>(bits));
    }
    static Pixels loadPixels(const std::uint32_t* pixels)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    }
    static void storePixels(std::uint32_t* pixels, Pixels bits)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), bits);
    }
};

} // namespace

std::int32_t paintBandAvx2(const Band& band)
{
    return dispatchBand<Avx2>(band);
}

} // namespace modPaintPellumara::fast
