#pragma once

#include <QString>

namespace startup {

// The program positions its own windows, which only X11 allows, so it runs on
// the xcb platform (X11, or XWayland on a Wayland desktop). Tests may still
// choose the offscreen platform through QT_QPA_PLATFORM.
void chooseWindowingPlatform();

// Twip layouts are scaled by the screen's real dots per inch, as the
// windows were designed; Qt's own scaling would apply it twice and would
// make a render's image differ from its size in pixels.
void disableToolkitScaling();

// Whether an X server answers at DISPLAY.
bool canReachDisplay();

// A sentence for the user when no X display can be reached, empty when one
// can (or when another platform was chosen).
QString missingDisplayMessage();

} // namespace startup
