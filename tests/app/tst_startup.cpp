#include "app/startup.h"

#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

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
};

namespace {

// Sets an environment variable (unsets it for an empty value) for the scope
// of a test, and puts back what was there before.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name)
        , m_saved(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    QByteArray m_saved;
    bool m_wasSet;
};

// A private Xvfb that resets when its last client leaves, as a fresh
// server does unless started with -noreset, stopped with the fixture.
class ResettingServer
{
public:
    ResettingServer()
    {
        m_server.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("64x64x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp") });
        // Xvfb writes its display number once it accepts clients.
        while (m_server.waitForReadyRead(10000) && !m_server.canReadLine()) { }
        if (m_server.canReadLine())
            m_display = ':' + m_server.readLine().trimmed();
    }
    ~ResettingServer()
    {
        m_server.terminate();
        m_server.waitForFinished(10000);
    }
    ResettingServer(const ResettingServer&) = delete;
    ResettingServer& operator=(const ResettingServer&) = delete;

    // Empty when the server did not start.
    QByteArray display() const { return m_display; }
    QString failure() const
    {
        return QStringLiteral("Xvfb gave no display number: %1 %2")
            .arg(m_server.errorString(), QString::fromLocal8Bit(m_server.readAllStandardError()));
    }

private:
    mutable QProcess m_server;
    QByteArray m_display;
};

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

Connection connectTo(const QByteArray& display)
{
    return { xcb_connect(display.constData(), nullptr), &xcb_disconnect };
}

xcb_window_t rootOf(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The root window's WM_NAME as this connection sees it.
QByteArray rootName(xcb_connection_t* connection)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, rootOf(connection),
        XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &free);
    if (!reply)
        return {};
    return { static_cast<const char*>(xcb_get_property_value(reply.get())),
        xcb_get_property_value_length(reply.get()) };
}

} // namespace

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
    const ScopedEnv platform("QT_QPA_PLATFORM", given);
    startup::chooseWindowingPlatform();
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), expected);
}

void tst_Startup::unreachableDisplayIsExplained_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no DISPLAY") << QByteArray() << "DISPLAY is not set";
    QTest::newRow("nobody there") << QByteArray(":243") << "cannot open the X display :243";
}

void tst_Startup::unreachableDisplayIsExplained()
{
    QFETCH(QByteArray, display);
    QFETCH(QString, reason);
    const ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
    const ScopedEnv unreachable("DISPLAY", display);
    const startup::DisplayCheck check;
    const QString message = check.missingDisplayMessage();
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("xvfb-run")));
    QVERIFY(!message.contains(QLatin1Char('\n')));
    QVERIFY(!check.holdsConnection());
}

void tst_Startup::otherPlatformNeedsNoDisplay()
{
    const ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    const ScopedEnv unreachable("DISPLAY", ":243");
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
    const ResettingServer server;
    QVERIFY2(!server.display().isEmpty(), qPrintable(server.failure()));
    const ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
    const ScopedEnv reachable("DISPLAY", server.display());

    startup::DisplayCheck check;
    QCOMPARE(check.missingDisplayMessage(), QString());
    QVERIFY(check.holdsConnection());

    const QByteArray name("left by a client that has gone");
    {
        const Connection setter = connectTo(server.display());
        QCOMPARE(xcb_connection_has_error(setter.get()), 0);
        xcb_change_property(setter.get(), XCB_PROP_MODE_REPLACE, rootOf(setter.get()),
            XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, static_cast<uint32_t>(name.size()),
            name.constData());
        QCOMPARE(rootName(setter.get()), name);
    }
    const Connection reader = connectTo(server.display());
    QCOMPARE(xcb_connection_has_error(reader.get()), 0);
    QCOMPARE(rootName(reader.get()), name);

    check.release();
    QVERIFY(!check.holdsConnection());
    QCOMPARE(check.missingDisplayMessage(), QString());
}

QTEST_GUILESS_MAIN(tst_Startup)
#include "tst_startup.moc"
