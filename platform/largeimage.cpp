#include "platform/largeimage.h"

#include "core/workthreads.h"
#include "platform/accessibility.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <system_error>

namespace {

constexpr std::size_t hugePage = std::size_t { 2 } * 1024 * 1024;
// Below this a picture stays in the caches and its few pages cost little.
constexpr std::size_t hugePagesFrom = 2 * hugePage;

void freeImageMemory(void* memory)
{
    std::free(memory);
}

constexpr std::size_t smallPage = 4096;
// While the kernel provides pages it holds the process's memory map, and
// any thread that changes the map (one that starts, allocates a large block
// or attaches shared memory, as the window system's connection does) waits
// until it is let go: the memory is provided a few megabytes at a time, so
// that such a thread waits milliseconds rather than the whole picture's time.
constexpr std::size_t provideStep = hugePage;

// Has the kernel provide the pages of memory to length, which start on a
// page: in a few calls where it can, else by a write to each. Only a kernel
// that does not know the call is answered with writes; any other failure
// leaves the memory to its first use.
void provideMemory(uchar* memory, std::size_t length)
{
#ifdef MADV_POPULATE_WRITE
    std::size_t provided = 0;
    for (; provided < length; provided += provideStep) {
        if (madvise(memory + provided, std::min(provideStep, length - provided),
                MADV_POPULATE_WRITE)
            != 0)
            break;
    }
    if (provided >= length || errno != EINVAL)
        return;
#endif
    auto* const pages = static_cast<volatile uchar*>(memory);
    for (std::size_t offset = 0; offset < length; offset += smallPage)
        pages[offset] = 0;
}

} // namespace

QImage newRgb32Image(QSize size)
{
    if (size.isEmpty())
        return {};
    const qsizetype bytesPerLine = qsizetype { size.width() } * 4;
    const auto bytes
        = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(size.height());
    if (bytes < hugePagesFrom)
        return QImage(size, QImage::Format_RGB32);
    const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
    void* memory = std::aligned_alloc(hugePage, rounded);
    if (memory == nullptr)
        return {};
    // Only a hint: without huge pages the image works the same, only its
    // first touch is slower.
    madvise(memory, rounded, MADV_HUGEPAGE);
    return QImage(static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine,
        QImage::Format_RGB32, freeImageMemory, memory);
}

ProvidedMemory provideImageMemory(QImage& image)
{
    ProvidedMemory provided;
    if (image.isNull())
        return provided;
    // Whole pages: those that hold the image's first and last bytes are
    // mapped as a whole.
    uchar* const bits = image.bits();
    const std::size_t lead = reinterpret_cast<std::uintptr_t>(bits) % smallPage;
    uchar* const start = bits - lead;
    const std::size_t bytes = (lead + static_cast<std::size_t>(image.sizeInBytes()) + smallPage - 1)
        / smallPage * smallPage;
    // Fresh shared memory, as a backing store's, comes a small page at a
    // time at some microseconds each: a few threads share the work.
    const std::size_t threads
        = std::clamp<std::size_t>((bytes + hugePage - 1) / hugePage, 1, core::sharedWorkThreads);
    const std::size_t share = (bytes / threads + hugePage - 1) / hugePage * hugePage;
    for (std::size_t offset = 0; offset < bytes; offset += share) {
        uchar* const part = start + offset;
        const std::size_t length = std::min(share, bytes - offset);
        try {
            provided.m_threads.emplace_back([part, length, state = provided.m_state] {
                provideMemory(part, length);
                const std::lock_guard lock(state->mutex);
                ++state->finished;
                state->changed.notify_all();
            });
        } catch (const std::system_error&) {
            break;
        }
    }
    return provided;
}

void ProvidedMemory::wait()
{
    // An assistive technology's calls are answered meanwhile: a large
    // picture's memory takes long enough for a screen reader to give up.
    while (m_state != nullptr) {
        {
            std::unique_lock lock(m_state->mutex);
            if (m_state->changed.wait_for(lock, std::chrono::milliseconds(20),
                    [this] { return m_state->finished == m_threads.size(); }))
                break;
        }
        accessibility::answerPendingCalls();
    }
    for (std::jthread& thread : m_threads)
        thread.join();
    m_threads.clear();
}
