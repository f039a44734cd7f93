#pragma once

#include <QString>

#include <cstdint>
#include <limits>

// What "Generate" makes of the six range selectors.
namespace combinations {

// The grid numbers its thumbnails with a 16-bit count.
inline constexpr int maximumPictureCount = std::numeric_limits<std::int16_t>::max();

struct StyleRange
{
    int from;
    int to;
};

// The number of combinations in the three ranges; a range whose TO lies
// below its FROM holds none.
int combinationCount(StyleRange red, StyleRange green, StyleRange blue);

// Whether a grid of `pictureCount` thumbnails can take `more`.
bool gridHasRoomFor(int pictureCount, int more);

// What the user is told when the grid has no room for the `total`
// thumbnails of a generation: the grid holds `held` now, and `added` of
// them were added before it was full (0 when the generation was refused).
QString limitMessage(int held, int total, int added);

} // namespace combinations
