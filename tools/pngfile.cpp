/*
 * Saves through QSaveFile, so a failed write leaves an earlier picture at the path as it was.
 */
#include "tools/pngfile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace tools {

QString writePng(const QImage& image, const QString& path)
{
    // The absolute path gives even a bare file name a folder, so mkpath has one to create.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create the folder %1").arg(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        return writer.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace tools
