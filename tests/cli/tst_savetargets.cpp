#include "renderertestutils.h"
#include "support/filecontents.h"
#include "support/targetscenes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using testsupport::fileContents;
using testsupport::Left;
using testsupport::Saver;
using testsupport::Scene;
using testsupport::TargetScene;
using testsupport::writeFile;

// What pellumara-render does with each kind of thing its FILE can name:
// regular files are replaced atomically, streams written where they are,
// and what a picture must not go to is refused. Each row tells the exit
// status, the line on standard error, and what is left at the target and
// beside it.
class tst_SaveTargets : public QObject
{
    Q_OBJECT

private slots:
    void target_data();
    void target();
    void scene_data();
    void scene();
    void allThroughPlantedLinks();
    void twoSavesInPlaceNeverMix();
    void groupKeptForItsMember();
};

namespace {

// The target that a row prepares in its folder.
enum class Prepared {
    Nothing,
    OlderFile,
    FifoWithReader,
    NullDevice,
    FullDevice,
    DeviceWithoutDriver,
    BlockDevice,
    Socket,
    Symlink,
    DanglingSymlink,
    SymlinkLoop,
    // The older file, held open by the test: FILE names it as the test's
    // descriptor under /proc (%), which only the kernel can follow.
    HeldFile,
    HeldDeletedFile,
};

// Where the program's standard output goes.
enum class Output { Pipe, AppendedFile, TruncatedFileAfterText, Closed };

// What the target is after the run.
enum class Kept {
    // A regular file that holds the 10 x 10 picture and nothing else.
    Picture,
    // What the target was before, unchanged.
    AsBefore,
    // Nothing at all.
    Nothing,
};

constexpr uid_t nobody = 65534;
const QByteArray earlierLines = QByteArrayLiteral("earlier line\n");
// A BMP of 10 x 10 pixels: a 54-byte header and ten rows of 32 bytes.
constexpr qsizetype pictureBytes = 374;

bool isPicture(const QByteArray& data)
{
    return data.size() == pictureBytes && data.startsWith("BM")
        && !QImage::fromData(data, "BMP").isNull();
}

struct Node
{
    bool made = false;
    QString problem;
};

Node makeDevice(const QString& path, mode_t kind, unsigned major, unsigned minor,
    bool withoutDriver = false)
{
    if (mknod(QFile::encodeName(path).constData(), kind | 0666, makedev(major, minor)) != 0)
        return { false,
            QStringLiteral("cannot make a device node: %1").arg(qt_error_string(errno)) };
    // mknod takes the umask off the mode.
    chmod(QFile::encodeName(path).constData(), 0666);
    if (kind == S_IFCHR) {
        // A file system mounted without devices opens none of its nodes; a
        // node with no driver behind it opens nowhere.
        const int opened = open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        if (opened < 0 && !(errno == ENXIO && withoutDriver))
            return { false,
                QStringLiteral("cannot open a device node here: %1").arg(qt_error_string(errno)) };
        if (opened < 0 && !withoutDriver)
            return { false, QStringLiteral("the device node has a driver here") };
        if (opened >= 0)
            close(opened);
    }
    return { true, {} };
}

Node makeSocket(const QString& path)
{
    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (server < 0 || name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return { false, QStringLiteral("cannot make a socket") };
    std::copy(name.begin(), name.end(), address.sun_path);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket interface's own type
    const bool bound
        = bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(server);
    return { bound, bound ? QString() : qt_error_string(errno) };
}

// The file type letter of ls: '-', 'd', 'l', 'p', 'c', 'b', 's', or '?' for
// nothing there.
char typeOf(const QString& path)
{
    struct stat status
    {
    };
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return '?';
    switch (status.st_mode & S_IFMT) {
    case S_IFREG:
        return '-';
    case S_IFDIR:
        return 'd';
    case S_IFLNK:
        return 'l';
    case S_IFIFO:
        return 'p';
    case S_IFCHR:
        return 'c';
    case S_IFBLK:
        return 'b';
    case S_IFSOCK:
        return 's';
    default:
        return '?';
    }
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The folder a row prepares its target in, which the unprivileged user may
// read but not write; the program's output file lies beside it.
struct TargetFolder
{
    QString folder;
    QString target;
    int fifoReader = -1;
    int held = -1;
    Node node { true, {} };

    TargetFolder() = default;
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;
    ~TargetFolder()
    {
        if (fifoReader >= 0)
            close(fifoReader);
        if (held >= 0)
            close(held);
    }

    // The name under /proc by which only the kernel follows the test's
    // descriptor of the held file.
    QString heldPath() const { return QStringLiteral("/proc/%1/fd/%2").arg(getpid()).arg(held); }
};

const QByteArray older = QByteArrayLiteral("an older picture");

void prepare(const QTemporaryDir& scratch, Prepared prepared, const QString& name,
    TargetFolder& made)
{
    made.folder = scratch.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkdir(made.folder));
    QVERIFY(QFile::setPermissions(scratch.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::ExeOther));
    QVERIFY(QFile::setPermissions(made.folder,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::ExeOther));
    const QString& folder = made.folder;
    const QString& target = made.target = folder + QLatin1Char('/') + name;
    switch (prepared) {
    case Prepared::Nothing:
        break;
    case Prepared::OlderFile:
        QVERIFY(writeFile(target, older));
        break;
    case Prepared::FifoWithReader:
        QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0666), 0);
        // A reader that is there before the program starts; the picture
        // fits the pipe's buffer, so it is read once the program has ended.
        made.fifoReader
            = open(QFile::encodeName(target).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(made.fifoReader >= 0);
        break;
    case Prepared::NullDevice:
        made.node = makeDevice(target, S_IFCHR, 1, 3);
        break;
    case Prepared::FullDevice:
        made.node = makeDevice(target, S_IFCHR, 1, 7);
        break;
    case Prepared::DeviceWithoutDriver:
        // Major 240 is for local use, which no driver of the system takes.
        made.node = makeDevice(target, S_IFCHR, 240, 7, true);
        break;
    case Prepared::BlockDevice:
        // The program refuses it before it opens it; no test opens it either.
        made.node = makeDevice(target, S_IFBLK, 7, 250);
        break;
    case Prepared::Socket:
        made.node = makeSocket(target);
        break;
    case Prepared::Symlink:
        QVERIFY(writeFile(folder + QStringLiteral("/old.bmp"), older));
        QVERIFY(QFile::link(QStringLiteral("old.bmp"), target));
        break;
    case Prepared::DanglingSymlink:
        QVERIFY(QFile::link(QStringLiteral("new.bmp"), target));
        break;
    case Prepared::SymlinkLoop:
        QVERIFY(QFile::link(QStringLiteral("loop2"), target));
        QVERIFY(QFile::link(QStringLiteral("loop"), folder + QStringLiteral("/loop2")));
        break;
    case Prepared::HeldFile:
    case Prepared::HeldDeletedFile:
        QVERIFY(writeFile(target, older));
        made.held = open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(made.held >= 0);
        if (prepared == Prepared::HeldDeletedFile)
            QCOMPARE(unlink(QFile::encodeName(target).constData()), 0);
        break;
    }
}

QString outputFileIn(const QTemporaryDir& scratch)
{
    return scratch.filePath(QStringLiteral("output"));
}

// What the program gave back.
struct Run
{
    int exitCode = -1;
    QByteArray standardOutput;
    QString errors;
};

void run(const QTemporaryDir& scratch, const QString& file, Output output, bool unprivileged,
    const TargetFolder& made, Run& ran)
{
    QProcess process;
    const QString outputFile = outputFileIn(scratch);
    if (output != Output::Pipe && output != Output::Closed) {
        QVERIFY(writeFile(outputFile, earlierLines));
        process.setStandardOutputFile(outputFile,
            output == Output::AppendedFile ? QIODevice::Append : QIODevice::Truncate);
    }
    QString shown = file;
    shown.replace(QLatin1Char('@'), made.folder);
    shown.replace(QLatin1Char('%'), made.heldPath());
    // printf(1) gives the bytes, so that a name need not be UTF-8.
    process.setProgram(QStringLiteral("/bin/sh"));
    QString script = QStringLiteral("exec \"$0\" 217 10x10 \"$(printf \"$1\")\"");
    if (output == Output::TruncatedFileAfterText)
        script.prepend(QStringLiteral("printf 'earlier line\\n'; "));
    else if (output == Output::Closed)
        script.append(QStringLiteral(" >&-"));
    process.setArguments(
        { QStringLiteral("-c"), script, QStringLiteral(PELLUMARA_RENDER_BINARY), shown });
    if (unprivileged && geteuid() == 0) {
        process.setChildProcessModifier([] {
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(125);
        });
    }
    process.start();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    ran.standardOutput = process.readAllStandardOutput();
    ran.errors = QString::fromUtf8(process.readAllStandardError());
    ran.exitCode = process.exitCode();
}

// What the program's standard output and the FIFO's reader received.
void checkOutput(const QTemporaryDir& scratch, Output output, const QString& outputGot,
    const Run& ran, TargetFolder& made)
{
    const bool piped = output == Output::Pipe || output == Output::Closed;
    QByteArray received = piped ? ran.standardOutput : fileContents(outputFileIn(scratch));
    if (outputGot == QLatin1String("nothing")) {
        QCOMPARE(received, piped ? QByteArray() : earlierLines);
    } else {
        if (outputGot.startsWith(QLatin1String("earlier lines"))) {
            QVERIFY(received.startsWith(earlierLines));
            received.remove(0, earlierLines.size());
        }
        QVERIFY2(isPicture(received), received.left(64).toHex().constData());
    }
    if (made.fifoReader >= 0) {
        QByteArray read(4096, '\0');
        const ssize_t got = ::read(made.fifoReader, read.data(), static_cast<size_t>(read.size()));
        close(made.fifoReader);
        made.fifoReader = -1;
        QVERIFY(got > 0);
        read.truncate(got);
        QVERIFY(isPicture(read));
    }
}

// What is left at the target and beside it.
void checkFolder(const TargetFolder& made, const QString& name, char typeBefore,
    const QString& checked, Kept left, const QStringList& after)
{
    if (!name.isEmpty())
        QCOMPARE(typeOf(made.target), typeBefore);
    const QString checkedPath = made.folder + QLatin1Char('/') + checked;
    switch (left) {
    case Kept::Picture:
        QCOMPARE(typeOf(checkedPath), '-');
        QVERIFY(isPicture(fileContents(checkedPath)));
        break;
    case Kept::AsBefore:
        if (typeBefore == '-')
            QCOMPARE(fileContents(checkedPath), older);
        break;
    case Kept::Nothing:
        break;
    }
    QCOMPARE(entries(made.folder), after);
}

} // namespace

