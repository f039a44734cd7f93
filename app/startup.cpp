#include "app/startup.h"

#include <QByteArray>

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

QString missingDisplayMessage()
{
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("xcb") || !qgetenv("DISPLAY").isEmpty())
        return {};
    return QStringLiteral("pellumara: no X display (DISPLAY is not set); start it from a desktop "
                          "session, or without one as: xvfb-run -s '-screen 0 1280x1024x24' pellumara");
}

} // namespace startup
