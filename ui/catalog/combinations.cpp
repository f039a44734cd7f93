/*
 * Counts the pictures a generation would make, checks them against the grid's limit and words the
 * refusal.
 */
#include "ui/catalog/combinations.h"

#include <algorithm>

namespace combinations {

namespace {

int styleCount(StyleRange range)
{
    // From 2 to 5 gives 4 styles, 3 to 3 gives 1; from 5 to 2 would give -2, raised to 0 here.
    return std::max(0, range.to - range.from + 1);
}

} // namespace

int combinationCount(StyleRange red, StyleRange green, StyleRange blue)
{
    return styleCount(red) * styleCount(green) * styleCount(blue);
}

bool gridHasRoomFor(int pictureCount, int more)
{
    // Subtracting avoids a sum that a large `more` could overflow. With 32766 held, one more fits
    // and two do not.
    return more <= maximumPictureCount - pictureCount;
}

QString limitMessage(int held, int total, int added)
{
    const QString outcome = added == 0
        ? QStringLiteral("these ranges would add %1 more, so none were added.").arg(total)
        : QStringLiteral("these ranges would have added %1, so %2 of them were added and the "
                         "rest were not.")
              .arg(total)
              .arg(added);
    return QStringLiteral("The catalog can hold at most %1 pictures. It holds %2 now, and ")
               .arg(maximumPictureCount)
               .arg(held)
        + outcome
        + QStringLiteral("\n\nPress \"Unload Pictures\" to empty the catalog, or choose smaller "
                         "ranges.");
}

} // namespace combinations
