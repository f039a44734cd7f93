#include "imagefile/imagesave.h"

#include "core/workthreads.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

namespace imagefile {
namespace {

// An image in memory needs no painting, only packing: one thread beside the
// writing one lets the packing of a band overlap the writing of the last.
constexpr qsizetype overlappedBytes = qsizetype { 4 } << 20;

} // namespace

Picture pictureOf(const QImage& image)
{
    Picture picture;
    if (image.isNull())
        return picture;
    const QImage rgb = image.format() == QImage::Format_RGB32
        ? image
        : image.convertToFormat(QImage::Format_RGB32);
    picture.width = rgb.width();
    picture.height = rgb.height();
    picture.dotsPerMeterX = rgb.dotsPerMeterX();
    picture.dotsPerMeterY = rgb.dotsPerMeterY();
    picture.threads = rgb.sizeInBytes() > overlappedBytes ? core::sharedWorkThreads : 1;
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(rgb.constBits());
    const std::ptrdiff_t stride = rgb.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(QRgb));
    // The copy keeps the pixels alive as long as the picture.
    picture.rows = [rgb, pixels, stride](std::int32_t top, std::int32_t, std::uint32_t*) {
        return PixelRows { pixels + top * stride, stride };
    };
    return picture;
}

qint64 bmpFileSize(QSize size)
{
    return bmpFileSize(size.width(), size.height());
}

core::Outcome writeBmp(const QImage& image, QIODevice& device, const Progress& progress)
{
    return writePicture(pictureOf(image), Format::Bmp, device, progress);
}

core::Outcome saveBmpFile(const QImage& image, const QString& path, const Progress& progress,
    savetarget::ReaderWait readerWait)
{
    return savePicture(pictureOf(image), Format::Bmp, path, progress, readerWait);
}

core::Outcome savePngFile(const QImage& image, const QString& path, const Progress& progress,
    savetarget::ReaderWait readerWait)
{
    return savePicture(pictureOf(image), Format::Png, path, progress, readerWait);
}

// Qt's PNG writer keeps the alpha channel; the file is made in memory first,
// since the encoder cannot tell why a file took fewer bytes than it was
// given, and the file can.
core::Outcome savePngWithAlpha(const QImage& image, const QString& path)
{
    if (const QString folder = QFileInfo(path).absolutePath(); !QDir().mkpath(folder))
        return core::Failure(QStringLiteral("Cannot make the folder %1.").arg(folder));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArrayLiteral("png"));
    if (!writer.write(image))
        return core::Failure(writer.errorString());
    return saveFile(path, encoded.size(),
        [&](QIODevice& device) { return writeAll(device, encoded.constData(), encoded.size()); });
}

} // namespace imagefile
