#include "app/runtimefolder.h"
#include "app/startup.h"
#include "cli/exitstatus.h"
#include "cli/rendering.h"
#include "cli/screens.h"
#include "core/printabletext.h"
#include "core/rendersize.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace cli {

// Only --screens needs a display: it asks the X server for its screens, as
// the desktop program does, in device pixels.
int runScreens(int argc, char* argv[], const Command& command)
{
    startup::chooseWindowingPlatform();
    startup::disableToolkitScaling();
    // The check holds its connection until the toolkit has its own, so that a
    // server that resets when its last client leaves cannot reset in between.
    startup::DisplayCheck display;
    if (!display.missingDisplayMessage().isEmpty()) {
        const QString name = qEnvironmentVariable("DISPLAY");
        return complain(name.isEmpty()
                ? QStringLiteral("--screens needs an X display, and DISPLAY is not set.")
                : QStringLiteral("--screens needs an X display, and none answers at %1.")
                      .arg(core::printableText(name)),
            failed);
    }
    runtimefolder::provideRuntimeFolder();
    QGuiApplication application(argc, argv);
    display.release();
    ProgressLine progress(ProgressLine::standardError(command.quiet));
    const auto kind = command.png ? FileKind::Png : FileKind::Bmp;
    if (const auto problem = renderScreens(command.combination, command.target, kind, progress))
        return complain(problem->words(), failed);
    return done;
}

core::Outcome renderScreens(const Combination& combination, const QString& prefix, FileKind kind,
    ProgressLine& progress)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return core::Failure(QStringLiteral("There is no screen connected."));
    // As --all makes its folder, so does --screens the prefix's.
    if (auto problem = makeFolder(QFileInfo(prefix).path()))
        return problem;
    // The resolution of the primary screen, which the desktop program's
    // pictures take.
    const int screenResolution = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    for (const QScreen* screen : screens) {
        const QSize size = screen->geometry().size();
        if (const auto problem = rendersize::problem(size.width(), size.height()))
            return core::Failure(
                QStringLiteral("Screen %1: %2").arg(core::printableText(screen->name()), *problem));
        if (auto problem = renderPicture(combination, size,
                screenFileName(prefix, screen->name(), kind), kind, screenResolution, &progress))
            return problem;
    }
    return std::nullopt;
}

} // namespace cli
