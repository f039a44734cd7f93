/*
 * Checks what the program settles through its environment before any window exists: the Qt
 * platform, whether the X display can be reached, and a private runtime folder. Each test sets the
 * variables it needs through scoped objects, calls the start-up code, and then looks at the result
 * from outside, in the environment, on the server or on disk. The display tests talk to a real
 * Xvfb of their own through plain xcb, and the folder tests work inside a temporary folder, so
 * neither depends on the desktop they run on.
 */
#include "app/runtimefolder.h"
#include "app/startup.h"
#include "support/scopedenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void platformChoice_data();
    void platformChoice();
    void unreachableDisplayIsExplained_data();
    void unreachableDisplayIsExplained();
    void otherPlatformNeedsNoDisplay();
    void reachedDisplayIsHeldUntilReleased();
    void runtimeFolder_data();
    void runtimeFolder();
    void runtimeFolderOnlyWhereNoneIsSet();
};

namespace {

using testsupport::ScopedEnvironment;

// A private Xvfb that resets when its last client leaves, as a fresh
// server does unless started with -noreset, stopped with the fixture.
class ResettingServer
{
public:
    // With -displayfd 1 the server picks a free display number itself and writes it to its
    // standard output, so it cannot clash with a display already in use.
    ResettingServer()
    {
        m_server.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("64x64x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp") });
        // Xvfb writes its display number once it accepts clients.
        while (m_server.waitForReadyRead(10000) && !m_server.canReadLine()) { }
        // The line "99" becomes ":99". If the server failed to start or stayed silent for 10
        // seconds, there is no line and m_display stays empty.
        if (m_server.canReadLine())
            m_display = ':' + m_server.readLine().trimmed();
    }
    // Asks the server to end and gives it up to 10 seconds, so it can clean up after itself before
    // QProcess's destructor would kill it.
    ~ResettingServer()
    {
        m_server.terminate();
        m_server.waitForFinished(10000);
    }
    ResettingServer(const ResettingServer&) = delete;
    ResettingServer& operator=(const ResettingServer&) = delete;

    // Empty when the server did not start.
    QByteArray display() const { return m_display; }
    // Reading the error output also empties it, so only the first call returns what the server
    // wrote.
    QString failure() const
    {
        return QStringLiteral("Xvfb gave no display number: %1 %2")
            .arg(m_server.errorString(), QString::fromLocal8Bit(m_server.readAllStandardError()));
    }

private:
    // Mutable because failure() is const, while reading from a process changes it.
    mutable QProcess m_server;
    QByteArray m_display;
};

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// xcb_connect returns an object even when it fails, so callers check xcb_connection_has_error
// rather than for null. The connection closes when the pointer goes out of scope, and that is the
// moment the client leaves the server.
Connection connectTo(const QByteArray& display)
{
    return { xcb_connect(display.constData(), nullptr), &xcb_disconnect };
}

// Takes the first screen, the only one that ResettingServer sets up. The connection must be free
// of errors, since the setup data is read unchecked.
xcb_window_t rootOf(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The root window's WM_NAME as this connection sees it.
QByteArray rootName(xcb_connection_t* connection)
{
    // The length counts units of four bytes, so 64 allows a name of up to 256 bytes. The 0 after
    // the connection keeps the property in place after reading.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, rootOf(connection),
        XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64);
    // The caller owns an xcb reply and must release it with free().
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &free);
    if (!reply)
        return {};
    // The value has no terminating zero, so its length is passed along. The bytes are copied
    // before the reply is freed; a property that is not set has length 0 and gives an empty name.
    return { static_cast<const char*>(xcb_get_property_value(reply.get())),
        xcb_get_property_value_length(reply.get()) };
}

} // namespace

// An unset platform and both Wayland names end up as xcb; a platform named otherwise is left as
// given.
void tst_Startup::platformChoice_data()
{
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("unset") << QByteArray() << QByteArray("xcb");
    QTest::newRow("wayland desktop") << QByteArray("wayland") << QByteArray("xcb");
    QTest::newRow("wayland-egl") << QByteArray("wayland-egl") << QByteArray("xcb");
    QTest::newRow("offscreen tests") << QByteArray("offscreen") << QByteArray("offscreen");
    QTest::newRow("xcb") << QByteArray("xcb") << QByteArray("xcb");
}

