#pragma once

// pellumara-render ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT (Ctrl+C, kill,
// a closed terminal, Ctrl+\) removes the named temporary files of the saves
// under way before it ends, then ends by that signal as it would have, so
// that its caller sees why. The signals are taken only once the first
// temporary file exists: a run that makes none, such as a refused command
// line, is ended by them as any program is, and starts nothing for them.
namespace cli {

void removeTemporaryFilesOnSignals();

} // namespace cli
