/*
 * Turns typed text into a pixel count and words the refusal when a picture's size or memory is out
 * of reach. problem() rounds both sides, asks sideProblem() about the width and then the height,
 * and tests their product last, so the user reads one cause followed by the limits.
 * memoryProblem() is for sizes that have passed those checks and takes its text from
 * allocationProblem(). Nothing is remembered between calls.
 */
#include "core/rendersize.h"

#include "core/numerictext.h"
#include "core/rounding.h"

#include <QCoreApplication>

#include <cmath>

#include <sys/mman.h>

namespace rendersize {
namespace {

QString acceptedRange()
{
    // arg() fills every place of the lowest-numbered marker, so the third value appears on both
    // sides of the x.
    return QCoreApplication::translate("rendersize",
        "Width and height can each be 1 to %1 pixels, and a picture can have at most %2 pixels "
        "(%3 x %3).")
        .arg(maxSide)
        .arg(maxPixels)
        .arg(maxSquareSide);
}

QString pixelText(double pixels)
{
    // The 'f' format never switches to an exponent: a million reads 1000000, not 1e+06.
    return QString::number(pixels, 'f', 0);
}

// The refusals of one side, whole sentences for each so that a language can
// word them as its grammar asks.
struct SideTexts
{
    const char* notANumber;
    const char* farBelow;
    const char* tooSmall;
    const char* farAbove;
    const char* tooLarge;
};

// The macro only marks a text for the translation tools; the lookup waits until translated() runs,
// with the same context name.
const SideTexts widthTexts {
    QT_TRANSLATE_NOOP("rendersize", "The width is not a number."),
    QT_TRANSLATE_NOOP("rendersize", "The width is far below 1 pixel."),
    QT_TRANSLATE_NOOP("rendersize", "A width of %1 pixels is too small."),
    QT_TRANSLATE_NOOP("rendersize", "The width is far too large."),
    QT_TRANSLATE_NOOP("rendersize", "A width of %1 pixels is too large."),
};

const SideTexts heightTexts {
    QT_TRANSLATE_NOOP("rendersize", "The height is not a number."),
    QT_TRANSLATE_NOOP("rendersize", "The height is far below 1 pixel."),
    QT_TRANSLATE_NOOP("rendersize", "A height of %1 pixels is too small."),
    QT_TRANSLATE_NOOP("rendersize", "The height is far too large."),
    QT_TRANSLATE_NOOP("rendersize", "A height of %1 pixels is too large."),
};

QString translated(const char* text)
{
    return QCoreApplication::translate("rendersize", text);
}

std::optional<QString> sideProblem(const SideTexts& texts, double pixels)
{
    // NaN fails both comparisons below, so without this test it would pass as a size.
    if (std::isnan(pixels))
        return translated(texts.notANumber);
    if (pixels < 1.0) {
        if (pixels < -1e15)
            return translated(texts.farBelow);
        return translated(texts.tooSmall).arg(pixelText(pixels));
    }
    if (pixels > maxSide) {
        if (pixels > 1e15)
            return translated(texts.farAbove);
        return translated(texts.tooLarge).arg(pixelText(pixels));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int32_t> typedSize(QStringView text)
{
    // Text without a number gives 0 rather than nothing, and problem() then refuses it as too
    // small.
    return core::roundToInt32(core::numericValue(text));
}

std::optional<QString> problem(double width, double height)
{
    const double w = core::roundHalfEven(width);
    const double h = core::roundHalfEven(height);
    std::optional<QString> cause = sideProblem(widthTexts, w);
    if (!cause)
        cause = sideProblem(heightTexts, h);
    // Both sides are within 1 to 32767 here, so the product is exact: 16384 x 16384 is accepted,
    // 16385 x 16384 refused.
    if (!cause && w * h > static_cast<double>(maxPixels))
        cause
            = QCoreApplication::translate("rendersize", "A picture of %1 x %2 pixels is too large.")
                  .arg(pixelText(w), pixelText(h));
    if (!cause)
        return std::nullopt;
    return *cause + QLatin1Char(' ') + acceptedRange();
}

QString allocationProblem(std::int32_t width, std::int32_t height)
{
    return QCoreApplication::translate("rendersize",
               "There is not enough memory for a picture of %1 x %2 pixels. ")
               .arg(width)
               .arg(height)
        + acceptedRange();
}

std::int64_t imageBytes(std::int32_t width, std::int32_t height, int images)
{
    // The first factor is widened so that the whole product is computed in 64 bits: two pictures
    // of 16384 x 16384 take 2147483648 bytes, one more than 32 bits hold.
    return std::int64_t { width } * height * 4 * images;
}

std::optional<QString> memoryProblem(std::int32_t width, std::int32_t height, int images)
{
    // The size must be positive, since mmap refuses a length of 0 and that would read as missing
    // memory.
    const auto bytes = static_cast<std::size_t>(imageBytes(width, height, images));
    // A writable private mapping is refused as the images' own allocations
    // would be: beyond the address space limit, or beyond what the system
    // commits. Its pages are never touched, so none of them is used.
    void* reserved
        = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED)
        return allocationProblem(width, height);
    munmap(reserved, bytes);
    return std::nullopt;
}

} // namespace rendersize
