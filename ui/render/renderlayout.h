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

// Where the render window's popup menu opens from the keyboard: at the
// pointer when it is over the window, else at the window's centre; kept on
// the screen, which a window larger than the screen overhangs.
QPoint keyboardMenuPosition(QRect window, std::optional<QPoint> pointerOverWindow, QRect screen);

} // namespace renderlayout
