#include "platform/nativebackground.h"

#include <QColor>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>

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
    // The program's windows use the screen's own visual; with 24 bits of
    // true colour its pixels are 0xRRGGBB. Other depths are left to the
    // toolkit's painting.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr || screen->root_depth != 24)
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::uint32_t pixel = colour.rgb() & 0xFFFFFFu;
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(connection, 0, id, 0, 0, 0, 0);
    xcb_flush(connection);
    return true;
}
