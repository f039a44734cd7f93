#include "ui/render/bmpsave.h"

#include "core/printabletext.h"
#include "ui/render/savetarget.h"
#include "ui/render/temporaryfiles.h"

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
#include <csignal>
#include <ctime>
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

// Holds back the first bytes of a file written in place, its signature and
// header, which every BMP and PNG reader checks first, and writes the rest
// to the file after them; the file's own first bytes stay as they are
// until writeHeader().
class HeaderLastWriter : public QIODevice
{
public:
    static constexpr qint64 heldBytes = 64;

    explicit HeaderLastWriter(QFile& file)
        : m_file(file)
    {
        open(QIODevice::WriteOnly);
    }

    qint64 total() const { return m_total; }

    std::optional<QString> writeHeader()
    {
        if (pwrite(m_file.handle(), m_held.constData(), static_cast<size_t>(m_held.size()), 0)
            != m_held.size())
            return qt_error_string(errno);
        return std::nullopt;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 held = std::clamp<qint64>(heldBytes - m_total, 0, length);
        m_held.append(data, held);
        if (const auto problem = writeAll(m_file, data + held, length - held)) {
            setErrorString(*problem);
            return -1;
        }
        m_total += length;
        return length;
    }

private:
    QFile& m_file;
    QByteArray m_held;
    qint64 m_total = 0;
};

// Reserves room for size bytes of the file without changing what it holds
// or its length where the file system can; elsewhere the room is added as
// zeros beyond the old end. The system's error, or 0.
int reserve(QFile& file, qint64 size)
{
    if (fallocate(file.handle(), FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    return posix_fallocate(file.handle(), 0, size);
}

// Writes over the existing file itself, for a folder where no temporary
// file can be made. The whole size is reserved first, so that a disk
// without room for the new contents refuses them before one byte of the old
// file changes. Then the old header is wiped, the new pictures's bytes after
// it are written and its header last, each step on the disk before the
// next: wherever the save is cut off, by a signal, a crash or a failing
// device, the file is either the old picture or no picture at all to any
// reader, never a whole-looking mix of the old and the new.
std::optional<QString> writeInPlace(const QString& path, qint64 newSize, const FileWriter& write)
{
    QFile file(path);
    // Opening for reading too keeps the old contents until they are written
    // over; opening only for writing would empty the file at once.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return file.errorString();
    const qint64 oldSize = file.size();
    if (const int error = reserve(file, newSize); error != 0) {
        // Only room or zeros beyond the old end may have been added.
        file.resize(oldSize);
        return qt_error_string(error);
    }
    const QByteArray wiped(HeaderLastWriter::heldBytes, '\0');
    if (pwrite(file.handle(), wiped.constData(), static_cast<size_t>(wiped.size()), 0)
            != wiped.size()
        || fdatasync(file.handle()) != 0)
        return qt_error_string(errno);
    if (!file.seek(HeaderLastWriter::heldBytes))
        return file.errorString();
    HeaderLastWriter writer(file);
    if (auto problem = write(writer))
        return problem;
    if (!file.resize(writer.total()))
        return file.errorString();
    if (fdatasync(file.handle()) != 0)
        return qt_error_string(errno);
    if (auto problem = writer.writeHeader())
        return problem;
    if (fsync(file.handle()) != 0)
        return qt_error_string(errno);
    return std::nullopt;
}

// Keeps SIGPIPE from ending the program while it exists, in this thread:
// a reader that goes away makes the write fail with EPIPE instead, which is
// told as the reason, and the signal it raised is taken back.
class BrokenPipeAsError
{
public:
    BrokenPipeAsError()
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &m_saved);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
    }
    ~BrokenPipeAsError()
    {
        sigset_t pending;
        sigpending(&pending);
        if (!m_wasPending && sigismember(&pending, SIGPIPE) == 1) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec now {};
            sigtimedwait(&pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &m_saved, nullptr);
    }
    BrokenPipeAsError(const BrokenPipeAsError&) = delete;
    BrokenPipeAsError& operator=(const BrokenPipeAsError&) = delete;

private:
    sigset_t m_saved {};
    bool m_wasPending = false;
};

} // namespace

std::optional<QString> writeToDescriptor(int descriptor, const FileWriter& write)
{
    if (const QString problem = savetarget::descriptorProblem(descriptor); !problem.isEmpty())
        return problem;
    const BrokenPipeAsError brokenPipe;
    QFile stream;
    // Written where the descriptor stands, without seeking or truncating:
    // an appending descriptor appends, a pipe's reader gets the bytes.
    if (!stream.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return stream.errorString();
    return write(stream);
}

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

std::optional<QString> saveFile(const QString& path, qint64 size, const FileWriter& write,
    savetarget::ReaderWait readerWait)
{
    const savetarget::Target target = savetarget::classify(path);
    switch (target.kind) {
    case savetarget::Kind::Refused:
        return failure(path, target.reason);
    case savetarget::Kind::Descriptor:
        if (const auto problem = writeToDescriptor(target.descriptor, write))
            return failure(path, *problem);
        return std::nullopt;
    case savetarget::Kind::Stream: {
        QString reason;
        const int descriptor = savetarget::openStream(path, readerWait, &reason);
        if (descriptor < 0)
            return failure(path, reason);
        const auto problem = writeToDescriptor(descriptor, write);
        close(descriptor);
        if (problem)
            return failure(path, *problem);
        return std::nullopt;
    }
    case savetarget::Kind::NewFile:
    case savetarget::Kind::RegularFile:
        break;
    }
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
    // A temporary file with a name (where the file system has no unnamed
    // ones) is removed by a program that a signal ends during the save.
    const temporaryfiles::Registration temporary(file.handle());
    if (const auto problem = write(file)) {
        file.cancelWriting();
        return failure(path, *problem);
    }
    if (!file.commit())
        return failure(path, file.errorString());
    return std::nullopt;
}

std::optional<QString> saveBmpFile(const QImage& image, const QString& path,
    const Progress& progress, savetarget::ReaderWait readerWait)
{
    return saveFile(
        path, bmpFileSize(image.size()),
        [&](QIODevice& device) { return writeBmp(image, device, progress); }, readerWait);
}

bool isPngName(const QString& path)
{
    return path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

// The PNG is made in memory first: the encoder cannot tell why a file took
// fewer bytes than it was given, and the file can.
std::optional<QString> savePngFile(const QImage& image, const QString& path,
    const Progress& progress, savetarget::ReaderWait readerWait)
{
    if (image.isNull())
        return failure(path, QStringLiteral("There is no picture to write."));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArrayLiteral("png"));
    if (!writer.write(withoutAlpha(image)))
        return failure(path, writer.errorString());
    const auto writeEncoded = [&](QIODevice& device) -> std::optional<QString> {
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
    };
    return saveFile(path, encoded.size(), writeEncoded, readerWait);
}

} // namespace bmpsave
