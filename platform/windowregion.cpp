#include "platform/windowregion.h"

#include <QWidget>

namespace windowregion {

QRegion createEllipticRegion(int left, int top, int right, int bottom)
{
    return QRegion(QRect(QPoint(left, top), QSize(right - left, bottom - top)), QRegion::Ellipse);
}

void setWindowRegion(QWidget* window, const QRegion& region, bool redraw)
{
    // Qt masks a window in its client coordinates; a decorated window's
    // client area starts inside the frame the region is measured from.
    const QPoint frameOffset = window->frameGeometry().topLeft() - window->geometry().topLeft();
    window->setMask(region.translated(frameOffset));
    if (redraw)
        window->update();
}

} // namespace windowregion
