#include "ui/render/bmpsave.h"

#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace bmpsave {
namespace {

// Gathers the BMP writer's rows into large writes: a file system takes a
// few writes of a mebibyte much faster than thousands of a few kibibytes.
class ChunkedWriter : public QIODevice
{
public:
    explicit ChunkedWriter(QIODevice& target)
        : m_target(target)
    {
        m_pending.reserve(chunkSize);
        open(QIODevice::WriteOnly);
    }

    // Hands what is gathered to the target; false when it refuses.
    bool flushPending()
    {
        if (!m_pending.isEmpty() && m_target.write(m_pending) != m_pending.size()) {
            setErrorString(m_target.errorString());
            return false;
        }
        m_pending.truncate(0);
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
};

} // namespace

std::optional<QString> writeBmp(const QImage& image, QIODevice& device)
{
    if (image.isNull())
        return QStringLiteral("There is no picture to write.");
    if (!device.isWritable())
        return QStringLiteral("The device is not open for writing.");
    // Qt writes 32-bit images as 24-bit BMP data; other formats would give
    // other bit depths.
    const QImage rgb = image.format() == QImage::Format_RGB32
        ? image
        : image.convertToFormat(QImage::Format_RGB32);
    ChunkedWriter chunked(device);
    QImageWriter writer(&chunked, QByteArrayLiteral("bmp"));
    if (writer.write(rgb) && chunked.flushPending())
        return std::nullopt;
    // The BMP writer itself fails only when the device takes fewer bytes
    // than it is given; the device knows why.
    if (writer.error() == QImageWriter::UnknownError)
        return chunked.errorString();
    return writer.errorString();
}

std::optional<QString> saveBmpFile(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    // The rows come in large chunks; a buffer in between would only copy them.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
    if (const auto problem = writeBmp(image, file)) {
        file.cancelWriting();
        return QStringLiteral("Cannot write %1: %2").arg(path, *problem);
    }
    if (!file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace bmpsave
