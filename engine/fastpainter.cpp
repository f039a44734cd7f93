#include "engine/fastpainter.h"

#include "core/workthreads.h"
#include "engine/fastpainter_kernel.h"
#include "engine/stylelevel.h"

#if defined(PELLUMARA_X86_LOOPS)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

namespace modPaintPellumara::fast {
namespace {

// Bands are painted row by row, and progress is reported after each band.
// A band this wide keeps its tables in the first-level cache and still gives
// a full-screen render several reports; its width is a whole number of
// vector steps. Wider bands write memory faster, narrower ones report more
// often (bench/README.md).
constexpr std::int32_t bandColumns = 640;

// Only x86-64 streams large images to memory past the caches; elsewhere a
// row buffer would be one more copy of every pixel.
#if defined(PELLUMARA_X86_LOOPS)
constexpr bool streamingStores = true;
#else
constexpr bool streamingStores = false;
#endif

using BandPainter = std::int32_t (*)(const Band&);

BandPainter bandPainter(Variant variant)
{
    switch (variant) {
#if defined(PELLUMARA_X86_LOOPS)
    case Variant::Sse2:
        return paintBandSse2;
    case Variant::Avx2:
        return paintBandAvx2;
#endif
    default:
        return paintBandPortable;
    }
}

// What a channel's level depends on.
enum class Dependence { Nothing, Column, Row, Pixel };

Dependence dependenceOf(std::int16_t style)
{
    switch (static_cast<ChannelStyle>(style)) {
    case ChannelStyle::Across:
        return Dependence::Column;
    case ChannelStyle::Down:
        return Dependence::Row;
    case ChannelStyle::Difference:
    case ChannelStyle::Product:
    case ChannelStyle::Sum:
        return Dependence::Pixel;
    default:
        return Dependence::Nothing;
    }
}

std::uint32_t pixelOf(std::int16_t red, std::int16_t green, std::int16_t blue)
{
    return rgb32FromColour(packColour(red, green, blue));
}

// The pixel with only the channels whose level depends on what is wanted;
// the others are left at 0 for the pixel loop to fill in.
template<class Wanted>
std::uint32_t partialPixel(const std::array<std::int16_t, 3>& styles, Wanted wanted, float u,
    float v)
{
    std::array<std::int16_t, 3> levels {};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        if (wanted(dependenceOf(styles[channel])))
            levels[channel] = styleLevelAt(styles[channel], u, v);
    }
    return pixelOf(levels[0], levels[1], levels[2]);
}

struct Tables
{
    std::vector<double> columnU;
    std::vector<std::uint32_t> columnBits;
    std::vector<double> rowV;
    std::vector<std::uint32_t> rowBits;
};

// The channels that do not vary along a column come from the column alone,
// those that vary only along it from the row alone; styleLevelAt() gives them,
// so these tables hold the point-by-point painter's values.
Tables makeTables(const std::array<std::int16_t, 3>& styles, std::int32_t width,
    std::int32_t height, std::int32_t columns, std::int32_t rows)
{
    Tables tables;
    tables.columnU.reserve(static_cast<std::size_t>(columns));
    tables.columnBits.reserve(static_cast<std::size_t>(columns));
    tables.rowV.reserve(static_cast<std::size_t>(rows));
    tables.rowBits.reserve(static_cast<std::size_t>(rows));
    for (std::int32_t column = 0; column < columns; ++column) {
        const float u = relativePosition(column + 1, width);
        tables.columnU.push_back(u);
        tables.columnBits.push_back(partialPixel(
            styles,
            [](Dependence dependence) {
                return dependence == Dependence::Nothing || dependence == Dependence::Column;
            },
            u, 0.0f));
    }
    for (std::int32_t row = 0; row < rows; ++row) {
        const float v = relativePosition(row + 1, height);
        tables.rowV.push_back(v);
        tables.rowBits.push_back(partialPixel(
            styles, [](Dependence dependence) { return dependence == Dependence::Row; }, 0.0f, v));
    }
    return tables;
}

// Where the painter writes and what it writes there: pixels holds the row
// firstRow of the picture.
struct Canvas
{
    std::uint32_t* pixels;
    std::ptrdiff_t stride;
    const Tables& tables;
    std::array<std::int16_t, 3> styles;
    std::int32_t firstRow = 0;
};

// The few points the vector loop leaves, straight from the point-by-point
// painter's formulas: columns first to last - 1 of rows top to bottom - 1.
void paintPoints(const Canvas& canvas, std::int32_t first, std::int32_t last, std::int32_t top,
    std::int32_t bottom)
{
    for (std::int32_t row = top; row < bottom; ++row) {
        std::uint32_t* line = canvas.pixels + (row - canvas.firstRow) * canvas.stride;
        const auto v = static_cast<float>(canvas.tables.rowV[static_cast<std::size_t>(row)]);
        for (std::int32_t column = first; column < last; ++column) {
            const auto u
                = static_cast<float>(canvas.tables.columnU[static_cast<std::size_t>(column)]);
            line[column] = pixelOf(styleLevelAt(canvas.styles[0], u, v),
                styleLevelAt(canvas.styles[1], u, v), styleLevelAt(canvas.styles[2], u, v));
        }
    }
}

// Large images are painted by a few threads, each taking some of a band's
// rows: the band is finished, and its progress reported, when all are done.
int paintThreads()
{
    static const int count = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
        core::sharedWorkThreads);
    return count;
}

