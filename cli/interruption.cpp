/*
 * Hands four ending signals to temporaryfiles; main does this before any save begins.
 */
#include "cli/interruption.h"

#include "imagefile/temporaryfiles.h"

#include <csignal>

namespace cli {

void removeTemporaryFilesOnSignals()
{
    temporaryfiles::removeOnSignals({ SIGINT, SIGTERM, SIGHUP, SIGQUIT });
}

} // namespace cli