Q_DECLARE_METATYPE(Prepared)
Q_DECLARE_METATYPE(Output)
Q_DECLARE_METATYPE(Kept)

void tst_SaveTargets::target_data()
{
    // FILE as given, with @ for the folder; written through printf(1), so
    // that \ooo gives any byte.
    QTest::addColumn<QString>("file");
    QTest::addColumn<Prepared>("prepared");
    // The name that the row prepares in the folder.
    QTest::addColumn<QString>("name");
    QTest::addColumn<Output>("output");
    // Run as a user who may not write the folder, as nobody is.
    QTest::addColumn<bool>("unprivileged");
    QTest::addColumn<int>("exitCode");
    // The line on standard error after "pellumara-render: ", with @ for the
    // folder; empty for none.
    QTest::addColumn<QString>("message");
    // The path, in the folder, whose contents are checked after the run.
    QTest::addColumn<QString>("checked");
    QTest::addColumn<Kept>("left");
    // The folder's entries after the run.
    QTest::addColumn<QStringList>("after");
    // What the program's standard output received.
    QTest::addColumn<QString>("outputGot");

    const QString help = QStringLiteral(" (see pellumara-render --help)");
    QTest::newRow("new regular file")
        << "@/217.bmp" << Prepared::Nothing << "" << Output::Pipe << false << 0 << ""
        << "217.bmp" << Kept::Picture << QStringList { "217.bmp" } << "nothing";
    QTest::newRow("existing file replaced")
        << "@/old.bmp" << Prepared::OlderFile << "old.bmp" << Output::Pipe << false << 0 << ""
        << "old.bmp" << Kept::Picture << QStringList { "old.bmp" } << "nothing";
    QTest::newRow("FIFO with a reader")
        << "@/fifo" << Prepared::FifoWithReader << "fifo" << Output::Pipe << false << 0 << ""
        << "fifo" << Kept::AsBefore << QStringList { "fifo" } << "nothing";
    QTest::newRow("private null device")
        << "@/null" << Prepared::NullDevice << "null" << Output::Pipe << true << 0 << ""
        << "null" << Kept::AsBefore << QStringList { "null" } << "nothing";
    QTest::newRow("private full device")
        << "@/full" << Prepared::FullDevice << "full" << Output::Pipe << true << 1
        << "Cannot save @/full: " + qt_error_string(ENOSPC) << "full" << Kept::AsBefore
        << QStringList { "full" } << "nothing";
    QTest::newRow("character device without a driver")
        << "@/nodriver" << Prepared::DeviceWithoutDriver << "nodriver" << Output::Pipe << false << 1
        << "Cannot save @/nodriver: " + qt_error_string(ENXIO) << "nodriver" << Kept::AsBefore
        << QStringList { "nodriver" } << "nothing";
    QTest::newRow("block device")
        << "@/disk" << Prepared::BlockDevice << "disk" << Output::Pipe << false << 1
        << "Cannot save @/disk: it is a block device (a disk or a part of one), which a picture "
           "would overwrite."
        << "disk" << Kept::AsBefore << QStringList { "disk" } << "nothing";
    QTest::newRow("socket") << "@/socket" << Prepared::Socket << "socket" << Output::Pipe << false
                            << 1
                            << "Cannot save @/socket: it is a socket, which cannot be opened as a "
                               "file."
                            << "socket" << Kept::AsBefore << QStringList { "socket" } << "nothing";
    QTest::newRow("standard output appending to a file")
        << "/dev/stdout" << Prepared::Nothing << "" << Output::AppendedFile << false << 0 << ""
        << "" << Kept::Nothing << QStringList {} << "earlier lines, then the picture";
    QTest::newRow("standard output after text in a file")
        << "/dev/stdout" << Prepared::Nothing << "" << Output::TruncatedFileAfterText << false << 0
        << ""
        << "" << Kept::Nothing << QStringList {} << "earlier lines, then the picture";
    QTest::newRow("standard output to a pipe")
        << "/dev/stdout" << Prepared::Nothing << "" << Output::Pipe << false << 0 << ""
        << "" << Kept::Nothing << QStringList {} << "the picture";
    QTest::newRow("descriptor 1 to a pipe")
        << "/dev/fd/1" << Prepared::Nothing << "" << Output::Pipe << false << 0 << ""
        << "" << Kept::Nothing << QStringList {} << "the picture";
    QTest::newRow("standard output closed")
        << "-" << Prepared::Nothing << "" << Output::Closed << false << 1
        << "Cannot write to standard output: " + qt_error_string(EBADF) << "" << Kept::Nothing
        << QStringList {} << "nothing";
    QTest::newRow("/dev/stdout closed")
        << "/dev/stdout" << Prepared::Nothing << "" << Output::Closed << false << 1
        << "Cannot save /dev/stdout: " + qt_error_string(EBADF) << "" << Kept::Nothing
        << QStringList {} << "nothing";
    QTest::newRow("standard input, open for reading only")
        << "/dev/stdin" << Prepared::Nothing << "" << Output::Pipe << false << 1
        << "Cannot save /dev/stdin: it is open only for reading."
        << "" << Kept::Nothing << QStringList {} << "nothing";
    QTest::newRow("symlink to a file")
        << "@/link" << Prepared::Symlink << "link" << Output::Pipe << false << 0 << ""
        << "old.bmp" << Kept::Picture << QStringList { "link", "old.bmp" } << "nothing";
    QTest::newRow("dangling symlink")
        << "@/link" << Prepared::DanglingSymlink << "link" << Output::Pipe << false << 0 << ""
        << "new.bmp" << Kept::Picture << QStringList { "link", "new.bmp" } << "nothing";
    QTest::newRow("symlink loop") << "@/loop" << Prepared::SymlinkLoop << "loop" << Output::Pipe
                                  << false << 1 << "Cannot save @/loop: " + qt_error_string(ELOOP)
                                  << "loop" << Kept::AsBefore << QStringList { "loop", "loop2" }
                                  << "nothing";
    QTest::newRow("name that is not UTF-8")
        << "@/\\377\\376.bmp" << Prepared::Nothing << "" << Output::Pipe << false << 2
        << "\"@/\\xff\\xfe.bmp\": not valid UTF-8, the encoding in which names and arguments are "
           "read."
            + help
        << "" << Kept::Nothing << QStringList {} << "nothing";
    QTest::newRow("another process's descriptor of a file")
        << "%" << Prepared::HeldFile << "held.bmp" << Output::Pipe << false << 0 << ""
        << "held.bmp" << Kept::Picture << QStringList { "held.bmp" } << "nothing";
    QTest::newRow("another process's descriptor of a deleted file")
        << "%" << Prepared::HeldDeletedFile << "held.bmp" << Output::Pipe << false << 1
        << "Cannot save %: it names a file that has been deleted, where the picture would be lost."
        << "" << Kept::Nothing << QStringList {} << "nothing";
    QTest::newRow("UTF-8 name holding U+FFFD")
        << "@/\\357\\277\\275.bmp" << Prepared::Nothing << "" << Output::Pipe << false << 0 << ""
        << "\uFFFD.bmp" << Kept::Picture << QStringList { "\uFFFD.bmp" } << "nothing";
    QTest::newRow("name with escape sequences")
        << "@/\\033]0;owned\\007\\033[2J.bmp" << Prepared::Nothing << "" << Output::Pipe << false
        << 0 << ""
        << "\x1b]0;owned\a\x1b[2J.bmp" << Kept::Picture
        << QStringList { "\x1b]0;owned\a\x1b[2J.bmp" } << "nothing";
    QTest::newRow("name with escape sequences in a missing folder")
        << "@/missing/\\033]0;owned\\007\\033[2J.bmp" << Prepared::Nothing << "" << Output::Pipe
        << false << 1
        << "Cannot save @/missing/\\x1b]0;owned\\x07\\x1b[2J.bmp: " + qt_error_string(ENOENT) << ""
        << Kept::Nothing << QStringList {} << "nothing";
}

