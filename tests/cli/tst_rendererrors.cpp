#include "argumentwords.h"
#include "renderertestutils.h"
#include "support/folderwitholderfile.h"
#include "support/resourcelimits.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace renderertest;
using testsupport::AddressSpaceLimit;
using testsupport::FolderWithOlderFile;

// What pellumara-render answers to a command line it refuses or cannot
// carry out: its exit status and one line on standard error. None of the
// forms but --screens needs a display, so none is given.
class tst_RendererErrors : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void failedWrite_data();
    void failedWrite();
    void allWithFewerThreads_data();
    void allWithFewerThreads();
    void allWithoutMemory();
    void informs_data();
    void informs();
    void informsNowhere_data();
    void informsNowhere();
    void screensWithoutDisplay();
    void standardOutputOnATerminal();
};

namespace {

// Writes fail once a file passes this size, as on a full disk.
void limitFileSize()
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 100000;
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace

void tst_RendererErrors::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The start of the line after "pellumara-render: ".
    QTest::addColumn<QString>("begins");
    const char* serial = "a serial is three digits from 1 to 7 (red, green, blue), such as 217.";
    const char* form = "a size is WIDTHxHEIGHT in whole pixels, such as 1920x1080.";
    for (const char* text : { "0", "8", "12", "1234", "1a7" }) {
        QTest::addRow("serial %s", text)
            << QStringList { QString::fromLatin1(text), "64x48", "picture.bmp" }
            << QStringLiteral("serial \"%1\": %2").arg(QLatin1String(text), QLatin1String(serial));
    }
    const QList<std::pair<const char*, QString>> sizes {
        { "0x5", "A width of 0 pixels is too small." },
        { "-3x4", "A width of -3 pixels is too small." },
        { "800", form },
        { "800x", form },
        { "99999x2", "A width of 99999 pixels is too large." },
        { "40000x40000", "A width of 40000 pixels is too large." },
    };
    for (const auto& [text, cause] : sizes) {
        QTest::addRow("size %s", text) << QStringList { "217", QString::fromLatin1(text),
            "picture.bmp" } << QStringLiteral("size \"%1\": %2").arg(QLatin1String(text), cause);
    }
    QTest::newRow("unknown option")
        << words("--fast 217 64x48 picture.bmp") << "\"--fast\": unknown option";
    QTest::newRow("missing file") << words("217 64x48") << "missing arguments";
    QTest::newRow("--all without size") << words("--all pictures") << "missing arguments";
}

// A refusal writes nothing, exits with 2 and names the argument.
void tst_RendererErrors::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, begins);
    FolderWithOlderFile folder;
    QVERIFY(folder.isValid());
    for (QString& argument : arguments) {
        if (argument.endsWith(QLatin1String(".bmp")) || argument == QLatin1String("pictures"))
            argument = folder.filePath(argument);
    }
    const Outcome outcome = runRenderer(arguments);
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.exitCode, 2);
    QCOMPARE(outcome.output, QByteArray());
    const QString errors = QString::fromLocal8Bit(outcome.errors);
    QVERIFY2(errors.startsWith(QStringLiteral("pellumara-render: ") + begins), qPrintable(errors));
    QVERIFY2(errors.endsWith(QLatin1String(" (see pellumara-render --help)\n")),
        qPrintable(errors));
    QCOMPARE(errors.count(QLatin1Char('\n')), 1);
    QVERIFY(folder.untouched());
}

void tst_RendererErrors::failedWrite_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The line after "pellumara-render: ", with @ for the folder; a regular
    // expression.
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<bool>("toFullDevice");
    // The older file in the folder.
    QTest::addColumn<QString>("existing");
    QTest::newRow("folder that does not exist")
        << words("217 64x48 @/missing/217.bmp")
        << "Cannot save @/missing/217\\.bmp: No such file or directory" << false << false
        << "existing.bmp";
    QTest::newRow("parent is a regular file")
        << words("217 64x48 @/existing.bmp/217.bmp")
        << "Cannot save @/existing\\.bmp/217\\.bmp: Not a directory" << false << false
        << "existing.bmp";
    QTest::newRow("PNG whose parent is a regular file")
        << words("217 64x48 @/existing.bmp/217.png")
        << "Cannot save @/existing\\.bmp/217\\.png: Not a directory" << false << false
        << "existing.bmp";
    QTest::newRow("--all in a folder under a regular file")
        << words("--all @/existing.bmp/all 8x8")
        << "Cannot make the folder @/existing\\.bmp/all: Not a directory" << false << false
        << "existing.bmp";
    QTest::newRow("disk full while replacing a file")
        << words("217 640x480 @/existing.bmp") << "Cannot save @/existing\\.bmp: File too large"
        << true << false << "existing.bmp";
    QTest::newRow("disk full while replacing a PNG file")
        << words("567 2000x2000 @/existing.png") << "Cannot save @/existing\\.png: File too large"
        << true << false << "existing.png";
    QTest::newRow("PNG files, disk full during --all")
        << words("--png --all @/all 2000x2000") << "Cannot save @/all/\\d{3}\\.png: File too large"
        << true << false << "existing.bmp";
    QTest::newRow("disk full during --all")
        << words("--all @/all 640x480") << "Cannot save @/all/\\d{3}\\.bmp: File too large" << true
        << false << "existing.bmp";
    QTest::newRow("standard output on a full device")
        << words("217 64x48 -") << "Cannot write to standard output: No space left on device"
        << false << true << "existing.bmp";
}

