#include "ui/render/bmpsave.h"

#include "core/printabletext.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace bmpsave {
namespace {

// Gathers the BMP writer's rows into large writes: a file system takes a
// few writes of a mebibyte much faster than thousands of a few kibibytes.
class ChunkedWriter : public QIODevice
{
public:
    ChunkedWriter(QIODevice& target, qint64 expectedSize, const Progress& progress)
        : m_target(target)
        , m_expectedSize(expectedSize)
        , m_progress(progress)
    {
        m_pending.reserve(chunkSize);
        open(QIODevice::WriteOnly);
    }

    // Hands what is gathered to the target; false when it refuses.
    bool flushPending()
    {
        if (const auto problem = writeAll(m_target, m_pending.constData(), m_pending.size())) {
            setErrorString(*problem);
            return false;
        }
        m_flushed += m_pending.size();
        m_pending.truncate(0);
        if (m_progress && m_expectedSize > 0)
            m_progress(static_cast<float>(std::min(m_flushed, m_expectedSize))
                / static_cast<float>(m_expectedSize));
        return true;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 length) override
    {
        m_pending.append(data, length);
        if (m_pending.size() >= chunkSize && !flushPending())
            return -1;
        return length;
    }

private:
    static constexpr qsizetype chunkSize = qsizetype { 1 } << 20;

    QIODevice& m_target;
    QByteArray m_pending;
    qint64 m_expectedSize;
    qint64 m_flushed = 0;
    const Progress& m_progress;
};

QString failure(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot save %1: %2")
        .arg(core::printableText(QDir::toNativeSeparators(path)), reason);
}

// Qt writes 32-bit images without alpha as 24-bit BMP data and as 8-bit RGB
// PNG data; other formats would give other bit depths or an alpha channel.
QImage withoutAlpha(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 ? image
                                                  : image.convertToFormat(QImage::Format_RGB32);
}

// Writes over the existing file itself, for a folder where no temporary
// file can be made. The whole size is reserved first, so that a disk
// without room for the new contents refuses them before one byte of the old
// file changes; only a failure of the device after that can leave it
// damaged.
std::optional<QString> writeInPlace(const QString& path, qint64 newSize, const FileWriter& write)
{
    QFile file(path);
    // Opening for reading too keeps the old contents until they are written
    // over; opening only for writing would empty the file at once.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return file.errorString();
    const qint64 oldSize = file.size();
    if (const int error = posix_fallocate(file.handle(), 0, newSize); error != 0) {
        // Only zeros beyond the old end may have been added.
        file.resize(oldSize);
        return qt_error_string(error);
    }
    if (auto problem = write(file))
        return problem;
    if (!file.resize(file.pos()))
        return file.errorString();
    if (fsync(file.handle()) != 0)
        return qt_error_string(errno);
    return std::nullopt;
}

} // namespace

std::optional<QString> writeAll(QIODevice& device, const char* data, qint64 length)
{
    qint64 done = 0;
    while (done < length) {
        const qint64 written = device.write(data + done, length - done);
        if (written <= 0)
            return device.errorString();
        done += written;
    }
    return std::nullopt;
}

qint64 bmpFileSize(QSize size)
{
    constexpr qint64 headerBytes = 14 + 40;
    const qint64 rowBytes = (qint64 { size.width() } * 3 + 3) / 4 * 4;
    return headerBytes + rowBytes * size.height();
}

std::optional<QString> writeBmp(const QImage& image, QIODevice& device, const Progress& progress)
{
    if (image.isNull())
        return QStringLiteral("There is no picture to write.");
    if (!device.isWritable())
        return QStringLiteral("The device is not open for writing.");
    const QImage rgb = withoutAlpha(image);
    ChunkedWriter chunked(device, bmpFileSize(rgb.size()), progress);
    QImageWriter writer(&chunked, QByteArrayLiteral("bmp"));
    if (writer.write(rgb) && chunked.flushPending())
        return std::nullopt;
    // The BMP writer itself fails only when the device takes fewer bytes
    // than it is given; the device knows why.
    if (writer.error() == QImageWriter::UnknownError)
        return chunked.errorString();
    return writer.errorString();
}

std::optional<QString> saveFile(const QString& path, qint64 size, const FileWriter& write)
{
    // QSaveFile words this failure itself; the system's words are the
    // ones the user knows from other programs.
    if (QFileInfo(path).isDir())
        return failure(path, qt_error_string(EISDIR));
    QSaveFile file(path);
    // The writers hand over large chunks; a buffer in between would only
    // copy them.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // Without a temporary file beside it an existing file is written in
        // place. QSaveFile's own fallback to a direct write empties the old
        // file before writing, so a full disk would lose it.
        if (!QFileInfo(path).isFile())
            return failure(path, file.errorString());
        if (const auto problem = writeInPlace(path, size, write))
            return failure(path, *problem);
        return std::nullopt;
    }
    if (const auto problem = write(file)) {
        file.cancelWriting();
        return failure(path, *problem);
    }
    if (!file.commit())
        return failure(path, file.errorString());
    return std::nullopt;
}

std::optional<QString> saveBmpFile(const QImage& image, const QString& path,
    const Progress& progress)
{
    return saveFile(path, bmpFileSize(image.size()),
        [&](QIODevice& device) { return writeBmp(image, device, progress); });
}

bool isPngName(const QString& path)
{
    return path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

// The PNG is made in memory first: the encoder cannot tell why a file took
// fewer bytes than it was given, and the file can.
std::optional<QString> savePngFile(const QImage& image, const QString& path,
    const Progress& progress)
{
    if (image.isNull())
        return failure(path, QStringLiteral("There is no picture to write."));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArrayLiteral("png"));
    if (!writer.write(withoutAlpha(image)))
        return failure(path, writer.errorString());
    return saveFile(path, encoded.size(), [&](QIODevice& device) -> std::optional<QString> {
        constexpr qint64 slice = qint64 { 1 } << 20;
        const qint64 total = encoded.size();
        for (qint64 done = 0; done < total; done += slice) {
            const qint64 length = std::min(slice, total - done);
            if (auto problem = writeAll(device, encoded.constData() + done, length))
                return problem;
            if (progress)
                progress(static_cast<float>(done + length) / static_cast<float>(total));
        }
        return std::nullopt;
    });
}

} // namespace bmpsave
