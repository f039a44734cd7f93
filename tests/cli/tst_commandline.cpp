/*
 * Feeds tables of argument text to the command-line reader and compares the command, or the
 * wording of the refusal, that comes back. The tests follow the path of the data: raw bytes to
 * strings, strings to a command, and on their own the serial and the size that go into one. A
 * result is a variant of the value or a UsageError, so a test asks which of them it holds before
 * it looks inside. A slot with a _data partner runs once for each row of that table, and the rows
 * share no state.
 */
#include "argumentwords.h"
#include "cli/commandline.h"

#include <QTest>

using cli::Command;
using cli::Mode;

// Makes Mode known to the meta-type system, through which addColumn and QFETCH pass their values.
// It has to stand at global scope.
Q_DECLARE_METATYPE(cli::Mode)

class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void serial_data();
    void serial();
    void size_data();
    void size();
    void commandLine_data();
    void commandLine();
    void refusedCommandLine_data();
    void refusedCommandLine();
    void argumentBytes_data();
    void argumentBytes();
    void usageTells_data();
    void usageTells();
    void usageFitsATerminal();
};

// The list of styles is also the verdict: three numbers mean that the text is accepted, an empty
// list that it is refused. An accepted serial gives one style for each digit in reading order, so
// 217 becomes 2, 1, 7.
void tst_CommandLine::serial_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("styles");
    QTest::newRow("217") << "217" << QList<int> { 2, 1, 7 };
    QTest::newRow("lowest") << "111" << QList<int> { 1, 1, 1 };
    QTest::newRow("highest") << "777" << QList<int> { 7, 7, 7 };
    QTest::newRow("567") << "567" << QList<int> { 5, 6, 7 };
    // Refused: an empty list.
    QTest::newRow("zero") << "0" << QList<int> {};
    QTest::newRow("eight") << "8" << QList<int> {};
    QTest::newRow("two digits") << "12" << QList<int> {};
    QTest::newRow("four digits") << "1234" << QList<int> {};
    QTest::newRow("letter") << "1a7" << QList<int> {};
    QTest::newRow("digit 0") << "107" << QList<int> {};
    QTest::newRow("digit 8") << "187" << QList<int> {};
    QTest::newRow("empty") << "" << QList<int> {};
    QTest::newRow("blank") << " 217" << QList<int> {};
    // Three characters long and readable as the number 17, so neither a check of the length nor a
    // conversion to a number is enough to refuse it.
    QTest::newRow("sign") << "+17" << QList<int> {};
    // The middle character is a digit of another script, which QChar::isDigit() would accept; only
    // the ASCII digits 1 to 7 count in a serial.
    QTest::newRow("other digits") << QString::fromUtf8("2١7") << QList<int> {};
}

// Checks both outcomes from one table. The whole refusal is compared, with the text put into it as
// typed, so a new wording in the parser has to be repeated here.
void tst_CommandLine::serial()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, styles);
    const cli::Parsed<cli::Combination> parsed = cli::parseSerial(text);
    if (styles.isEmpty()) {
        const auto* error = std::get_if<cli::UsageError>(&parsed);
        // QVERIFY leaves the slot when it fails, so the pointer is not null where it is used
        // below.
        QVERIFY(error != nullptr);
        QCOMPARE(error->message,
            QStringLiteral("serial \"%1\": a serial is three digits from 1 to 7 (red, green, "
                           "blue), such as 217.")
                .arg(text));
        return;
    }
    const auto* combination = std::get_if<cli::Combination>(&parsed);
    QVERIFY(combination != nullptr);
    QCOMPARE(combination->serial, text);
    QCOMPARE(QList<int>(combination->styles.begin(), combination->styles.end()), styles);
}

