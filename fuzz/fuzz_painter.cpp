// PaintCombination against PaintCombinationPointByPoint, the reference it
// must follow. Each input describes a surface (its scale: small, at the
// 32-bit edge, or any float; an image that may be smaller or larger than the
// scale, or none), a step, three style numbers of any 16-bit value and
// whether the surface is the render surface. Both painters must agree with
// each other and with the refusal rule, set the same pixels, report the same
// progress with the same working values, and paint nothing when they refuse.
// A disagreement aborts, so that libFuzzer keeps the input.
#include "engine/modpaintpellumara.h"
#include "support/surfacefixtures.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QImage>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace {

using modPaintPellumara::PaintResult;

// Points one painting may visit; larger accepted paintings are skipped so
// that every input runs in milliseconds.
constexpr std::int64_t maxPoints = std::int64_t { 1 } << 16;
// Images stay this small on each side, whatever the scale.
constexpr int maxImageSide = 80;

struct Report
{
    std::uint32_t fraction;
    std::int32_t x;
    std::int32_t y;
    std::uint32_t relX;
    std::uint32_t relY;
    bool operator==(const Report&) const = default;
};

Report stateWith(float fraction)
{
    const auto& state = modPaintPellumara::state();
    return { floatBits(fraction), state.x, state.y, floatBits(state.RelX), floatBits(state.RelY) };
}

class ReportingProgress : public ProgressDisplay
{
public:
    void DisplayProgress(float Percent) override { reports.push_back(stateWith(Percent)); }

    std::vector<Report> reports;
};

struct Outcome
{
    PaintResult result;
    QImage image;
    int pointsSet;
    std::vector<Report> reports;
    Report finalState;
};

struct Case
{
    float scaleWidth;
    float scaleHeight;
    QSize imageSize;
    QImage::Format format;
    ImageSurface::Offer offer;
    std::int16_t step;
    std::array<std::int16_t, 3> styles;
    // 0: no render surface, 1: the painted surface, 2: another one.
    int renderSurface;
    bool progressShown;
};

