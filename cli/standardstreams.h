#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The program's standard descriptors, 0, 1 and 2, as its caller left them.
namespace cli {

// Holds each standard descriptor that the caller left closed with a
// descriptor that stands for a closed one (a path only, which no read or
// write takes), so that none of the program's own descriptors is ever
// mistaken for standard input, output or error. Call it first thing.
void holdClosedStandardDescriptors();

// Writes all the bytes to standard output; the system's reason when it
// cannot.
std::optional<QString> writeStandardOutput(const QByteArray& bytes);

} // namespace cli