void tst_Startup::platformChoice()
{
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, expected);
    const ScopedEnvironment platform("QT_QPA_PLATFORM", given);
    startup::chooseWindowingPlatform();
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), expected);
}

void tst_Startup::unreachableDisplayIsExplained_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no DISPLAY") << QByteArray() << "DISPLAY is not set";
    // This row needs display 243 to have no server.
    QTest::newRow("nobody there") << QByteArray(":243") << "cannot open the X display :243";
}

// The platform is xcb here because the display matters only there, as otherPlatformNeedsNoDisplay
// shows. The check is made after both variables are set. Its message has to stay on one line, give
// the reason and mention xvfb-run.
void tst_Startup::unreachableDisplayIsExplained()
{
    QFETCH(QByteArray, display);
    QFETCH(QString, reason);
    const ScopedEnvironment platform("QT_QPA_PLATFORM", "xcb");
    const ScopedEnvironment unreachable("DISPLAY", display);
    const startup::DisplayCheck check;
    const QString message = check.missingDisplayMessage();
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("xvfb-run")));
    QVERIFY(!message.contains(QLatin1Char('\n')));
    QVERIFY(!check.holdsConnection());
}

void tst_Startup::otherPlatformNeedsNoDisplay()
{
    const ScopedEnvironment platform("QT_QPA_PLATFORM", "offscreen");
    // The same display that unreachableDisplayIsExplained finds missing; on the offscreen platform
    // it must bring no message and no connection.
    const ScopedEnvironment unreachable("DISPLAY", ":243");
    const startup::DisplayCheck check;
    QCOMPARE(check.missingDisplayMessage(), QString());
    QVERIFY(!check.holdsConnection());
}

// While the check holds its connection, other clients may come and go
// without the server resetting, which would clear what they left on the root
// window. A check that let go too early would make the second client the
// last to leave, and the third would find the name gone or be refused.
void tst_Startup::reachedDisplayIsHeldUntilReleased()
{
    // Declared first and so destroyed last: the check and the reader's connection are closed
    // before the server stops.
    const ResettingServer server;
    QVERIFY2(!server.display().isEmpty(), qPrintable(server.failure()));
    const ScopedEnvironment platform("QT_QPA_PLATFORM", "xcb");
    const ScopedEnvironment reachable("DISPLAY", server.display());

    startup::DisplayCheck check;
    QCOMPARE(check.missingDisplayMessage(), QString());
    QVERIFY(check.holdsConnection());

    // The name sits on the root window, which outlives the client that set it but not a server
    // reset.
    const QByteArray name("left by a client that has gone");
    {
        const Connection setter = connectTo(server.display());
        QCOMPARE(xcb_connection_has_error(setter.get()), 0);
        xcb_change_property(setter.get(), XCB_PROP_MODE_REPLACE, rootOf(setter.get()),
            XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, static_cast<uint32_t>(name.size()),
            name.constData());
        // xcb_change_property only queues the request. Reading the name back sends it and waits
        // for the answer, so the name is known to be on the server before the setter disconnects
        // at the end of this block.
        QCOMPARE(rootName(setter.get()), name);
    }
    // Between the setter's leaving and this connection, the check is the only client left, and it
    // alone keeps the server from resetting.
    const Connection reader = connectTo(server.display());
    QCOMPARE(xcb_connection_has_error(reader.get()), 0);
    QCOMPARE(rootName(reader.get()), name);

    check.release();
    QVERIFY(!check.holdsConnection());
    // Having let go must not read as a missing display afterwards.
    QCOMPARE(check.missingDisplayMessage(), QString());
}

// What is at <temporary folder>/runtime-<user> before the program starts.
enum class Found {
    Nothing,
    PrivateFolder,
    OpenFolder,
    OthersFolder,
    Link,
    File,
    NoTemporaryFolder
};

// The used column says whether the folder is expected to be accepted. That holds for one newly
// made and for one already private to this user; in every other row the answer is an empty path.
void tst_Startup::runtimeFolder_data()
{
    QTest::addColumn<Found>("found");
    QTest::addColumn<bool>("used");
    QTest::newRow("nothing: made") << Found::Nothing << true;
    QTest::newRow("a private folder: kept") << Found::PrivateFolder << true;
    QTest::newRow("a folder others may enter") << Found::OpenFolder << false;
    QTest::newRow("another user's folder") << Found::OthersFolder << false;
    QTest::newRow("a link to a private folder") << Found::Link << false;
    QTest::newRow("a file") << Found::File << false;
    QTest::newRow("no temporary folder") << Found::NoTemporaryFolder << false;
}

