#include "platform/nativebackground.h"

#include <QColor>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

bool fillWithNativeBackground(QWidget* window, const QColor& colour)
{
    // The offscreen platform answers for X11 too, without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || window == nullptr
        || !window->isWindow())
        return false;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The program's windows use the screen's 24-bit true-colour visual,
    // whose pixels are 0xRRGGBB.
    const std::uint32_t pixel = colour.rgb() & 0xFFFFFFu;
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(connection, 0, id, 0, 0, 0, 0);
    xcb_flush(connection);
    return true;
}