// A failed write exits with 1, names the file and the system's reason, and
// leaves an existing file as it was and no partial file behind.
void tst_RendererErrors::failedWrite()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(bool, fullDisk);
    QFETCH(bool, toFullDevice);
    QFETCH(QString, existing);
    FolderWithOlderFile folder(existing);
    QVERIFY(folder.isValid());
    const QString root = QFileInfo(folder.olderFile()).absolutePath();
    for (QString& argument : arguments)
        argument.replace(QLatin1Char('@'), root);
    const Outcome outcome
        = runRenderer(arguments, false, toFullDevice ? QStringLiteral("/dev/full") : QString(),
            fullDisk ? std::function<void()>(limitFileSize) : std::function<void()>());
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.exitCode, 1);
    const QString errors = QString::fromLocal8Bit(outcome.errors);
    // --all tells the failure of every picture under way, one line each.
    const bool all = arguments.contains(QLatin1String("--all"));
    const QString line = QStringLiteral("pellumara-render: ")
        + message.replace(QLatin1Char('@'), QRegularExpression::escape(root)) + QLatin1Char('\n');
    const QRegularExpression expected(
        QRegularExpression::anchoredPattern(all ? QStringLiteral("(?:%1)+").arg(line) : line));
    QVERIFY2(expected.match(errors).hasMatch(), qPrintable(errors));
    const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), lines.size());
    if (all) {
        // Pictures finished before the failure stay, each whole.
        const QDir made(folder.filePath(QStringLiteral("all")));
        for (const QString& name :
            made.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            QVERIFY2(
                QRegularExpression(QStringLiteral("^[1-7]{3}\\.(bmp|png)$")).match(name).hasMatch(),
                qPrintable(name));
            QVERIFY2(!QImage(made.filePath(name)).isNull(), qPrintable(name));
        }
    } else {
        QVERIFY(folder.untouched());
    }
}

void tst_RendererErrors::allWithFewerThreads_data()
{
    QTest::addColumn<int>("threads");
    // The program's own thread only, then one or two more.
    for (const int threads : { 1, 2, 3 })
        QTest::addRow("at most %d", threads) << threads;
}

// Where the system starts fewer threads than --all asks for (a limit on a
// user's processes), the threads that start, or the program's own, paint
// every picture.
void tst_RendererErrors::allWithFewerThreads()
{
    QFETCH(int, threads);
    if (geteuid() != 0)
        QSKIP("needs root to run as a user of its own, whom the limit binds");
    if (!othersCanUse(QStringLiteral(PELLUMARA_RENDER_BINARY)))
        QSKIP(othersCannotRunReason());
    FolderWithOlderFile folder;
    QVERIFY(folder.isValid());
    QVERIFY(folder.setWritable(true, true));
    // A user no other program runs as, so that the limit counts this one's
    // threads alone.
    const auto user = static_cast<uid_t>(60000 + getpid() % 4000);
    // LeakSanitizer's check at the end needs a thread of its own, which the
    // limit refuses; the leaks are looked for in every other run.
    const bool sanitized = qEnvironmentVariableIsSet("ASAN_OPTIONS");
    const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
    const auto restore = qScopeGuard([&] {
        if (sanitized)
            qputenv("ASAN_OPTIONS", sanitizer);
    });
    if (sanitized)
        qputenv("ASAN_OPTIONS", sanitizer + ":detect_leaks=0");
    const Outcome outcome = runRenderer(
        { QStringLiteral("--all"), folder.filePath(QStringLiteral("all")), QStringLiteral("8x8") },
        false, {}, [threads, user] {
            const rlimit limit { static_cast<rlim_t>(threads), static_cast<rlim_t>(threads) };
            if (setrlimit(RLIMIT_NPROC, &limit) != 0 || setgroups(0, nullptr) != 0
                || setgid(user) != 0 || setuid(user) != 0)
                _exit(125);
        });
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.errors, QByteArray());
    QCOMPARE(outcome.exitCode, 0);
    const QDir made(folder.filePath(QStringLiteral("all")));
    QCOMPARE(made.entryList(QDir::Files).size(), 343);
}

