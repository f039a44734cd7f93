#include "cli/rendering.h"

#include "cli/addressspace.h"
#include "core/printabletext.h"
#include "core/rendersize.h"
#include "engine/combination.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <new>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <vector>

namespace cli {
namespace {

// The line that tells why the picture for path could not be had.
QString pictureProblem(const QString& path, const core::Failure& failure)
{
    if (path == standardOutput)
        return QStringLiteral("Cannot write to standard output: %1").arg(failure.words());
    return core::saveFailure(path, failure);
}

// dotsPerMeter is the resolution the file records. threads make the
// picture's bands; 0 chooses for the picture alone.
core::Outcome paintAndWrite(const Combination& combination, QSize size, const QString& path,
    FileKind kind, int dotsPerMeter, ProgressLine* progress, int threads)
{
    if (threads == 0) {
        threads = fittedThreads(
            bandThreads(size, path == standardOutput ? FileKind::Bmp : kind, usableCores()),
            addressSpaceLeft(), threadAddressSpace(size));
    }
    imagefile::Picture picture = paintedPicture(combination.styles, size, threads);
    picture.dotsPerMeterX = dotsPerMeter;
    picture.dotsPerMeterY = dotsPerMeter;
    // The picture is painted as its file is written.
    imagefile::Progress written;
    if (progress != nullptr) {
        written = [&](float fraction) {
            progress->setStatus(
                paintingStatus(combination.serial, size.width(), size.height(), fraction));
        };
    }
    if (path == standardOutput)
        return writeToStandardOutput(picture, written);
    return savePicture(picture, path, kind, written);
}

// Why memory for the picture could not be had: where the program may take
// only so much address space, that limit.
QString allocationProblem(QSize size)
{
    rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return rendersize::allocationProblem(size.width(), size.height());
    return QStringLiteral("There is not enough memory for a picture of %1 x %2 pixels within "
                          "the address space that this program may take (ulimit -v %3).")
        .arg(size.width())
        .arg(size.height())
        .arg(limit.rlim_cur / 1024);
}

// The same, with memory that runs out anywhere on the way (a band, a
// file's name) told as the picture's failure.
std::optional<QString> renderToFile(const Combination& combination, QSize size, const QString& path,
    FileKind kind, int dotsPerMeter, ProgressLine* progress, int threads)
{
    try {
        auto failure
            = paintAndWrite(combination, size, path, kind, dotsPerMeter, progress, threads);
        if (!failure)
            return std::nullopt;
        // Memory that ran out while the file was written is told with the
        // limit that this program runs under, where there is one.
        if (failure->error() == ENOMEM)
            return pictureProblem(path, core::Failure(allocationProblem(size), ENOMEM));
        return pictureProblem(path, *failure);
    } catch (const std::bad_alloc&) {
        return pictureProblem(path, core::Failure(allocationProblem(size), ENOMEM));
    }
}

// Hands out the pictures one at a time to the workers and keeps every
// failure; after the first, no new picture is begun. The thread that waits
// for them counts the finished ones.
class Batch
{
public:
    explicit Batch(qsizetype total)
        : m_total(total)
    {
    }

    // The next picture's index, or nothing when all are taken or one failed.
    std::optional<qsizetype> take()
    {
        const qsizetype index = m_next.fetch_add(1);
        if (index >= m_total || m_failed.load())
            return std::nullopt;
        return index;
    }

    void finished(std::optional<QString> problem)
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_done;
            if (problem) {
                m_problems.append(std::move(*problem));
                m_failed = true;
            }
        }
        m_changed.notify_all();
    }

    void workerEnded()
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_endedWorkers;
        }
        m_changed.notify_all();
    }

    // Waits until `workers` workers have ended, telling progress how many
    // pictures are done as they finish.
    QStringList wait(int workers, ProgressLine& progress)
    {
        std::unique_lock lock(m_mutex);
        while (m_endedWorkers < workers) {
            progress.setStatus(countStatus(static_cast<int>(m_done), static_cast<int>(m_total)));
            m_changed.wait(lock);
        }
        return m_problems;
    }

private:
    const qsizetype m_total;
    std::atomic<qsizetype> m_next { 0 };
    std::atomic<bool> m_failed { false };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    qsizetype m_done = 0;
    int m_endedWorkers = 0;
    QStringList m_problems;
};

} // namespace

std::optional<QString> renderOne(const Combination& combination, QSize size, const QString& target,
    ProgressLine& progress)
{
    return renderToFile(combination, size, target, kindForName(target), dotsPerMeterWithoutScreen,
        &progress, 0);
}

int workerCount(int cores)
{
    return std::clamp(cores, 1, 343);
}

QStringList renderAll(const QString& folder, QSize size, FileKind kind, int workers,
    ProgressLine& progress)
{
    if (auto problem = makeFolder(folder))
        return { *problem };
    const QStringList serials = combination::allSerials();
    const QDir target(folder);
    Batch batch(serials.size());
    const auto work = [&] {
        while (const auto index = batch.take()) {
            const QString& serial = serials[*index];
            const Combination combination = std::get<Combination>(parseSerial(serial));
            batch.finished(
                renderToFile(combination, size, target.filePath(serial + extension(kind)), kind,
                    dotsPerMeterWithoutScreen, nullptr, 1));
        }
        batch.workerEnded();
    };
    // Each worker paints its picture on its own thread alone.
    workers = fittedThreads(workers, addressSpaceLeft(), threadAddressSpace(size));
    std::vector<std::jthread> threads;
    threads.reserve(static_cast<std::size_t>(workers));
    for (int worker = 0; worker < workers; ++worker) {
        // Where the system starts no more threads (a limit on processes),
        // the ones started do all the work.
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    if (threads.empty()) {
        work();
        return batch.wait(1, progress);
    }
    return batch.wait(static_cast<int>(threads.size()), progress);
}

std::optional<QString> makeFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), error);
    if (error)
        return QStringLiteral("Cannot make the folder %1: %2")
            .arg(core::printableText(folder), QString::fromStdString(error.message()));
    return std::nullopt;
}

std::optional<QString> renderPicture(const Combination& combination, QSize size,
    const QString& path, FileKind kind, int dotsPerMeter, ProgressLine* progress)
{
    return renderToFile(combination, size, path, kind, dotsPerMeter, progress, 0);
}

QString screenFileName(const QString& prefix, const QString& screenName, FileKind kind)
{
    QString name = screenName;
    for (QChar& character : name) {
        const bool kept = character.isLetterOrNumber() || character == QLatin1Char('.')
            || character == QLatin1Char('-') || character == QLatin1Char('_');
        if (!kept || character.unicode() > 127)
            character = QLatin1Char('_');
    }
    return prefix + QLatin1Char('-') + name + extension(kind);
}

} // namespace cli
