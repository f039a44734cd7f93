#include "renderertestutils.h"
#include "support/filecontents.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

using testsupport::fileContents;

// pellumara-render cut off in the middle of a save, by SIGINT, SIGTERM,
// SIGQUIT or SIGKILL, in each of the ways it saves: atomically through an unnamed
// temporary file, through a named one where the file system has no unnamed
// ones, and in place where no temporary file can be made at all. Each row
// tells what is left. The save is held half-way by a preloaded library, so
// that the signal always comes while it is under way.
class tst_Interruption : public QObject
{
    Q_OBJECT

private slots:
    void interrupted_data();
    void interrupted();
};

namespace {

enum class Way { Atomic, NamedTemporary, InPlace };

// What the older file is after the run, and whether a temporary file is
// left beside it.
enum class Older { Intact, NoPicture };

constexpr uid_t nobody = 65534;
// The picture is 3 MB; the save is held once 1 MiB is written.
constexpr int side = 1000;
constexpr long long pauseAfter = 1 << 20;

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
        QDir::Name);
}

// The older picture: a gradient no combination paints.
QImage olderPicture()
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 99));
    return image;
}

} // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Older)

void tst_Interruption::interrupted_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("signal");
    // What the older file is while the save is held, and once the program
    // has ended.
    QTest::addColumn<Older>("during");
    QTest::addColumn<Older>("after");
    // Whether a temporary file is beside it once the program has ended.
    QTest::addColumn<bool>("temporaryLeft");
    const QList<std::pair<const char*, int>> signalNames { { "SIGINT", SIGINT },
        { "SIGTERM", SIGTERM }, { "SIGQUIT", SIGQUIT }, { "SIGKILL", SIGKILL } };
    for (const auto& [name, signal] : signalNames) {
        QTest::addRow("%s, atomic", name)
            << Way::Atomic << signal << Older::Intact << Older::Intact << false;
        // Only SIGKILL gives the program no moment to remove its file.
        QTest::addRow("%s, no unnamed temporary files", name)
            << Way::NamedTemporary << signal << Older::Intact << Older::Intact
            << (signal == SIGKILL);
        // The old header is gone before the first new byte is written.
        QTest::addRow("%s, in place", name)
            << Way::InPlace << signal << Older::NoPicture << Older::NoPicture << false;
    }
}

void tst_Interruption::interrupted()
{
    QFETCH(Way, way);
    QFETCH(int, signal);
    QFETCH(Older, during);
    QFETCH(Older, after);
    QFETCH(bool, temporaryLeft);

    // In place: a folder that the user may not write, with a file in it
    // that the user may, so that no temporary file can be made.
    const bool unprivileged = way == Way::InPlace;
    if (unprivileged && geteuid() != 0)
        QSKIP("needs root to act as the user nobody in a folder that nobody may write");
    if (unprivileged
        && (!renderertest::othersCanUse(QStringLiteral(PELLUMARA_RENDER_BINARY))
            || !renderertest::othersCanUse(QStringLiteral(PELLUMARA_SAVEPAUSE_LIBRARY), false)))
        QSKIP(renderertest::othersCannotRunReason());
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString folder = scratch.path();
    const QString older = scratch.filePath(QStringLiteral("old.bmp"));
    QVERIFY(olderPicture().save(older, "BMP"));
    const QByteArray olderContents = fileContents(older);
    QVERIFY(QFile::setPermissions(older,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
    QVERIFY(QFile::setPermissions(folder,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::ExeOther));

    int held[2] = { -1, -1 };
    QCOMPARE(pipe(held), 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PELLUMARA_SAVEPAUSE_LIBRARY));
    environment.insert(QStringLiteral("PELLUMARA_PAUSE_AFTER"), QString::number(pauseAfter));
    environment.insert(QStringLiteral("PELLUMARA_PAUSE_FD"), QString::number(held[1]));
    if (way == Way::NamedTemporary)
        environment.insert(QStringLiteral("PELLUMARA_NO_TMPFILE"), QStringLiteral("1"));
    // AddressSanitizer wants its own library first, before any preloaded one.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("verify_asan_link_order=0"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProgram(QStringLiteral(PELLUMARA_RENDER_BINARY));
    process.setArguments({ QStringLiteral("--quiet"), QStringLiteral("567"),
        QStringLiteral("%1x%1").arg(side), older });
    const int readEnd = held[0];
    process.setChildProcessModifier([readEnd, unprivileged] {
        close(readEnd);
        // SIGQUIT would leave a core file.
        const rlimit noCore {};
        setrlimit(RLIMIT_CORE, &noCore);
        if (unprivileged
            && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(125);
    });
    process.start();
    close(held[1]);
    QVERIFY(process.waitForStarted());

    // The save is held half-way once the byte comes.
    pollfd ready { held[0], POLLIN, 0 };
    const int seen = poll(&ready, 1, 120000);
    char byte = 0;
    const bool paused = seen == 1 && read(held[0], &byte, 1) == 1;
    close(held[0]);
    if (!paused) {
        process.kill();
        process.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("the save was never held: %1")
                             .arg(QString::fromUtf8(process.readAllStandardError()))));
    }
    const auto checkOlder = [&](Older expected) {
        const QByteArray contents = fileContents(older);
        if (expected == Older::Intact) {
            QCOMPARE(contents, olderContents);
        } else {
            QVERIFY(!contents.startsWith("BM"));
            QVERIFY(QImage::fromData(contents).isNull());
            QVERIFY(QImage::fromData(contents, "BMP").isNull());
        }
    };
    checkOlder(during);
    if (QTest::currentTestFailed()) {
        process.kill();
        process.waitForFinished();
        return;
    }
    const QStringList beforeSignal = entries(folder);
    QCOMPARE(beforeSignal.size(), way == Way::NamedTemporary ? 2 : 1);

    QCOMPARE(kill(static_cast<pid_t>(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(60000));
    // Ended by the signal, as the caller expects of it.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(process.exitCode(), signal);
    checkOlder(after);
    QStringList expected { QStringLiteral("old.bmp") };
    if (temporaryLeft)
        expected = beforeSignal;
    QCOMPARE(entries(folder), expected);
}

QTEST_GUILESS_MAIN(tst_Interruption)
#include "tst_interruption.moc"
