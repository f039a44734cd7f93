/*
 * Worker threads each claim the next band number, encode it into that band's slot of a shared ring
 * and mark it ready, while the calling thread waits for the bands in order, passes each to the
 * sink and then frees its slot. One mutex guards the counters, ready marks and stop flag; the
 * encoded bytes are touched outside it, because a slot has one user at a time. Without a second
 * thread or band, the calling thread does everything in turn.
 */
#include "imagefile/bandpipeline.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace imagefile {
namespace {

class Ring
{
public:
    Ring(int bands, int ringSize)
        : m_bands(bands)
        , m_slots(static_cast<std::size_t>(ringSize))
    {
    }

    // The next band a thread is to make, once its slot is free; nothing when
    // every band is taken or the work stopped.
    std::optional<int> take()
    {
        std::unique_lock lock(m_mutex);
        if (m_stopped || m_next >= m_bands)
            return std::nullopt;
        const int band = m_next++;
        // A band may use its slot only once the band that held it before is written. With four
        // slots and nothing written, band 3 goes on (3 - 0 < 4), while band 4, which shares slot
        // 0, waits until written(0) makes it 4 - 1 = 3.
        m_changed.wait(lock, [&] { return m_stopped || band - m_written < slotCount(); });
        if (m_stopped)
            return std::nullopt;
        return band;
    }

    // Takes no lock, so a worker may use the slot only between take() and made(), and the writing
    // thread only between waitFor() and written().
    EncodedBand& slot(int band)
    {
        return m_slots[static_cast<std::size_t>(band % slotCount())].band;
    }

    void made(int band)
    {
        {
            const std::lock_guard lock(m_mutex);
            // The mark is the band's number rather than a flag, so what band 0 left in a slot is
            // not mistaken for band 4.
            m_slots[static_cast<std::size_t>(band % slotCount())].ready = band;
        }
        m_changed.notify_all();
    }

    // Waits for the band; false when the work stopped first.
    bool waitFor(int band)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] {
            return m_stopped || m_slots[static_cast<std::size_t>(band % slotCount())].ready == band;
        });
        return !m_stopped;
    }

    void written(int band)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_written = band + 1;
        }
        m_changed.notify_all();
    }

    void stop(std::exception_ptr failure = nullptr)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopped = true;
            if (failure && !m_failure)
                m_failure = std::move(failure);
        }
        m_changed.notify_all();
    }

    std::exception_ptr failure()
    {
        const std::lock_guard lock(m_mutex);
        return m_failure;
    }

private:
    struct Slot
    {
        EncodedBand band;
        int ready = -1;
    };

    int slotCount() const { return static_cast<int>(m_slots.size()); }

    const int m_bands;
    std::vector<Slot> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_next = 0;
    int m_written = 0;
    bool m_stopped = false;
    std::exception_ptr m_failure;
};

core::Outcome runInTurn(int bands, const EncoderFactory& makeEncoder, const BandSink& sink)
{
    const std::unique_ptr<BandEncoder> encoder = makeEncoder();
    EncodedBand encoded;
    for (int band = 0; band < bands; ++band) {
        encoder->encode(band, encoded);
        if (auto problem = sink(band, encoded))
            return problem;
    }
    return std::nullopt;
}

} // namespace

core::Outcome runBands(int bands, int threads, int slotsPerThread,
    const EncoderFactory& makeEncoder, const BandSink& sink)
{
    if (threads <= 1 || bands <= 1)
        return runInTurn(bands, makeEncoder, sink);

    Ring ring(bands, threads * std::max(slotsPerThread, 2));
    std::vector<std::jthread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int index = 0; index < threads; ++index) {
        // A thread that cannot be started leaves its bands to the others.
        try {
            workers.emplace_back([&] {
                try {
                    const std::unique_ptr<BandEncoder> encoder = makeEncoder();
                    while (const auto band = ring.take()) {
                        encoder->encode(*band, ring.slot(*band));
                        ring.made(*band);
                    }
                } catch (...) {
                    // An exception leaving the thread's function would end the program, so it is
                    // kept for the calling thread to rethrow.
                    ring.stop(std::current_exception());
                }
            });
        } catch (const std::system_error&) {
            break;
        }
    }
    if (workers.empty())
        return runInTurn(bands, makeEncoder, sink);
    core::Outcome problem;
    for (int band = 0; band < bands && !problem; ++band) {
        if (!ring.waitFor(band))
            break;
        problem = sink(band, ring.slot(band));
        ring.written(band);
    }
    // After a refusal, workers may still be waiting in take() for a slot; unless they are woken
    // here, the joins in clear() would never return.
    ring.stop();
    // Joining before failure() is read lets a late exception be seen too; it goes ahead of the
    // sink's reason.
    workers.clear();
    if (const std::exception_ptr failure = ring.failure())
        std::rethrow_exception(failure);
    return problem;
}

} // namespace imagefile
