#pragma once

#include "platform/twips.h"

#include <QRect>

#include <optional>

// Where the render window and its popup menu go.
namespace renderlayout {

// The render window's geometry in pixels: renderSize, centred on the screen
// in twips. A window larger than the screen overhangs both edges equally; a
// half-pixel position goes to the even neighbour.
QRect windowGeometry(QSize renderSize, QRect screen, const TwipScale& scale);

// Where the render window and its picture go.
struct Placement
{
    // The window on the desktop: the part of the centred picture that lies
    // on the screen.
    QRect window;
    // The whole picture, in the window's coordinates.
    QRect picture;
};

// The picture where windowGeometry centres it, in a window no larger than
// the screen. A window manager clamps or moves a window that overhangs the
// monitor; one that lies on it is left where it is, so a picture larger
// than the screen shows its centre at the screen's centre on every desktop.
// Without a screen the window is the whole picture.
Placement placement(QSize renderSize, QRect screen, const TwipScale& scale);

// Where the render window's popup menu opens from the keyboard: at the
// pointer when it is over the window, else at the window's centre; kept on
// the screen, which a window larger than the screen overhangs.
QPoint keyboardMenuPosition(QRect window, std::optional<QPoint> pointerOverWindow, QRect screen);

} // namespace renderlayout
