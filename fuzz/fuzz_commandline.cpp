// pellumara-render's command line: the input's text, split at line feeds,
// is its arguments. Whatever they are, the parser gives a command or a
// refusal; a refusal is one line that says why, and a command holds only
// what the program can carry out: a serial of three styles 1 to 7, a size
// the size dialog accepts and a name to write to. The same bytes as raw
// arguments are read as the program reads its own.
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

// A refusal is one line, and sends nothing to a terminal but what it shows.
void checkRefusal(const QStringList& arguments, const core::Failure& refusal)
{
    if (refusal.words().isEmpty())
        fail(arguments, "refused without a reason");
    for (const QChar character : refusal.words()) {
        const QChar::Category category = character.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            fail(arguments, "a refusal with a control character or a line break in it");
    }
}

void checkCommandLine(const QStringList& arguments);

// The same bytes as the program's own arguments: bytes that are not UTF-8
// are refused before anything else is read.
void checkArgumentBytes(const std::uint8_t* data, std::size_t size)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the fuzzer's bytes are text
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const core::Expected<QStringList> decoded = cli::decodeArguments(bytes.split('\n'));
    if (!decoded.hasValue()) {
        checkRefusal({ QString::fromLatin1(bytes) }, decoded.failure());
        return;
    }
    checkCommandLine(decoded.value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkArgumentBytes(data, size);
    checkCommandLine(textFromBytes(data, size).split(QLatin1Char('\n')));
    return 0;
}

namespace {

void checkCommandLine(const QStringList& arguments)
{
    const core::Expected<cli::Command> parsed = cli::parseCommandLine(arguments);
    if (!parsed.hasValue()) {
        checkRefusal(arguments, parsed.failure());
        return;
    }
    const cli::Command& command = parsed.value();
    switch (command.mode) {
    case cli::Mode::Help:
    case cli::Mode::Version:
        return;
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
}

} // namespace
