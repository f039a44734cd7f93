#include "cli/addressspace.h"

#include <QTest>

// How many painting threads pellumara-render starts under a limit of its
// address space: never more than fit it, whatever the number of
// processors, and never none.
class tst_AddressSpace : public QObject
{
    Q_OBJECT

private slots:
    void fitted_data();
    void fitted();
    void eachThreadCountsItsReservations();
};

namespace {

constexpr qint64 mebibyte = qint64 { 1 } << 20;

} // namespace

void tst_AddressSpace::fitted_data()
{
    QTest::addColumn<int>("wanted");
    // The address space left, in MiB; -1 for no limit.
    QTest::addColumn<qint64>("leftMiB");
    QTest::addColumn<QSize>("size");
    for (const int cores : { 1, 4, 15, 64, 343 }) {
        for (const qint64 left : { qint64 { -1 }, qint64 { 600 }, qint64 { 300 }, qint64 { 40 } }) {
            QTest::addRow("%d wanted, %lld MiB left", cores, static_cast<long long>(left))
                << cores << left << QSize(16384, 16384);
        }
    }
}

void tst_AddressSpace::fitted()
{
    QFETCH(int, wanted);
    QFETCH(qint64, leftMiB);
    QFETCH(QSize, size);
    const std::optional<qint64> left
        = leftMiB < 0 ? std::nullopt : std::optional<qint64>(leftMiB * mebibyte);
    const qint64 perThread = cli::threadAddressSpace(size);
    const int threads = cli::fittedThreads(wanted, left, perThread);
    QVERIFY(threads >= 1);
    QVERIFY(threads <= wanted);
    if (!left) {
        QCOMPARE(threads, wanted);
    } else if (threads > 1) {
        QVERIFY2(threads * perThread <= *left,
            qPrintable(QStringLiteral("%1 threads of %2 bytes in %3")
                           .arg(threads)
                           .arg(perThread)
                           .arg(*left)));
        // One more would not have fitted, or none more was wanted.
        QVERIFY(threads == wanted || (threads + 1) * perThread > *left - 16 * mebibyte);
    }
}

// A thread reserves its stack and an arena of 64 MiB, whatever its picture.
void tst_AddressSpace::eachThreadCountsItsReservations()
{
    QVERIFY(cli::threadAddressSpace(QSize(1, 1)) > 64 * mebibyte);
    QVERIFY(cli::threadAddressSpace(QSize(16384, 1)) > cli::threadAddressSpace(QSize(1, 1)));
}

QTEST_GUILESS_MAIN(tst_AddressSpace)
#include "tst_addressspace.moc"
