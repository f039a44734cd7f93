/*
 * Turns the arguments of a command line into one Command, or into a refusal that says what was
 * wrong. decodeArguments makes text of the raw bytes. parseCommandLine then sorts that text in two
 * passes: gather picks out the options without judging the rest, and formCommand decides from them
 * which form is meant, checks the number of positional arguments and converts them through
 * parseSerial and parseSize. The first problem met ends the work, and its core::Failure is handed
 * up unchanged.
 */
#include "cli/commandline.h"

#include "core/printabletext.h"
#include "core/rendersize.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace cli {
namespace {

core::Failure refusal(const QString& argument, const QString& reason)
{
    // Both texts go in with a single call of arg. With two chained calls, a marker such as %1
    // typed by the user inside the argument would be replaced by the reason.
    return core::Failure(QStringLiteral("%1: %2").arg(argument, reason));
}

// The argument in quotes, its control characters written as \xNN, so that
// the refusal stays on one line whatever the argument holds.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + core::printableText(text) + QLatin1Char('"');
}

// The options that take the next argument as their value.
struct ValueOption
{
    QLatin1StringView name;
    Mode mode;
    // The word for the value in the refusal when it is missing, as in "a FOLDER must follow it."
    QLatin1StringView value;
};

// gather finds these options by name, but formCommand takes every mode other than All for Screens,
// and the refusals spell the names out. A further entry needs changes in those places too.
constexpr std::array valueOptions {
    ValueOption { QLatin1StringView("--all"), Mode::All, QLatin1StringView("FOLDER") },
    ValueOption { QLatin1StringView("--screens"), Mode::Screens, QLatin1StringView("PREFIX") },
};

// Options, their values and the positional arguments, before the form of
// the command line is known.
struct Gathered
{
    // Empty for the form with a single picture, which has no option of its own.
    std::optional<ValueOption> form;
    // Set together with form. It may be an empty text, which formCommand refuses as the target.
    QString formValue;
    QStringList positional;
    bool help = false;
    bool version = false;
    bool png = false;
    bool quiet = false;
};

core::Expected<Gathered> gather(const QStringList& arguments)
{
    Gathered gathered;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" is standard output, and sizes such as -3x4 are refused
        // as sizes; a dash and a letter is an option, though only long ones
        // are known.
        const bool option = argument.startsWith(QLatin1String("--"))
            || (argument.size() > 1 && argument.startsWith(QLatin1Char('-'))
                && argument[1].isLetter());
        // "-" and "-3x4" end up here as positional, while "-q" goes on and is refused as unknown.
        // After "--" everything is positional, a second "--" included.
        if (optionsEnded || !option) {
            gathered.positional.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--help")) {
            gathered.help = true;
        } else if (argument == QLatin1String("--version")) {
            gathered.version = true;
        } else if (argument == QLatin1String("--png")) {
            gathered.png = true;
        } else if (argument == QLatin1String("--quiet")) {
            gathered.quiet = true;
        } else {
            const auto* option = std::find_if(valueOptions.begin(), valueOptions.end(),
                [&](const ValueOption& candidate) { return argument == candidate.name; });
            if (option == valueOptions.end())
                return refusal(quoted(argument),
                    QStringLiteral("unknown option; the options are --all, --screens, --png, "
                                   "--quiet, --help and --version."));
            // This also refuses the same option given twice, since the second value would silently
            // replace the first.
            if (gathered.form)
                return refusal(quoted(argument),
                    QStringLiteral("only one of --all and --screens can be given."));
            if (i + 1 >= arguments.size())
                return refusal(quoted(argument),
                    QStringLiteral("a %1 must follow it.").arg(option->value));
            gathered.form = *option;
            // The value is taken whatever it looks like: in "--all --png 8x8" the folder is
            // "--png". Advancing i here keeps the loop from reading the value again as an argument
            // of its own.
            gathered.formValue = arguments[++i];
        }
    }
    return gathered;
}

