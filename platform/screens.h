#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// The program's windows belong on one screen: the one the window that owns
// them is on, the catalog window for every window it owns. A window moved
// to another monitor takes the windows it owns there on their next use.
// Both where a window is centred and the twip scale it is laid out with
// come from this one screen, so that a window never measures itself by one
// monitor and stands on another.

// The screen of the outermost window that owns a widget (the widget's own
// window when nothing owns it), or the primary screen for a window that is
// neither shown nor placed yet (or none given): the catalog starts there.
// nullptr only when there is no screen at all.
const QScreen* screenOf(const QWidget* widget);

// The geometry of screenOf(widget), or an empty rectangle without a screen.
QRect screenGeometry(const QWidget* widget);

// The top-left corner that centres a window of the given size on a screen's
// geometry: on the true centre, a half pixel going to the even neighbour. A
// window larger than the screen overhangs both edges equally.
QPoint centredTopLeft(QSize window, QRect screen);
