#pragma once

class QCoreApplication;

namespace termination {

// Ends the event loop when the process is asked to stop (SIGTERM at the end
// of a desktop session, SIGINT from a terminal, SIGHUP when it closes), so
// that the program ends as when its last window closes: windows destroyed,
// nothing cut off half-way.
void quitOnTerminationSignals(QCoreApplication& application);

} // namespace termination
