#include "engine/drawingsurface.h"
#include "engine/fastpainter_image.h"
#include "engine/imagecanvas.h"
#include "engine/modpaintpellumara.h"
#include "engine/stylelevel.h"

#include <QImage>

#include <benchmark/benchmark.h>
#if defined(PELLUMARA_X86_LOOPS)
#include <immintrin.h>
#endif

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The painter against the memory limit of its image (filling it with one
// colour) and against a painter that sets one QImage pixel per point, all on
// one thread, at full-HD and 4K sizes.
namespace {

using modPaintPellumara::fast::Variant;

struct Size
{
    int width;
    int height;
};

struct Combination
{
    std::int16_t red;
    std::int16_t green;
    std::int16_t blue;
};

const Size sizes[] = { { 1920, 1080 }, { 3840, 2160 } };
const Combination combinations[] = { { 1, 1, 1 }, { 3, 4, 7 }, { 5, 6, 7 } };

std::string sizeName(Size size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string serial(Combination c)
{
    return std::to_string(c.red) + std::to_string(c.green) + std::to_string(c.blue);
}

std::string joined(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (const std::string_view part : parts)
        text += part;
    return text;
}

void countPixels(benchmark::State& state, Size size)
{
    const auto pixels = static_cast<std::int64_t>(size.width) * size.height;
    state.SetItemsProcessed(state.iterations() * pixels);
    state.SetBytesProcessed(state.iterations() * pixels * 4);
}

void fill(benchmark::State& state, Size size)
{
    QImage image(size.width, size.height, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(qRgb(12, 34, 56));
        benchmark::DoNotOptimize(image.bits());
        benchmark::ClobberMemory();
    }
    countPixels(state, size);
}

// What the program runs: dispatch, tables and the best pixel loop, into a
// surface that offers its image as the render window's picture does.
void paintCombination(benchmark::State& state, Size size, Combination c)
{
    ImageCanvas canvas(QSize(size.width, size.height));
    for (auto _ : state) {
        modPaintPellumara::PaintCombination(canvas, 1, c.red, c.green, c.blue);
        benchmark::DoNotOptimize(canvas.image().constBits());
        benchmark::ClobberMemory();
    }
    countPixels(state, size);
}

// Qt's AVX2 fill leaves the upper halves of the vector registers in use, and
// until they are cleared every SSE2 instruction after it waits on them. A
// processor without AVX2, the only one that runs the SSE2 loop, never sees
// that, so it is cleared before the SSE2 loop is measured; the portable loop,
// which the compiler builds from SSE2 instructions on x86-64, likewise.
#if defined(PELLUMARA_X86_LOOPS)
__attribute__((target("avx"))) void clearUpperVectorHalves()
{
    _mm256_zeroupper();
}
#endif

void prepareVectorRegisters(Variant variant)
{
#if defined(PELLUMARA_X86_LOOPS)
    if (variant != Variant::Avx2 && __builtin_cpu_supports("avx"))
        clearUpperVectorHalves();
#else
    static_cast<void>(variant);
#endif
}

void fastPainter(benchmark::State& state, Variant variant, Size size, Combination c)
{
    if (!modPaintPellumara::fast::variantSupported(variant)) {
        state.SkipWithError("the processor lacks these instructions");
        return;
    }
    prepareVectorRegisters(variant);
    QImage image(size.width, size.height, QImage::Format_RGB32);
    for (auto _ : state) {
        modPaintPellumara::fast::paintImage(image, size.width, size.height, c.red, c.green, c.blue,
            variant);
        benchmark::DoNotOptimize(image.bits());
        benchmark::ClobberMemory();
    }
    countPixels(state, size);
}

// The point-by-point painter's loops and formulas with one
// QImage::setPixel() per point.
void naivePainter(benchmark::State& state, Size size, Combination c)
{
    QImage image(size.width, size.height, QImage::Format_RGB32);
    for (auto _ : state) {
        for (std::int32_t x = 1; x <= size.width + 1; ++x) {
            for (std::int32_t y = 1; y <= size.height + 1; ++y) {
                const float u = modPaintPellumara::relativePosition(x, size.width);
                const float v = modPaintPellumara::relativePosition(y, size.height);
                const std::uint32_t colour
                    = modPaintPellumara::packColour(modPaintPellumara::styleLevelAt(c.red, u, v),
                        modPaintPellumara::styleLevelAt(c.green, u, v),
                        modPaintPellumara::styleLevelAt(c.blue, u, v));
                if (x <= size.width && y <= size.height)
                    image.setPixel(x - 1, y - 1, rgbFromColour(colour));
            }
        }
        benchmark::DoNotOptimize(image.bits());
        benchmark::ClobberMemory();
    }
    countPixels(state, size);
}

void registerBenchmarks()
{
    for (const Size size : sizes) {
        const std::string at = sizeName(size);
        benchmark::RegisterBenchmark(joined({ "fill/", at }).c_str(), fill, size)
            ->Unit(benchmark::kMillisecond);
        for (const Combination c : combinations) {
            const std::string name = joined({ serial(c), "/", at });
            benchmark::RegisterBenchmark(joined({ "PaintCombination/", name }).c_str(),
                paintCombination, size, c)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(joined({ "fast_portable/", name }).c_str(), fastPainter,
                Variant::Portable, size, c)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(joined({ "fast_sse2/", name }).c_str(), fastPainter,
                Variant::Sse2, size, c)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(joined({ "fast_avx2/", name }).c_str(), fastPainter,
                Variant::Avx2, size, c)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(joined({ "naive_setPixel/", name }).c_str(), naivePainter,
                size, c)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
