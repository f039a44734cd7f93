#pragma once

#include "platform/twips.h"

#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Where the render window goes and what it paints.
namespace renderlayout {

// The render window's geometry in pixels: renderSize, centred on the screen
// in twips. A window larger than the screen overhangs both edges equally; a
// half-pixel position goes to the even neighbour.
QRect windowGeometry(QSize renderSize, QRect screen, const TwipScale& scale);

// Where the render window's popup menu opens from the keyboard: at the
// pointer when it is over the window, else at the window's centre; kept on
// the screen, which a window larger than the screen overhangs.
QPoint keyboardMenuPosition(QRect window, std::optional<QPoint> pointerOverWindow, QRect screen);

// The red, green and blue styles of a combination serial: the numeric value
// of each of its first three characters, 0 for one that is missing.
std::array<std::int16_t, 3> serialStyles(const QString& serial);

} // namespace renderlayout
