#pragma once

#include <QRect>
#include <QSize>

// Placement and paging of the catalog's thumbnails. All measures are twips
// inside the thumbnail frame.
namespace thumbnaillayout {

inline constexpr int gap = 65;
inline constexpr int firstLeft = 65;
inline constexpr int firstTop = 150;
inline constexpr int perRow = 10;
inline constexpr QSize thumbnailSize { 855, 735 };

// The template's place after the window has loaded: one thumbnail width left
// of the frame, so that the first thumbnail, placed a gap right of it, lands
// at the first column.
QRect templatePlace();

// Where the thumbnail after `previous` goes: a gap to its right, or at the
// start of the next row when that would pass the frame's right edge. The
// place follows the previous thumbnail's current, possibly scrolled, top.
QRect nextPlace(QRect previous, int frameWidth);

// The row of thumbnail `index` (counted from 1), a truncating quotient.
int rowOf(int index);

// The top of thumbnail `index` with `page` rows scrolled past.
int pagedTop(int index, int thumbnailHeight, int page);

// The paging scroll bar's maximum for a grid of `pictureCount` thumbnails.
int pagingMaximum(int pictureCount);

} // namespace thumbnaillayout
