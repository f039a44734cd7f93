#pragma once

#include <QByteArray>

// Whether a native event asks a window to close on the user's behalf: the
// X11 WM_DELETE_WINDOW message that a window manager's close command, a
// taskbar or a desktop sends. The toolkit turns it into the same close event
// as its own closes, among them those of quitting, so a window that asks
// before it closes tells them apart here.
namespace closerequest {

bool isCloseRequest(const QByteArray& eventType, const void* message);

} // namespace closerequest
