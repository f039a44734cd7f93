#include "platform/backingstore.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

ProvidedMemory prepareBackingStore(QWidget* window)
{
    QBackingStore* store = window != nullptr ? window->backingStore() : nullptr;
    if (store == nullptr)
        return {};
    // A store takes the window's size only in a paint or here: its memory
    // is there.
    if (store->size() == window->size())
        return {};
    store->resize(window->size());
    // A raster store paints into an image; its memory stays where it is
    // until the store's size changes again.
    auto* image = dynamic_cast<QImage*>(store->paintDevice());
    return image != nullptr ? provideImageMemory(*image) : ProvidedMemory();
}