// To be called only when the number is wrong, since an equal number would be reported as missing
// arguments. With 3 wanted and 5 given, positional[3], the first one too many, is named.
core::Failure positionalCount(const QString& form, const QStringList& positional, qsizetype wanted)
{
    if (positional.size() > wanted)
        return refusal(quoted(positional[wanted]),
            QStringLiteral("unexpected argument; the form is %1.").arg(form));
    return core::Failure(QStringLiteral("missing arguments; the form is %1.").arg(form));
}

// The form's positional arguments once their number is right.
core::Expected<Command> formCommand(const Gathered& gathered)
{
    Command command;
    command.png = gathered.png;
    command.quiet = gathered.quiet;
    const QStringList& positional = gathered.positional;
    // Both texts stay null unless the form uses them, and null is what skips the parsing below. An
    // argument that is empty but not null is still parsed.
    QString serialText;
    QString sizeText;
    if (!gathered.form) {
        const QString form = QStringLiteral("SERIAL WIDTHxHEIGHT FILE");
        if (positional.size() != 3)
            return positionalCount(form, positional, 3);
        if (gathered.png)
            return refusal(QStringLiteral("\"--png\""),
                QStringLiteral("goes with --all or --screens; a single picture is a PNG when "
                               "FILE ends in .png."));
        command.mode = Mode::One;
        serialText = positional[0];
        sizeText = positional[1];
        command.target = positional[2];
    } else if (gathered.form->mode == Mode::All) {
        if (positional.size() != 1)
            return positionalCount(QStringLiteral("--all FOLDER WIDTHxHEIGHT"), positional, 1);
        command.mode = Mode::All;
        command.target = gathered.formValue;
        sizeText = positional[0];
    } else {
        if (positional.size() != 1)
            return positionalCount(QStringLiteral("SERIAL --screens PREFIX"), positional, 1);
        // This form reads no size, so command.size keeps QSize's default, which is invalid (-1 by
        // -1).
        command.mode = Mode::Screens;
        command.target = gathered.formValue;
        serialText = positional[0];
    }
    if (!serialText.isNull()) {
        core::Expected<Combination> combination = parseSerial(serialText);
        if (!combination.hasValue())
            return combination.failure();
        command.combination = combination.value();
    }
    if (!sizeText.isNull()) {
        core::Expected<QSize> size = parseSize(sizeText);
        if (!size.hasValue())
            return size.failure();
        command.size = size.value();
    }
    // One check for the file, the folder and the prefix alike. It comes last, so a bad serial or
    // size is reported before an empty name.
    if (command.target.isEmpty())
        return refusal(quoted(command.target), QStringLiteral("a file name cannot be empty."));
    return command;
}

} // namespace

core::Expected<Combination> parseSerial(const QString& text)
{
    const std::optional<combination::Styles> styles = combination::exactStyles(text);
    if (!styles)
        return refusal(QStringLiteral("serial ") + quoted(text),
            QStringLiteral("a serial is three digits from 1 to 7 (red, green, blue), "
                           "such as 217."));
    // The serial is kept as it was typed, beside the styles read from it, so the two always agree.
    return Combination { text, *styles };
}

