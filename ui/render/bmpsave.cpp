#include "ui/render/bmpsave.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace bmpsave {

std::optional<QString> writeBmp(const QImage& image, QIODevice& device)
{
    if (image.isNull())
        return QStringLiteral("There is no picture to write.");
    // Qt writes 32-bit images as 24-bit BMP data; other formats would give
    // other bit depths.
    const QImage rgb = image.format() == QImage::Format_RGB32
        ? image
        : image.convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(&device, QByteArrayLiteral("bmp"));
    if (writer.write(rgb))
        return std::nullopt;
    // The BMP writer itself fails only when the device takes fewer bytes
    // than it is given; the device knows why.
    if (writer.error() == QImageWriter::UnknownError)
        return device.errorString();
    return writer.errorString();
}

std::optional<QString> saveBmpFile(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    // The writer hands over whole rows; a buffer in between would only copy them.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
    if (const auto problem = writeBmp(image, file)) {
        file.cancelWriting();
        return QStringLiteral("Cannot write %1: %2").arg(path, *problem);
    }
    if (!file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace bmpsave
