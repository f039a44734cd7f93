#pragma once

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

// Mouse and key input queued as the window system queues it, to be handled
// when the event loop next processes user input: clicks and keys that
// arrive while a handler is still busy.
namespace queuedinput {

using Delivery = QWindowSystemInterface::AsynchronousDelivery;

inline void click(QWidget* widget, QPoint position, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* window = widget->window();
    QWindow* handle = window->windowHandle();
    const QPointF local = widget->mapTo(window, QPointF(position));
    const QPointF global = widget->mapToGlobal(QPointF(position));
    QWindowSystemInterface::handleMouseEvent<Delivery>(handle, local, global, button, button,
        QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Delivery>(handle, local, global, Qt::NoButton, button,
        QEvent::MouseButtonRelease);
}

inline void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
{
    click(widget, widget->rect().center(), button);
}

inline void key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
    const QString& text = QString())
{
    QWindow* handle = widget->window()->windowHandle();
    QWindowSystemInterface::handleKeyEvent<Delivery>(handle, QEvent::KeyPress, key, modifiers,
        text);
    QWindowSystemInterface::handleKeyEvent<Delivery>(handle, QEvent::KeyRelease, key, modifiers,
        text);
}

} // namespace queuedinput
