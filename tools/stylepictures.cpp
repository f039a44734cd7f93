// Paints the small pictures of the seven channel styles that the user's guide
// shows: each style on red, green and blue alike, so that its formula shows as
// grey levels. "stylepictures write DIR" writes DIR/style-N.png for N = 1 to 7;
// "stylepictures verify DIR" tells whether the pictures there still match the
// painter, pixel for pixel.

#include "engine/imagecanvas.h"
#include "engine/modpaintpellumara.h"
#include "imagefile/imagesave.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextStream>

#include <cstdint>

namespace {

constexpr int pictureWidth = 96;
constexpr int pictureHeight = 64;
constexpr std::int16_t firstStyle = 1;
constexpr std::int16_t lastStyle = 7;

QImage stylePicture(std::int16_t style)
{
    ImageCanvas surface(QSize(pictureWidth, pictureHeight), Qt::white);
    if (modPaintPellumara::PaintCombination(surface, 1, style, style, style)
        != modPaintPellumara::PaintResult::Painted)
        return {};
    // A mid-grey frame keeps the black and the white picture visible on a
    // light page and on a dark one.
    QImage framed(pictureWidth + 2, pictureHeight + 2, QImage::Format_RGB32);
    framed.fill(qRgb(128, 128, 128));
    QPainter(&framed).drawImage(1, 1, surface.image());
    return framed;
}

QString picturePath(const QDir& folder, std::int16_t style)
{
    return folder.filePath(QStringLiteral("style-%1.png").arg(style));
}

int writePictures(const QDir& folder, QTextStream& err)
{
    for (std::int16_t style = firstStyle; style <= lastStyle; ++style) {
        const QImage picture = stylePicture(style);
        if (picture.isNull()) {
            err << "stylepictures: the painter refused style " << style << '\n';
            return 1;
        }
        const QString path = picturePath(folder, style);
        if (const auto failure = imagefile::savePngWithAlpha(picture, path)) {
            err << "stylepictures: " << core::saveFailure(path, *failure) << '\n';
            return 1;
        }
    }
    return 0;
}

int verifyPictures(const QDir& folder, QTextStream& err)
{
    int stale = 0;
    for (std::int16_t style = firstStyle; style <= lastStyle; ++style) {
        const QString path = picturePath(folder, style);
        const QImage stored(path);
        const QImage painted = stylePicture(style);
        if (stored.isNull() || stored.convertToFormat(QImage::Format_RGB32) != painted) {
            err << "stylepictures: " << path << " is missing or differs from the painter\n";
            ++stale;
        }
    }
    if (stale != 0)
        err << "stylepictures: run scripts/stylepictures to paint them again\n";
    return stale == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QTextStream err(stderr);
    const QString mode = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != QLatin1String("write") && mode != QLatin1String("verify")) {
        err << "usage: stylepictures write|verify FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    return mode == QLatin1String("write") ? writePictures(folder, err)
                                          : verifyPictures(folder, err);
}