// An empty cause marks an accepted size; in a refused row the QSize is a filler that size() does
// not look at. The causes are of two kinds, told apart by how they begin: the form is wrong, or
// the form is right and the numbers are out of bounds.
void tst_CommandLine::size_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("expected");
    // The cause that the refusal names; empty for an accepted size.
    QTest::addColumn<QString>("cause");
    const QString form
        = QStringLiteral("a size is WIDTHxHEIGHT in whole pixels, such as 1920x1080.");
    QTest::newRow("screen") << "1920x1080" << QSize(1920, 1080) << "";
    QTest::newRow("one pixel") << "1x1" << QSize(1, 1) << "";
    QTest::newRow("capital X") << "53X45" << QSize(53, 45) << "";
    QTest::newRow("leading zeros") << "0800x0600" << QSize(800, 600) << "";
    QTest::newRow("plus sign") << "+640x+480" << QSize(640, 480) << "";
    // The longest side allowed, with a height that keeps the picture within bounds: 32767 x 8192 =
    // 268427264 pixels, below the limit of 268435456.
    QTest::newRow("widest") << "32767x8192" << QSize(32767, 8192) << "";
    // 16384 x 16384 = 268435456 is exactly the limit, which is therefore still allowed.
    QTest::newRow("largest square") << "16384x16384" << QSize(16384, 16384) << "";
    QTest::newRow("zero width") << "0x5" << QSize() << "A width of 0 pixels is too small.";
    QTest::newRow("zero height") << "5x0" << QSize() << "A height of 0 pixels is too small.";
    QTest::newRow("negative") << "-3x4" << QSize() << "A width of -3 pixels is too small.";
    QTest::newRow("side too large")
        << "99999x2" << QSize() << "A width of 99999 pixels is too large.";
    // Both sides are wrong and the width is named, since it is checked before the height.
    QTest::newRow("both too large")
        << "40000x40000" << QSize() << "A width of 40000 pixels is too large.";
    // Each side alone is allowed, but 16385 x 16384 = 268451840 pixels are 16384 too many, so the
    // refusal speaks of the picture and not of a side.
    QTest::newRow("too many pixels")
        << "16385x16384" << QSize() << "A picture of 16385 x 16384 pixels is too large.";
    // No 64-bit integer holds this width, so the refusal does not repeat it as a number. The
    // overflow has to be noticed, not wrapped into some smaller value.
    QTest::newRow("beyond 64 bits")
        << "99999999999999999999999x1" << QSize() << "The width is far too large.";
    QTest::newRow("no height") << "800" << QSize() << form;
    QTest::newRow("empty height") << "800x" << QSize() << form;
    QTest::newRow("empty width") << "x600" << QSize() << form;
    QTest::newRow("empty") << "" << QSize() << form;
    QTest::newRow("fraction") << "800.5x600" << QSize() << form;
    QTest::newRow("blank") << "800 x600" << QSize() << form;
    QTest::newRow("times sign") << QString::fromUtf8("800×600") << QSize() << form;
    QTest::newRow("three sides") << "8x6x4" << QSize() << form;
    // Shown escaped in the refusal.
    QTest::newRow("final line feed") << "10x10\n" << QSize() << form;
    QTest::newRow("final carriage return") << "10x10\r" << QSize() << form;
    QTest::newRow("final blank") << "10x10 " << QSize() << form;
    QTest::newRow("line feed before") << "\n10x10" << QSize() << form;
}

void tst_CommandLine::size()
{
    QFETCH(QString, text);
    QFETCH(QSize, expected);
    QFETCH(QString, cause);
    const cli::Parsed<QSize> parsed = cli::parseSize(text);
    if (cause.isEmpty()) {
        QVERIFY(std::holds_alternative<QSize>(parsed));
        QCOMPARE(std::get<QSize>(parsed), expected);
        return;
    }
    const auto* error = std::get_if<cli::UsageError>(&parsed);
    QVERIFY(error != nullptr);
    // Repeats by hand the escaping that the refusal applies to control characters. Only the two
    // that occur in the rows are replaced, so a row with another one needs its code added here.
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QLatin1String("\\x0a"))
        .replace(QLatin1Char('\r'), QLatin1String("\\x0d"));
    const QString named = QStringLiteral("size \"%1\": ").arg(shown);
    QVERIFY2(error->message.startsWith(named + cause), qPrintable(error->message));
    // A size out of bounds is told the bounds, as the size dialog tells them.
    if (!cause.startsWith(QLatin1String("a size")))
        QVERIFY2(error->message.endsWith(QLatin1String("Width and height can each be 1 to 32767 "
                                                       "pixels, and a picture can have at most "
                                                       "268435456 pixels (16384 x 16384).")),
            qPrintable(error->message));
}

