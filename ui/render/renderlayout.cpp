/*
 * Computes positions without touching any widget: placement builds on windowGeometry's centred
 * rectangle, while keyboardMenuPosition stands alone.
 */
#include "ui/render/renderlayout.h"

#include <algorithm>

namespace renderlayout {

QRect windowGeometry(QSize renderSize, QRect screen, const TwipScale& scale)
{
    const double widthTwips = scale.toTwipsX(renderSize.width());
    const double heightTwips = scale.toTwipsY(renderSize.height());
    const double leftTwips = (scale.toTwipsX(screen.width()) - widthTwips) / 2.0;
    const double topTwips = (scale.toTwipsY(screen.height()) - heightTwips) / 2.0;
    return { screen.topLeft() + QPoint(scale.toPixelsX(leftTwips), scale.toPixelsY(topTwips)),
        QSize(scale.toPixelsX(widthTwips), scale.toPixelsY(heightTwips)) };
}

Placement placement(QSize renderSize, QRect screen, const TwipScale& scale)
{
    const QRect centred = windowGeometry(renderSize, screen, scale);
    const QRect window = screen.isEmpty() ? centred : centred.intersected(screen);
    // A picture 2000 pixels wide on a screen 1000 wide at x 0 is centred at -500; the window
    // starts at 0, so the picture keeps -500 within it.
    return { window, centred.translated(-window.topLeft()) };
}

QPoint keyboardMenuPosition(QRect window, std::optional<QPoint> pointerOverWindow, QRect screen)
{
    const QPoint anchor = pointerOverWindow.value_or(window.center());
    // An empty rectangle can have its right edge left of its left one, and std::clamp needs its
    // bounds in order.
    if (screen.isEmpty())
        return anchor;
    return { std::clamp(anchor.x(), screen.left(), screen.right()),
        std::clamp(anchor.y(), screen.top(), screen.bottom()) };
}

} // namespace renderlayout
