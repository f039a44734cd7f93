/*
 * Checks the top left corner that centres a window on a screen: the screen's origin plus half the
 * difference in size, with half pixels going to the even neighbour. The rows include windows
 * larger than the screen and screens away from the origin.
 */
#include "platform/screens.h"

#include <QTest>

class tst_Screens : public QObject
{
    Q_OBJECT

private slots:
    void centredTopLeft_data();
    void centredTopLeft();
};

void tst_Screens::centredTopLeft_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("even sizes, the true centre")
        << QSize(970, 158) << QRect(0, 0, 2048, 1536) << QPoint(539, 689);
    // Across, (1920 - 485) / 2 = 717.5 goes up to 718; down, (1080 - 79) / 2 = 500.5 goes down to
    // 500.
    QTest::newRow("half pixel down to even")
        << QSize(485, 79) << QRect(0, 0, 1920, 1080) << QPoint(718, 500);
    QTest::newRow("half pixel up to even")
        << QSize(483, 77) << QRect(0, 0, 1920, 1080) << QPoint(718, 502);
    QTest::newRow("odd screen") << QSize(640, 480) << QRect(0, 0, 1279, 1023) << QPoint(320, 272);
    QTest::newRow("screen size") << QSize(1920, 1080) << QRect(0, 0, 1920, 1080) << QPoint(0, 0);
    QTest::newRow("larger overhangs both edges")
        << QSize(3000, 1500) << QRect(1920, 0, 2560, 1440) << QPoint(1700, -30);
    // Half of -1 is -0.5 both ways, and its even neighbour is 0.
    QTest::newRow("larger by an odd number")
        << QSize(2561, 1441) << QRect(0, 0, 2560, 1440) << QPoint(0, 0);
    QTest::newRow("monitor away from the origin")
        << QSize(640, 480) << QRect(320, 1440, 1920, 1080) << QPoint(960, 1740);
    QTest::newRow("monitor left of and above the origin")
        << QSize(640, 480) << QRect(-1920, -1080, 1920, 1080) << QPoint(-1280, -780);
}

void tst_Screens::centredTopLeft()
{
    QFETCH(QSize, window);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    // The leading :: is needed because the test slot of the same name hides the free function.
    QCOMPARE(::centredTopLeft(window, screen), expected);
}

QTEST_MAIN(tst_Screens)
#include "tst_screens.moc"
