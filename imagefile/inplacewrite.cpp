#include "imagefile/inplacewrite.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace imagefile {
namespace {

// Holds back the first bytes of a file written in place, its signature and
// header, which every BMP and PNG reader checks first, and writes the rest
// to the file after them; the file's own first bytes stay as they are
// until writeHeader().
class HeaderLastWriter : public QIODevice
{
public:
    static constexpr qint64 heldBytes = 64;

    explicit HeaderLastWriter(QFile& file)
        : m_file(file)
    {
        open(QIODevice::WriteOnly);
    }

    qint64 total() const { return m_total; }

    core::Outcome writeHeader()
    {
        if (pwrite(m_file.handle(), m_held.constData(), static_cast<size_t>(m_held.size()), 0)
            != m_held.size())
            return core::Failure::fromError(errno);
        return std::nullopt;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 held = std::clamp<qint64>(heldBytes - m_total, 0, length);
        m_held.append(data, held);
        if (const auto problem = writeAll(m_file, data + held, length - held)) {
            setErrorString(problem->words());
            return -1;
        }
        m_total += length;
        return length;
    }

private:
    QFile& m_file;
    QByteArray m_held;
    qint64 m_total = 0;
};

// Reserves room for size bytes of the file without changing what it holds
// or its length where the file system can; elsewhere the room is added as
// zeros beyond the old end.
core::Outcome reserve(int descriptor, qint64 size)
{
    if (fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return std::nullopt;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return core::Failure::fromError(errno);
    if (const int error = posix_fallocate(descriptor, 0, size); error != 0)
        return core::Failure::fromError(error);
    return std::nullopt;
}

// Why size bytes cannot be written to the file, before any is: beyond the
// file size limit, which a reservation does not see, or beyond the free
// space and what the file holds now.
core::Outcome roomProblem(int descriptor, const struct stat& status, qint64 size)
{
    rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && static_cast<rlim_t>(size) > limit.rlim_cur)
        return core::Failure::fromError(EFBIG);
    struct statvfs system
    {
    };
    if (fstatvfs(descriptor, &system) != 0 || system.f_blocks == 0)
        return std::nullopt;
    const fsblkcnt_t free = geteuid() == 0 ? system.f_bfree : system.f_bavail;
    const qint64 room = static_cast<qint64>(free) * static_cast<qint64>(system.f_frsize)
        + static_cast<qint64>(status.st_blocks) * 512;
    if (size > room)
        return core::Failure::fromError(ENOSPC);
    return std::nullopt;
}

// Waits until no other save writes the file in place: a lock of the open
// file itself (OFD), or of the whole file where the system has none.
core::Outcome lockForWriting(int descriptor)
{
    struct flock whole
    {
    };
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    int result = 0;
    do
        result = fcntl(descriptor, F_OFD_SETLKW, &whole);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return std::nullopt;
    if (errno != EINVAL)
        return core::Failure::fromError(errno);
    do
        result = flock(descriptor, LOCK_EX);
    while (result != 0 && errno == EINTR);
    if (result != 0)
        return core::Failure::fromError(errno);
    return std::nullopt;
}

} // namespace

// The whole size is reserved first, so that a disk without room for the new
// contents refuses them before one byte of the old file changes. Then the
// old header is wiped, the new picture's bytes after it are written and its
// header last, each step on the disk before the next: wherever the save is
// cut off, by a signal, a crash or a failing device, the file is either the
// old picture or no picture at all to any reader, never a whole-looking mix
// of the old and the new.
core::Outcome writeInPlace(const savetarget::Target& target, qint64 size, const FileWriter& write)
{
    // Opening for reading too keeps the old contents until they are written
    // over; opening only for writing would empty the file at once. A name
    // that became a symlink since it was looked at is not followed.
    const int flags = O_RDWR | O_NOCTTY | O_CLOEXEC | (target.replaceable ? O_NOFOLLOW : 0);
    const savetarget::OwnedDescriptor opened(
        openat(target.folder.get(), target.name.constData(), flags));
    if (!opened.isOpen())
        return core::Failure::fromError(errno);
    const int descriptor = opened.get();
    struct stat status
    {
    };
    if (fstat(descriptor, &status) != 0)
        return core::Failure::fromError(errno);
    if (!S_ISREG(status.st_mode) || status.st_dev != target.status.st_dev
        || status.st_ino != target.status.st_ino)
        return core::Failure(QStringLiteral("it was replaced while it was being saved."));
    if (auto failure = lockForWriting(descriptor))
        return failure;
    // Another save may have written it while this one waited.
    if (fstat(descriptor, &status) != 0)
        return core::Failure::fromError(errno);
    if (auto failure = roomProblem(descriptor, status, size))
        return failure;
    const qint64 oldSize = status.st_size;
    if (auto failure = reserve(descriptor, size)) {
        // Only room or zeros beyond the old end may have been added.
        if (ftruncate(descriptor, oldSize) != 0)
            return core::Failure::fromError(errno);
        return failure;
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadWrite | QIODevice::Unbuffered,
            QFileDevice::DontCloseHandle))
        return core::Failure(file.errorString());
    const QByteArray wiped(HeaderLastWriter::heldBytes, '\0');
    if (pwrite(descriptor, wiped.constData(), static_cast<size_t>(wiped.size()), 0) != wiped.size()
        || fdatasync(descriptor) != 0)
        return core::Failure::fromError(errno);
    if (!file.seek(HeaderLastWriter::heldBytes))
        return core::Failure(file.errorString());
    HeaderLastWriter writer(file);
    if (auto problem = write(writer))
        return problem;
    if (ftruncate(descriptor, writer.total()) != 0 || fdatasync(descriptor) != 0)
        return core::Failure::fromError(errno);
    if (auto problem = writer.writeHeader())
        return problem;
    if (fsync(descriptor) != 0)
        return core::Failure::fromError(errno);
    return std::nullopt;
}

} // namespace imagefile
