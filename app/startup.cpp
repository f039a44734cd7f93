#include "app/startup.h"

#include <QByteArray>

#include <xcb/xcb.h>

namespace startup {

void chooseWindowingPlatform()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty() || chosen.startsWith("wayland"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void disableToolkitScaling()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

bool canReachDisplay()
{
    // Qt aborts with a backtrace when it cannot connect; asking first lets
    // the program say what is wrong in one line.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

QString missingDisplayMessage()
{
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("xcb") || canReachDisplay())
        return {};
    const QByteArray display = qgetenv("DISPLAY");
    const QString reason = display.isEmpty()
        ? QStringLiteral("no X display (DISPLAY is not set)")
        : QStringLiteral("cannot open the X display %1").arg(QString::fromLocal8Bit(display));
    return QStringLiteral("pellumara: %1; run it from a desktop session, or without one as: "
                          "xvfb-run -s '-screen 0 1280x1024x24' pellumara")
        .arg(reason);
}

} // namespace startup
