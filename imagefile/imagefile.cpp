#include "imagefile/imagefile.h"

#include "imagefile/formatwriters.h"

#include "core/rendersize.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cerrno>
#include <new>

namespace imagefile {

bool isPngName(const QString& path)
{
    return path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

Format formatForName(const QString& path)
{
    return isPngName(path) ? Format::Png : Format::Bmp;
}

QString extension(Format format)
{
    return format == Format::Png ? QStringLiteral(".png") : QStringLiteral(".bmp");
}

qint64 bmpFileSize(std::int32_t width, std::int32_t height)
{
    return formats::bmpHeaderBytes + formats::bmpRowBytes(width) * height;
}

core::Outcome writePicture(const Picture& picture, Format format, QIODevice& device,
    const Progress& progress)
{
    if (picture.width <= 0 || picture.height <= 0 || !picture.rows)
        return core::Failure(
            QCoreApplication::translate("imagefile", "There is no picture to write."));
    if (!device.isWritable())
        return core::Failure(
            QCoreApplication::translate("imagefile", "The device is not open for writing."));
    return format == Format::Png ? formats::writePng(picture, device, progress)
                                 : formats::writeBmp(picture, device, progress);
}

core::Outcome savePicture(const Picture& picture, Format format, const QString& path,
    const Progress& progress, savetarget::ReaderWait readerWait)
{
    if (picture.width <= 0 || picture.height <= 0 || !picture.rows)
        return core::Failure(
            QCoreApplication::translate("imagefile", "There is no picture to write."));
    // An in-place save reserves room first; a PNG's size is known only once
    // it is written, so the most it can take is reserved.
    const qint64 size = format == Format::Png ? formats::pngSizeBound(picture)
                                              : bmpFileSize(picture.width, picture.height);
    // Memory for the bands may run out on the way; that is a failed save
    // like any other, and the save's temporary file goes with it.
    try {
        return saveFile(
            path, size,
            [&](QIODevice& device) { return writePicture(picture, format, device, progress); },
            readerWait);
    } catch (const std::bad_alloc&) {
        return core::Failure(rendersize::allocationProblem(picture.width, picture.height), ENOMEM);
    }
}

} // namespace imagefile
