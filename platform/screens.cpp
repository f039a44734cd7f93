#include "platform/screens.h"

#include <QGuiApplication>
#include <QWidget>

const QScreen* screenOf(const QWidget* widget)
{
    const QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}
