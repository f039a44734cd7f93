#pragma once

#include <QString>

#include <optional>

class QImage;
class QIODevice;

// Writing a picture as a BMP file: 24 bits a pixel, whatever the file's name.
namespace bmpsave {

// Writes the image to an open device; the reason when it fails.
std::optional<QString> writeBmp(const QImage& image, QIODevice& device);

// Writes the image to path atomically: the file is replaced only once the
// whole picture has been written, so a failure leaves an existing file as
// it was and no partial file behind.
std::optional<QString> saveBmpFile(const QImage& image, const QString& path);

} // namespace bmpsave
