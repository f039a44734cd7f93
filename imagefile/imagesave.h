#pragma once

#include "core/failure.h"
#include "imagefile/imagefile.h"

#include <QImage>
#include <QSize>

// Saving an image held in memory through the band writer, with no copy of
// it: rows go to the file straight from the image's scanlines.
namespace imagefile {

// The picture of the image, which must outlive it. An image in another
// format than RGB32 is converted once, and the picture holds the copy.
Picture pictureOf(const QImage& image);

qint64 bmpFileSize(QSize size);

// Writes the image to an open device as BMP data; the reason when it fails.
core::Outcome writeBmp(const QImage& image, QIODevice& device, const Progress& progress = {});

// Writes the image to path as a BMP file or as a PNG file, 8 bits a channel
// without alpha, through saveFile().
core::Outcome saveBmpFile(const QImage& image, const QString& path, const Progress& progress = {},
    savetarget::ReaderWait readerWait = savetarget::ReaderWait::Refuse);
core::Outcome savePngFile(const QImage& image, const QString& path, const Progress& progress = {},
    savetarget::ReaderWait readerWait = savetarget::ReaderWait::Refuse);

// Writes the image as a PNG file that keeps its alpha channel (icons),
// through saveFile(), making the file's folder when it is missing.
core::Outcome savePngWithAlpha(const QImage& image, const QString& path);

} // namespace imagefile
