#include "cli/interruption.h"

#include "imagefile/temporaryfiles.h"

#include <csignal>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace cli {
namespace {

sigset_t endingSignals()
{
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
        sigaddset(&ending, signal);
    return ending;
}

} // namespace

void removeTemporaryFilesOnSignals()
{
    const sigset_t ending = endingSignals();
    // Threads started later inherit the mask, so only sigwait() below takes
    // these signals, on a thread where any function may be called.
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    const auto removeThenEnd = [ending] {
        int signal = 0;
        if (sigwait(&ending, &signal) != 0)
            return;
        temporaryfiles::removeAllForExit();
        std::signal(signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        raise(signal);
    };
    try {
        std::thread(removeThenEnd).detach();
    } catch (const std::system_error&) {
        // Without the thread the signals end the program at once, as they
        // would without this.
        pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
    }
}

} // namespace cli
