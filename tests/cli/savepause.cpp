// Preloaded into pellumara-render by the interruption tests, to hold a save
// at a known point and to stand in for a file system without unnamed
// temporary files:
// - PELLUMARA_NO_TMPFILE=1: open() with O_TMPFILE fails with EOPNOTSUPP, as
//   on vfat;
// - PELLUMARA_PAUSE_AFTER=N and PELLUMARA_PAUSE_FD=D: once N bytes have gone
//   to regular files, the writing thread writes one byte to descriptor D
//   and then waits for ever, so that the test can look at the files and
//   send its signal while the save is under way.
// The library defines open() itself, which the fortified header's inline
// open() would clash with.
#undef _FORTIFY_SOURCE

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<long long> writtenToFiles { 0 };

long long environmentNumber(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoll(value) : -1;
}

bool refusesTmpfile(int flags)
{
    const char* value = std::getenv("PELLUMARA_NO_TMPFILE");
    return (flags & O_TMPFILE) == O_TMPFILE && value != nullptr && value[0] == '1';
}

int openAt(int folder, const char* path, int flags, mode_t mode)
{
    if (refusesTmpfile(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return static_cast<int>(syscall(SYS_openat, folder, path, flags, mode));
}

mode_t modeOf(int flags, va_list arguments)
{
    const bool hasMode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return hasMode ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAt(AT_FDCWD, path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAt(folder, path, flags, mode);
}

// The large-file names are the same calls on 64-bit systems.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int folder, const char* path, int flags, ...) __attribute__((alias("openat")));

ssize_t write(int descriptor, const void* data, size_t length)
{
    const ssize_t written = syscall(SYS_write, descriptor, data, length);
    struct stat status
    {
    };
    if (written <= 0 || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return written;
    const long long pauseAfter = environmentNumber("PELLUMARA_PAUSE_AFTER");
    const long long total = writtenToFiles.fetch_add(written) + written;
    if (pauseAfter >= 0 && total >= pauseAfter && total - written < pauseAfter) {
        const long long told = environmentNumber("PELLUMARA_PAUSE_FD");
        const char byte = 'p';
        if (told >= 0)
            syscall(SYS_write, static_cast<int>(told), &byte, 1);
        for (;;)
            pause();
    }
    return written;
}

} // extern "C"
