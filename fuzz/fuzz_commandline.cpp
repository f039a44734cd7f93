// pellumara-render's command line: the input's text, split at line feeds,
// is its arguments. Whatever they are, the parser gives a command or a
// refusal; a refusal is one line that says why, and a command holds only
// what the program can carry out: a serial of three styles 1 to 7, a size
// the size dialog accepts and a name to write to.
#include "cli/commandline.h"
#include "core/rendersize.h"
#include "fuzztext.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const QStringList& arguments, const char* what)
{
    std::fprintf(stderr, "arguments \"%s\": %s\n",
        arguments.join(QLatin1String("\" \"")).toLocal8Bit().constData(), what);
    std::abort();
}

void checkCombination(const QStringList& arguments, const cli::Combination& combination)
{
    if (combination.serial.size() != 3)
        fail(arguments, "a serial not of three digits");
    for (qsizetype i = 0; i < 3; ++i) {
        const int style = combination.styles[static_cast<std::size_t>(i)];
        if (style < 1 || style > 7 || combination.serial[i] != QChar(u'0' + style))
            fail(arguments, "a style that is not its serial's digit from 1 to 7");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList arguments = textFromBytes(data, size).split(QLatin1Char('\n'));
    const cli::Parsed<cli::Command> parsed = cli::parseCommandLine(arguments);
    if (const auto* error = std::get_if<cli::UsageError>(&parsed)) {
        if (error->message.isEmpty())
            fail(arguments, "refused without a reason");
        if (error->message.contains(QLatin1Char('\n'))
            || error->message.contains(QLatin1Char('\r')))
            fail(arguments, "a refusal of more than one line");
        return 0;
    }
    const auto& command = std::get<cli::Command>(parsed);
    switch (command.mode) {
    case cli::Mode::Help:
    case cli::Mode::Version:
        return 0;
    case cli::Mode::One:
    case cli::Mode::Screens:
        checkCombination(arguments, command.combination);
        break;
    case cli::Mode::All:
        break;
    }
    if (command.mode != cli::Mode::Screens
        && rendersize::problem(command.size.width(), command.size.height()))
        fail(arguments, "a size the size dialog refuses");
    if (command.target.isEmpty())
        fail(arguments, "nothing to write to");
    if (command.png && command.mode == cli::Mode::One)
        fail(arguments, "--png for a single picture");
    return 0;
}