// A picture is painted a band at a time as its file is written, so the
// largest one needs far less memory than the whole picture: under an
// address space of 700 MiB, where a picture of 16384 x 16384 pixels would
// take 1 GiB, it is written, and so are --all's pictures, on as many
// threads as the limit holds whatever the number of processors (here each
// refused by a file size limit after its first bands, never for memory).
void tst_RendererErrors::allWithoutMemory()
{
    if (!AddressSpaceLimit::usable())
        QSKIP("AddressSanitizer reserves more address space than the limit leaves");
    const auto limitMemory = [] {
        const rlimit limit { rlim_t { 700 } << 20, rlim_t { 700 } << 20 };
        setrlimit(RLIMIT_AS, &limit);
    };
    const QString size = QStringLiteral("16384x16384");
    Outcome outcome = runRenderer({ QStringLiteral("567"), size, QStringLiteral("/dev/null") },
        false, {}, limitMemory);
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.errors, QByteArray());
    QCOMPARE(outcome.exitCode, 0);

    FolderWithOlderFile folder;
    QVERIFY(folder.isValid());
    const QString all = folder.filePath(QStringLiteral("all"));
    outcome = runRenderer({ QStringLiteral("--all"), all, size }, false, {}, [&] {
        limitMemory();
        limitFileSize();
    });
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.exitCode, 1);
    const QString errors = QString::fromLocal8Bit(outcome.errors);
    const QRegularExpression expected(QRegularExpression::anchoredPattern(
        QStringLiteral("(?:pellumara-render: Cannot save %1/\\d{3}\\.bmp: %2\n)+")
            .arg(QRegularExpression::escape(all),
                QRegularExpression::escape(qt_error_string(EFBIG)))));
    QVERIFY2(expected.match(errors).hasMatch(), qPrintable(errors));
    QCOMPARE(QDir(all).entryList(QDir::Files), QStringList());

    // Under a tighter limit fewer pictures are painted at once, and every
    // one is written.
    const QString pngs = folder.filePath(QStringLiteral("png"));
    outcome = runRenderer(
        { QStringLiteral("--png"), QStringLiteral("--all"), pngs, QStringLiteral("640x480") },
        false, {}, [] {
            const rlimit limit { rlim_t { 400000 } << 10, rlim_t { 400000 } << 10 };
            setrlimit(RLIMIT_AS, &limit);
        });
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.errors, QByteArray());
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(QDir(pngs).entryList(QDir::Files).size(), 343);
}

void tst_RendererErrors::informs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("begins");
    QTest::newRow("help") << words("--help")
                          << "Usage: pellumara-render [--quiet] SERIAL WIDTHxHEIGHT FILE\n";
    QTest::newRow("help among other arguments") << words("217 --help") << "Usage: pellumara-render";
    QTest::newRow("version") << words("--version") << "pellumara-render 1.0.0\n";
}

void tst_RendererErrors::informs()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, begins);
    const Outcome outcome = runRenderer(arguments);
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.errors, QByteArray());
    QVERIFY2(QString::fromLocal8Bit(outcome.output).startsWith(begins), outcome.output.constData());
}

void tst_RendererErrors::informsNowhere_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Standard output: a full device, or closed.
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("error");
    QTest::newRow("help to a full device") << words("--help") << false << ENOSPC;
    QTest::newRow("version to a full device") << words("--version") << false << ENOSPC;
    QTest::newRow("help, standard output closed") << words("--help") << true << EBADF;
    QTest::newRow("version, standard output closed") << words("--version") << true << EBADF;
}

// A text that cannot be written is a failure, said on standard error.
void tst_RendererErrors::informsNowhere()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, closed);
    QFETCH(int, error);
    const Outcome outcome
        = runRenderer(arguments, false, closed ? QString() : QStringLiteral("/dev/full"),
            closed ? std::function<void()>([] { close(STDOUT_FILENO); }) : std::function<void()>());
    QVERIFY(outcome.finished);
    QCOMPARE(QString::fromUtf8(outcome.errors),
        QStringLiteral("pellumara-render: Cannot write to standard output: %1\n")
            .arg(qt_error_string(error)));
    QCOMPARE(outcome.exitCode, 1);
}

void tst_RendererErrors::screensWithoutDisplay()
{
    FolderWithOlderFile folder;
    const Outcome outcome = runRenderer(
        { QStringLiteral("217"), QStringLiteral("--screens"), folder.filePath("bg") });
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.errors,
        QByteArray("pellumara-render: --screens needs an X display, and DISPLAY is not set.\n"));
    QVERIFY(folder.untouched());
}

// A picture's bytes are not sent to a terminal.
void tst_RendererErrors::standardOutputOnATerminal()
{
    int terminal = -1;
    int program = -1;
    QCOMPARE(openpty(&terminal, &program, nullptr, nullptr, nullptr), 0);
    const Outcome outcome
        = runRenderer({ QStringLiteral("217"), QStringLiteral("64x48"), QStringLiteral("-") },
            false, {}, [program] { dup2(program, STDOUT_FILENO); });
    close(program);
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.errors,
        QByteArray("pellumara-render: Cannot write to standard output: it is a terminal; send it "
                   "to a file or a pipe.\n"));
    fcntl(terminal, F_SETFL, O_NONBLOCK);
    char byte = 0;
    QCOMPARE(read(terminal, &byte, 1), ssize_t { -1 });
    close(terminal);
}

QTEST_MAIN(tst_RendererErrors)
#include "tst_rendererrors.moc"
