#pragma once

#include "platform/largeimage.h"

class QWidget;

// Gives a shown top-level window's backing store the window's size now
// instead of at its next paint, and has the kernel provide the store's fresh
// memory on other threads (see provideImageMemory). For a window that is
// not painted for a while, as one the window system fills meanwhile: its
// first paint then only draws. The store must not be painted until its
// memory is there. A store of the window's size is left as it is; one that
// is not an image in memory only takes the size.
[[nodiscard]] ProvidedMemory prepareBackingStore(QWidget* window);
