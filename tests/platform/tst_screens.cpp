/*
 * Checks the arithmetic that centres a window on a screen, then the choice of the screen a widget
 * belongs to. The first part is pure numbers. The second builds a chain of real windows from each
 * data row, puts the owned ones on the opposite screen, and asks for screen, geometry and twip
 * scale, which must all follow the outermost owner. initTestCase checks the screen layout first,
 * and Qt Test runs none of the other tests if it fails.
 */
#include "support/namedscreen.h"

#include "platform/screens.h"
#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>

// Geometry and resolution are read from the screens at run time; the tests fix only the two names,
// the primary screen and the point checked in initTestCase.
class tst_Screens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void centredTopLeft_data();
    void centredTopLeft();
    void windowsBelongOnTheirOwnersScreen_data();
    void windowsBelongOnTheirOwnersScreen();
};

// ctest runs this test on two offscreen screens: "primary", at 96 dpi, right
// of "second", at 144 dpi, which holds the toolkit's default place of a new
// window.
using testsupport::screenNamed;

void tst_Screens::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::primaryScreen(), screenNamed(QStringLiteral("primary")));
    QVERIFY(screenNamed(QStringLiteral("second"))->geometry().contains(QPoint(320, 240)));
}

// The expected corner is the screen's origin plus half the spare space, with halves rounded to the
// even number. For 970 x 158 on 2048 x 1536 that is (2048 - 970) / 2 = 539 and (1536 - 158) / 2 =
// 689.
void tst_Screens::centredTopLeft_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("even sizes, the true centre")
        << QSize(970, 158) << QRect(0, 0, 2048, 1536) << QPoint(539, 689);
    // 717.5 becomes 718 and 500.5 becomes 500, so neither plain truncation nor rounding halves up
    // passes.
    QTest::newRow("half pixel down to even")
        << QSize(485, 79) << QRect(0, 0, 1920, 1080) << QPoint(718, 500);
    QTest::newRow("half pixel up to even")
        << QSize(483, 77) << QRect(0, 0, 1920, 1080) << QPoint(718, 502);
    QTest::newRow("odd screen") << QSize(640, 480) << QRect(0, 0, 1279, 1023) << QPoint(320, 272);
    QTest::newRow("screen size") << QSize(1920, 1080) << QRect(0, 0, 1920, 1080) << QPoint(0, 0);
    // Negative spare space is not clamped: 1920 + (2560 - 3000) / 2 = 1700 and (1440 - 1500) / 2 =
    // -30.
    QTest::newRow("larger overhangs both edges")
        << QSize(3000, 1500) << QRect(1920, 0, 2560, 1440) << QPoint(1700, -30);
    // Half of -1 is -0.5, which rounds to the even 0.
    QTest::newRow("larger by an odd number")
        << QSize(2561, 1441) << QRect(0, 0, 2560, 1440) << QPoint(0, 0);
    QTest::newRow("monitor away from the origin")
        << QSize(640, 480) << QRect(320, 1440, 1920, 1080) << QPoint(960, 1740);
    // The origin is added with its sign: -1920 + 640 = -1280 and -1080 + 300 = -780.
    QTest::newRow("monitor left of and above the origin")
        << QSize(640, 480) << QRect(-1920, -1080, 1920, 1080) << QPoint(-1280, -780);
}

void tst_Screens::centredTopLeft()
{
    QFETCH(QSize, window);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    // The leading colons are needed because the test slot of the same name hides the free
    // function.
    QCOMPARE(::centredTopLeft(window, screen), expected);
}

