#pragma once

#include <QImage>
#include <QString>

// Where a picture made the desktop background is kept: a PNG in the user's
// pictures folder, named after the combination and the size.
namespace wallpaperfile {

// The user's pictures folder (XDG_PICTURES_DIR, else ~/Pictures), whether
// it exists or not.
QString picturesFolder();

// "<serial>-<width>x<height>.png", and for the nth of that name (n > 1)
// "<serial>-<width>x<height>-<n>.png".
QString fileName(const QString& serial, QSize size, int n = 1);

struct Place
{
    QString path;
    // The file at path holds the picture already.
    bool holdsThePicture = false;
};

// The first name in folder that is free or holds the same pixels as
// picture, so that no other picture is written over and the same one is not
// written twice. An empty path when a thousand names are taken.
Place placeFor(const QImage& picture, const QString& serial, const QString& folder);

} // namespace wallpaperfile
