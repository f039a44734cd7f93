#pragma once

#include <QString>

struct xcb_connection_t;

namespace startup {

// The program positions its own windows, which only X11 allows, so it runs on
// the xcb platform (X11, or XWayland on a Wayland desktop). Tests may still
// choose the offscreen platform through QT_QPA_PLATFORM.
void chooseWindowingPlatform();

// Twip layouts are scaled by the screen's real dots per inch, as the
// windows were designed; Qt's own scaling would apply it twice and would
// make a render's image differ from its size in pixels.
void disableToolkitScaling();

// Finds out, when the chosen platform is xcb, whether an X server answers at
// DISPLAY, and keeps that connection open until release(). An X server
// started without -noreset (a bare Xvfb, xvfb-run's) resets when its last
// client leaves and refuses the clients that come meanwhile; had the check
// been that last client, the toolkit's own connection would land in the
// reset and the toolkit would abort. Release it once the toolkit is
// connected.
class DisplayCheck
{
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // A sentence for the user when no X display can be reached, empty when
    // one can (or when another platform was chosen).
    QString missingDisplayMessage() const;

    // Whether the check still holds its connection to the X server.
    bool holdsConnection() const;

    // Closes the connection; the message stays as it was.
    void release();

private:
    bool m_needed = false;
    bool m_reached = false;
    xcb_connection_t* m_connection = nullptr;
};

} // namespace startup
