#include "app/runtimefolder.h"
#include "app/startup.h"
#include "cli/commandline.h"
#include "cli/interruption.h"
#include "cli/progressline.h"
#include "cli/rendering.h"
#include "core/printabletext.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <variant>

namespace {

enum ExitStatus { done = 0, failed = 1, refused = 2 };

int complain(const QString& message, ExitStatus status)
{
    QTextStream(stderr) << "pellumara-render: " << message << '\n';
    return status;
}

QList<QByteArray> argumentsOf(int argc, char* argv[])
{
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return arguments;
}

// Only --screens needs a display: it asks the X server for its screens, as
// the desktop program does, in device pixels.
int renderScreens(int argc, char* argv[], const cli::Command& command)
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
    startup::provideRuntimeFolder();
    QGuiApplication application(argc, argv);
    display.release();
    cli::ProgressLine progress(cli::ProgressLine::standardError(command.quiet));
    const auto kind = command.png ? cli::FileKind::Png : cli::FileKind::Bmp;
    if (const auto problem
        = cli::renderScreens(command.combination, command.target, kind, progress))
        return complain(*problem, failed);
    return done;
}

int run(int argc, char* argv[])
{
    const cli::Parsed<QStringList> arguments = cli::decodeArguments(argumentsOf(argc, argv));
    if (const auto* error = std::get_if<cli::UsageError>(&arguments))
        return complain(error->message + QStringLiteral(" (see pellumara-render --help)"), refused);
    const cli::Parsed<cli::Command> parsed
        = cli::parseCommandLine(std::get<QStringList>(arguments));
    if (const auto* error = std::get_if<cli::UsageError>(&parsed))
        return complain(error->message + QStringLiteral(" (see pellumara-render --help)"), refused);
    const auto& command = std::get<cli::Command>(parsed);

    switch (command.mode) {
    case cli::Mode::Help:
        QTextStream(stdout) << cli::usageText();
        return done;
    case cli::Mode::Version:
        QTextStream(stdout) << "pellumara-render " << PELLUMARA_VERSION << '\n';
        return done;
    case cli::Mode::Screens:
        return renderScreens(argc, argv, command);
    case cli::Mode::One:
    case cli::Mode::All:
        break;
    }

    // Qt takes the thread that makes its first object for its main thread;
    // made here, that is this one and not one of --all's painting threads.
    const QCoreApplication application(argc, argv);
    // The BMP and PNG writers are built into Qt: the image format plugins
    // would only be loaded, at some cost to every run, to be asked in vain.
    QCoreApplication::setLibraryPaths({});
    cli::ProgressLine progress(cli::ProgressLine::standardError(command.quiet));
    QStringList problems;
    if (command.mode == cli::Mode::One) {
        if (auto problem
            = cli::renderOne(command.combination, command.size, command.target, progress))
            problems.append(*problem);
    } else {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        problems = cli::renderAll(command.target, command.size,
            command.png ? cli::FileKind::Png : cli::FileKind::Bmp,
            cli::workerCount(command.size, cores), progress);
    }
    for (const QString& problem : problems)
        complain(problem, failed);
    return problems.isEmpty() ? done : failed;
}

} // namespace

int main(int argc, char* argv[])
{
    // Memory may run out, or a thread not start, outside any one picture;
    // that is told as a failure too, in words and not as an exception's.
    try {
        cli::removeTemporaryFilesOnSignals();
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        return complain(QStringLiteral("There is not enough memory to go on."), failed);
    } catch (const std::system_error& error) {
        return complain(
            QStringLiteral("Cannot go on: %1").arg(QString::fromStdString(error.code().message())),
            failed);
    } catch (const std::exception& exception) {
        return complain(QStringLiteral("Cannot go on: %1")
                            .arg(core::printableText(QString::fromLocal8Bit(exception.what()))),
            failed);
    }
}
