/*
 * Works as an event filter on the window, its owner and their native windows, which start installs
 * and end removes. An activation of the owner starts a zero-interval timer, and its timeout runs
 * ask, which requests activation. Watched events are only observed, since the filter returns false
 * throughout.
 */
#include "platform/keyboardclaim.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

KeyboardClaim::KeyboardClaim(QWidget* window)
    : QObject(window)
    , m_window(window)
    , m_ask(new QTimer(this))
{
    m_ask->setSingleShot(true);
    m_ask->setInterval(0);
    connect(m_ask, &QTimer::timeout, this, &KeyboardClaim::ask);
}

void KeyboardClaim::start(QWidget* ownerWindow)
{
    // Takes the filters of an earlier claim off first, so its owner is no longer watched.
    end();
    m_active = true;
    m_owner = ownerWindow;
    watch(m_window);
    // Every click and key of a window passes its native window first, the
    // ones for its controls included.
    watch(m_window->windowHandle());
    if (m_owner != nullptr) {
        watch(m_owner);
        watch(m_owner->windowHandle());
    }
}

void KeyboardClaim::watch(QObject* object)
{
    // A widget has no windowHandle until its native window exists, and an owner may have none.
    if (object == nullptr)
        return;
    object->installEventFilter(this);
    m_watched.append(object);
}

void KeyboardClaim::end()
{
    m_active = false;
    for (const QPointer<QObject>& object : std::as_const(m_watched))
        if (object != nullptr)
            object->removeEventFilter(this);
    m_watched.clear();
    m_owner = nullptr;
}

void KeyboardClaim::ask()
{
    // end leaves a started timer running, so the claim may be over by the time this runs.
    if (m_active && m_window->isVisible() && QApplication::activeModalWidget() == nullptr
        && QApplication::activePopupWidget() == nullptr)
        m_window->activateWindow();
}

bool KeyboardClaim::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_active)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress
        || (watched == m_window && type == QEvent::Hide))
        end();
    else if (watched == m_owner && type == QEvent::WindowActivate)
        // Once the event at hand is done with: the owner's activation is
        // complete by then.
        m_ask->start();
    return false;
}
