#pragma once

#include <QImage>
#include <QSize>

#include <thread>

// A new RGB32 image, uninitialised, or a null image when its memory cannot
// be had. Large images take their memory in huge pages where the system
// offers them: the kernel then provides a large picture's fresh memory in a
// few hundred steps instead of tens of thousands, several times faster than
// in small pages.
QImage newRgb32Image(QSize size);

// Has the kernel provide a new image's memory on another thread, one write
// to each page, so that its page faults overlap the caller's other work. The
// image's contents are undefined afterwards, and the image must not be used
// until the returned thread has finished (it joins when it goes). Where no
// thread can be started nothing is done: the memory then comes when the
// image is first written.
[[nodiscard]] std::jthread provideImageMemory(QImage& image);
