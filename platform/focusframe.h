#pragma once

#include <QRect>

class QPainter;
class QPalette;

// The keyboard focus frame of the program's own controls: a band of the
// palette's highlight colour along the inside of a box.
namespace focusframe {

void draw(QPainter& painter, const QRect& box, const QPalette& palette, int width);

} // namespace focusframe
