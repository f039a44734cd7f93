#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QPalette;
class QWidget;

// The keyboard focus frames of the program's controls.
namespace focusframe {

// A band of the palette's highlight colour along the inside of a box.
void draw(QPainter& painter, const QRect& box, const QPalette& palette, int width);

// Shows a band just outside control, on all four sides, while it has the
// keyboard focus: two pixels at 96 dpi, wider as the dpi grows. Each of its
// pixels has the highlight colour, darkened or lightened as far as it takes
// to stand out from what the band covers there by a contrast of at least
// 3:1. It takes no input and is no part of what assistive technology reads.
void surround(QWidget* control);

// The band's width for a control, in pixels.
int outsideWidth(const QWidget* control);

// The contrast ratio of two colours as WCAG defines it, from 1 to 21.
double contrast(const QColor& a, const QColor& b);

// The frame's colour over background.
QColor colourOver(const QColor& background, const QPalette& palette);

} // namespace focusframe
