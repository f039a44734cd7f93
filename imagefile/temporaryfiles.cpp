#include "imagefile/temporaryfiles.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace temporaryfiles {
namespace {

// The registry is read by a signal handler, which may take no lock: each
// slot is claimed, filled and published through its state alone.
enum State : int { Free, Filling, Live };

struct Slot
{
    std::atomic<int> state { Free };
    int folder = -1;
    std::array<char, NAME_MAX + 1> name {};
};

// More than the saves that can run at once: one for each of --all's
// workers, which are at most one for each combination.
constexpr std::size_t slotCount = 512;
std::array<Slot, slotCount> registry;

std::atomic<bool> handlersWanted { false };
std::once_flag handlersInstalled;
// The signals chosen by removeOnSignals(); written before any registration.
std::array<int, 8> endingSignals {};
std::size_t endingSignalCount = 0;

void removeThenEnd(int signal)
{
    for (Slot& slot : registry) {
        if (slot.state.load(std::memory_order_acquire) == Live)
            unlinkat(slot.folder, slot.name.data(), 0);
    }
    struct sigaction standard
    {
    };
    standard.sa_handler = SIG_DFL;
    sigaction(signal, &standard, nullptr);
    // Blocked while this handler runs: it ends the program as it returns.
    raise(signal);
}

void installHandlers()
{
    struct sigaction removing
    {
    };
    removing.sa_handler = removeThenEnd;
    sigemptyset(&removing.sa_mask);
    for (std::size_t i = 0; i < endingSignalCount; ++i)
        sigaddset(&removing.sa_mask, endingSignals[i]);
    for (std::size_t i = 0; i < endingSignalCount; ++i) {
        // A signal that the program's caller chose to ignore (nohup) stays
        // ignored.
        struct sigaction current
        {
        };
        if (sigaction(endingSignals[i], nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            sigaction(endingSignals[i], &removing, nullptr);
    }
}

} // namespace

Registration::Registration(int folder, const QByteArray& name)
{
    if (name.size() > NAME_MAX)
        return;
    if (handlersWanted.load())
        std::call_once(handlersInstalled, installHandlers);
    for (std::size_t index = 0; index < slotCount; ++index) {
        int expected = Free;
        if (!registry[index].state.compare_exchange_strong(expected, Filling))
            continue;
        Slot& slot = registry[index];
        slot.folder = folder;
        std::fill(slot.name.begin(), slot.name.end(), '\0');
        std::copy(name.cbegin(), name.cend(), slot.name.begin());
        slot.state.store(Live, std::memory_order_release);
        m_slot = static_cast<int>(index);
        return;
    }
}

Registration::~Registration()
{
    if (m_slot >= 0)
        registry[static_cast<std::size_t>(m_slot)].state.store(Free, std::memory_order_release);
}

void removeOnSignals(std::initializer_list<int> endingOnes)
{
    endingSignalCount = std::min(endingOnes.size(), endingSignals.size());
    std::copy_n(endingOnes.begin(), endingSignalCount, endingSignals.begin());
    handlersWanted.store(true);
}

} // namespace temporaryfiles
