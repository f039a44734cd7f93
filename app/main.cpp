#include "app/language.h"
#include "app/runtimefolder.h"
#include "app/startup.h"
#include "app/termination.h"
#include "platform/dialogkeyboard.h"
#include "platform/fonts.h"
#include "ui/catalog/frmcatalog.h"
#include "ui/render/frmselectsize.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    startup::chooseWindowingPlatform();
    startup::disableToolkitScaling();
    startup::DisplayCheck display;
    if (const QString message = display.missingDisplayMessage(); !message.isEmpty()) {
        QTextStream(stderr) << message << '\n';
        return 1;
    }
    runtimefolder::provideRuntimeFolder();
    // Qt takes its own options (-platform, -display ...) out of argv; the
    // program itself takes no command line and ignores what is left.
    QApplication application(argc, argv);
    // The toolkit holds its own connection now.
    display.release();
    QApplication::setApplicationName(QStringLiteral("Pellumara Generator"));
    language::install(application);
    fonts::installSubstitutions();
    giveDialogsTheKeyboard();
    termination::quitOnTerminationSignals(application);

    frmCatalog::showAtStart();
    // A pick in select mode leads through the size dialog to the render.
    frmCatalog::instance()->setSizeDialogOpener(&frmSelectSize::openModal);
    return QApplication::exec();
}
