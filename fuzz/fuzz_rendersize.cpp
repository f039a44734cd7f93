// The road from the two typed sizes to a render: the size dialog stores
// rendersize::typedSize() of each text as it changes and checks
// rendersize::problem() of the texts' values before it closes; the render
// window checks problem() again on the stored sizes before it paints. Each
// input is a width text and a height text, or now and then any two doubles,
// NaN and infinities included. A size the dialog lets through must have been
// stored as it was typed, pass the render window's check too, lie within the
// documented limits and be one the painter accepts; a refused size must say
// why.
#include "core/numerictext.h"
#include "core/rendersize.h"
#include "fuzztext.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

[[noreturn]] void fail(double width, double height, const char* what)
{
    std::fprintf(stderr, "render size %.17g x %.17g: %s\n", width, height, what);
    std::abort();
}

// The limits rendersize.h documents, on whole numbers.
bool withinLimits(std::int64_t width, std::int64_t height)
{
    return width >= 1 && height >= 1 && width <= rendersize::maxSide
        && height <= rendersize::maxSide && width * height <= rendersize::maxPixels;
}

// What the size dialog stores for a text: its value rounded halves to even
// when that fits 32 bits.
std::optional<std::int32_t> expectedStored(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

void checkTyped(const QString& widthText, const QString& heightText)
{
    const double width = core::numericValue(widthText);
    const double height = core::numericValue(heightText);
    const std::optional<std::int32_t> storedWidth = rendersize::typedSize(widthText);
    const std::optional<std::int32_t> storedHeight = rendersize::typedSize(heightText);
    if (storedWidth != expectedStored(width) || storedHeight != expectedStored(height))
        fail(width, height, "typedSize() is not the rounded value of the text");

    const std::optional<QString> atOk = rendersize::problem(width, height);
    if (atOk) {
        if (atOk->isEmpty())
            fail(width, height, "refused without a reason");
        return;
    }
    // Accepted by the dialog: both texts were stored as they read, and the
    // render window accepts the stored sizes.
    if (!storedWidth || !storedHeight)
        fail(width, height, "accepted, but the size could not be stored");
    if (rendersize::problem(*storedWidth, *storedHeight))
        fail(width, height, "accepted by the dialog, refused by the render window");
    if (!withinLimits(*storedWidth, *storedHeight))
        fail(width, height, "accepted beyond the limits");
    // The painter refuses a surface whose point count does not fit 32 bits.
    if ((std::int64_t { *storedWidth } + 1) * (std::int64_t { *storedHeight } + 1)
        > std::numeric_limits<std::int32_t>::max())
        fail(width, height, "accepted, but the painter would refuse it");
}

// Any two doubles: accepted exactly when their rounded values are within the
// limits.
void checkValues(double width, double height)
{
    const double w = std::nearbyint(width);
    const double h = std::nearbyint(height);
    const bool fits = w >= 1.0 && h >= 1.0 && w <= rendersize::maxSide && h <= rendersize::maxSide;
    const bool expected
        = fits && withinLimits(static_cast<std::int64_t>(w), static_cast<std::int64_t>(h));
    const std::optional<QString> refusal = rendersize::problem(width, height);
    if (refusal.has_value() == expected)
        fail(width, height, expected ? "refused within the limits" : "accepted beyond the limits");
    if (refusal && refusal->isEmpty())
        fail(width, height, "refused without a reason");
}

QString textFrom(FuzzedDataProvider& data)
{
    const std::string bytes = data.ConsumeRandomLengthString(64);
    return textFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    if (data.ConsumeIntegralInRange(0, 7) == 0) {
        const auto width = std::bit_cast<double>(data.ConsumeIntegral<std::uint64_t>());
        checkValues(width, std::bit_cast<double>(data.ConsumeIntegral<std::uint64_t>()));
        return 0;
    }
    const QString widthText = textFrom(data);
    checkTyped(widthText, textFrom(data));
    return 0;
}
