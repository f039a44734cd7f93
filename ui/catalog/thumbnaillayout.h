#pragma once

#include <QRect>
#include <QSize>

#include <optional>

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

// From one row's top to the next one's.
inline constexpr int rowPitch = thumbnailSize.height() + gap;
// A mouse wheel's notch, in its eighths of a degree.
inline constexpr int wheelNotch = 120;

// What a turn of the wheel over the pane scrolls: whole rows, and the part of
// a row left over, carried into the next turn.
struct WheelScroll
{
    int rows;
    int carried;
};

// One row for every `perRow` units of delta (wheelNotch for a wheel's
// angle, a row's height in pixels for a touchpad's pixel delta), with what
// was carried from the turns before added first. A positive delta turns away
// from the user and scrolls up, towards the first row: its rows are
// negative. Units that make no whole row are carried, with their sign.
WheelScroll wheelRows(int carried, int delta, int perRow);

// How many whole rows a frame of this height shows at a time.
int rowsShown(int frameHeight);

// Where a key moves the keyboard focus in the grid, and the page that shows
// the thumbnail it lands on.
struct GridMove
{
    int focus;
    int page;
};

// The arrows move by one thumbnail and by a row, Page Up and Page Down by
// the rows shown, Home and End to the first and the last thumbnail; the page
// changes only as far as needed to show the focus. Other keys, and a grid
// without thumbnails, move nothing.
std::optional<GridMove> gridKeyMove(int key, int current, int count, int page, int rowsShown,
    int pageMaximum);

// The page that shows thumbnail `index`: `page` where it does already.
int pageShowing(int index, int page, int rowsShown, int pageMaximum);

} // namespace thumbnaillayout