// The columns spell out a whole Command, so a row also fixes the fields that its form leaves
// unused: the serial is empty with --all, and with --screens the size stays that of a default
// QSize, -1 x -1.
void tst_CommandLine::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("png");
    QTest::addColumn<bool>("quiet");
    const QSize none;
    QTest::newRow("one picture") << words("217 640x480 out.bmp") << Mode::One << "217"
                                 << QSize(640, 480) << "out.bmp" << false << false;
    // The png flag stays false although the name ends in .png: it records the option --png, not
    // the format that the name asks for.
    QTest::newRow("PNG by its name") << words("567 53x45 out.png") << Mode::One << "567"
                                     << QSize(53, 45) << "out.png" << false << false;
    QTest::newRow("standard output")
        << words("111 1x1 -") << Mode::One << "111" << QSize(1, 1) << "-" << false << false;
    QTest::newRow("quiet anywhere") << words("217 640x480 --quiet out.bmp") << Mode::One << "217"
                                    << QSize(640, 480) << "out.bmp" << false << true;
    // After -- a word is taken as it stands, so --all is a file name here and the mode remains
    // One.
    QTest::newRow("name like an option after --")
        << words("217 640x480 -- --all") << Mode::One << "217" << QSize(640, 480) << "--all"
        << false << false;
    QTest::newRow("all") << words("--all pictures 1920x1080") << Mode::All << ""
                         << QSize(1920, 1080) << "pictures" << false << false;
    QTest::newRow("all as PNG, size first")
        << words("1920x1080 --png --all pictures") << Mode::All << "" << QSize(1920, 1080)
        << "pictures" << true << false;
    QTest::newRow("screens") << words("157 --screens background") << Mode::Screens << "157" << none
                             << "background" << false << false;
    QTest::newRow("screens as PNG, quiet")
        << words("--quiet --png --screens bg 157") << Mode::Screens << "157" << none << "bg" << true
        << true;
    QTest::newRow("help") << words("--help") << Mode::Help << "" << none << "" << false << false;
    // The 0 would be refused as a serial, but --help wins over it and the other fields keep their
    // defaults.
    QTest::newRow("help before anything else")
        << words("0 --help") << Mode::Help << "" << none << "" << false << false;
    QTest::newRow("version") << words("--version") << Mode::Version << "" << none << "" << false
                             << false;
}

void tst_CommandLine::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(Mode, mode);
    QFETCH(QString, serial);
    QFETCH(QSize, size);
    QFETCH(QString, target);
    QFETCH(bool, png);
    QFETCH(bool, quiet);
    const cli::Parsed<Command> parsed = cli::parseCommandLine(arguments);
    // Shows the refusal itself when a row fails, and leaves the slot before std::get, which would
    // throw if the variant held an error.
    if (const auto* error = std::get_if<cli::UsageError>(&parsed))
        QFAIL(qPrintable(error->message));
    const Command& command = std::get<Command>(parsed);
    QCOMPARE(command.mode, mode);
    QCOMPARE(command.combination.serial, serial);
    QCOMPARE(command.size, size);
    QCOMPARE(command.target, target);
    QCOMPARE(command.png, png);
    QCOMPARE(command.quiet, quiet);
}

