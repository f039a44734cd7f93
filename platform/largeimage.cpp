#include "platform/largeimage.h"

#include <cstdlib>
#include <sys/mman.h>
#include <system_error>

namespace {

constexpr std::size_t hugePage = std::size_t { 2 } * 1024 * 1024;
// Below this a picture stays in the caches and its few pages cost little.
constexpr std::size_t hugePagesFrom = 2 * hugePage;

void freeImageMemory(void* memory)
{
    std::free(memory);
}

} // namespace

QImage newRgb32Image(QSize size)
{
    if (size.isEmpty())
        return {};
    const qsizetype bytesPerLine = qsizetype { size.width() } * 4;
    const auto bytes
        = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(size.height());
    if (bytes < hugePagesFrom)
        return QImage(size, QImage::Format_RGB32);
    const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
    void* memory = std::aligned_alloc(hugePage, rounded);
    if (memory == nullptr)
        return {};
    // Only a hint: without huge pages the image works the same, only its
    // first touch is slower.
    madvise(memory, rounded, MADV_HUGEPAGE);
    return QImage(static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine,
        QImage::Format_RGB32, freeImageMemory, memory);
}

std::jthread provideImageMemory(QImage& image)
{
    if (image.isNull())
        return {};
    uchar* const memory = image.bits();
    const auto bytes = static_cast<std::size_t>(image.sizeInBytes());
    try {
        return std::jthread([memory, bytes] {
            constexpr std::size_t page = 4096;
            auto* const pages = static_cast<volatile uchar*>(memory);
            for (std::size_t offset = 0; offset < bytes; offset += page)
                pages[offset] = 0;
        });
    } catch (const std::system_error&) {
        return {};
    }
}
