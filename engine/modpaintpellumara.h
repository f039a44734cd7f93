#pragma once

#include "engine/drawingsurface.h"
#include "engine/progressdisplay.h"

#include <cstdint>

// The pattern painter: fills a drawing surface with one combination of
// channel styles and, for the render surface only, reports its progress.
namespace modPaintPellumara {

// The painter's working values, left as the last painting left them.
struct PainterState
{
    std::int32_t SurfaceWidth = 0;
    std::int32_t SurfaceHeight = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float RelX = 0.0f;
    float RelY = 0.0f;
};

const PainterState& state();

// The level of a style at the current RelX, RelY.
std::int16_t StyleLevel(std::int16_t style);

// Sets SurfaceWidth and SurfaceHeight from the surface's scale. Returns false,
// leaving them at 0, when a scale does not round to a 32-bit integer.
bool ReadSurfaceScale(const DrawingSurface& surface);

enum class PaintResult {
    Painted,
    // The surface cannot be painted: its scale is below one pixel, the point
    // count (W + 1) * (H + 1) does not fit 32 bits, or the step is below 1.
    // Nothing was painted and no progress was reported.
    Refused,
};

// Paints points (x - 1, y - 1) for x = 1 .. W + 1 and y = 1 .. H + 1, one
// column and one row beyond the drawing area. Progress goes to the progress
// display after every tenth column, and only when the surface is the render
// surface. With step 1 on a surface that offers its RGB32 backing image the
// points go straight into the image's scanlines; the picture, the progress
// reports and the working values are those of the point-by-point painter
// below.
PaintResult PaintCombination(DrawingSurface& surface, std::int16_t step, std::int16_t redStyle,
    std::int16_t greenStyle, std::int16_t blueStyle);

// The same picture and the same progress reports, produced one setPoint()
// call at a time, column by column: the reference painter. Tests and
// benchmarks hold the fast painter to it.
PaintResult PaintCombinationPointByPoint(DrawingSurface& surface, std::int16_t step,
    std::int16_t redStyle, std::int16_t greenStyle, std::int16_t blueStyle);

// The render window registers its picture while it exists (nullptr when it
// goes), and whoever shows the progress window registers it while it is open.
void setRenderSurface(const DrawingSurface* surface);
void setProgressDisplay(ProgressDisplay* display);
ProgressDisplay* progressDisplay();

} // namespace modPaintPellumara
