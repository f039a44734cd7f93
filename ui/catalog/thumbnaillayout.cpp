#include "ui/catalog/thumbnaillayout.h"

namespace thumbnaillayout {

QRect templatePlace()
{
    return { QPoint(-thumbnailSize.width(), firstTop), thumbnailSize };
}

QRect nextPlace(QRect previous, int frameWidth)
{
    QRect next(QPoint(previous.left() + previous.width() + gap, previous.top()), previous.size());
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
    return { static_cast<int>(-(total / perRow)), static_cast<int>(total % perRow) };
}

} // namespace thumbnaillayout
