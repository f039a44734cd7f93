#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QImage;
class QIODevice;

// Writing a picture as a BMP file: 24 bits a pixel, whatever the file's name.
namespace bmpsave {

// Told the fraction of the file written so far, 0 to 1, as the rows go out.
using Progress = std::function<void(float)>;

// Saves larger than this take long enough that the user should see them
// progress.
constexpr qint64 longSaveBytes = qint64 { 32 } << 20;

// The size of the file that the image gives: headers and padded 24-bit rows.
qint64 bmpFileSize(QSize size);

// Writes the image to an open device; the reason when it fails.
std::optional<QString> writeBmp(const QImage& image, QIODevice& device,
    const Progress& progress = {});

// Writes the image to path atomically: the file is replaced only once the
// whole picture has been written, so a failure leaves an existing file as
// it was and no partial file behind. Where no temporary file can be made
// beside an existing file, that file is written in place after its space
// has been reserved. The failure reads "Cannot save <path>: <reason>".
std::optional<QString> saveBmpFile(const QImage& image, const QString& path,
    const Progress& progress = {});

} // namespace bmpsave
