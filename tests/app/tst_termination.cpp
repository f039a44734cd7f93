#include "app/termination.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <csignal>

// Each termination signal ends the event loop normally instead of killing
// the process.
class tst_Termination : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signalEndsTheEventLoop_data();
    void signalEndsTheEventLoop();
};

void tst_Termination::initTestCase()
{
    termination::quitOnTerminationSignals(*QCoreApplication::instance());
}

void tst_Termination::signalEndsTheEventLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void tst_Termination::signalEndsTheEventLoop()
{
    QFETCH(int, signal);
    // The signal comes once the loop runs; had it not ended the loop, the
    // guard would, with 7. Both timers go with the row.
    QTimer sender;
    sender.setSingleShot(true);
    connect(&sender, &QTimer::timeout, [signal] { std::raise(signal); });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    sender.start(0);
    guard.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
}

QTEST_GUILESS_MAIN(tst_Termination)
#include "tst_termination.moc"
