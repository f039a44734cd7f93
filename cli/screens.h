#pragma once

#include "cli/commandline.h"
#include "cli/picturefile.h"
#include "cli/progressline.h"

#include <QString>

// --screens, the one form of pellumara-render that needs a display and so
// Qt Gui. The program itself links Qt Core alone, which starts in half the
// time, and hands --screens to a program of its own that links Qt Gui too.
namespace cli {

// The whole of --screens: the exit status.
int runScreens(int argc, char* argv[], const Command& command);

// One picture at the size of every connected screen, in device pixels.
// Needs a QGuiApplication.
core::Outcome renderScreens(const Combination& combination, const QString& prefix, FileKind kind,
    ProgressLine& progress);

} // namespace cli
