#pragma once

#include <QSize>
#include <QString>

#include "ui/render/savetarget.h"

#include <functional>
#include <optional>

class QImage;
class QIODevice;

// Writing a picture as a BMP file, 24 bits a pixel, or as a PNG file.
namespace bmpsave {

// Told the fraction of the file written so far, 0 to 1, as the rows go out.
using Progress = std::function<void(float)>;

// Saves larger than this take long enough that the user should see them
// progress.
constexpr qint64 longSaveBytes = qint64 { 32 } << 20;

// The size of the file that the image gives: headers and padded 24-bit rows.
qint64 bmpFileSize(QSize size);

// Writes all the bytes to the device; the reason when it refuses them. A
// device that takes only part of a write tells why only when it is asked
// again, so the rest is offered until it is all written or refused.
std::optional<QString> writeAll(QIODevice& device, const char* data, qint64 length);

// Writes what `write` gives to path atomically: the file is replaced only
// once `write` has succeeded, so a failure leaves an existing file as it was
// and no partial file behind. Where no temporary file can be made beside an
// existing file, that file is written in place after `size` bytes of room
// (what `write` will write) have been reserved. What is no regular file is
// never replaced: a FIFO or a character device is written as a stream, one
// of the program's own descriptors (/dev/stdout) where it stands, and
// anything else refused (see savetarget::classify). The failure reads
// "Cannot save <path>: <reason>", the path's control characters escaped.
using FileWriter = std::function<std::optional<QString>(QIODevice& device)>;
std::optional<QString> saveFile(const QString& path, qint64 size, const FileWriter& write,
    savetarget::ReaderWait readerWait = savetarget::ReaderWait::Refuse);

// Hands `write` the open descriptor, written where it stands; a reader
// that goes away is a failure ("Broken pipe"), not the end of the program.
// The reason when the descriptor cannot take a picture or `write` fails.
std::optional<QString> writeToDescriptor(int descriptor, const FileWriter& write);

// Writes the image to an open device; the reason when it fails.
std::optional<QString> writeBmp(const QImage& image, QIODevice& device,
    const Progress& progress = {});

// Writes the image to path as BMP data through saveFile().
std::optional<QString> saveBmpFile(const QImage& image, const QString& path,
    const Progress& progress = {},
    savetarget::ReaderWait readerWait = savetarget::ReaderWait::Refuse);

// A name that ends in .png, in any case, names a PNG file; any other a BMP.
bool isPngName(const QString& path);

// Writes the image to path as a PNG file, 8 bits a channel without alpha,
// through saveFile(). The picture is encoded first; progress follows the
// encoded file as it is written.
std::optional<QString> savePngFile(const QImage& image, const QString& path,
    const Progress& progress = {},
    savetarget::ReaderWait readerWait = savetarget::ReaderWait::Refuse);

} // namespace bmpsave
