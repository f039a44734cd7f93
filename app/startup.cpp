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

DisplayCheck::DisplayCheck()
    : m_needed(qgetenv("QT_QPA_PLATFORM").startsWith("xcb"))
{
    if (!m_needed)
        return;
    // Qt aborts with a backtrace when it cannot connect; asking first lets
    // the program say what is wrong in one line.
    m_connection = xcb_connect(nullptr, nullptr);
    m_reached = xcb_connection_has_error(m_connection) == 0;
    // A failed connection is an object in an error state; it holds nothing.
    if (!m_reached)
        release();
}

DisplayCheck::~DisplayCheck()
{
    release();
}

QString DisplayCheck::missingDisplayMessage() const
{
    if (!m_needed || m_reached)
        return {};
    const QByteArray display = qgetenv("DISPLAY");
    const QString reason = display.isEmpty()
        ? QStringLiteral("no X display (DISPLAY is not set)")
        : QStringLiteral("cannot open the X display %1").arg(QString::fromLocal8Bit(display));
    return QStringLiteral("pellumara: %1; run it from a desktop session, or without one as: "
                          "xvfb-run -s '-screen 0 1280x1024x24' pellumara")
        .arg(reason);
}

bool DisplayCheck::holdsConnection() const
{
    return m_connection != nullptr;
}

void DisplayCheck::release()
{
    if (m_connection != nullptr)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
}

} // namespace startup
