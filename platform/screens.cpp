/*
 * Finds the screen a widget's windows belong on and works out where a window must stand to be
 * centred there.
 */
#include "platform/screens.h"

#include "core/rounding.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

const QScreen* screenOf(const QWidget* widget)
{
    const QWidget* window = widget != nullptr ? widget->window() : nullptr;
    // window() stops at the nearest top-level window, which may itself be owned, as a dialog is.
    // Climbing through the parents reaches the outermost owner.
    while (window != nullptr && window->parentWidget() != nullptr)
        window = window->parentWidget()->window();
    // The geometry of a window that was never shown nor moved is the
    // toolkit's default, which says nothing about where it will go.
    const bool placed = window != nullptr
        && (window->windowHandle() != nullptr || window->testAttribute(Qt::WA_Moved));
    const QScreen* screen = placed ? window->screen() : nullptr;
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

QRect screenGeometry(const QWidget* widget)
{
    const QScreen* screen = screenOf(widget);
    return screen != nullptr ? screen->geometry() : QRect();
}

QPoint centredTopLeft(QSize window, QRect screen)
{
    // On a screen 1920 wide, a window of 801 leaves 559.5, rounded to 560, and one of 803 leaves
    // 558.5, rounded to 558.
    const auto centred = [](int start, int screenLength, int windowLength) {
        return start
            + static_cast<int>(
                core::roundHalfEven((static_cast<double>(screenLength) - windowLength) / 2.0));
    };
    return { centred(screen.left(), screen.width(), window.width()),
        centred(screen.top(), screen.height(), window.height()) };
}
