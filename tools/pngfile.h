#pragma once

#include <QImage>
#include <QString>

namespace tools {

// Writes the image as a PNG file, creating the file's folder when needed.
// The file is replaced only once the whole picture has been written. Returns
// the reason for a failure, or an empty text on success.
QString writePng(const QImage& image, const QString& path);

} // namespace tools
