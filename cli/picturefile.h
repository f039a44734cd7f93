#pragma once

#include "imagefile/imagefile.h"

#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Painting a combination away from any window and writing it to a file.
namespace cli {

// The picture that the render window paints for the styles at size, painted
// a band at a time as its file is written, on up to `threads` threads.
imagefile::Picture paintedPicture(const std::array<std::int16_t, 3>& styles, QSize size,
    int threads);

// How many threads make the bands of one picture of this size and format,
// when the machine has `cores`: compressing a PNG takes every core it is
// given; painting a BMP's bands keeps a few busy, and a small picture is
// done before threads would have started.
int bandThreads(QSize size, imagefile::Format format, int cores);

// The resolution a picture painted without a screen carries in its file:
// 96 dots per inch, which the desktop program's Save As writes on a screen
// of the usual 96 dots per inch. (Without a screen Qt would assume 100.)
inline constexpr int dotsPerMeterWithoutScreen = 3780;

using FileKind = imagefile::Format;
using imagefile::extension;

// A PNG file for a name that ends in .png, in any case; a BMP file otherwise.
inline FileKind kindForName(const QString& path)
{
    return imagefile::formatForName(path);
}

// Writes the picture to path atomically, as the render window's Save As
// does: an existing file is replaced only once the whole picture has been
// written.
core::Outcome savePicture(const imagefile::Picture& picture, const QString& path, FileKind kind,
    const imagefile::Progress& progress = {});

// Writes the picture as a BMP to standard output, unless that is a terminal.
core::Outcome writeToStandardOutput(const imagefile::Picture& picture,
    const imagefile::Progress& progress = {});

} // namespace cli
