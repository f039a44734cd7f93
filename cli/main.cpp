#include "cli/addressspace.h"
#include "cli/commandline.h"
#include "cli/exitstatus.h"
#include "cli/interruption.h"
#include "cli/progressline.h"
#include "cli/rendering.h"
#include "cli/screens.h"
#include "cli/standardstreams.h"
#include "core/printabletext.h"

#include <QCoreApplication>
#include <QStringList>

#include <exception>
#include <new>
#include <system_error>
#include <variant>

namespace {

using cli::complain;
using cli::done;
using cli::failed;
using cli::refused;

QList<QByteArray> argumentsOf(int argc, char* argv[])
{
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return arguments;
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
    case cli::Mode::Version: {
        // A text that cannot be written is a failure, as it is for any
        // program's output.
        const QString text = command.mode == cli::Mode::Help
            ? cli::usageText()
            : QStringLiteral("pellumara-render %1\n").arg(QStringLiteral(PELLUMARA_VERSION));
        if (const auto problem = cli::writeStandardOutput(text.toUtf8()))
            return complain(QStringLiteral("Cannot write to standard output: %1").arg(*problem),
                failed);
        return done;
    }
    case cli::Mode::Screens:
        return cli::runScreens(argc, argv, command);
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
        const int cores = cli::usableCores();
        problems = cli::renderAll(command.target, command.size,
            command.png ? cli::FileKind::Png : cli::FileKind::Bmp, cli::workerCount(cores),
            progress);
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
        cli::holdClosedStandardDescriptors();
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
