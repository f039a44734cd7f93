#include "core/failure.h"

#include <QTest>

#include <cerrno>

// A failure keeps its words and the system's error, a value or a failure
// comes back as what it is, and a failed save is told in one form.
class tst_Failure : public QObject
{
    Q_OBJECT

private slots:
    void systemErrorIsToldAsTheSystemTellsIt();
    void expectedHoldsEither();
    void saveFailure_data();
    void saveFailure();
};

void tst_Failure::systemErrorIsToldAsTheSystemTellsIt()
{
    const core::Failure failure = core::Failure::fromError(ENOSPC);
    QCOMPARE(failure.words(), qt_error_string(ENOSPC));
    QCOMPARE(failure.error(), ENOSPC);
    QCOMPARE(core::Failure(QStringLiteral("it is a socket.")).error(), 0);
}

void tst_Failure::expectedHoldsEither()
{
    const core::Expected<int> value(7);
    QVERIFY(value.hasValue());
    QCOMPARE(value.value(), 7);
    const core::Expected<int> failed(core::Failure::fromError(EACCES));
    QVERIFY(!failed.hasValue());
    QCOMPARE(failed.failure(), core::Failure::fromError(EACCES));
}

void tst_Failure::saveFailure_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << "/tmp/217.bmp"
                           << "Cannot save /tmp/217.bmp: " + qt_error_string(EFBIG);
    // A name's control characters would reach the terminal or break the line.
    QTest::newRow("control characters")
        << "/tmp/\x1b[2J\n.bmp"
        << "Cannot save /tmp/\\x1b[2J\\x0a.bmp: " + qt_error_string(EFBIG);
}

void tst_Failure::saveFailure()
{
    QFETCH(QString, path);
    QFETCH(QString, line);
    QCOMPARE(core::saveFailure(path, core::Failure::fromError(EFBIG)), line);
}

QTEST_GUILESS_MAIN(tst_Failure)
#include "tst_failure.moc"
