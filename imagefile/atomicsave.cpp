#include "imagefile/atomicsave.h"

#include "core/printabletext.h"
#include "imagefile/filemetadata.h"
#include "imagefile/inplacewrite.h"
#include "imagefile/savetarget.h"
#include "imagefile/temporaryfiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace imagefile {
namespace {

using savetarget::OwnedDescriptor;
using savetarget::Target;

// Keeps SIGPIPE and SIGXFSZ from ending the program while it exists, in
// this thread, the one that writes: a reader that goes away makes the write
// fail with EPIPE, a file that passes the size limit with EFBIG, which are
// told as the reason, and the signal that the write raised is taken back.
class SignalsAsErrors
{
public:
    SignalsAsErrors()
    {
        pthread_sigmask(SIG_BLOCK, &m_signals, &m_saved);
        sigset_t pending;
        sigpending(&pending);
        for (const int signal : { SIGPIPE, SIGXFSZ })
            if (sigismember(&pending, signal) == 1)
                sigaddset(&m_wasPending, signal);
    }
    ~SignalsAsErrors()
    {
        sigset_t pending;
        sigpending(&pending);
        for (const int signal : { SIGPIPE, SIGXFSZ }) {
            if (sigismember(&m_wasPending, signal) == 1 || sigismember(&pending, signal) != 1)
                continue;
            sigset_t only;
            sigemptyset(&only);
            sigaddset(&only, signal);
            const timespec now {};
            sigtimedwait(&only, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &m_saved, nullptr);
    }
    SignalsAsErrors(const SignalsAsErrors&) = delete;
    SignalsAsErrors& operator=(const SignalsAsErrors&) = delete;

private:
    static sigset_t blocked()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        sigaddset(&set, SIGXFSZ);
        return set;
    }

    sigset_t m_signals = blocked();
    sigset_t m_saved {};
    sigset_t m_wasPending = [] {
        sigset_t set;
        sigemptyset(&set);
        return set;
    }();
};

// A short name for a temporary file, so that it fits NAME_MAX whatever the
// length of the name it stands in for.
QByteArray temporaryName()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = QByteArrayLiteral(".pellumara-");
    quint64 random = QRandomGenerator::system()->generate64();
    for (int i = 0; i < 10; ++i) {
        name.append(letters[random % 36]);
        random /= 36;
    }
    return name;
}

