#include "cli/interruption.h"

#include "ui/render/temporaryfiles.h"

#include <csignal>
#include <pthread.h>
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
    std::thread([ending] {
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
    }).detach();
}

} // namespace cli
