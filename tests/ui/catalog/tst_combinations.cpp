/*
 * Checks the arithmetic and the wording behind the catalog's size limit without opening a window:
 * how many combinations three style ranges hold, whether that many more pictures fit, and what the
 * user reads when they do not. The full ranges give 343, and that number serves again as the
 * addition in the second table and as the total in the third. Qt Test runs a function's _data
 * partner first, then calls the function once for each row.
 */
#include "ui/catalog/combinations.h"

#include <QTest>

using combinations::StyleRange;

class tst_Combinations : public QObject
{
    Q_OBJECT

private slots:
    void combinationCount_data();
    void combinationCount();
    void gridHasRoomFor_data();
    void gridHasRoomFor();
    void limitMessage_data();
    void limitMessage();
};

void tst_Combinations::combinationCount_data()
{
    QTest::addColumn<int>("redFrom");
    QTest::addColumn<int>("redTo");
    QTest::addColumn<int>("greenFrom");
    QTest::addColumn<int>("greenTo");
    QTest::addColumn<int>("blueFrom");
    QTest::addColumn<int>("blueTo");
    QTest::addColumn<int>("count");
    QTest::newRow("start values") << 1 << 1 << 1 << 1 << 1 << 1 << 1;
    // Both ends of a range count: red 1 to 2 holds two styles, green 3 to 3 one, blue 5 to 6 two,
    // so 2 * 1 * 2 = 4.
    QTest::newRow("red 1-2, green 3-3, blue 5-6") << 1 << 2 << 3 << 3 << 5 << 6 << 4;
    QTest::newRow("full ranges") << 1 << 7 << 1 << 7 << 1 << 7 << 343;
    // Red 3 to 2 counts as no styles, which makes the product zero however wide the other ranges
    // are.
    QTest::newRow("a TO below its FROM holds none") << 3 << 2 << 1 << 7 << 1 << 7 << 0;
}

void tst_Combinations::combinationCount()
{
    QFETCH(int, redFrom);
    QFETCH(int, redTo);
    QFETCH(int, greenFrom);
    QFETCH(int, greenTo);
    QFETCH(int, blueFrom);
    QFETCH(int, blueTo);
    QFETCH(int, count);
    QCOMPARE(combinations::combinationCount(StyleRange { redFrom, redTo },
                 StyleRange { greenFrom, greenTo }, StyleRange { blueFrom, blueTo }),
        count);
}

void tst_Combinations::gridHasRoomFor_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("more");
    QTest::addColumn<bool>("room");
    QTest::newRow("empty grid, full ranges") << 0 << 343 << true;
    QTest::newRow("fills the grid exactly") << 32424 << 343 << true;
    // 32425 + 343 = 32768, one more than the grid holds; the row before lands on 32767 and still
    // fits.
    QTest::newRow("one past the limit") << 32425 << 343 << false;
    QTest::newRow("full grid takes no more") << 32767 << 1 << false;
    QTest::newRow("full grid, nothing to add") << 32767 << 0 << true;
}

void tst_Combinations::gridHasRoomFor()
{
    QFETCH(int, count);
    QFETCH(int, more);
    QFETCH(bool, room);
    QCOMPARE(combinations::gridHasRoomFor(count, more), room);
}

void tst_Combinations::limitMessage_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("refused before it began")
        << 32425 << 343 << 0
        << "It holds 32425 now, and these ranges would add 343 more, so none were added.";
    QTest::newRow("stopped part-way")
        << 32767 << 3 << 1
        << "It holds 32767 now, and these ranges would have added 3, so 1 of them were added "
           "and the rest were not.";
}

// Both say the limit and how to make room.
void tst_Combinations::limitMessage()
{
    QFETCH(int, held);
    QFETCH(int, total);
    QFETCH(int, added);
    QFETCH(QString, outcome);
    const QString text = combinations::limitMessage(held, total, added);
    QVERIFY2(text.startsWith(QLatin1String("The catalog can hold at most 32767 pictures. ")),
        qPrintable(text));
    QVERIFY2(text.contains(outcome), qPrintable(text));
    QVERIFY2(text.endsWith(QLatin1String(
                 "\n\nPress \"Unload Pictures\" to empty the catalog, or choose smaller ranges.")),
        qPrintable(text));
}

QTEST_APPLESS_MAIN(tst_Combinations)
#include "tst_combinations.moc"