core::Expected<QSize> parseSize(const QString& text)
{
    // Anchored at the very end: "$" alone would let a final line feed pass.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([+-]?[0-9]+)[xX]([+-]?[0-9]+)")));
    const QString argument = QStringLiteral("size ") + quoted(text);
    // The pattern lets a sign through, so "-3x4" counts as well formed and is left to
    // rendersize::problem, which judges the numbers.
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return refusal(argument,
            QStringLiteral("a size is WIDTHxHEIGHT in whole pixels, such as 1920x1080."));
    // Read as doubles, so that a number beyond any integer is refused for
    // its size rather than mistaken for a smaller one.
    const double width = match.captured(1).toDouble();
    const double height = match.captured(2).toDouble();
    if (const auto problem = rendersize::problem(width, height))
        return refusal(argument, *problem);
    // The pattern admits only whole numbers, so the casts drop no fraction. They must stay after
    // the check above, because converting a double that is too large for an int is undefined.
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

core::Expected<QStringList> decodeArguments(const QList<QByteArray>& arguments)
{
    // One bad argument refuses the whole list, so a caller never gets a partial one.
    QStringList decoded;
    for (const QByteArray& argument : arguments) {
        // Bytes that are not UTF-8 would be read as other characters, and a
        // file written under that other name.
        if (!core::isValidUtf8(argument))
            return refusal(QLatin1Char('"') + core::printableBytes(argument) + QLatin1Char('"'),
                QStringLiteral("not valid UTF-8, the encoding in which names and arguments "
                               "are read."));
        decoded.append(QString::fromUtf8(argument));
    }
    return decoded;
}

core::Expected<Command> parseCommandLine(const QStringList& arguments)
{
    core::Expected<Gathered> gathered = gather(arguments);
    if (!gathered.hasValue())
        return gathered.failure();
    const Gathered& options = gathered.value();
    // Help and version are answered before the form is checked, so "--help 217" shows the help
    // though arguments are missing. What gather refuses still comes first, as in "--help --bogus".
    // With both options given, help wins.
    if (options.help || options.version) {
        Command command;
        command.mode = options.help ? Mode::Help : Mode::Version;
        return command;
    }
    return formCommand(options);
}

QString usageText()
{
    // Each arg call fills the lowest marker left, so the calls below must keep the order %1 to %4.
    // One call fills both places of %3.
    return QStringLiteral(
        "Usage: pellumara-render [--quiet] SERIAL WIDTHxHEIGHT FILE\n"
        "       pellumara-render [--quiet] [--png] --all FOLDER WIDTHxHEIGHT\n"
        "       pellumara-render [--quiet] [--png] SERIAL --screens PREFIX\n"
        "\n"
        "Paints a Pellumara Generator combination, the same picture that the\n"
        "desktop program renders and saves, without a display.\n"
        "\n"
        "  SERIAL        three styles from 1 to 7 for red, green and blue, such as 217\n"
        "  WIDTHxHEIGHT  the size in pixels: 1 to %1 a side, at most %2\n"
        "                pixels (%3 x %3)\n"
        "  FILE          a 24-bit BMP file; a PNG file when its name ends in .png;\n"
        "                - writes the BMP to standard output (a file or a pipe)\n"
        "  --all FOLDER  writes all %4 combinations as FOLDER/SERIAL.bmp\n"
        "  --screens PREFIX\n"
        "                writes one picture at the size of each connected screen as\n"
        "                PREFIX-SCREEN.bmp (needs an X display)\n"
        "  --png         --all and --screens write .png files instead\n"
        "  --quiet       no progress line on standard error\n"
        "  --help        shows this text\n"
        "  --version     shows the version\n"
        "  --            ends the options: what follows is never taken for one, such\n"
        "                as a FILE whose name starts with a dash\n"
        "\n"
        "Examples:\n"
        "  pellumara-render 217 1920x1080 217.bmp\n"
        "  pellumara-render 567 3840x2160 wallpaper.png\n"
        "  pellumara-render 347 640x480 - | convert bmp:- 347.jpg\n"
        "  pellumara-render --all pictures 1920x1080\n"
        "  pellumara-render 157 --screens ~/Pictures/background\n"
        "\n"
        "Exit status: 0 when everything was written; 1 when a file or folder\n"
        "could not be written, when --screens finds no X display, or when - would\n"
        "write the picture to a terminal; 2 when the command line was refused.\n")
        .arg(rendersize::maxSide)
        .arg(rendersize::maxPixels)
        .arg(rendersize::maxSquareSide)
        .arg(combination::count);
}

} // namespace cli