void tst_SaveTargets::target()
{
    QFETCH(QString, file);
    QFETCH(Prepared, prepared);
    QFETCH(QString, name);
    QFETCH(Output, output);
    QFETCH(bool, unprivileged);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QString, checked);
    QFETCH(Kept, left);
    QFETCH(QStringList, after);
    QFETCH(QString, outputGot);

    if (unprivileged && geteuid() == 0
        && !renderertest::othersCanUse(QStringLiteral(PELLUMARA_RENDER_BINARY)))
        QSKIP(renderertest::othersCannotRunReason());
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    TargetFolder made;
    prepare(scratch, prepared, name, made);
    if (QTest::currentTestFailed())
        return;
    if (!made.node.made)
        QSKIP(qPrintable(made.node.problem));
    const char typeBefore = typeOf(made.target);

    Run ran;
    run(scratch, file, output, unprivileged, made, ran);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(ran.exitCode, exitCode);
    message.replace(QLatin1Char('%'), made.heldPath());
    const QString expected = message.isEmpty() ? QString()
                                               : QStringLiteral("pellumara-render: ")
            + message.replace(QLatin1Char('@'), made.folder) + QLatin1Char('\n');
    QCOMPARE(ran.errors, expected);
    checkOutput(scratch, output, outputGot, ran, made);
    if (QTest::currentTestFailed())
        return;
    checkFolder(made, name, typeBefore, checked, left, after);
}