// Every refusal is one line that begins with the argument it is about.
void tst_CommandLine::refusedCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList()
                             << "missing arguments; the form is SERIAL WIDTHxHEIGHT FILE.";
    QTest::newRow("no file") << words("217 640x480")
                             << "missing arguments; the form is SERIAL WIDTHxHEIGHT FILE.";
    QTest::newRow("one too many")
        << words("217 640x480 a.bmp b.bmp")
        << "\"b.bmp\": unexpected argument; the form is SERIAL WIDTHxHEIGHT FILE.";
    // Serial 8 and size 0x5 are both wrong. The serial is named, since it is checked first.
    QTest::newRow("bad serial first") << words("8 0x5 a.bmp")
                                      << "serial \"8\": a serial is three "
                                         "digits from 1 to 7 (red, green, "
                                         "blue), such as 217.";
    QTest::newRow("bad size") << words("217 800 a.bmp")
                              << "size \"800\": a size is WIDTHxHEIGHT in whole pixels, such as "
                                 "1920x1080.";
    QTest::newRow("empty file name")
        << QStringList { "217", "5x5", "" } << "\"\": a file name cannot be empty.";
    QTest::newRow("unknown option")
        << words("--frobnicate 217 5x5 a.bmp")
        << "\"--frobnicate\": unknown option; the options are --all, --screens, --png, --quiet, "
           "--help and --version.";
    // A minus sign before a digit does not begin an option: the word reaches the size parser and
    // is refused there for its width, while -q below is refused as an option.
    QTest::newRow("negative size, not an option")
        << words("217 -3x4 a.bmp")
        << "size \"-3x4\": A width of -3 pixels is too small. Width and height can each be 1 to "
           "32767 pixels, and a picture can have at most 268435456 pixels (16384 x 16384).";
    // The line feed and the escape character appear as codes, so the refusal stays on one line and
    // sends no control sequence to the terminal.
    QTest::newRow("control characters shown as codes")
        << QStringList { "2\n1\x1b", "5x5", "a.bmp" }
        << "serial \"2\\x0a1\\x1b\": a serial is three digits from 1 to 7 (red, green, blue), "
           "such as 217.";
    QTest::newRow("short option")
        << words("217 5x5 -q a.bmp")
        << "\"-q\": unknown option; the options are --all, --screens, --png, --quiet, "
           "--help and --version.";
    QTest::newRow("PNG option for one picture")
        << words("--png 217 5x5 a.bmp")
        << "\"--png\": goes with --all or --screens; a single picture is a PNG when FILE ends in "
           ".png.";
    QTest::newRow("all without folder") << words("--all") << "\"--all\": a FOLDER must follow it.";
    QTest::newRow("all without size")
        << words("--all pictures") << "missing arguments; the form is --all FOLDER WIDTHxHEIGHT.";
    // The 217 takes the place of the size, which leaves 5x5 over. Surplus arguments are refused
    // before the size is read, or the message would be about 217.
    QTest::newRow("all with a serial")
        << words("217 --all pictures 5x5")
        << "\"5x5\": unexpected argument; the form is --all FOLDER WIDTHxHEIGHT.";
    QTest::newRow("screens without prefix")
        << words("217 --screens") << "\"--screens\": a PREFIX must follow it.";
    QTest::newRow("screens with a size")
        << words("217 --screens bg 5x5")
        << "\"5x5\": unexpected argument; the form is SERIAL --screens PREFIX.";
    QTest::newRow("screens with a bad serial")
        << words("1234 --screens bg")
        << "serial \"1234\": a serial is three digits from 1 to 7 (red, green, blue), such as 217.";
    QTest::newRow("both forms") << words("--all a --screens b 217")
                                << "\"--screens\": only one of --all and --screens can be given.";
}

void tst_CommandLine::refusedCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const cli::Parsed<Command> parsed = cli::parseCommandLine(arguments);
    const auto* error = std::get_if<cli::UsageError>(&parsed);
    QVERIFY(error != nullptr);
    QCOMPARE(error->message, message);
}

