#pragma once

#include <thread>

class QWidget;

// Gives a shown top-level window's backing store the window's size now
// instead of at its next paint, and has the kernel provide the store's fresh
// memory on another thread (see provideImageMemory). For a window that is
// not painted for a while, as one the window system fills meanwhile: its
// first paint then only draws. The store must not be painted until the
// returned thread has finished. Where the store is not an image in memory
// only its size is set.
[[nodiscard]] std::jthread prepareBackingStore(QWidget* window);
