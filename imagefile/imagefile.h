#pragma once

#include "core/failure.h"
#include "imagefile/atomicsave.h"
#include "imagefile/savetarget.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class QIODevice;

// Writing a picture as a BMP file, 24 bits a pixel, or as a PNG file, 8 bits
// a channel without alpha, a band of rows at a time: the rows come from
// wherever the picture is (an image in memory, or a painter that paints them
// on demand), so a picture painted for its file is never held whole.
namespace imagefile {

enum class Format { Bmp, Png };

// A name that ends in .png, in any case, names a PNG file; any other a BMP.
bool isPngName(const QString& path);
Format formatForName(const QString& path);

// The name's extension for the format: ".bmp" or ".png".
QString extension(Format format);

// Told the fraction of the file written so far, 0 to 1, as the rows go out.
using Progress = std::function<void(float)>;

// Saves larger than this take long enough that the user should see them
// progress.
constexpr qint64 longSaveBytes = qint64 { 32 } << 20;

// The size of a BMP file of the picture: headers and padded 24-bit rows.
qint64 bmpFileSize(std::int32_t width, std::int32_t height);

// Where some rows of a picture are: the first row's pixels, 0xffRRGGBB in
// 32 bits, and the distance in pixels from one row to the next.
struct PixelRows
{
    const std::uint32_t* first = nullptr;
    std::ptrdiff_t stride = 0;
};

// A picture as its file is written from it.
struct Picture
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The resolution that the file records; 0 records none (PNG) or 0 (BMP).
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    // Rows top to top + count - 1: either where the picture holds them, or
    // painted into scratch, which has room for count rows of width pixels,
    // width apart. Called from several threads at once when threads > 1.
    std::function<PixelRows(std::int32_t top, std::int32_t count, std::uint32_t* scratch)> rows;
    // How many bands may be made at once, while the file is written from the
    // calling thread; 1 makes every band on the calling thread in turn.
    int threads = 1;
};

// Writes the picture to an open device; the reason when it fails.
core::Outcome writePicture(const Picture& picture, Format format, QIODevice& device,
    const Progress& progress = {});

// Writes the picture to path through saveFile(); why it failed, memory that
// ran out on the way included.
core::Outcome savePicture(const Picture& picture, Format format, const QString& path,
    const Progress& progress = {},
    savetarget::ReaderWait readerWait = savetarget::ReaderWait::Refuse);

} // namespace imagefile
