#pragma once

#include "core/failure.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <utility>

// What a save's path names, and so how a picture must be written there. The
// path is resolved as the kernel resolves it: its folder is opened by the
// kernel, and a symlink at its end is followed one step at a time from the
// folder that holds it, after the kernel has agreed to follow it, so that
// the system's rules for symlinks (fs.protected_symlinks) hold for every
// link the program follows. A regular file is replaced atomically; what is
// no regular file is never replaced by one: a stream is written where it
// is, and what a picture must not go to is refused with the reason.
namespace savetarget {

// An open descriptor, closed when it goes.
class OwnedDescriptor
{
public:
    OwnedDescriptor() = default;
    explicit OwnedDescriptor(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    ~OwnedDescriptor() { reset(); }
    OwnedDescriptor(OwnedDescriptor&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1))
    {
    }
    OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.m_descriptor, -1));
        return *this;
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;

    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }
    void reset(int descriptor = -1);

private:
    int m_descriptor = -1;
};

enum class Kind {
    // Nothing there yet, or a symlink to nothing: a new file is made where
    // the symlink points, atomically.
    NewFile,
    // A regular file, or a symlink to one: replaced atomically.
    RegularFile,
    // One of the program's own open descriptors (/dev/stdout, /dev/fd/N):
    // written where the descriptor stands, as "-" writes standard output, so
    // that a file opened for appending keeps what it holds.
    Descriptor,
    // A FIFO or a character device other than a terminal: opened without
    // truncating and written as a stream.
    Stream,
    // A folder, a symlink loop, a block device, a socket, a terminal, or a
    // name that cannot be written: not written at all.
    Refused,
};

struct Target
{
    Kind kind = Kind::Refused;
    // The descriptor of Kind::Descriptor.
    int descriptor = -1;
    // Why a Kind::Refused target is refused.
    core::Failure refusal = core::Failure(QString());
    // The real folder that holds the name, open as a path only, and the
    // name in it (Kind::NewFile, Kind::RegularFile, Kind::Stream).
    OwnedDescriptor folder;
    QByteArray name;
    // What is there (Kind::RegularFile, Kind::Stream).
    struct stat status
    {
    };
    // False where the name is a link that only the kernel can follow (a
    // process's /proc/PID/fd/N): no file can be put in its place, so it is
    // written in place.
    bool replaceable = true;
};

// What the path names now. The kind can change before it is opened; the
// functions that open it check again.
Target classify(const QString& path);

// Whether a stream with no reader yet (a FIFO) is waited for, as a shell's
// redirection waits, or refused at once, where waiting would freeze a
// window.
enum class ReaderWait { Wait, Refuse };

// Opens a Kind::Stream target for writing without creating or truncating
// it.
core::Expected<OwnedDescriptor> openStream(const Target& target, ReaderWait wait);

// Why the descriptor cannot take a picture (not open for writing, a
// terminal), or nothing when it can.
core::Outcome descriptorProblem(int descriptor);

} // namespace savetarget
