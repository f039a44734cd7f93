/*
 * Checks how a rendered picture gets its file name, its folder and a free place in that folder.
 * The name and folder tests compare plain results, the folder one inside a temporary home. The
 * place tests first put something under the candidate names through one shared helper, then ask
 * for a place and compare the path and whether that file already holds the picture. The names
 * follow the serial, the picture's size and a counter, so the files laid down must use the same
 * pattern as the lookup.
 */
#include "support/scopedenvironment.h"

#include "ui/render/wallpaperfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

class tst_WallpaperFile : public QObject
{
    Q_OBJECT

private slots:
    void fileNames_data();
    void fileNames();
    void picturesFolder_data();
    void picturesFolder();
    void place_data();
    void place();
    void everyNameTaken();
};

namespace {

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    // A QImage made from a size starts with undefined pixels, so the fill is what makes
    // comparisons repeatable.
    image.fill(colour);
    return image;
}

// The expected names spell this size out as 64x48, and the 32 x 24 copy in occupy() must stay
// different from it.
const QSize pictureSize(64, 48);

// What lies under a name before the picture looks for its place.
enum class Occupant {
    Nothing,
    SamePicture,
    OtherPicture,
    OtherSize,
    NotAPicture,
    Folder,
    Dangling
};

// Returns false when the entry could not be made, so that the caller's QVERIFY stops the row
// instead of testing an empty folder.
bool occupy(const QDir& folder, const QString& name, Occupant occupant, const QImage& picture)
{
    const QString path = folder.filePath(name);
    switch (occupant) {
    case Occupant::Nothing:
        return true;
    case Occupant::SamePicture:
        return picture.save(path, "PNG");
    case Occupant::OtherPicture:
        return filled(pictureSize, qRgb(1, 2, 3)).save(path, "PNG");
    case Occupant::OtherSize:
        // The name still says 64x48 while the content is 32 x 24, so only reading the file reveals
        // the difference.
        return picture.scaled(32, 24).save(path, "PNG");
    case Occupant::NotAPicture: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0;
    }
    case Occupant::Folder:
        return folder.mkdir(name);
    case Occupant::Dangling:
        // The target is never created. QFile::exists() follows links and reports false here,
        // although the name is taken.
        return QFile::link(folder.filePath(QStringLiteral("nowhere")), path);
    }
    return false;
}

} // namespace

// Must stand at global scope after the enum; it lets the data columns and QFETCH carry Occupant.
Q_DECLARE_METATYPE(Occupant)

void tst_WallpaperFile::fileNames_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    // The counter shows in the name only from 2 on: n = 1 gives no suffix, n = 2 gives "-2".
    QTest::newRow("first") << "217" << QSize(1920, 1080) << 1 << "217-1920x1080.png";
    QTest::newRow("second") << "217" << QSize(1920, 1080) << 2 << "217-1920x1080-2.png";
    QTest::newRow("tall") << "777" << QSize(1, 32767) << 12 << "777-1x32767-12.png";
}

void tst_WallpaperFile::fileNames()
{
    QFETCH(QString, serial);
    QFETCH(QSize, size);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(wallpaperfile::fileName(serial, size, n), expected);
}

void tst_WallpaperFile::picturesFolder_data()
{
    QTest::addColumn<QString>("userDirs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no user-dirs.dirs") << ""
                                       << "Pictures";
    QTest::newRow("XDG_PICTURES_DIR") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                                      << "Bilder";
}

// The pictures folder is named even before it exists: the picture makes it.
void tst_WallpaperFile::picturesFolder()
{
    QFETCH(QString, userDirs);
    QFETCH(QString, expected);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString config = home.filePath(QStringLiteral(".config"));
    const ScopedEnvironment homeHere("HOME", home.path().toLocal8Bit());
    const ScopedEnvironment configHere("XDG_CONFIG_HOME", config.toLocal8Bit());
    if (!userDirs.isEmpty()) {
        QVERIFY(QDir().mkpath(config));
        // The file closes at the end of this block, which puts its text on disk before
        // picturesFolder() is called.
        QFile file(config + QStringLiteral("/user-dirs.dirs"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(userDirs.toUtf8());
    }
    QCOMPARE(wallpaperfile::picturesFolder(), home.filePath(expected));
}

void tst_WallpaperFile::place_data()
{
    QTest::addColumn<Occupant>("first");
    QTest::addColumn<Occupant>("second");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("holds");
    QTest::newRow("free") << Occupant::Nothing << Occupant::Nothing << "217-64x48.png" << false;
    QTest::newRow("the same picture is used again")
        << Occupant::SamePicture << Occupant::Nothing << "217-64x48.png" << true;
    QTest::newRow("another picture is not written over")
        << Occupant::OtherPicture << Occupant::Nothing << "217-64x48-2.png" << false;
    QTest::newRow("nor one of another size")
        << Occupant::OtherSize << Occupant::Nothing << "217-64x48-2.png" << false;
    QTest::newRow("nor a file that is no picture")
        << Occupant::NotAPicture << Occupant::Nothing << "217-64x48-2.png" << false;
    QTest::newRow("a folder of that name")
        << Occupant::Folder << Occupant::Nothing << "217-64x48-2.png" << false;
    QTest::newRow("a link to nothing")
        << Occupant::Dangling << Occupant::Nothing << "217-64x48-2.png" << false;
    // The search must go past a foreign first file and still recognise its own picture under the
    // second name.
    QTest::newRow("the same picture under the second name")
        << Occupant::OtherPicture << Occupant::SamePicture << "217-64x48-2.png" << true;
    QTest::newRow("two names taken")
        << Occupant::OtherPicture << Occupant::NotAPicture << "217-64x48-3.png" << false;
}

void tst_WallpaperFile::place()
{
    QFETCH(Occupant, first);
    QFETCH(Occupant, second);
    QFETCH(QString, expected);
    QFETCH(bool, holds);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QImage picture(pictureSize, QImage::Format_RGB32);
    // Sets every pixel, with channels up to 63 * 4 = 252 and 47 * 5 = 235, so none overflows. Blue
    // 200 keeps it apart from the solid OtherPicture.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, 200));
    const QDir dir(folder.path());
    QVERIFY(occupy(dir, QStringLiteral("217-64x48.png"), first, picture));
    QVERIFY(occupy(dir, QStringLiteral("217-64x48-2.png"), second, picture));
    // QDir::System makes the listing include broken links, which would otherwise be missing from
    // both lists.
    const QStringList before
        = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

    const wallpaperfile::Place place
        = wallpaperfile::placeFor(picture, QStringLiteral("217"), folder.path());
    QCOMPARE(place.path, dir.filePath(expected));
    QCOMPARE(place.holdsThePicture, holds);
    // Looking writes nothing.
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
}

void tst_WallpaperFile::everyNameTaken()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QImage picture = filled(QSize(2, 2), qRgb(9, 9, 9));
    const QDir dir(folder.path());
    // Takes 111-2x2.png, then 111-2x2-2.png up to 111-2x2-1000.png. With all of these in use the
    // path must come back empty, not as a name with a higher number.
    for (int n = 1; n <= 1000; ++n)
        QVERIFY(occupy(dir, wallpaperfile::fileName(QStringLiteral("111"), picture.size(), n),
            Occupant::NotAPicture, picture));
    QCOMPARE(wallpaperfile::placeFor(picture, QStringLiteral("111"), folder.path()).path,
        QString());
}

QTEST_MAIN(tst_WallpaperFile)
#include "tst_wallpaperfile.moc"