// The rounded scale, when it is a 32-bit integer; written apart from the
// painter's own conversion.
std::optional<std::int64_t> roundedScale(float scale)
{
    const double rounded = std::nearbyint(static_cast<double>(scale));
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

std::int64_t stepsTo(std::int64_t last, std::int64_t step)
{
    return (last + step - 1) / step;
}

float scaleFrom(FuzzedDataProvider& data)
{
    // Values around the limits: below one pixel, halves, the largest float
    // below 2^31, 2^31 itself, sizes whose point count just fits or not.
    static constexpr std::array<float, 22> edges { 0.0f, -0.0f, 0.5f, 0.49999997f, 1.5f, 2.5f,
        -1.0f, -2147483648.0f, 2147483520.0f, 2147483648.0f, 4294967296.0f, 1e30f,
        std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 46339.0f,
        46340.0f, 65535.0f, 32767.0f, 1073741823.0f, 1073741824.0f };
    static constexpr std::array<float, 6> fractions { 0.0f, 0.25f, 0.5f, -0.5f, 0.4999f, 0.5001f };
    switch (data.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return edges[data.ConsumeIntegralInRange<std::size_t>(0, edges.size() - 1)];
    case 1:
        return std::bit_cast<float>(data.ConsumeIntegral<std::uint32_t>());
    case 2:
        return static_cast<float>(data.ConsumeIntegralInRange(0, 40))
            + fractions[data.ConsumeIntegralInRange<std::size_t>(0, fractions.size() - 1)];
    default:
        return static_cast<float>(data.ConsumeIntegralInRange(0, 64));
    }
}

std::int16_t styleFrom(FuzzedDataProvider& data)
{
    return data.ConsumeIntegralInRange(0, 3) == 0
        ? data.ConsumeIntegral<std::int16_t>()
        : data.ConsumeIntegralInRange<std::int16_t>(-1, 9);
}

std::int16_t stepFrom(FuzzedDataProvider& data)
{
    switch (data.ConsumeIntegralInRange(0, 7)) {
    case 0:
        return data.ConsumeIntegralInRange<std::int16_t>(-2, 4);
    case 1:
        return data.ConsumeIntegralInRange<std::int16_t>(1, 40);
    case 2:
        return data.ConsumeIntegral<std::int16_t>();
    default:
        return 1;
    }
}

// An image side for a scale: the rounded scale give or take two pixels when
// that is small, a few pixels otherwise.
int imageSideFor(FuzzedDataProvider& data, float scale)
{
    const std::optional<std::int64_t> rounded = roundedScale(scale);
    const int delta
        = data.ConsumeIntegralInRange(0, 3) == 0 ? data.ConsumeIntegralInRange(-2, 2) : 0;
    if (rounded && *rounded >= 0 && *rounded <= maxImageSide - 2)
        return std::max(0, static_cast<int>(*rounded) + delta);
    return data.ConsumeIntegralInRange(0, 6);
}

Case caseFrom(FuzzedDataProvider& data)
{
    Case c {};
    c.scaleWidth = scaleFrom(data);
    c.scaleHeight = scaleFrom(data);
    c.imageSize = QSize(imageSideFor(data, c.scaleWidth), imageSideFor(data, c.scaleHeight));
    c.format
        = data.ConsumeIntegralInRange(0, 7) == 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    c.offer = data.ConsumeIntegralInRange(0, 3) == 0 ? ImageSurface::Offer::PointsOnly
                                                     : ImageSurface::Offer::Image;
    c.step = stepFrom(data);
    for (auto& style : c.styles)
        style = styleFrom(data);
    c.renderSurface = data.ConsumeIntegralInRange(0, 2);
    c.progressShown = data.ConsumeBool();
    return c;
}

template<class Painter>
Outcome paint(const Case& c, Painter painter)
{
    ImageSurface surface(c.imageSize, QSizeF(c.scaleWidth, c.scaleHeight), c.offer, c.format);
    const ImageSurface other(QSize(1, 1), ImageSurface::Offer::Image);
    const DrawingSurface* render = c.renderSurface == 1 ? &surface
        : c.renderSurface == 2                          ? &other
                                                        : nullptr;
    ReportingProgress progress;
    const PainterRegistration registration(render, c.progressShown ? &progress : nullptr);
    const PaintResult result = painter(surface, c.step, c.styles[0], c.styles[1], c.styles[2]);
    const auto& state = modPaintPellumara::state();
    const Report finalState { 0, state.x, state.y, floatBits(state.RelX), floatBits(state.RelY) };
    return { result, surface.image(), surface.pointsSet, progress.reports, finalState };
}

[[noreturn]] void disagree(const Case& c, const char* what)
{
    std::fprintf(stderr,
        "painters disagree: %s\n  scale %.9g x %.9g, image %d x %d (%s, %s), step %d, "
        "styles %d %d %d, render surface %d, progress %s\n",
        what, static_cast<double>(c.scaleWidth), static_cast<double>(c.scaleHeight),
        c.imageSize.width(), c.imageSize.height(),
        c.format == QImage::Format_RGB32 ? "RGB32" : "ARGB32",
        c.offer == ImageSurface::Offer::Image ? "offered" : "points only", c.step, c.styles[0],
        c.styles[1], c.styles[2], c.renderSurface, c.progressShown ? "shown" : "none");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const Case c = caseFrom(data);

    // The refusal rule: the rounded scale is at least one pixel on each axis
    // and (W + 1) * (H + 1) fits 32 bits, and the step is at least 1.
    const auto w = roundedScale(c.scaleWidth);
    const auto h = roundedScale(c.scaleHeight);
    const bool accepted = w && h && *w >= 1 && *h >= 1 && c.step >= 1
        && (*w + 1) * (*h + 1) <= std::numeric_limits<std::int32_t>::max();
    if (accepted && stepsTo(*w + 1, c.step) * stepsTo(*h + 1, c.step) > maxPoints)
        return 0;

    const Outcome pointByPoint = paint(c, modPaintPellumara::PaintCombinationPointByPoint);
    const Outcome fast = paint(c, modPaintPellumara::PaintCombination);

    const PaintResult expected = accepted ? PaintResult::Painted : PaintResult::Refused;
    if (pointByPoint.result != expected)
        disagree(c, "PaintCombinationPointByPoint breaks the refusal rule");
    if (fast.result != expected)
        disagree(c, "PaintCombination breaks the refusal rule");
    if (const QString difference = firstDifference(fast.image, pointByPoint.image);
        !difference.isEmpty())
        disagree(c, qPrintable(QStringLiteral("PaintCombination's image: ") + difference));
    if (fast.reports != pointByPoint.reports)
        disagree(c, "the progress reports or the working values at them differ");
    if (accepted && fast.finalState != pointByPoint.finalState)
        disagree(c, "the working values after painting differ");
    if (c.offer == ImageSurface::Offer::PointsOnly && fast.pointsSet != pointByPoint.pointsSet)
        disagree(c, "a surface without an image got a different number of points");
    if ((c.renderSurface != 1 || !c.progressShown) && !pointByPoint.reports.empty())
        disagree(c, "progress was reported for a surface that is not the render surface");
    if (!accepted) {
        ImageSurface untouchedSurface(c.imageSize, QSizeF(), c.offer, c.format);
        if (pointByPoint.pointsSet != 0 || fast.pointsSet != 0 || !pointByPoint.reports.empty()
            || !firstDifference(pointByPoint.image, untouchedSurface.image()).isEmpty())
            disagree(c, "a refused surface was painted on or reported");
    }
    return 0;
}