void tst_Screens::windowsBelongOnTheirOwnersScreen_data()
{
    // How far the outermost owner has come: "unplaced" (made only),
    // "placed" (moved but not shown) or "shown", on the screen named. The
    // windows it owns, one inside the other, stand on the other screen; the
    // widget asked about is the innermost of them, or a control in it.
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("ownerScreen");
    QTest::addColumn<int>("ownedWindows");
    QTest::addColumn<bool>("control");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << ""
                             << "" << 0 << false << "primary";
    QTest::newRow("window neither shown nor placed") << "unplaced"
                                                     << "" << 0 << false << "primary";
    QTest::newRow("control of a window neither shown nor placed") << "unplaced"
                                                                  << "" << 0 << true << "primary";
    // The dialog itself is moved to "second", yet the answer stays "primary": an owner without a
    // place gives the default, and the dialog's own position does not count.
    QTest::newRow("dialog of a window neither shown nor placed") << "unplaced"
                                                                 << "" << 1 << false << "primary";
    QTest::newRow("window placed on the second screen, not shown")
        << "placed"
        << "second" << 0 << false << "second";
    QTest::newRow("window shown on the primary screen") << "shown"
                                                        << "primary" << 0 << false << "primary";
    QTest::newRow("window shown on the second screen") << "shown"
                                                       << "second" << 0 << false << "second";
    QTest::newRow("dialog of a window on the second screen") << "shown"
                                                             << "second" << 1 << false << "second";
    QTest::newRow("dialog of a window on the primary screen")
        << "shown"
        << "primary" << 1 << false << "primary";
    QTest::newRow("control in a dialog's dialog of a window on the second screen")
        << "shown"
        << "second" << 2 << true << "second";
}

// Where a window is centred and the twips it measures by come from one screen.
void tst_Screens::windowsBelongOnTheirOwnersScreen()
{
    QFETCH(QString, owner);
    QFETCH(QString, ownerScreen);
    QFETCH(int, ownedWindows);
    QFETCH(bool, control);
    QFETCH(QString, expected);

    std::unique_ptr<QWidget> outermost;
    QWidget* widget = nullptr;
    if (!owner.isEmpty()) {
        outermost = std::make_unique<QWidget>();
        outermost->resize(400, 300);
        widget = outermost.get();
    }
    const QScreen* onScreen = screenNamed(ownerScreen);
    // The row named "nothing" has no outermost window, so its empty screen name must find no
    // screen here.
    if (onScreen != nullptr)
        outermost->move(onScreen->geometry().topLeft() + QPoint(50, 50));
    const bool shown = owner == QLatin1String("shown");
    if (shown) {
        outermost->show();
        QVERIFY(QTest::qWaitForWindowExposed(outermost.get()));
        // The window may learn its screen some time after it is exposed, so this waits rather than
        // comparing once.
        QTRY_COMPARE(outermost->screen(), onScreen);
    }
    const QScreen* otherScreen
        = screenNamed(ownerScreen == QLatin1String("second") ? QStringLiteral("primary")
                                                             : QStringLiteral("second"));
    for (int k = 0; k < ownedWindows; ++k) {
        // The Dialog flag makes this a window of its own despite its parent, so the move below is
        // in desktop coordinates, not relative to the owner.
        auto* owned = new QWidget(widget, Qt::Dialog);
        owned->resize(200, 100);
        owned->move(otherScreen->geometry().topLeft() + QPoint(20, 20));
        if (shown) {
            owned->show();
            QVERIFY(QTest::qWaitForWindowExposed(owned));
            QTRY_COMPARE(owned->screen(), otherScreen);
        }
        // The next dialog, or the control, is parented to this one, which nests the chain;
        // deleting the outermost window frees it whole.
        widget = owned;
    }
    if (control)
        widget = new QWidget(widget);

    const QScreen* screen = screenNamed(expected);
    QCOMPARE(screenOf(widget), screen);
    QCOMPARE(screenGeometry(widget), screen->geometry());
    const TwipScale scale = TwipScale::forWidget(widget);
    // An inch is 1440 twips, so 96 dpi gives 15 twips per pixel and 144 dpi gives 10; a scale
    // taken from the wrong screen therefore shows.
    QCOMPARE(scale.twipsPerPixelX(), 1440.0 / screen->logicalDotsPerInchX());
    QCOMPARE(scale.twipsPerPixelY(), 1440.0 / screen->logicalDotsPerInchY());
}

QTEST_MAIN(tst_Screens)
#include "tst_screens.moc"
