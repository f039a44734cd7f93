#include "app/startup.h"
#include "platform/fonts.h"
#include "ui/catalog/frmcatalog.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    startup::chooseWindowingPlatform();
    startup::disableToolkitScaling();
    if (const QString message = startup::missingDisplayMessage(); !message.isEmpty()) {
        QTextStream(stderr) << message << '\n';
        return 1;
    }
    // Qt takes its own options (-platform, -display ...) out of argv; the
    // program itself takes no command line and ignores what is left.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellumara Generator"));
    fonts::installSubstitutions();

    frmCatalog::showAtStart();
    return QApplication::exec();
}
