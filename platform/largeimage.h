#pragma once

#include <QImage>
#include <QSize>

// A new RGB32 image, uninitialised, or a null image when its memory cannot
// be had. Large images take their memory in huge pages where the system
// offers them: the kernel then provides a large picture's fresh memory in a
// few hundred steps instead of tens of thousands, several times faster than
// in small pages.
QImage newRgb32Image(QSize size);
