#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace testsupport {

// Lets the windows closed so far go, the rest paint, and those closed
// meanwhile go too: deferred deletions wait for an event loop otherwise.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testsupport
