#pragma once

#include "core/failure.h"
#include "imagefile/imagefile.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QIODevice;

// The two file formats, written from a picture's rows a band at a time.
namespace imagefile::formats {

// A band of a file holds about this much: large enough that the file system
// takes few writes, small enough that a few of them stay in the caches.
inline constexpr qint64 bandBytes = qint64 { 1 } << 20;

// Rows are had from the picture in pieces of about this many pixels, so that
// what a painter paints is still in the cache when it is packed.
inline constexpr qint64 pieceBytes = qint64 { 192 } << 10;

// A BMP's file header and 40-byte info header, and one of its rows: three
// bytes a pixel, padded to a multiple of four.
inline constexpr qint64 bmpHeaderBytes = 14 + 40;
inline constexpr qint64 bmpRowBytes(std::int32_t width)
{
    return (qint64 { width } * 3 + 3) / 4 * 4;
}

// How many rows of rowBytes make about `bytes`, at least one.
std::int32_t rowsFor(qint64 bytes, qint64 rowBytes);

// Packs pixels 0xffRRGGBB into bytes blue, green, red, as a BMP row holds
// them, or red, green, blue, as a PNG row does.
void packBgr(const std::uint32_t* pixels, std::int32_t count, unsigned char* out);
void packRgb(const std::uint32_t* pixels, std::int32_t count, unsigned char* out);

core::Outcome writeBmp(const Picture& picture, QIODevice& device, const Progress& progress);

core::Outcome writePng(const Picture& picture, QIODevice& device, const Progress& progress);

// The most bytes writePng() can write for the picture.
qint64 pngSizeBound(const Picture& picture);

} // namespace imagefile::formats
