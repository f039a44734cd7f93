#pragma once

#include <QSize>
#include <QtGlobal>

#include <optional>

// How many painting threads fit the address space that the program may
// take (ulimit -v, RLIMIT_AS). Each thread reserves room that it never
// fills: its stack, and an arena of its own for the memory it asks for, as
// the C library gives every thread one; under a limit those count as much
// as a picture's bands.
namespace cli {

// The address space this process may still take: its limit less what it
// takes now. Nothing when there is no limit.
std::optional<qint64> addressSpaceLeft();

// The most address space that one thread painting and writing a picture of
// this size takes.
qint64 threadAddressSpace(QSize size);

// The threads to start, at most `wanted` and at least one, that fit `left`
// at perThread each; `wanted` when there is no limit.
int fittedThreads(int wanted, std::optional<qint64> left, qint64 perThread);

// The processors this process may run on.
int usableCores();

} // namespace cli
