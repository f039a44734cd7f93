#pragma once

class QWidget;

// Lets the window events other than user input be processed until a shown
// top-level window is exposed, for the given time at most. A window manager
// maps a window only once it has handled its map request, and a compositing
// one may show it only once the program has answered it: a caller that then
// blocks the event loop for long waits here first. Input waits, and is then
// handled in order. Returns at once for a window already exposed.
void waitUntilExposed(QWidget* window, int milliseconds);
