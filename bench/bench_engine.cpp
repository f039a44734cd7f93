#include "engine/drawingsurface.h"
#include "engine/fastpainter.h"
#include "engine/modpaintpellumara.h"
#include "engine/stylelevel.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The painter against the memory limit of its image (filling it with one
// colour) and against a painter that sets one QImage pixel per point, all on
// one thread, at full-HD and 4K sizes.
namespace {

using modPaintPellumara::fast::Variant;

// The surface the render window paints: one that offers its RGB32 image.
class ImageSurface : public DrawingSurface
{
public:
    ImageSurface(int width, int height)
        : m_image(width, height, QImage::Format_RGB32)
    {
        m_image.fill(0u);
    }

    float scaleWidth() const override { return static_cast<float>(m_image.width()); }
    float scaleHeight() const override { return static_cast<float>(m_image.height()); }
    void clear() override { m_image.fill(0u); }
    void setPoint(int x, int y, std::uint32_t colour) override
    {
        if (x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height())
            m_image.setPixel(x, y, rgbFromColour(colour));
    }
    QImage* backingImage() override { return &m_image; }

    QImage& image() { return m_image; }

private:
    QImage m_image;
};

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

// What the program runs: dispatch, tables and the best pixel loop.
void paintCombination(benchmark::State& state, Size size, Combination c)
{
    ImageSurface surface(size.width, size.height);
    for (auto _ : state) {
        modPaintPellumara::PaintCombination(surface, 1, c.red, c.green, c.blue);
        benchmark::DoNotOptimize(surface.image().bits());
        benchmark::ClobberMemory();
    }
    countPixels(state, size);
}

void fastPainter(benchmark::State& state, Variant variant, Size size, Combination c)
{
    if (!modPaintPellumara::fast::variantSupported(variant)) {
        state.SkipWithError("the processor lacks these instructions");
        return;
    }
    QImage image(size.width, size.height, QImage::Format_RGB32);
    for (auto _ : state) {
        modPaintPellumara::fast::paintImage(
            image, size.width, size.height, c.red, c.green, c.blue, variant);
        benchmark::DoNotOptimize(image.bits());
        benchmark::ClobberMemory();
    }
    countPixels(state, size);
}

// The definition's loops and formulas with one QImage::setPixel() per point.
void naivePainter(benchmark::State& state, Size size, Combination c)
{
    QImage image(size.width, size.height, QImage::Format_RGB32);
    for (auto _ : state) {
        for (std::int32_t x = 1; x <= size.width + 1; ++x) {
            for (std::int32_t y = 1; y <= size.height + 1; ++y) {
                const float u = modPaintPellumara::relativePosition(x, size.width);
                const float v = modPaintPellumara::relativePosition(y, size.height);
                const std::uint32_t colour = modPaintPellumara::packColour(
                    modPaintPellumara::styleLevelAt(c.red, u, v),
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
            benchmark::RegisterBenchmark(
                joined({ "PaintCombination/", name }).c_str(), paintCombination, size, c)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                joined({ "fast_sse2/", name }).c_str(), fastPainter, Variant::Sse2, size, c)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                joined({ "fast_avx2/", name }).c_str(), fastPainter, Variant::Avx2, size, c)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                joined({ "naive_setPixel/", name }).c_str(), naivePainter, size, c)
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
