#pragma once

#include "core/failure.h"
#include <QString>

#include "imagefile/savetarget.h"

#include <functional>
#include <optional>

class QIODevice;

// Writing a file so that a failure leaves nothing half-written: atomically
// where the path names a regular file, as a stream where it names a FIFO, a
// device or one of the program's own descriptors.
namespace imagefile {

// Writes all the bytes to the device; the reason when it refuses them. A
// device that takes only part of a write tells why only when it is asked
// again, so the rest is offered until it is all written or refused.
core::Outcome writeAll(QIODevice& device, const char* data, qint64 length);

// Writes what `write` gives to path atomically: the file is replaced only
// once `write` has succeeded, so a failure leaves an existing file as it was
// and no partial file behind. Where no new file can take an existing
// file's place, that file is written in place after `size` bytes of room
// (the most `write` will write) have been found and reserved. What is no regular file is
// never replaced: a FIFO or a character device is written as a stream, one
// of the program's own descriptors (/dev/stdout) where it stands, and
// anything else refused (see savetarget::classify). The failure's words
// are its reason; core::saveFailure() makes the line the user reads.
using FileWriter = std::function<core::Outcome(QIODevice& device)>;
core::Outcome saveFile(const QString& path, qint64 size, const FileWriter& write,
    savetarget::ReaderWait readerWait = savetarget::ReaderWait::Refuse);

// Hands `write` the open descriptor, written where it stands; a reader
// that goes away is a failure ("Broken pipe"), not the end of the program.
// The reason when the descriptor cannot take a picture or `write` fails.
core::Outcome writeToDescriptor(int descriptor, const FileWriter& write);

} // namespace imagefile
