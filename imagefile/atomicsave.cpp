#include "imagefile/atomicsave.h"

#include "imagefile/filemetadata.h"
#include "imagefile/inplacewrite.h"
#include "imagefile/savetarget.h"
#include "imagefile/temporaryfiles.h"

#include <QByteArray>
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
        if (m_file.isOpen())
            return;
        // Where the folder cannot have the file at all, a named one fails
        // the same way.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            m_failure = core::Failure::fromError(errno);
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
        if (!m_file.isOpen())
            m_failure = core::Failure::fromError(errno);
    }
    ~NewFile() { removeName(); }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Why the file could not be made, or nothing.
    const core::Outcome& failure() const { return m_failure; }
    int descriptor() const { return m_file.get(); }

    // Puts the written file in the target's place. A new name is only
    // linked, so that a file made there meanwhile by someone else is not
    // replaced unseen; an old file is replaced by a rename, in one step.
    core::Outcome commit(const Target& target)
    {
        if (m_name.isEmpty()) {
            if (target.kind == savetarget::Kind::NewFile) {
                if (linkUnnamed(target.name) == 0)
                    return std::nullopt;
                if (errno != EEXIST)
                    return core::Failure::fromError(errno);
            }
            for (int attempt = 0; attempt < 100 && m_name.isEmpty(); ++attempt) {
                const QByteArray name = temporaryName();
                if (linkUnnamed(name) == 0)
                    named(name);
                else if (errno != EEXIST)
                    return core::Failure::fromError(errno);
            }
            if (m_name.isEmpty())
                return core::Failure::fromError(EEXIST);
        }
        if (renameat(m_folder, m_name.constData(), m_folder, target.name.constData()) != 0)
            return core::Failure::fromError(errno);
        m_registration.reset();
        m_name.clear();
        return std::nullopt;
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
    core::Outcome m_failure;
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
bool renameRefusedButWritable(const core::Failure& failure)
{
    return failure.error() == EBUSY || failure.error() == EPERM || failure.error() == EXDEV;
}

enum class Outcome { Saved, Failed, InPlace };

struct Attempt
{
    Outcome outcome = Outcome::Failed;
    core::Outcome problem;
};

// Writes a new file and puts it in the target's place.
Attempt replaceAtomically(const Target& target, const FileWriter& write)
{
    NewFile file(target);
    if (file.failure()) {
        // Without a new file beside it an existing file is written in place.
        if (target.kind == savetarget::Kind::RegularFile)
            return { Outcome::InPlace, {} };
        return { Outcome::Failed, file.failure() };
    }
    QFile device;
    // The writers hand over large chunks; a buffer in between would only
    // copy them.
    if (!device.open(file.descriptor(), QIODevice::WriteOnly | QIODevice::Unbuffered,
            QFileDevice::DontCloseHandle))
        return { Outcome::Failed, core::Failure(device.errorString()) };
    if (auto problem = write(device))
        return { Outcome::Failed, std::move(problem) };
    if (target.kind == savetarget::Kind::RegularFile) {
        if (const OwnedDescriptor old = oldFile(target); old.isOpen())
            filemetadata::keep(old.get(), target.status, file.descriptor());
    }
    if (fsync(file.descriptor()) != 0)
        return { Outcome::Failed, core::Failure::fromError(errno) };
    core::Outcome committed = file.commit(target);
    if (!committed)
        return { Outcome::Saved, {} };
    if (target.kind == savetarget::Kind::RegularFile && renameRefusedButWritable(*committed))
        return { Outcome::InPlace, {} };
    return { Outcome::Failed, std::move(committed) };
}

core::Outcome writeFile(const Target& target, qint64 size, const FileWriter& write)
{
    if (target.replaceable) {
        Attempt attempt = replaceAtomically(target, write);
        if (attempt.outcome != Outcome::InPlace)
            return std::move(attempt.problem);
    }
    return writeInPlace(target, size, write);
}

} // namespace

core::Outcome writeToDescriptor(int descriptor, const FileWriter& write)
{
    if (auto problem = savetarget::descriptorProblem(descriptor))
        return problem;
    const SignalsAsErrors signalsAsErrors;
    QFile stream;
    // Written where the descriptor stands, without seeking or truncating:
    // an appending descriptor appends, a pipe's reader gets the bytes.
    if (!stream.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return core::Failure(stream.errorString());
    return write(stream);
}

core::Outcome writeAll(QIODevice& device, const char* data, qint64 length)
{
    qint64 done = 0;
    while (done < length) {
        const qint64 written = device.write(data + done, length - done);
        if (written <= 0)
            return core::Failure(device.errorString());
        done += written;
    }
    return std::nullopt;
}

core::Outcome saveFile(const QString& path, qint64 size, const FileWriter& write,
    savetarget::ReaderWait readerWait)
{
    const Target target = savetarget::classify(path);
    switch (target.kind) {
    case savetarget::Kind::Refused:
        return target.refusal;
    case savetarget::Kind::Descriptor:
        return writeToDescriptor(target.descriptor, write);
    case savetarget::Kind::Stream: {
        const core::Expected<OwnedDescriptor> stream = savetarget::openStream(target, readerWait);
        if (!stream.hasValue())
            return stream.failure();
        return writeToDescriptor(stream.value().get(), write);
    }
    case savetarget::Kind::NewFile:
    case savetarget::Kind::RegularFile:
        break;
    }
    const SignalsAsErrors signalsAsErrors;
    return writeFile(target, size, write);
}

} // namespace imagefile
