#pragma once

#include "core/failure.h"
#include "engine/combination.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// What pellumara-render is asked to do, read from its arguments by plain
// functions that return either the value or the reason it was refused: one
// sentence that names the argument and what would have been accepted.
namespace cli {

// A combination: its serial and its red, green and blue styles.
struct Combination
{
    QString serial;
    combination::Styles styles {};
};

enum class Mode {
    Help,
    Version,
    // One picture to a file, or to standard output.
    One,
    // All 343 combinations into a folder.
    All,
    // One picture at the size of each connected screen.
    Screens,
};

struct Command
{
    Mode mode = Mode::Help;
    Combination combination;
    QSize size;
    // The file (or "-" for standard output), the folder or the prefix.
    QString target;
    // --png: the --all and --screens forms write PNG files instead of BMP.
    bool png = false;
    bool quiet = false;
};

// Three digits 1 to 7: red, green, blue.
core::Expected<Combination> parseSerial(const QString& text);

// WIDTHxHEIGHT in whole pixels, within the sizes the size dialog accepts.
core::Expected<QSize> parseSize(const QString& text);

// The arguments after the program's name as they came, read as UTF-8;
// refused when one of them is not valid UTF-8.
core::Expected<QStringList> decodeArguments(const QList<QByteArray>& arguments);

// The arguments after the program's name.
core::Expected<Command> parseCommandLine(const QStringList& arguments);

// What --help prints.
QString usageText();

// The target that means standard output.
inline const QString standardOutput = QStringLiteral("-");

} // namespace cli
