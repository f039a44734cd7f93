/*
 * Counts the pictures a generation would make, tests that number against the grid's limit and
 * words the message shown when they do not all fit.
 */
#include "ui/catalog/combinations.h"

#include <QCoreApplication>

#include <algorithm>

namespace combinations {

namespace {

int styleCount(StyleRange range)
{
    // Both ends count, so 2 to 5 gives 4. Without the clamp, two reversed ranges would multiply to
    // a positive total.
    return std::max(0, range.to - range.from + 1);
}

} // namespace

int combinationCount(StyleRange red, StyleRange green, StyleRange blue)
{
    return styleCount(red) * styleCount(green) * styleCount(blue);
}

bool gridHasRoomFor(int pictureCount, int more)
{
    // Subtracting from the limit keeps a large `more` from overflowing a sum; with 32700 held, 67
    // fit and 68 do not.
    return more <= maximumPictureCount - pictureCount;
}

QString limitMessage(int held, int total, int added)
{
    // When `added` is above 0, the caller's `held` already includes those pictures.
    const QString outcome = added == 0
        ? QCoreApplication::translate("frmCatalog",
            "The catalog can hold at most %1 pictures. It holds %2 now, and these ranges would "
            "add %3 more, so none were added.")
              .arg(maximumPictureCount)
              .arg(held)
              .arg(total)
        : QCoreApplication::translate("frmCatalog",
            "The catalog can hold at most %1 pictures. It holds %2 now, and these ranges would "
            "have added %3, so %4 of them were added and the rest were not.")
              .arg(maximumPictureCount)
              .arg(held)
              .arg(total)
              .arg(added);
    return outcome
        + QCoreApplication::translate("frmCatalog",
            "\n\nPress \"Unload Pictures\" to empty the catalog, or choose smaller ranges.");
}

} // namespace combinations
