#include "ui/catalog/combinations.h"

#include <algorithm>

namespace combinations {

namespace {

int styleCount(StyleRange range)
{
    return std::max(0, range.to - range.from + 1);
}

} // namespace

int combinationCount(StyleRange red, StyleRange green, StyleRange blue)
{
    return styleCount(red) * styleCount(green) * styleCount(blue);
}

QString serial(int red, int green, int blue)
{
    return QString::number(red) + QString::number(green) + QString::number(blue);
}

bool gridHasRoomFor(int pictureCount, int more)
{
    return more <= maximumPictureCount - pictureCount;
}

} // namespace combinations
