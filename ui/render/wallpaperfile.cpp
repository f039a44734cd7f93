/*
 * Finds a file name for a picture without writing anything itself. placeFor tries the names
 * fileName builds, from n = 1 upwards, and has holdsPicture compare the pixels of files already
 * there.
 */
#include "ui/render/wallpaperfile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

namespace wallpaperfile {

QString picturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QDir::home().filePath(QStringLiteral("Pictures")) : pictures;
}

QString fileName(const QString& serial, QSize size, int n)
{
    QString name = QStringLiteral("%1-%2x%3").arg(serial).arg(size.width()).arg(size.height());
    if (n > 1)
        name += QStringLiteral("-%1").arg(n);
    return name + QStringLiteral(".png");
}

namespace {

bool holdsPicture(const QString& path, const QImage& picture)
{
    QImageReader reader(path, QByteArrayLiteral("png"));
    // The size is in the header: most other pictures are told apart without
    // decoding them.
    if (reader.size() != picture.size())
        return false;
    const QImage stored = reader.read();
    // Images of different formats can compare unequal, so both are brought to RGB32 first; alpha
    // values are not compared.
    return !stored.isNull()
        && stored.convertToFormat(QImage::Format_RGB32)
        == picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

Place placeFor(const QImage& picture, const QString& serial, const QString& folder)
{
    constexpr int names = 1000;
    const QDir dir(folder);
    for (int n = 1; n <= names; ++n) {
        const QString path = dir.filePath(fileName(serial, picture.size(), n));
        const QFileInfo file(path);
        // exists() follows links and is false for a dangling one; isSymLink() keeps such a name
        // from counting as free.
        if (!file.exists() && !file.isSymLink())
            return { path, false };
        // A folder or an unreadable file just moves the search on to the next n.
        if (file.isFile() && holdsPicture(path, picture))
            return { path, true };
    }
    return {};
}

} // namespace wallpaperfile
