// Writes the program's icon at the sizes given on the command line into
// FOLDER/NxN/apps/pellumara.png, the layout of the hicolor icon theme.
// Usage: makeicons FOLDER SIZE...

#include "imagefile/imagesave.h"
#include "ui/catalog/programicon.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // The icon is drawn into an image; no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3) {
        err << "usage: makeicons FOLDER SIZE...\n";
        return 2;
    }
    const QDir folder(arguments.at(1));
    for (const QString& text : arguments.mid(2)) {
        bool isNumber = false;
        const int size = text.toInt(&isNumber);
        if (!isNumber || size < 1) {
            err << "makeicons: not an icon size: " << text << '\n';
            return 2;
        }
        const QImage icon = programIconImage(size);
        if (icon.size() != QSize(size, size)) {
            err << "makeicons: the icon for size " << size << " came out " << icon.width() << " x "
                << icon.height() << '\n';
            return 1;
        }
        const QString path = folder.filePath(QStringLiteral("%1x%1/apps/pellumara.png").arg(size));
        if (const auto failure = imagefile::savePngWithAlpha(icon, path)) {
            err << "makeicons: " << core::saveFailure(path, *failure) << '\n';
            return 1;
        }
    }
    return 0;
}
