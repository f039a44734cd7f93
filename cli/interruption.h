#pragma once

// pellumara-render ended by SIGINT, SIGTERM or SIGHUP (Ctrl+C, kill, a closed
// terminal) removes the named temporary files of the saves under way before
// it ends, then ends by that signal as it would have, so that its caller
// sees why. Call it first thing, before any other thread starts: the
// signals are blocked in every thread and taken by one thread of its own.
namespace cli {

void removeTemporaryFilesOnSignals();

} // namespace cli
