#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The progress line on standard error: a long piece of work shows what it
// is doing once it has taken more than a moment, and the line goes when the
// work ends. The work sets its status as often as it likes, from any thread;
// a thread of the line's own writes it a few times a second.
namespace cli {

// "painting 567 at 3840 x 2160: 45%".
QString paintingStatus(const QString& serial, int width, int height, double fraction);
// "12 of 343 pictures".
QString countStatus(int done, int total);

class ProgressLine
{
public:
    using Writer = std::function<void(const QString& text)>;

    // Without a writer nothing is shown (--quiet, or standard error is no
    // terminal). The line shows first after delay and then every interval.
    explicit ProgressLine(Writer writer,
        std::chrono::milliseconds delay = std::chrono::milliseconds(500),
        std::chrono::milliseconds interval = std::chrono::milliseconds(100));
    // Clears the line if it was shown.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void setStatus(const QString& status);

    // The writer for the standard error of this process, or none when the
    // line is not wanted there.
    static Writer standardError(bool quiet);

private:
    void run(std::chrono::milliseconds delay, std::chrono::milliseconds interval);

    Writer m_writer;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    QString m_status;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace cli
