#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The sizes a render may have. A side is limited by X11, whose windows are at
// most 32767 pixels across; the whole picture by memory: its image takes four
// bytes a pixel and the saved file three, 1 GiB and 768 MiB at the limit,
// which Qt's image and BMP writer handle and the painter's 32-bit point count
// of (width + 1) * (height + 1) still holds.
namespace rendersize {

inline constexpr std::int32_t maxSide = 32767;
// The most pixels, those of a square of this side.
inline constexpr std::int32_t maxSquareSide = 16384;
inline constexpr std::int64_t maxPixels = std::int64_t { maxSquareSide } * maxSquareSide;

// The size a text box's text gives: its numeric value rounded halves to
// even, or nothing when that does not fit 32 bits.
std::optional<std::int32_t> typedSize(QStringView text);

// Why a picture of width x height pixels cannot be painted, for the user,
// or nothing when it can. The values are rounded halves to even first; any
// double is taken, so that a typed size beyond 32 bits is refused too.
std::optional<QString> problem(double width, double height);

// What the user is told when the picture's memory could not be had.
QString allocationProblem(std::int32_t width, std::int32_t height);

// A render holds its picture and, while its window is shown, the window's
// off-screen copy of the same size that the toolkit redraws it from.
inline constexpr int imagesPerRender = 2;

// The bytes of `images` pictures of width x height pixels, four a pixel.
std::int64_t imageBytes(std::int32_t width, std::int32_t height, int images);

// Why `images` pictures of an accepted size cannot be had: the address
// space for them could not be reserved. Or nothing, after giving the
// reservation back. Nothing is touched, so a check costs no memory.
std::optional<QString> memoryProblem(std::int32_t width, std::int32_t height,
    int images = imagesPerRender);

} // namespace rendersize
