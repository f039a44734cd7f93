#include "ui/catalog/combinations.h"

#include <QTest>

using combinations::StyleRange;

class tst_Combinations : public QObject
{
    Q_OBJECT

private slots:
    void combinationCount_data();
    void combinationCount();
    void serial_data();
    void serial();
    void gridHasRoomFor_data();
    void gridHasRoomFor();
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
    QTest::newRow("red 1-2, green 3-3, blue 5-6") << 1 << 2 << 3 << 3 << 5 << 6 << 4;
    QTest::newRow("full ranges") << 1 << 7 << 1 << 7 << 1 << 7 << 343;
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

void tst_Combinations::serial_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QString>("expected");
    QTest::newRow("111") << 1 << 1 << 1 << "111";
    QTest::newRow("347") << 3 << 4 << 7 << "347";
    QTest::newRow("777") << 7 << 7 << 7 << "777";
}

void tst_Combinations::serial()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QString, expected);
    QCOMPARE(combinations::serial(red, green, blue), expected);
}

void tst_Combinations::gridHasRoomFor_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("more");
    QTest::addColumn<bool>("room");
    QTest::newRow("empty grid, full ranges") << 0 << 343 << true;
    QTest::newRow("fills the grid exactly") << 32424 << 343 << true;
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

QTEST_APPLESS_MAIN(tst_Combinations)
#include "tst_combinations.moc"