void tst_Startup::runtimeFolder()
{
    QFETCH(Found, found);
    QFETCH(bool, used);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // A made-up user name, which shows that the folder is named after the argument and not after
    // the account running the test.
    const QString user = QStringLiteral("someone");
    const QString folder = temporary.filePath(QStringLiteral("runtime-someone"));
    const QByteArray path = QFile::encodeName(folder);
    switch (found) {
    case Found::Nothing:
    case Found::NoTemporaryFolder:
        break;
    case Found::PrivateFolder:
    case Found::OpenFolder:
    case Found::OthersFolder:
        QCOMPARE(mkdir(path.constData(), found == Found::OpenFolder ? 0755 : 0700), 0);
        // The umask can take bits away from mkdir's mode: with 077, a wanted 0755 becomes 0700,
        // and the open folder would be a private one. chmod sets the exact bits.
        QCOMPARE(chmod(path.constData(), found == Found::OpenFolder ? 0755 : 0700), 0);
        if (found == Found::OthersFolder) {
            if (geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            // This row runs as root only, so an owner other than 0 is a different user. The mode
            // stays 0700, which leaves the owner as the one thing wrong.
            QCOMPARE(chown(path.constData(), 65534, 65534), 0);
        }
        break;
    case Found::Link: {
        // The target would be accepted by itself, so the row fails for being a link and for no
        // other reason.
        const QByteArray target = QFile::encodeName(temporary.filePath(QStringLiteral("target")));
        QCOMPARE(mkdir(target.constData(), 0700), 0);
        QCOMPARE(symlink(target.constData(), path.constData()), 0);
        break;
    }
    case Found::File: {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        break;
    }
    }
    struct stat before
    {
    };
    // lstat looks at the entry itself, so for the link row it records the link and not its target.
    // With nothing there the call fails and the struct keeps its zeros.
    const bool existed = lstat(path.constData(), &before) == 0;

    // The missing folder is a path inside the temporary one that was not created, so nothing can
    // be made in it.
    const QString temporaryFolder = found == Found::NoTemporaryFolder
        ? temporary.filePath(QStringLiteral("missing"))
        : temporary.path();
    const QString chosen = runtimefolder::privateRuntimeFolder(temporaryFolder, user);
    if (!used) {
        QCOMPARE(chosen, QString());
        // What was found is left as it was.
        struct stat after
        {
        };
        QCOMPARE(lstat(path.constData(), &after) == 0, existed);
        // Covers type and permission bits together: a refused folder must not have been tightened,
        // nor a link or file replaced by a folder. With nothing there before or after, this
        // compares 0 with 0.
        QCOMPARE(after.st_mode, before.st_mode);
        return;
    }
    QCOMPARE(chosen, folder);
    // The same demands hold for a folder just made and for one that was found: a real folder, mode
    // 0700, owned by the user running the test.
    struct stat status
    {
    };
    QCOMPARE(lstat(path.constData(), &status), 0);
    QVERIFY(S_ISDIR(status.st_mode));
    QCOMPARE(status.st_mode & 0777, mode_t { 0700 });
    QCOMPARE(status.st_uid, geteuid());
}

void tst_Startup::runtimeFolderOnlyWhereNoneIsSet()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // Qt takes its temporary folder from TMPDIR, so the runtime folder is made inside the test's
    // own folder and goes with it.
    const ScopedEnvironment temporaryFolder("TMPDIR", QFile::encodeName(temporary.path()));
    {
        // A value already set must come through unchanged, whether or not that folder exists.
        const ScopedEnvironment runtime("XDG_RUNTIME_DIR", "/run/user/12345");
        runtimefolder::provideRuntimeFolder();
        QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/run/user/12345"));
    }
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", {});
    runtimefolder::provideRuntimeFolder();
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QVERIFY(folder.startsWith(temporary.path() + QStringLiteral("/runtime-")));
    QVERIFY(QFileInfo(folder).isDir());
    // The runtime folder is the one folder made there, with no other visible folder beside it.
    QCOMPARE(QDir(temporary.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// Runs with a QCoreApplication only, so no platform plugin is loaded and the tests can change
// QT_QPA_PLATFORM and DISPLAY without disturbing Qt itself.
QTEST_GUILESS_MAIN(tst_Startup)
#include "tst_startup.moc"
