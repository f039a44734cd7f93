#pragma once

#include <QString>

namespace runtimefolder {

// Without XDG_RUNTIME_DIR (under su, sudo, ssh or xvfb-run) Qt warns on every
// start and falls back to <temporary folder>/runtime-<user>. The programs take
// that folder themselves, quietly, where they can make it or find it already
// there as this user's private folder; otherwise XDG_RUNTIME_DIR stays unset
// and Qt's warning tells the user what is wrong. Call it before the
// application object is made.
void provideRuntimeFolder();

// The folder provideRuntimeFolder would set, made if missing, or empty when
// it cannot be made or is not this user's private folder.
QString privateRuntimeFolder(const QString& temporaryFolder, const QString& userName);

} // namespace runtimefolder