void tst_SaveTargets::scene_data()
{
    testsupport::targetTableColumns();
    testsupport::targetRows();
}

// The program saves each kind of target as the save layer's table says,
// run as the row's user under the row's file size limit.
void tst_SaveTargets::scene()
{
    QFETCH(Scene, scene);
    QFETCH(Saver, saver);
    QFETCH(qint64, fileSizeLimit);
    QFETCH(QString, reason);
    QFETCH(testsupport::Left, left);
    QFETCH(bool, keepsMetadata);
    const bool asNobody = saver == Saver::Nobody && geteuid() == 0;
    if (asNobody && !renderertest::othersCanUse(QStringLiteral(PELLUMARA_RENDER_BINARY)))
        QSKIP(renderertest::othersCannotRunReason());
    const TargetScene prepared(scene);
    if (!prepared.skipReason().isEmpty())
        QSKIP(qPrintable(prepared.skipReason()));
    // The limit is set as ulimit -f sets it: SIGXFSZ stays as it was, for
    // the program to take.
    const renderertest::Outcome outcome = renderertest::runRenderer(
        { QStringLiteral("217"), QStringLiteral("64x48"), prepared.path() }, false, {},
        [asNobody, fileSizeLimit] {
            if (fileSizeLimit > 0) {
                const rlimit limit { static_cast<rlim_t>(fileSizeLimit),
                    static_cast<rlim_t>(fileSizeLimit) };
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    _exit(125);
            }
            if (asNobody
                && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
                _exit(125);
        });
    QVERIFY(outcome.finished);
    const QString message = prepared.expectedMessage(reason);
    QCOMPARE(QString::fromUtf8(outcome.errors),
        message.isEmpty() ? QString() : QStringLiteral("pellumara-render: ") + message + '\n');
    QCOMPARE(outcome.exitCode, message.isEmpty() ? 0 : 1);
    const QString differs = prepared.verify(left, keepsMetadata);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// --all treats each of its names as a single save does: a symlink to
// nothing that another user planted in a shared folder under one of the
// names is refused, and every other picture is written.
void tst_SaveTargets::allThroughPlantedLinks()
{
    if (geteuid() != 0)
        QSKIP("needs root to plant another user's symlink");
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString shared = scratch.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(shared));
    QCOMPARE(chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QByteArray planted = QFile::encodeName(shared + QStringLiteral("/217.bmp"));
    QCOMPARE(symlink("../elsewhere.bmp", planted.constData()), 0);
    QCOMPARE(lchown(planted.constData(), nobody, nobody), 0);
    const renderertest::Outcome outcome = renderertest::runRenderer(
        { QStringLiteral("--quiet"), QStringLiteral("--all"), shared, QStringLiteral("4x4") });
    QVERIFY(outcome.finished);
    QCOMPARE(QString::fromUtf8(outcome.errors),
        QStringLiteral("pellumara-render: Cannot save %1/217.bmp: it is a symlink to nothing that "
                       "another user made in a shared folder; no new file is made where it "
                       "points.\n")
            .arg(shared));
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY(!QFile::exists(scratch.filePath(QStringLiteral("elsewhere.bmp"))));
    QCOMPARE(typeOf(QFile::decodeName(planted)), 'l');
}

// Two saves of the same file in place at once, by two processes, leave one
// whole picture or the other, never stripes of both: the second waits for
// the first.
void tst_SaveTargets::twoSavesInPlaceNeverMix()
{
    if (geteuid() != 0)
        QSKIP("needs root to act as a user who may not write the folder");
    if (!renderertest::othersCanUse(QStringLiteral(PELLUMARA_RENDER_BINARY)))
        QSKIP(renderertest::othersCannotRunReason());
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QCOMPARE(chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
    const QString size = QStringLiteral("2048x1024");
    QMap<QString, QByteArray> pictures;
    for (const QString& serial : { QStringLiteral("217"), QStringLiteral("567") }) {
        const QString reference = scratch.filePath(serial + QStringLiteral(".bmp"));
        QCOMPARE(renderertest::runRenderer({ serial, size, reference }).exitCode, 0);
        pictures.insert(serial, fileContents(reference));
    }
    const QString shared = scratch.filePath(QStringLiteral("shared.bmp"));
    QVERIFY(writeFile(shared, QByteArrayLiteral("an older picture")));
    QCOMPARE(chmod(QFile::encodeName(shared).constData(), 0666), 0);
    const auto asNobody = [] {
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(125);
    };
    for (int round = 0; round < 4; ++round) {
        renderertest::Outcome first;
        renderertest::Outcome second;
        {
            const std::jthread one([&] {
                first = renderertest::runRenderer(
                    { QStringLiteral("--quiet"), QStringLiteral("217"), size, shared }, false, {},
                    asNobody);
            });
            second = renderertest::runRenderer(
                { QStringLiteral("--quiet"), QStringLiteral("567"), size, shared }, false, {},
                asNobody);
        }
        QCOMPARE(first.errors, QByteArray());
        QCOMPARE(second.errors, QByteArray());
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(second.exitCode, 0);
        const QByteArray contents = fileContents(shared);
        QVERIFY2(contents == pictures.value(QStringLiteral("217"))
                || contents == pictures.value(QStringLiteral("567")),
            qPrintable(QStringLiteral("round %1: a mix of both pictures").arg(round)));
    }
}

// A user who replaces a file of a group that the user belongs to (a shared
// group folder's) keeps the file in that group, though the user's own
// group is another.
void tst_SaveTargets::groupKeptForItsMember()
{
    if (geteuid() != 0)
        QSKIP("needs root to act as a user of a group of the test's own");
    if (!renderertest::othersCanUse(QStringLiteral(PELLUMARA_RENDER_BINARY)))
        QSKIP(renderertest::othersCannotRunReason());
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QByteArray folder = QFile::encodeName(scratch.filePath(QStringLiteral("shared")));
    QCOMPARE(mkdir(folder.constData(), 0775), 0);
    // A group no one else is in, of which nobody is made a member.
    const auto group = static_cast<gid_t>(60000 + getpid() % 4000);
    QCOMPARE(chown(folder.constData(), nobody, group), 0);
    QCOMPARE(chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
    const QString file = QFile::decodeName(folder) + QStringLiteral("/picture.bmp");
    QVERIFY(writeFile(file, QByteArrayLiteral("an older picture")));
    QCOMPARE(chown(QFile::encodeName(file).constData(), nobody, group), 0);
    QCOMPARE(chmod(QFile::encodeName(file).constData(), 0664), 0);
    const renderertest::Outcome outcome = renderertest::runRenderer(
        { QStringLiteral("217"), QStringLiteral("10x10"), file }, false, {}, [group] {
            if (setgroups(1, &group) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(125);
        });
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.errors, QByteArray());
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY(isPicture(fileContents(file)));
    struct stat status
    {
    };
    QCOMPARE(stat(QFile::encodeName(file).constData(), &status), 0);
    QCOMPARE(status.st_uid, nobody);
    QCOMPARE(status.st_gid, group);
    QCOMPARE(status.st_mode & 07777, mode_t { 0664 });
}

QTEST_GUILESS_MAIN(tst_SaveTargets)
#include "tst_savetargets.moc"
