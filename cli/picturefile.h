#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// Painting a combination away from any window and writing it to a file.
namespace cli {

// The picture that the render window paints for the styles at size, or a
// null image when its memory cannot be had. progress, when given, receives
// the fraction painted, 0 to 1, as the columns are done. Safe to call from
// several threads at once.
QImage paintPicture(const std::array<std::int16_t, 3>& styles, QSize size,
    const std::function<void(double fraction)>& progress = {});

// The resolution a picture painted without a screen carries in its file:
// 96 dots per inch, which the desktop program's Save As writes on a screen
// of the usual 96 dots per inch. (Without a screen Qt would assume 100.)
inline constexpr int dotsPerMeterWithoutScreen = 3780;

enum class FileKind { Bmp, Png };

// A PNG file for a name that ends in .png, in any case; a BMP file otherwise.
FileKind kindForName(const QString& path);

// The name's extension for the kind: ".bmp" or ".png".
QString extension(FileKind kind);

// Writes the picture to path atomically, as the render window's Save As
// does: an existing file is replaced only once the whole picture has been
// written. The reason, with the file's name, when it fails.
std::optional<QString> savePicture(const QImage& image, const QString& path, FileKind kind);

// Writes the picture as a BMP to standard output, unless that is a terminal.
std::optional<QString> writeToStandardOutput(const QImage& image);

} // namespace cli
