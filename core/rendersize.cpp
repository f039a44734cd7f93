/*
 * Reads a typed side, checks a picture's size against the limits for each side and for the pixel
 * total, and tries whether the system would grant its memory. The checks return a finished message
 * that ends with the accepted range, or nothing. memoryProblem does not test the limits itself, so
 * a size should pass problem first.
 */
#include "core/rendersize.h"

#include "core/numerictext.h"
#include "core/rounding.h"

#include <cmath>

#include <sys/mman.h>

namespace rendersize {
namespace {

QString acceptedRange()
{
    // The 16384 x 16384 in the text is fixed and has to be changed together with maxPixels.
    return QStringLiteral("Width and height can each be 1 to %1 pixels, and a picture can have "
                          "at most %2 pixels (16384 x 16384).")
        .arg(maxSide)
        .arg(maxPixels);
}

QString pixelText(double pixels)
{
    return QString::number(pixels, 'f', 0);
}

std::optional<QString> sideProblem(const QString& side, double pixels)
{
    // Tested first because every comparison with NaN is false: it would pass both range checks
    // below and count as a good side.
    if (std::isnan(pixels))
        return QStringLiteral("The %1 is not a number.").arg(side);
    if (pixels < 1.0) {
        // Beyond 1e15 the number is left out, since pixelText writes all digits and could fill
        // hundreds of places.
        if (pixels < -1e15)
            return QStringLiteral("The %1 is far below 1 pixel.").arg(side);
        return QStringLiteral("A %1 of %2 pixels is too small.").arg(side, pixelText(pixels));
    }
    if (pixels > maxSide) {
        if (pixels > 1e15)
            return QStringLiteral("The %1 is far too large.").arg(side);
        return QStringLiteral("A %1 of %2 pixels is too large.").arg(side, pixelText(pixels));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int32_t> typedSize(QStringView text)
{
    return core::roundToInt32(core::numericValue(text));
}

std::optional<QString> problem(double width, double height)
{
    const double w = core::roundHalfEven(width);
    const double h = core::roundHalfEven(height);
    std::optional<QString> cause = sideProblem(QStringLiteral("width"), w);
    if (!cause)
        cause = sideProblem(QStringLiteral("height"), h);
    // Reached only when both sides are within their own limits, so one cause is told at a time.
    if (!cause && w * h > static_cast<double>(maxPixels))
        cause = QStringLiteral("A picture of %1 x %2 pixels is too large.")
                    .arg(pixelText(w), pixelText(h));
    if (!cause)
        return std::nullopt;
    return *cause + QLatin1Char(' ') + acceptedRange();
}

QString allocationProblem(std::int32_t width, std::int32_t height)
{
    return QStringLiteral("There is not enough memory for a picture of %1 x %2 pixels. ")
               .arg(width)
               .arg(height)
        + acceptedRange();
}

std::int64_t imageBytes(std::int32_t width, std::int32_t height, int images)
{
    // The first factor is widened so that the product is 64-bit: two images of 16384 x 16384 take
    // 2147483648 bytes, one more than an int32 holds.
    return std::int64_t { width } * height * 4 * images;
}

std::optional<QString> memoryProblem(std::int32_t width, std::int32_t height, int images)
{
    const auto bytes = static_cast<std::size_t>(imageBytes(width, height, images));
    // A writable private mapping is refused as the images' own allocations
    // would be: beyond the address space limit, or beyond what the system
    // commits. Its pages are never touched, so none of them is used.
    void* reserved
        = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED)
        return allocationProblem(width, height);
    // Given back at once, so success reserves nothing and a later allocation can still fail.
    munmap(reserved, bytes);
    return std::nullopt;
}

} // namespace rendersize
