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

// The serial of a combination: the three styles' decimal text joined.
QString serial(int red, int green, int blue);

// Whether a grid of `pictureCount` thumbnails can take `more`.
bool gridHasRoomFor(int pictureCount, int more);

} // namespace combinations
