#include "cli/addressspace.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <thread>

namespace cli {
namespace {

constexpr qint64 mebibyte = qint64 { 1 } << 20;

// The C library's arena for a thread: 64 MiB of address space reserved on
// a 64-bit system, whatever the thread then uses of it.
constexpr qint64 arenaBytes = 64 * mebibyte;

// What the program's own thread and its progress line may still take
// beyond the painting threads.
constexpr qint64 reserveBytes = 16 * mebibyte;

qint64 inUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

qint64 stackBytes()
{
    pthread_attr_t attributes;
    std::size_t size = 8 * mebibyte;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &size);
        pthread_attr_destroy(&attributes);
    }
    return static_cast<qint64>(size);
}

} // namespace

std::optional<qint64> addressSpaceLeft()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return std::max<qint64>(0, static_cast<qint64>(limit.rlim_cur) - inUse());
}

qint64 threadAddressSpace(QSize size)
{
    // A band of about a megabyte in the making and one being written, a
    // few rows of pixels, and the compressor's state for a PNG.
    const qint64 rowBytes = qint64 { size.width() } * 4;
    const qint64 working = 4 * mebibyte + 16 * rowBytes;
    return stackBytes() + arenaBytes + working;
}

int fittedThreads(int wanted, std::optional<qint64> left, qint64 perThread)
{
    wanted = std::max(wanted, 1);
    if (!left || perThread <= 0)
        return wanted;
    const qint64 fit = (*left - reserveBytes) / perThread;
    return static_cast<int>(std::clamp<qint64>(fit, 1, wanted));
}

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace cli
