#pragma once

namespace core {

// The most threads that share one large piece of work of the desktop program
// (painting a picture, providing its memory, packing it for a file): beyond a
// few, the memory's bandwidth limits them rather than the processor, and the
// window's own thread needs a core too.
inline constexpr int sharedWorkThreads = 4;

} // namespace core
