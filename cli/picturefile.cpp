#include "cli/picturefile.h"

#include "engine/fastpainter.h"

#include <QIODevice>

#include <algorithm>
#include <unistd.h>

namespace cli {
namespace {

// Below this a picture's bands are painted and written in turn.
constexpr qint64 threadedPixels = qint64 { 1 } << 20;
constexpr int bmpThreads = 4;

} // namespace

imagefile::Picture paintedPicture(const std::array<std::int16_t, 3>& styles, QSize size,
    int threads)
{
    // The render window's picture goes through this pixel loop too, from
    // PaintCombination on a surface of the same size; the loop keeps no
    // state, unlike the painter module, so that bands and pictures can be
    // painted on several threads at once.
    const modPaintPellumara::fast::RowPainter painter(size.width(), size.height(), styles);
    imagefile::Picture picture;
    picture.width = size.width();
    picture.height = size.height();
    picture.threads = threads;
    picture.rows = [painter](std::int32_t top, std::int32_t count, std::uint32_t* scratch) {
        painter.paint(top, count, scratch, painter.width());
        return imagefile::PixelRows { scratch, painter.width() };
    };
    return picture;
}

int bandThreads(QSize size, imagefile::Format format, int cores)
{
    if (qint64 { size.width() } * size.height() < threadedPixels)
        return 1;
    const int wanted = format == imagefile::Format::Png ? cores : bmpThreads;
    return std::clamp(std::min(wanted, cores), 1, 64);
}

core::Outcome savePicture(const imagefile::Picture& picture, const QString& path, FileKind kind,
    const imagefile::Progress& progress)
{
    // A FIFO is waited for, as a shell's redirection waits for its reader.
    return imagefile::savePicture(picture, kind, path, progress, savetarget::ReaderWait::Wait);
}

core::Outcome writeToStandardOutput(const imagefile::Picture& picture,
    const imagefile::Progress& progress)
{
    // A terminal is refused: a picture's bytes there are no use to anyone,
    // and may leave it in a strange state.
    return imagefile::writeToDescriptor(STDOUT_FILENO, [&](QIODevice& device) {
        return imagefile::writePicture(picture, imagefile::Format::Bmp, device, progress);
    });
}

} // namespace cli
