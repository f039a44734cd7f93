#pragma once

class QColor;
class QWidget;

// Has the window system fill a shown top-level window with one colour by
// itself, at once and wherever the toolkit has not painted it since: on X11
// the window's background pixel. The server fills a large window far faster
// than the toolkit uploads an image of the same size. Returns false, doing
// nothing, where the platform offers no such fill; the caller then paints the
// colour itself.
bool fillWithNativeBackground(QWidget* window, const QColor& colour);
