/*
 * Checks the wording of the progress texts, and when a progress line writes to the terminal or
 * leaves it alone. The line writes from its own thread through a function handed to it; the tests
 * hand it one that appends to a list under a mutex, and poll that list. Once the line's block has
 * ended, the list is final.
 */
#include "cli/progressline.h"

#include <QStringList>
#include <QTest>

#include <mutex>

using namespace std::chrono_literals;

class tst_ProgressLine : public QObject
{
    Q_OBJECT

private slots:
    void statusTexts_data();
    void statusTexts();
    void showsTheLatestStatusAndClearsIt();
    void quickWorkShowsNothing();
    void quietWantsNoLine();
};

namespace {

// What the line's thread writes, gathered for the test's thread.
class Terminal
{
public:
    // The function keeps a pointer to this object, so a Terminal has to be declared before the
    // line that writes to it.
    cli::ProgressLine::Writer writer()
    {
        return [this](const QString& text) {
            const std::lock_guard lock(m_mutex);
            m_written.append(text);
        };
    }

    QStringList written() const
    {
        // The copy is made under the lock, so the caller can read it while the thread appends.
        const std::lock_guard lock(m_mutex);
        return m_written;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_written;
};

} // namespace

void tst_ProgressLine::statusTexts_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("expected");
    QTest::newRow("painting begins")
        << cli::paintingStatus("567", 3840, 2160, 0.0) << "painting 567 at 3840 x 2160: 0%";
    QTest::newRow("painting, percent truncated")
        << cli::paintingStatus("217", 640, 480, 0.459) << "painting 217 at 640 x 480: 45%";
    QTest::newRow("painting ends")
        << cli::paintingStatus("111", 1, 1, 1.0) << "painting 111 at 1 x 1: 100%";
    QTest::newRow("counting") << cli::countStatus(12, 343) << "12 of 343 pictures";
}

void tst_ProgressLine::statusTexts()
{
    QFETCH(QString, status);
    QFETCH(QString, expected);
    QCOMPARE(status, expected);
}

void tst_ProgressLine::showsTheLatestStatusAndClearsIt()
{
    Terminal terminal;
    {
        cli::ProgressLine line(terminal.writer(), 0ms, 1ms);
        line.setStatus(QStringLiteral("first"));
        // value() gives an empty string until the entry exists, so the polling goes on. Waiting
        // here also keeps the second status from replacing the first unseen.
        QTRY_COMPARE(terminal.written().value(0),
            QStringLiteral("\rpellumara-render: first\x1b[K"));
        line.setStatus(QStringLiteral("second"));
        QTRY_COMPARE(terminal.written().value(1),
            QStringLiteral("\rpellumara-render: second\x1b[K"));
    }
    // The same status is not written again, and the line is erased at the end.
    QCOMPARE(terminal.written().size(), 3);
    QCOMPARE(terminal.written().last(), QStringLiteral("\r\x1b[K"));
}

// Work that ends before the delay leaves the terminal as it was.
void tst_ProgressLine::quickWorkShowsNothing()
{
    Terminal terminal;
    {
        // The hour cannot pass within the test, so the end of the block has to cut the wait short,
        // without writing even the erasing sequence.
        cli::ProgressLine line(terminal.writer(), 1h);
        line.setStatus(QStringLiteral("painting"));
    }
    QCOMPARE(terminal.written(), QStringList());
}

void tst_ProgressLine::quietWantsNoLine()
{
    QVERIFY(!cli::ProgressLine::standardError(true));
}

QTEST_APPLESS_MAIN(tst_ProgressLine)
#include "tst_progressline.moc"
