#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QString>

namespace testsupport {

// The screen or monitor of that name, or nullptr.
inline const QScreen* screenNamed(const QString& name)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        if (screen->name() == name)
            return screen;
    return nullptr;
}

} // namespace testsupport
