#include "cli/picturefile.h"

#include "core/printabletext.h"
#include "engine/fastpainter.h"
#include "ui/render/bmpsave.h"

#include <QFile>

#include <unistd.h>

namespace cli {

QImage paintPicture(const std::array<std::int16_t, 3>& styles, QSize size,
    const std::function<void(double fraction)>& progress)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // The render window's picture goes through this pixel loop too, from
    // PaintCombination on a surface of the same size. The loop itself keeps
    // no state, unlike the painter module, so that pictures can be painted on
    // several threads at once; every point of the drawing area is painted,
    // so the image needs no clearing first.
    std::function<void(std::int32_t)> columnDone;
    if (progress) {
        columnDone = [&](std::int32_t x) {
            progress(static_cast<double>(x) / static_cast<double>(size.width() + 1));
        };
    }
    modPaintPellumara::fast::paintImage(image, size.width(), size.height(), styles[0], styles[1],
        styles[2], modPaintPellumara::fast::bestVariant(), columnDone);
    return image;
}

FileKind kindForName(const QString& path)
{
    return bmpsave::isPngName(path) ? FileKind::Png : FileKind::Bmp;
}

QString extension(FileKind kind)
{
    return kind == FileKind::Png ? QStringLiteral(".png") : QStringLiteral(".bmp");
}

std::optional<QString> savePicture(const QImage& image, const QString& path, FileKind kind)
{
    // A FIFO is waited for, as a shell's redirection waits for its reader.
    const auto wait = savetarget::ReaderWait::Wait;
    return kind == FileKind::Png ? bmpsave::savePngFile(image, path, {}, wait)
                                 : bmpsave::saveBmpFile(image, path, {}, wait);
}

std::optional<QString> writeToStandardOutput(const QImage& image)
{
    // A terminal is refused: a picture's bytes there are no use to anyone,
    // and may leave it in a strange state.
    if (const auto problem = bmpsave::writeToDescriptor(STDOUT_FILENO,
            [&](QIODevice& device) { return bmpsave::writeBmp(image, device); }))
        return QStringLiteral("Cannot write to standard output: %1").arg(*problem);
    return std::nullopt;
}

} // namespace cli
