#pragma once

#include <chrono>
#include <functional>
#include <optional>

// Decides when a picture that changes many times a second goes to the
// screen: at once when at least one display frame has passed since it last
// went there, else later. Updates within one frame cannot be seen apart, and
// on X11 every immediate repaint waits for the server.
class FramePacer
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::nanoseconds frame { 1'000'000'000 / 60 };

    explicit FramePacer(Clock clock = &std::chrono::steady_clock::now)
        : m_clock(std::move(clock))
    {
    }

    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Whether a change now should be shown at once.
    bool due() const { return !m_lastShown || m_clock() - *m_lastShown >= frame; }
    // The picture went to the screen now.
    void shown() { m_lastShown = m_clock(); }

private:
    Clock m_clock;
    std::optional<std::chrono::steady_clock::time_point> m_lastShown;
};
