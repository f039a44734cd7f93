/*
 * Fills the whole box with the highlight colour, under a clip that lets only its outer band
 * through.
 */
#include "platform/focusframe.h"

#include <QPainter>
#include <QPalette>
#include <QRegion>

namespace focusframe {

void draw(QPainter& painter, const QRect& box, const QPalette& palette, int width)
{
    if (width <= 0 || box.isEmpty())
        return;
    // A box under twice the width across has no inner part, so it is filled completely.
    const QRegion band = QRegion(box).subtracted(box.adjusted(width, width, -width, -width));
    painter.save();
    painter.setClipRegion(band, Qt::IntersectClip);
    painter.fillRect(box, palette.color(QPalette::Active, QPalette::Highlight));
    painter.restore();
}

} // namespace focusframe
