#pragma once

#include <QImage>
#include <QSize>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A new RGB32 image, uninitialised, or a null image when its memory cannot
// be had. Large images take their memory in huge pages where the system
// offers them: the kernel then provides a large picture's fresh memory in a
// few hundred steps instead of tens of thousands, several times faster than
// in small pages.
QImage newRgb32Image(QSize size);

// The threads that provide an image's memory; waits for them when it goes.
class ProvidedMemory
{
public:
    // Returns when the memory is there.
    void wait();

private:
    friend ProvidedMemory provideImageMemory(QImage& image);
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::size_t finished = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::vector<std::jthread> m_threads;
};

// Has the kernel provide an image's memory on a few other threads, so that
// its page faults overlap the caller's other work. The image's contents are
// undefined afterwards, and the image must not be used until the memory is
// there. Where no thread can be started the memory comes when the image is
// first written.
[[nodiscard]] ProvidedMemory provideImageMemory(QImage& image);