// The new file of an atomic save, made in the target's real folder:
// unnamed (O_TMPFILE) where the file system can, so that nothing is left
// whatever happens; else under a short name that a failure or an ending
// signal removes. It takes the target's name only in commit().
class NewFile
{
public:
    explicit NewFile(const Target& target)
        : m_folder(target.folder.get())
    {
        m_file.reset(openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (m_file.isOpen()) {
            m_error = 0;
            return;
        }
        // Where the folder cannot have the file at all, a named one fails
        // the same way.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            m_error = errno;
            return;
        }
        for (int attempt = 0; attempt < 100 && !m_file.isOpen(); ++attempt) {
            const QByteArray name = temporaryName();
            m_file.reset(openat(m_folder, name.constData(),
                O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (m_file.isOpen())
                named(name);
            else if (errno != EEXIST)
                break;
        }
        m_error = m_file.isOpen() ? 0 : errno;
    }
    ~NewFile() { removeName(); }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // The system's error when the file could not be made, or 0.
    int error() const { return m_error; }
    int descriptor() const { return m_file.get(); }

    // Puts the written file in the target's place: the system's error, or
    // 0. A new name is only linked, so that a file made there meanwhile by
    // someone else is not replaced unseen; an old file is replaced by a
    // rename, in one step.
    int commit(const Target& target)
    {
        if (m_name.isEmpty()) {
            if (target.kind == savetarget::Kind::NewFile) {
                if (linkUnnamed(target.name) == 0)
                    return 0;
                if (errno != EEXIST)
                    return errno;
            }
            for (int attempt = 0; attempt < 100 && m_name.isEmpty(); ++attempt) {
                const QByteArray name = temporaryName();
                if (linkUnnamed(name) == 0)
                    named(name);
                else if (errno != EEXIST)
                    return errno;
            }
            if (m_name.isEmpty())
                return EEXIST;
        }
        if (renameat(m_folder, m_name.constData(), m_folder, target.name.constData()) != 0)
            return errno;
        m_registration.reset();
        m_name.clear();
        return 0;
    }

private:
    void named(const QByteArray& name)
    {
        m_name = name;
        m_registration.emplace(m_folder, m_name);
    }

    // Links the unnamed file under the name, through the kernel's own name
    // for its descriptor, which needs no privilege; AT_EMPTY_PATH needs it.
    int linkUnnamed(const QByteArray& name) const
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_file.get());
        if (linkat(AT_FDCWD, self.constData(), m_folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != ENOENT)
            return -1;
        return linkat(m_file.get(), "", m_folder, name.constData(), AT_EMPTY_PATH);
    }

    void removeName()
    {
        if (m_name.isEmpty())
            return;
        unlinkat(m_folder, m_name.constData(), 0);
        m_registration.reset();
        m_name.clear();
    }

    const int m_folder;
    OwnedDescriptor m_file;
    QByteArray m_name;
    std::optional<temporaryfiles::Registration> m_registration;
    int m_error = 0;
};

// The old file's descriptor, open as a path only, if it is still the file
// that the target found.
OwnedDescriptor oldFile(const Target& target)
{
    OwnedDescriptor old(
        openat(target.folder.get(), target.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status
    {
    };
    if (!old.isOpen() || fstat(old.get(), &status) != 0 || status.st_dev != target.status.st_dev
        || status.st_ino != target.status.st_ino)
        return {};
    return old;
}

// Whether a refused rename leaves writing the file in place: the file
// cannot be replaced (a bind mount, another user's file in a sticky
// folder), though it may be writable.
bool renameRefusedButWritable(int error)
{
    return error == EBUSY || error == EPERM || error == EXDEV;
}

enum class Outcome { Saved, Failed, InPlace };

struct Attempt
{
    Outcome outcome = Outcome::Failed;
    std::optional<QString> problem;
};

// Writes a new file and puts it in the target's place.
Attempt replaceAtomically(const Target& target, const FileWriter& write)
{
    NewFile file(target);
    if (file.error() != 0) {
        // Without a new file beside it an existing file is written in place.
        if (target.kind == savetarget::Kind::RegularFile)
            return { Outcome::InPlace, {} };
        return { Outcome::Failed, qt_error_string(file.error()) };
    }
    QFile device;
    // The writers hand over large chunks; a buffer in between would only
    // copy them.
    if (!device.open(file.descriptor(), QIODevice::WriteOnly | QIODevice::Unbuffered,
            QFileDevice::DontCloseHandle))
        return { Outcome::Failed, device.errorString() };
    if (auto problem = write(device))
        return { Outcome::Failed, std::move(problem) };
    if (target.kind == savetarget::Kind::RegularFile) {
        if (const OwnedDescriptor old = oldFile(target); old.isOpen())
            filemetadata::keep(old.get(), target.status, file.descriptor());
    }
    if (fsync(file.descriptor()) != 0)
        return { Outcome::Failed, qt_error_string(errno) };
    const int error = file.commit(target);
    if (error == 0)
        return { Outcome::Saved, {} };
    if (target.kind == savetarget::Kind::RegularFile && renameRefusedButWritable(error))
        return { Outcome::InPlace, {} };
    return { Outcome::Failed, qt_error_string(error) };
}

std::optional<QString> writeFile(const Target& target, qint64 size, const FileWriter& write)
{
    if (target.replaceable) {
        Attempt attempt = replaceAtomically(target, write);
        if (attempt.outcome != Outcome::InPlace)
            return std::move(attempt.problem);
    }
    return writeInPlace(target, size, write);
}

} // namespace

std::optional<QString> writeToDescriptor(int descriptor, const FileWriter& write)
{
    if (const QString problem = savetarget::descriptorProblem(descriptor); !problem.isEmpty())
        return problem;
    const SignalsAsErrors signalsAsErrors;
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
    const Target target = savetarget::classify(path);
    switch (target.kind) {
    case savetarget::Kind::Refused:
        return failure(path, target.reason);
    case savetarget::Kind::Descriptor:
        if (const auto problem = writeToDescriptor(target.descriptor, write))
            return failure(path, *problem);
        return std::nullopt;
    case savetarget::Kind::Stream: {
        QString reason;
        const OwnedDescriptor stream(savetarget::openStream(target, readerWait, &reason));
        if (!stream.isOpen())
            return failure(path, reason);
        if (const auto problem = writeToDescriptor(stream.get(), write))
            return failure(path, *problem);
        return std::nullopt;
    }
    case savetarget::Kind::NewFile:
    case savetarget::Kind::RegularFile:
        break;
    }
    const SignalsAsErrors signalsAsErrors;
    if (const auto problem = writeFile(target, size, write))
        return failure(path, *problem);
    return std::nullopt;
}

QString failure(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot save %1: %2")
        .arg(core::printableText(QDir::toNativeSeparators(path)), reason);
}

} // namespace imagefile
