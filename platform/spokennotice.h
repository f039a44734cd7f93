#pragma once

#include <QString>

class QWidget;

// A short notice that a screen reader speaks, such as "Picture copied",
// with nothing new on the screen. The toolkit has no announcement of its
// own for assistive technology, so each window that tells one holds a
// notification that never shows: its name is the last notice, and it
// reports itself shown for each new one, which a screen reader speaks.
namespace spokennotice {

// Tells the notice once window has the keyboard, at once if it has it
// already, so that it is heard after the control that has the keyboard is
// read. Nothing is told when window does not get the keyboard within a few
// seconds.
void tell(QWidget* window, const QString& notice);

// The notification of window that tells its notices, or nullptr before the
// first.
QWidget* notificationOf(const QWidget* window);

} // namespace spokennotice
