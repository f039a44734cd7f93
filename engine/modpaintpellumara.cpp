#include "engine/modpaintpellumara.h"

#include "core/rounding.h"
#include "engine/stylelevel.h"

#include <limits>

namespace modPaintPellumara {
namespace {

PainterState painter;
const DrawingSurface* renderSurface = nullptr;
ProgressDisplay* registeredProgress = nullptr;

ProgressDisplay* progressFor(const DrawingSurface& surface)
{
    return (renderSurface != nullptr && &surface == renderSurface) ? registeredProgress : nullptr;
}

// The point count as a 32-bit signed product, if it fits.
bool pointTotalFits(std::int32_t width, std::int32_t height)
{
    const std::int64_t total = (std::int64_t { width } + 1) * (std::int64_t { height } + 1);
    return total <= std::numeric_limits<std::int32_t>::max();
}

bool prepare(const DrawingSurface& surface, std::int16_t step)
{
    if (!ReadSurfaceScale(surface))
        return false;
    return step >= 1 && painter.SurfaceWidth >= 1 && painter.SurfaceHeight >= 1
        && pointTotalFits(painter.SurfaceWidth, painter.SurfaceHeight);
}

} // namespace

const PainterState& state()
{
    return painter;
}

std::int16_t StyleLevel(std::int16_t style)
{
    return styleLevelAt(style, painter.RelX, painter.RelY);
}

bool ReadSurfaceScale(const DrawingSurface& surface)
{
    const auto width = core::roundToInt32(surface.scaleWidth());
    const auto height = core::roundToInt32(surface.scaleHeight());
    painter.SurfaceWidth = width.value_or(0);
    painter.SurfaceHeight = height.value_or(0);
    return width && height;
}

PaintResult PaintCombinationPointByPoint(DrawingSurface& surface, std::int16_t step,
    std::int16_t redStyle, std::int16_t greenStyle, std::int16_t blueStyle)
{
    if (!prepare(surface, step))
        return PaintResult::Refused;
    const std::int32_t w = painter.SurfaceWidth;
    const std::int32_t h = painter.SurfaceHeight;
    ProgressDisplay* progress = progressFor(surface);
    std::int32_t painted = 0;
    const std::int32_t total = (w + 1) * (h + 1);
    // 64-bit counters: with a large step the last increment may pass the
    // 32-bit range before the loop test ends it.
    for (std::int64_t x = 1; x <= std::int64_t { w } + 1; x += step) {
        painter.x = static_cast<std::int32_t>(x);
        for (std::int64_t y = 1; y <= std::int64_t { h } + 1; y += step) {
            painter.y = static_cast<std::int32_t>(y);
            painter.RelX = relativePosition(painter.x, w);
            painter.RelY = relativePosition(painter.y, h);
            const std::int16_t red = StyleLevel(redStyle);
            const std::int16_t green = StyleLevel(greenStyle);
            const std::int16_t blue = StyleLevel(blueStyle);
            surface.setPoint(painter.x - 1, painter.y - 1, packColour(red, green, blue));
            ++painted;
        }
        if (progress != nullptr && x % 10 == 0)
            progress->DisplayProgress(
                static_cast<float>(static_cast<double>(painted) / static_cast<double>(total)));
    }
    return PaintResult::Painted;
}

PaintResult PaintCombination(DrawingSurface& surface, std::int16_t step, std::int16_t redStyle,
    std::int16_t greenStyle, std::int16_t blueStyle)
{
    return PaintCombinationPointByPoint(surface, step, redStyle, greenStyle, blueStyle);
}

void setRenderSurface(const DrawingSurface* surface)
{
    renderSurface = surface;
}

void setProgressDisplay(ProgressDisplay* display)
{
    registeredProgress = display;
}

ProgressDisplay* progressDisplay()
{
    return registeredProgress;
}

} // namespace modPaintPellumara
