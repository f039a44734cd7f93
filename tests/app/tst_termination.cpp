#include "app/termination.h"
#include "imagefile/imagesave.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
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
    void saveUnderWayFinishes_data();
    void saveUnderWayFinishes();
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

void tst_Termination::saveUnderWayFinishes_data()
{
    signalEndsTheEventLoop_data();
}

// A signal during a save ends the program once the save is done: the file
// is whole, and no temporary file is left beside it.
void tst_Termination::saveUnderWayFinishes()
{
    QFETCH(int, signal);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("217.bmp"));
    QImage picture(1500, 1000, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 128));
    core::Outcome problem = core::Failure(QStringLiteral("never saved"));
    bool raised = false;
    QTimer saver;
    saver.setSingleShot(true);
    connect(&saver, &QTimer::timeout, [&] {
        problem = imagefile::saveBmpFile(picture, path, [&](float) {
            if (!raised)
                std::raise(signal);
            raised = true;
        });
    });
    saver.start(0);
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(raised);
    QCOMPARE(problem, std::nullopt);
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), picture);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("217.bmp") });
}

QTEST_GUILESS_MAIN(tst_Termination)
#include "tst_termination.moc"
