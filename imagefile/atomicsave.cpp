#include "imagefile/atomicsave.h"

#include "core/printabletext.h"
#include "imagefile/savetarget.h"
#include "imagefile/temporaryfiles.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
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

    std::optional<QString> writeHeader()
    {
        if (pwrite(m_file.handle(), m_held.constData(), static_cast<size_t>(m_held.size()), 0)
            != m_held.size())
            return qt_error_string(errno);
        return std::nullopt;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 held = std::clamp<qint64>(heldBytes - m_total, 0, length);
        m_held.append(data, held);
        if (const auto problem = writeAll(m_file, data + held, length - held)) {
            setErrorString(*problem);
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
// zeros beyond the old end. The system's error, or 0.
int reserve(QFile& file, qint64 size)
{
    if (fallocate(file.handle(), FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    return posix_fallocate(file.handle(), 0, size);
}

// Writes over the existing file itself, for a folder where no temporary
// file can be made. The whole size is reserved first, so that a disk
// without room for the new contents refuses them before one byte of the old
// file changes. Then the old header is wiped, the new pictures's bytes after
// it are written and its header last, each step on the disk before the
// next: wherever the save is cut off, by a signal, a crash or a failing
// device, the file is either the old picture or no picture at all to any
// reader, never a whole-looking mix of the old and the new.
std::optional<QString> writeInPlace(const QString& path, qint64 newSize, const FileWriter& write)
{
    QFile file(path);
    // Opening for reading too keeps the old contents until they are written
    // over; opening only for writing would empty the file at once.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return file.errorString();
    const qint64 oldSize = file.size();
    if (const int error = reserve(file, newSize); error != 0) {
        // Only room or zeros beyond the old end may have been added.
        file.resize(oldSize);
        return qt_error_string(error);
    }
    const QByteArray wiped(HeaderLastWriter::heldBytes, '\0');
    if (pwrite(file.handle(), wiped.constData(), static_cast<size_t>(wiped.size()), 0)
            != wiped.size()
        || fdatasync(file.handle()) != 0)
        return qt_error_string(errno);
    if (!file.seek(HeaderLastWriter::heldBytes))
        return file.errorString();
    HeaderLastWriter writer(file);
    if (auto problem = write(writer))
        return problem;
    if (!file.resize(writer.total()))
        return file.errorString();
    if (fdatasync(file.handle()) != 0)
        return qt_error_string(errno);
    if (auto problem = writer.writeHeader())
        return problem;
    if (fsync(file.handle()) != 0)
        return qt_error_string(errno);
    return std::nullopt;
}

// Keeps SIGPIPE from ending the program while it exists, in this thread:
// a reader that goes away makes the write fail with EPIPE instead, which is
// told as the reason, and the signal it raised is taken back.
class BrokenPipeAsError
{
public:
    BrokenPipeAsError()
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &m_saved);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
    }
    ~BrokenPipeAsError()
    {
        sigset_t pending;
        sigpending(&pending);
        if (!m_wasPending && sigismember(&pending, SIGPIPE) == 1) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec now {};
            sigtimedwait(&pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &m_saved, nullptr);
    }
    BrokenPipeAsError(const BrokenPipeAsError&) = delete;
    BrokenPipeAsError& operator=(const BrokenPipeAsError&) = delete;

private:
    sigset_t m_saved {};
    bool m_wasPending = false;
};

} // namespace

std::optional<QString> writeToDescriptor(int descriptor, const FileWriter& write)
{
    if (const QString problem = savetarget::descriptorProblem(descriptor); !problem.isEmpty())
        return problem;
    const BrokenPipeAsError brokenPipe;
    QFile stream;
    // Written where the descriptor stands, without seeking or truncating:
    // an appending descriptor appends, a pipe's reader gets the bytes.
    if (!stream.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return stream.errorString();
    return write(stream);
}

std::optional<QString> writeAll(QIODevice& device, const char* data, qint64 length)
{
    qint64 done = 0;
    while (done < length) {
        const qint64 written = device.write(data + done, length - done);
        if (written <= 0)
            return device.errorString();
        done += written;
    }
    return std::nullopt;
}

std::optional<QString> saveFile(const QString& path, qint64 size, const FileWriter& write,
    savetarget::ReaderWait readerWait)
{
    const savetarget::Target target = savetarget::classify(path);
    switch (target.kind) {
    case savetarget::Kind::Refused:
        return failure(path, target.reason);
    case savetarget::Kind::Descriptor:
        if (const auto problem = writeToDescriptor(target.descriptor, write))
            return failure(path, *problem);
        return std::nullopt;
    case savetarget::Kind::Stream: {
        QString reason;
        const int descriptor = savetarget::openStream(path, readerWait, &reason);
        if (descriptor < 0)
            return failure(path, reason);
        const auto problem = writeToDescriptor(descriptor, write);
        close(descriptor);
        if (problem)
            return failure(path, *problem);
        return std::nullopt;
    }
    case savetarget::Kind::NewFile:
    case savetarget::Kind::RegularFile:
        break;
    }
    QSaveFile file(path);
    // The writers hand over large chunks; a buffer in between would only
    // copy them.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // Without a temporary file beside it an existing file is written in
        // place. QSaveFile's own fallback to a direct write empties the old
        // file before writing, so a full disk would lose it.
        if (!QFileInfo(path).isFile())
            return failure(path, file.errorString());
        if (const auto problem = writeInPlace(path, size, write))
            return failure(path, *problem);
        return std::nullopt;
    }
    // A temporary file with a name (where the file system has no unnamed
    // ones) is removed by a program that a signal ends during the save.
    const temporaryfiles::Registration temporary(file.handle());
    if (const auto problem = write(file)) {
        file.cancelWriting();
        return failure(path, *problem);
    }
    if (!file.commit())
        return failure(path, file.errorString());
    return std::nullopt;
}

QString failure(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("imagefile", "Cannot save %1: %2")
        .arg(core::printableText(QDir::toNativeSeparators(path)), reason);
}

} // namespace imagefile