// An empty message marks a row that must decode. Decoding does not ask what an argument means: a
// file name, a folder and a prefix are refused in the same words.
void tst_CommandLine::argumentBytes_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    // The refusal, or empty when the arguments are read.
    QTest::addColumn<QString>("message");
    QTest::newRow("ASCII") << QList<QByteArray> { "217", "5x5", "a.bmp" } << "";
    QTest::newRow("UTF-8 name") << QList<QByteArray> { "217", "5x5", "\xc3\xbc.bmp" } << "";
    const QString notUtf8 = QStringLiteral(": not valid UTF-8, the encoding in which names and "
                                           "arguments are read.");
    QTest::newRow("Latin-1 name") << QList<QByteArray> { "217", "5x5", "\xff\xfe.bmp" }
                                  << "\"\\xff\\xfe.bmp\"" + notUtf8;
    // The literal is split because a hexadecimal escape takes in all hex digits that follow it: in
    // \xfedir the d would become part of the number.
    QTest::newRow("Latin-1 folder") << QList<QByteArray> { "--all",
        "\xff\xfe"
        "dir",
        "5x5" } << "\"\\xff\\xfedir\"" + notUtf8;
    QTest::newRow("Latin-1 prefix with escape sequence")
        << QList<QByteArray> { "217", "--screens", "\x1b[2J\xe9" } << "\"\\x1b[2J\\xe9\"" + notUtf8;
}

// Bytes that are not UTF-8 would be read as U+FFFD, and two different names
// written to one file: they are refused before anything is read.
void tst_CommandLine::argumentBytes()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QString, message);
    const cli::Parsed<QStringList> decoded = cli::decodeArguments(arguments);
    if (message.isEmpty()) {
        QVERIFY(std::holds_alternative<QStringList>(decoded));
        QStringList expected;
        // The bytes of an accepted row are valid UTF-8, so this conversion loses nothing and can
        // serve as the expected value.
        for (const QByteArray& argument : arguments)
            expected << QString::fromUtf8(argument);
        QCOMPARE(std::get<QStringList>(decoded), expected);
        return;
    }
    const auto* error = std::get_if<cli::UsageError>(&decoded);
    QVERIFY(error != nullptr);
    QCOMPARE(error->message, message);
}

// Every form, every option the parser takes and every reason for each exit
// status: a help text that leaves one out sends the user to the manual page.
void tst_CommandLine::usageTells_data()
{
    // The phrases are looked for exactly as they stand, line breaks and spacing included, so
    // wrapping the help text differently can break a row.
    QTest::addColumn<QString>("words");
    QTest::newRow("one picture") << "SERIAL WIDTHxHEIGHT FILE";
    QTest::newRow("--all") << "--all FOLDER WIDTHxHEIGHT";
    QTest::newRow("--screens") << "SERIAL --screens PREFIX";
    QTest::newRow("standard output") << "- writes the BMP to standard output";
    // The two blanks before the option and the one after it match its own entry in the list, not a
    // mention within a sentence.
    QTest::newRow("--png") << "  --png ";
    QTest::newRow("--quiet") << "  --quiet ";
    QTest::newRow("--help") << "  --help ";
    QTest::newRow("--version") << "  --version ";
    QTest::newRow("end of the options") << "  --            ends the options";
    QTest::newRow("examples") << "Examples:";
    QTest::newRow("exit 0") << "0 when everything was written";
    QTest::newRow("exit 1, a file") << "1 when a file or folder\ncould not be written";
    QTest::newRow("exit 1, no display") << "when --screens finds no X display";
    QTest::newRow("exit 1, a terminal") << "when - would\nwrite the picture to a terminal";
    QTest::newRow("exit 2") << "2 when the command line was refused";
}

void tst_CommandLine::usageTells()
{
    QFETCH(QString, words);
    QVERIFY2(cli::usageText().contains(words), qPrintable(words));
}

// A line of 80 characters still passes. A line feed at the very end of the text only adds an empty
// last line.
void tst_CommandLine::usageFitsATerminal()
{
    const QStringList lines = cli::usageText().split(QLatin1Char('\n'));
    for (const QString& line : lines)
        QVERIFY2(line.size() <= 80, qPrintable(line));
}

// Runs the tests without an application object, so nothing tested here may depend on one.
QTEST_APPLESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
