#pragma once

#include <QString>

// What a save's path names, and so how a picture must be written there. A
// regular file is replaced atomically; what is no regular file is never
// replaced by one: a stream is written where it is, and what a picture
// must not go to is refused with the reason.
namespace savetarget {

enum class Kind {
    // Nothing there yet, or a symlink to nothing: a new file is made
    // (through the symlink), atomically.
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
    // Why a Kind::Refused target is refused, as the user reads it.
    QString reason;
};

// What the path names now. The kind can change before it is opened; the
// functions that open it check again.
Target classify(const QString& path);

// The descriptor of this process that the path leads to through symlinks
// (/dev/stdout, /dev/fd/1, /proc/self/fd/1), or -1 for any other path.
int descriptorBehind(const QString& path);

// Whether a stream with no reader yet (a FIFO) is waited for, as a shell's
// redirection waits, or refused at once, where waiting would freeze a
// window.
enum class ReaderWait { Wait, Refuse };

// Opens a Kind::Stream target for writing without creating or truncating
// it: the descriptor, or -1 with the reason in *reason.
int openStream(const QString& path, ReaderWait wait, QString* reason);

// Why the descriptor cannot take a picture (not open for writing, a
// terminal), or an empty text when it can.
QString descriptorProblem(int descriptor);

} // namespace savetarget
