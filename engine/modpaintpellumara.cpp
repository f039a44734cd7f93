#include "engine/modpaintpellumara.h"

#include "core/rounding.h"
#include "engine/fastpainter_image.h"
#include "engine/stylelevel.h"

#include <functional>
#include <limits>

namespace modPaintPellumara {
namespace {

// Progress is reported after every column whose number is a multiple of this.
constexpr std::int32_t progressColumns = 10;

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

// The working values the point-by-point painter holds while it evaluates
// point (x, y).
void enterPoint(std::int32_t x, std::int32_t y)
{
    painter.x = x;
    painter.y = y;
    painter.RelX = relativePosition(x, painter.SurfaceWidth);
    painter.RelY = relativePosition(y, painter.SurfaceHeight);
}

void reportProgress(ProgressDisplay& progress, std::int32_t painted, std::int32_t total)
{
    progress.DisplayProgress(
        static_cast<float>(static_cast<double>(painted) / static_cast<double>(total)));
}

// The point-by-point painter: one setPoint() call per point, column by
// column, the reference every faster path is held to.
void paintPointByPoint(DrawingSurface& surface, std::int16_t step, std::int16_t redStyle,
    std::int16_t greenStyle, std::int16_t blueStyle)
{
    const std::int32_t w = painter.SurfaceWidth;
    const std::int32_t h = painter.SurfaceHeight;
    ProgressDisplay* progress = progressFor(surface);
    std::int32_t painted = 0;
    const std::int32_t total = (w + 1) * (h + 1);
    // 64-bit counters: with a large step the last increment may pass the
    // 32-bit range before the loop test ends it.
    for (std::int64_t x = 1; x <= std::int64_t { w } + 1; x += step) {
        for (std::int64_t y = 1; y <= std::int64_t { h } + 1; y += step) {
            enterPoint(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            const std::int16_t red = StyleLevel(redStyle);
            const std::int16_t green = StyleLevel(greenStyle);
            const std::int16_t blue = StyleLevel(blueStyle);
            surface.setPoint(painter.x - 1, painter.y - 1, packColour(red, green, blue));
            ++painted;
        }
        if (progress != nullptr && x % progressColumns == 0)
            reportProgress(*progress, painted, total);
    }
}

// The same points with step 1, written straight into the surface's image.
// Progress goes out in the point-by-point painter's order with its
// fractions, and the working values end as it leaves them.
void paintIntoImage(DrawingSurface& surface, QImage& image, std::int16_t redStyle,
    std::int16_t greenStyle, std::int16_t blueStyle)
{
    const std::int32_t w = painter.SurfaceWidth;
    const std::int32_t h = painter.SurfaceHeight;
    ProgressDisplay* progress = progressFor(surface);
    const std::int32_t total = (w + 1) * (h + 1);
    std::function<void(std::int32_t)> columnDone;
    if (progress != nullptr) {
        columnDone = [&](std::int32_t x) {
            if (x % progressColumns != 0)
                return;
            enterPoint(x, h + 1);
            reportProgress(*progress, x * (h + 1), total);
        };
    }
    fast::paintImage(image, w, h, redStyle, greenStyle, blueStyle, fast::bestVariant(), columnDone);
    enterPoint(w + 1, h + 1);
    surface.imageChanged();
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
    paintPointByPoint(surface, step, redStyle, greenStyle, blueStyle);
    return PaintResult::Painted;
}

PaintResult PaintCombination(DrawingSurface& surface, std::int16_t step, std::int16_t redStyle,
    std::int16_t greenStyle, std::int16_t blueStyle)
{
    if (!prepare(surface, step))
        return PaintResult::Refused;
    // With step 1 either loop sets every pixel of the drawing area.
    QImage* image = step == 1 ? surface.backingImageToOverwrite() : nullptr;
    if (image != nullptr && image->format() == QImage::Format_RGB32)
        paintIntoImage(surface, *image, redStyle, greenStyle, blueStyle);
    else
        paintPointByPoint(surface, step, redStyle, greenStyle, blueStyle);
    return PaintResult::Painted;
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
