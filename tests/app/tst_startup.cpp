#include "app/startup.h"

#include <QTest>

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void platformChoice_data();
    void platformChoice();
    void unreachableDisplayIsExplained_data();
    void unreachableDisplayIsExplained();
};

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
    const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
    if (given.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", given);
    startup::chooseWindowingPlatform();
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", saved);
    QCOMPARE(chosen, expected);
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
    const QByteArray savedPlatform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (display.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", display);
    const QString message = startup::missingDisplayMessage();
    qputenv("QT_QPA_PLATFORM", savedPlatform);
    qputenv("DISPLAY", savedDisplay);
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("xvfb-run")));
    QVERIFY(!message.contains(QLatin1Char('\n')));
}

QTEST_APPLESS_MAIN(tst_Startup)
#include "tst_startup.moc"