// The rows top to bottom - 1 of one band.
struct Slice
{
    const Canvas& canvas;
    Band band;
    BandPainter paintBand;
    std::int32_t first;
    std::int32_t last;
    bool streaming;
};

void paintSlice(Slice slice, std::int32_t top, std::int32_t bottom)
{
    Band& band = slice.band;
    band.pixels += top * band.stride;
    band.rows = bottom - top;
    band.rowV += top;
    band.rowBits += top;
    std::vector<std::uint32_t> rowBuffer;
    if (slice.streaming && streamingStores) {
        rowBuffer.resize(bandColumns);
        band.rowBuffer = rowBuffer.data();
    }
    const std::int32_t vectorLast = slice.first + slice.paintBand(band);
    paintPoints(slice.canvas, vectorLast, slice.last, top, bottom);
#if defined(PELLUMARA_X86_LOOPS)
    // Streamed pixels take their place among other stores only after a fence.
    if (band.rowBuffer != nullptr)
        _mm_sfence();
#endif
}

// Rows 0 to rows - 1 of a band, split between the threads. A thread that
// cannot be started leaves its rows to this one.
void paintInSlices(const Slice& slice, std::int32_t rows, int threads)
{
    std::vector<std::future<void>> helpers;
    std::vector<std::pair<std::int32_t, std::int32_t>> leftOver;
    const auto bounds = [&](int index) {
        return static_cast<std::int32_t>(std::int64_t { rows } * index / threads);
    };
    for (int index = 1; index < threads; ++index) {
        const std::int32_t top = bounds(index);
        const std::int32_t bottom = bounds(index + 1);
        try {
            helpers.push_back(std::async(std::launch::async, paintSlice, slice, top, bottom));
        } catch (const std::system_error&) {
            leftOver.emplace_back(top, bottom);
        }
    }
    paintSlice(slice, 0, bounds(1));
    for (const auto& [top, bottom] : leftOver)
        paintSlice(slice, top, bottom);
    for (std::future<void>& helper : helpers)
        helper.get();
}

// The band's per-pixel styles: those whose level varies from pixel to pixel.
Band bandFor(const std::array<std::int16_t, 3>& styles)
{
    Band band;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const bool perPixel = dependenceOf(styles[channel]) == Dependence::Pixel;
        band.pixelStyles[channel] = perPixel ? styles[channel] : std::int16_t { 0 };
    }
    return band;
}

} // namespace

// Whole 64-byte cache lines are streamed; the part lines at either end,
// shared with the neighbouring bands, are stored as usual. RGB32 scanlines
// are aligned to whole pixels, so the first whole line starts a whole number
// of pixels in.
#if defined(PELLUMARA_X86_LOOPS)
void streamPixels(std::uint32_t* destination, const std::uint32_t* source, std::int32_t count)
{
    constexpr std::uintptr_t lineBytes = 64;
    constexpr std::int32_t linePixels = lineBytes / sizeof(std::uint32_t);
    const auto address = reinterpret_cast<std::uintptr_t>(destination);
    const auto lead = static_cast<std::int32_t>(
        (lineBytes - address % lineBytes) % lineBytes / sizeof(std::uint32_t));
    const std::int32_t first = std::min(count, lead);
    const std::int32_t last = first + (count - first) / linePixels * linePixels;
    std::copy(source, source + first, destination);
    for (std::int32_t pixel = first; pixel < last; pixel += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + pixel));
        _mm_stream_si128(reinterpret_cast<__m128i*>(destination + pixel), pixels);
    }
    std::copy(source + last, source + count, destination + last);
}
#else
void streamPixels(std::uint32_t* destination, const std::uint32_t* source, std::int32_t count)
{
    std::copy(source, source + count, destination);
}
#endif

