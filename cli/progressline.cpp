#include "cli/progressline.h"

#include <QByteArray>

#include <cmath>
#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace cli {
namespace {

// Carriage return, the text, and the rest of the terminal's line erased.
QString lineText(const QString& status)
{
    return QStringLiteral("\rpellumara-render: ") + status + QStringLiteral("\x1b[K");
}

const QString clearedLine = QStringLiteral("\r\x1b[K");

} // namespace

QString paintingStatus(const QString& serial, int width, int height, double fraction)
{
    // Rounded down, so 0.999 shows as 99% and 100% appears only once fraction reaches 1.
    const auto percent = static_cast<int>(std::floor(fraction * 100.0));
    return QStringLiteral("painting %1 at %2 x %3: %4%")
        .arg(serial)
        .arg(width)
        .arg(height)
        .arg(percent);
}

QString countStatus(int done, int total)
{
    return QStringLiteral("%1 of %2 pictures").arg(done).arg(total);
}

ProgressLine::ProgressLine(Writer writer, std::chrono::milliseconds delay,
    std::chrono::milliseconds interval)
    : m_writer(std::move(writer))
{
    if (!m_writer)
        return;
    // The line is a help, not a need: where the system starts no more
    // threads the work goes on without it.
    try {
        m_thread = std::thread([this, delay, interval] { run(delay, interval); });
    } catch (const std::system_error&) {
        // With no writer setStatus returns at once, and m_thread stays unjoinable, so the
        // destructor has nothing to stop.
        m_writer = {};
    }
}

ProgressLine::~ProgressLine()
{
    if (!m_thread.joinable())
        return;
    {
        // Set under the mutex, so the thread cannot miss the wake between testing the flag and
        // going to sleep; a missed wake would hold up the join until the wait timed out.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void ProgressLine::setStatus(const QString& status)
{
    if (!m_writer)
        return;
    const std::lock_guard lock(m_mutex);
    m_status = status;
}

void ProgressLine::run(std::chrono::milliseconds delay, std::chrono::milliseconds interval)
{
    std::unique_lock lock(m_mutex);
    // Work that ends within the delay shows nothing at all.
    if (m_wake.wait_for(lock, delay, [this] { return m_stopping; }))
        return;
    QString shown;
    do {
        if (m_status != shown) {
            shown = m_status;
            // The mutex is held here, so setStatus blocks until the text is written, and a writer
            // must not call setStatus itself.
            m_writer(lineText(shown));
        }
    } while (!m_wake.wait_for(lock, interval, [this] { return m_stopping; }));
    if (!shown.isEmpty())
        m_writer(clearedLine);
}

ProgressLine::Writer ProgressLine::standardError(bool quiet)
{
    if (quiet || isatty(STDERR_FILENO) == 0)
        return {};
    return [](const QString& text) {
        const QByteArray bytes = text.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
        std::fflush(stderr);
    };
}

} // namespace cli
