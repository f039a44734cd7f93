#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// The painter's fast path: writes a combination straight into an RGB32
// image's scanlines, pixel for pixel what the point-by-point painter sets
// with step 1. modPaintPellumara decides when to use it.
namespace modPaintPellumara::fast {

// The builds of the pixel loop. The portable one is plain C++ and runs on
// every processor; the others exist only on x86-64, where SSE2 is part of
// every processor and AVX2 is used only where the processor has it.
enum class Variant { Portable, Sse2, Avx2 };

// Images larger than this, beyond the caches of most processors, are written
// with stores that bypass the caches instead of reading every line first.
inline constexpr std::ptrdiff_t streamingBytes = std::ptrdiff_t { 16 } * 1024 * 1024;

bool variantSupported(Variant variant);
Variant bestVariant();

// area.width by area.height RGB32 pixels, area.stride pixels from one row's
// start to the next.
struct PixelArea
{
    std::uint32_t* pixels = nullptr;
    std::ptrdiff_t stride = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Paints the points (x - 1, y - 1) for x = 1 .. width + 1, y = 1 .. height + 1
// of a surface whose rounded scale is width by height (both at least 1), as
// far as they fall inside the area. A variant that the processor lacks gives
// way to bestVariant(); every variant paints the same pixels.
// columnDone(x), when given, is called for every x in increasing order, each
// time after column x - 1 has been painted.
void paintPixels(const PixelArea& area, std::int32_t width, std::int32_t height,
    std::int16_t redStyle, std::int16_t greenStyle, std::int16_t blueStyle, Variant variant,
    const std::function<void(std::int32_t x)>& columnDone = {});

// Paints a picture of width by height pixels (both at least 1) a few rows at
// a time into memory of the caller's, so that a picture written to a file
// in bands is never held whole: the pixels of those rows in Format_RGB32,
// the same that paintPixels() gives an area of the picture's size. Copies
// share their tables, and paint() may run on several threads at once.
class RowPainter
{
public:
    RowPainter(std::int32_t width, std::int32_t height, const std::array<std::int16_t, 3>& styles,
        Variant variant = bestVariant());

    std::int32_t width() const;
    std::int32_t height() const;

    // Rows top to top + rows - 1 into pixels, stride pixels from one row's
    // start to the next.
    void paint(std::int32_t top, std::int32_t rows, std::uint32_t* pixels,
        std::ptrdiff_t stride) const;

private:
    struct Data;
    std::shared_ptr<const Data> m_data;
};

} // namespace modPaintPellumara::fast
