/*
 * Integer arithmetic that places, pages and walks the thumbnail grid. It keeps no state: the page,
 * the count and the wheel's remainder come in as arguments, and the caller stores what comes back.
 * Thumbnails count from 1, rows and pages from 0. Placing runs as a chain from the template, while
 * paging works out a top from the index alone.
 */
#include "ui/catalog/thumbnaillayout.h"

#include <algorithm>

namespace thumbnaillayout {

QRect templatePlace()
{
    return { QPoint(-thumbnailSize.width(), firstTop), thumbnailSize };
}

QRect nextPlace(QRect previous, int frameWidth)
{
    // From the template's left of -855 this gives -855 + 855 + 65 = 65.
    QRect next(QPoint(previous.left() + previous.width() + gap, previous.top()), previous.size());
    // Touching the edge still fits. A row holds ten, as rowOf assumes, only in frames from 9200 to
    // 10119 wide.
    if (next.left() + next.width() > frameWidth)
        next.moveTopLeft(QPoint(firstLeft, previous.top() + previous.height() + gap));
    return next;
}

int rowOf(int index)
{
    return (index - 1) / perRow;
}

int pagedTop(int index, int thumbnailHeight, int page)
{
    return firstTop + (thumbnailHeight + gap) * (rowOf(index) - page);
}

int pagingMaximum(int pictureCount)
{
    return pictureCount / perRow;
}

WheelScroll wheelRows(int carried, int delta, int perRow)
{
    if (perRow <= 0)
        return { 0, 0 };
    const long long total = static_cast<long long>(carried) + delta;
    // Both operators truncate towards zero: 50 carried plus 100 at 120 a row gives -1 row and 30
    // carried.
    return { static_cast<int>(-(total / perRow)), static_cast<int>(total % perRow) };
}

int rowsShown(int frameHeight)
{
    // The last row needs no gap below it: a height of 3285 shows 2400 / 800 + 1 = 4 rows.
    return std::max(1, (frameHeight - firstTop - thumbnailSize.height()) / rowPitch + 1);
}

int pageShowing(int index, int page, int rowsShown, int pageMaximum)
{
    const int row = rowOf(index);
    if (row < page)
        page = row;
    else if (row >= page + rowsShown)
        page = row - rowsShown + 1;
    return std::clamp(page, 0, std::max(0, pageMaximum));
}

std::optional<GridMove> gridKeyMove(int key, int current, int count, int page, int rowsShown,
    int pageMaximum)
{
    if (count <= 0)
        return std::nullopt;
    current = std::clamp(current, 1, count);
    const int firstInColumn = (current - 1) % perRow + 1;
    // With 42 thumbnails and 25 current this is 42 - 17 % 10 = 35.
    const int lastInColumn = count - (count - current) % perRow;
    const int pageStep = perRow * rowsShown;
    int focus = current;
    switch (key) {
    case Qt::Key_Left:
        focus = std::max(1, current - 1);
        break;
    case Qt::Key_Right:
        focus = std::min(count, current + 1);
        break;
    case Qt::Key_Up:
        focus = current - perRow >= 1 ? current - perRow : current;
        break;
    case Qt::Key_Down:
        // Below the last row's end the focus goes to the last thumbnail.
        if (current + perRow <= count)
            focus = current + perRow;
        else if (rowOf(count) > rowOf(current))
            focus = count;
        break;
    case Qt::Key_PageUp:
        focus = std::max(firstInColumn, current - pageStep);
        break;
    case Qt::Key_PageDown:
        focus = std::min(lastInColumn, current + pageStep);
        break;
    case Qt::Key_Home:
        focus = 1;
        break;
    case Qt::Key_End:
        focus = count;
        break;
    default:
        return std::nullopt;
    }
    return GridMove { focus, pageShowing(focus, page, rowsShown, pageMaximum) };
}

} // namespace thumbnaillayout
