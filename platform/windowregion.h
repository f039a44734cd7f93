#pragma once

#include <QRegion>

class QWidget;

// A window region gives a top-level window an outline of its own: only the
// part inside the region is drawn and takes the mouse. Regions are measured
// in pixels from the window's outer top-left corner, frame included, and a
// region's right and bottom edges lie just outside it.
namespace windowregion {

// The ellipse that fills the box from (left, top) up to, but not including,
// (right, bottom).
QRegion createEllipticRegion(int left, int top, int right, int bottom);

// Makes region the window's outline; an empty region gives the window back
// its whole rectangle. With redraw the window is repainted in its new shape.
void setWindowRegion(QWidget* window, const QRegion& region, bool redraw);

} // namespace windowregion