bool variantSupported(Variant variant)
{
    switch (variant) {
#if defined(PELLUMARA_X86_LOOPS)
    case Variant::Portable:
    case Variant::Sse2:
        return true;
    case Variant::Avx2:
        return __builtin_cpu_supports("avx2");
#else
    case Variant::Portable:
        return true;
    case Variant::Sse2:
    case Variant::Avx2:
        return false;
#endif
    }
    return false;
}

Variant bestVariant()
{
    static const Variant best = [] {
        for (const Variant variant : { Variant::Avx2, Variant::Sse2 }) {
            if (variantSupported(variant))
                return variant;
        }
        return Variant::Portable;
    }();
    return best;
}

struct RowPainter::Data
{
    std::array<std::int16_t, 3> styles;
    std::int32_t width;
    std::int32_t height;
    Tables tables;
    BandPainter paintBand;
};

RowPainter::RowPainter(std::int32_t width, std::int32_t height,
    const std::array<std::int16_t, 3>& styles, Variant variant)
    : m_data(std::make_shared<const Data>(
        Data { styles, width, height, makeTables(styles, width, height, width, height),
            bandPainter(variantSupported(variant) ? variant : bestVariant()) }))
{
}

std::int32_t RowPainter::width() const
{
    return m_data->width;
}

std::int32_t RowPainter::height() const
{
    return m_data->height;
}

void RowPainter::paint(std::int32_t top, std::int32_t rows, std::uint32_t* pixels,
    std::ptrdiff_t stride) const
{
    const Data& data = *m_data;
    const Canvas canvas { pixels, stride, data.tables, data.styles, top };
    Band band = bandFor(data.styles);
    band.stride = stride;
    band.rows = rows;
    band.rowV = data.tables.rowV.data() + top;
    band.rowBits = data.tables.rowBits.data() + top;
    for (std::int32_t first = 0; first < data.width; first += bandColumns) {
        const std::int32_t last = std::min(first + bandColumns, data.width);
        band.pixels = pixels + first;
        band.columns = last - first;
        band.columnU = data.tables.columnU.data() + first;
        band.columnBits = data.tables.columnBits.data() + first;
        const std::int32_t vectorLast = first + data.paintBand(band);
        paintPoints(canvas, vectorLast, last, top, top + rows);
    }
}

void paintPixels(const PixelArea& area, std::int32_t width, std::int32_t height,
    std::int16_t redStyle, std::int16_t greenStyle, std::int16_t blueStyle, Variant variant,
    const std::function<void(std::int32_t x)>& columnDone)
{
    const std::array<std::int16_t, 3> styles { redStyle, greenStyle, blueStyle };
    // The point-by-point painter's points beyond the image are ignored by the
    // surface.
    const std::int32_t columns = std::min(width + 1, area.width);
    const std::int32_t rows = std::min(height + 1, area.height);
    // The vector loop keeps to the drawing area, where u and v are at most 1;
    // the extra column and row, when the image reaches them, go point by point.
    const std::int32_t vectorColumns = std::min(width, columns);
    const std::int32_t vectorRows = std::min(height, rows);
    const Tables tables = makeTables(styles, width, height, columns, rows);
    const Canvas canvas { area.pixels, area.stride, tables, styles };
    const BandPainter paintBand = bandPainter(variantSupported(variant) ? variant : bestVariant());

    Band band = bandFor(styles);
    band.stride = canvas.stride;
    band.rows = vectorRows;
    band.rowV = tables.rowV.data();
    band.rowBits = tables.rowBits.data();

    const bool streaming
        = std::ptrdiff_t { area.height } * area.stride * std::ptrdiff_t { sizeof(std::uint32_t) }
        > streamingBytes;
    const int threads = streaming ? paintThreads() : 1;
    for (std::int32_t first = 0; first < width + 1; first += bandColumns) {
        const std::int32_t end = std::min(first + bandColumns, width + 1);
        const std::int32_t last = std::min(end, columns);
        if (first < last) {
            band.pixels = canvas.pixels + first;
            band.columns = std::max(std::min(end, vectorColumns) - first, 0);
            band.columnU = tables.columnU.data() + first;
            band.columnBits = tables.columnBits.data() + first;
            const Slice whole { canvas, band, paintBand, first, last, streaming };
            paintInSlices(whole, vectorRows, threads);
            paintPoints(canvas, first, last, vectorRows, rows);
        }
        if (columnDone) {
            for (std::int32_t x = first + 1; x <= end; ++x)
                columnDone(x);
        }
    }
}

} // namespace modPaintPellumara::fast
