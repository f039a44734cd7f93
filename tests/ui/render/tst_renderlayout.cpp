/*
 * Checks the arithmetic that places the render window, the picture inside it and the menu opened
 * from the keyboard. The tables hold plain rectangles and points, so no window is shown and
 * screens of any size or offset can be tried. Each _data method fills the rows that the test of
 * the same name fetches by column name, so the names and types in both must agree.
 */
#include "ui/render/renderlayout.h"

#include <QTest>

class tst_RenderLayout : public QObject
{
    Q_OBJECT

private slots:
    void windowGeometry_data();
    void windowGeometry();
    void placement_data();
    void placement();
    void keyboardMenuPosition_data();
    void keyboardMenuPosition();
};

void tst_RenderLayout::windowGeometry_data()
{
    QTest::addColumn<QSize>("render");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<QRect>("expected");
    const QRect fullHd(0, 0, 1920, 1080);
    QTest::newRow("640x480 on 800x600")
        << QSize(640, 480) << QRect(0, 0, 800, 600) << 15.0 << QRect(80, 60, 640, 480);
    QTest::newRow("screen size") << QSize(1920, 1080) << fullHd << 15.0 << QRect(0, 0, 1920, 1080);
    // A negative origin is right here: (1920 - 2920) / 2 = -500 and (1080 - 1580) / 2 = -250, with
    // the size left unclipped.
    QTest::newRow("larger overhangs both edges")
        << QSize(2920, 1580) << fullHd << 15.0 << QRect(-500, -250, 2920, 1580);
    // (800 - 639) / 2 = 80.5 goes to the even 80, and (600 - 479) / 2 = 60.5 to 60. The next row
    // has 81.5 and 61.5, which go up to 82 and 62, so neither truncating nor always rounding up
    // passes both.
    QTest::newRow("odd difference, half to even down")
        << QSize(639, 479) << QRect(0, 0, 800, 600) << 15.0 << QRect(80, 60, 639, 479);
    QTest::newRow("odd difference, half to even up")
        << QSize(637, 477) << QRect(0, 0, 800, 600) << 15.0 << QRect(82, 62, 637, 477);
    QTest::newRow("one pixel") << QSize(1, 1) << fullHd << 15.0 << QRect(960, 540, 1, 1);
    // An inch is 1440 twips, so 12 twips per pixel is 120 dpi. The result is still the plain pixel
    // centre, (1920 - 640) / 2 = 640.
    QTest::newRow("120 dpi") << QSize(640, 480) << fullHd << 12.0 << QRect(640, 300, 640, 480);
    // The screen's own origin is added after centring: 1920 + 80 = 2000.
    QTest::newRow("second screen")
        << QSize(640, 480) << QRect(1920, 0, 800, 600) << 15.0 << QRect(2000, 60, 640, 480);
}

void tst_RenderLayout::windowGeometry()
{
    QFETCH(QSize, render);
    QFETCH(QRect, screen);
    QFETCH(double, twipsPerPixel);
    QFETCH(QRect, expected);
    QCOMPARE(renderlayout::windowGeometry(render, screen, TwipScale(twipsPerPixel, twipsPerPixel)),
        expected);
}

void tst_RenderLayout::placement_data()
{
    QTest::addColumn<QSize>("render");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("picture");
    const QRect fullHd(0, 0, 1920, 1080);
    QTest::newRow("smaller: the window is the picture")
        << QSize(640, 480) << fullHd << QRect(640, 300, 640, 480) << QRect(0, 0, 640, 480);
    QTest::newRow("screen size") << QSize(1920, 1080) << fullHd << fullHd << fullHd;
    // Unlike windowGeometry(), the window stops at the screen's edges and the picture takes the
    // negative offset: (1920 - 2400) / 2 = -240.
    QTest::newRow("larger: the screen, the picture's centre at its centre")
        << QSize(2400, 1350) << fullHd << fullHd << QRect(-240, -135, 2400, 1350);
    QTest::newRow("largest") << QSize(16384, 16384) << fullHd << fullHd
                             << QRect(-7232, -7652, 16384, 16384);
    // Each axis is fitted by itself: the width is cut to 1920 with the picture at -540, while the
    // height stays 200, centred at (1080 - 200) / 2 = 440.
    QTest::newRow("wider only") << QSize(3000, 200) << fullHd << QRect(0, 440, 1920, 200)
                                << QRect(-540, 0, 3000, 200);
    // The picture's position is relative to the window, so x is (1280 - 12000) / 2 = -5360 without
    // the monitor's 1920.
    QTest::newRow("second monitor")
        << QSize(12000, 9000) << QRect(1920, 0, 1280, 1024) << QRect(1920, 0, 1280, 1024)
        << QRect(-5360, -3988, 12000, 9000);
    // An empty screen does not shrink the window to nothing: it keeps the render's size, centred
    // on the origin.
    QTest::newRow("no screen") << QSize(640, 480) << QRect() << QRect(-320, -240, 640, 480)
                               << QRect(0, 0, 640, 480);
}

void tst_RenderLayout::placement()
{
    QFETCH(QSize, render);
    QFETCH(QRect, screen);
    QFETCH(QRect, window);
    QFETCH(QRect, picture);
    const renderlayout::Placement placed
        = renderlayout::placement(render, screen, TwipScale(15.0, 15.0));
    QCOMPARE(placed.window, window);
    QCOMPARE(placed.picture, picture);
}

void tst_RenderLayout::keyboardMenuPosition_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("pointerOverWindow");
    QTest::addColumn<QPoint>("expected");
    // On a screen of 1280 x 1024 pixels.
    const QRect window(320, 272, 640, 480);
    QTest::newRow("at the pointer") << window << QPoint(400, 300) << true << QPoint(400, 300);
    // QRect::center() uses the last pixel inside, so x is (320 + 959) / 2 = 639 in whole numbers,
    // not 640.
    QTest::newRow("pointer elsewhere: the centre")
        << window << QPoint(5, 5) << false << QPoint(639, 511);
    QTest::newRow("window larger than the screen: its centre is the screen's")
        << QRect(-360, -488, 2000, 2000) << QPoint() << false << QPoint(639, 511);
    // The centre (1399, 1299) lies off the screen and is pulled back to its last pixel, (1279,
    // 1023).
    QTest::newRow("kept on the screen")
        << QRect(900, 800, 1000, 1000) << QPoint() << false << QPoint(1279, 1023);
    QTest::newRow("left of and above the screen")
        << QRect(-2000, -2000, 1000, 1000) << QPoint() << false << QPoint(0, 0);
}

void tst_RenderLayout::keyboardMenuPosition()
{
    QFETCH(QRect, window);
    QFETCH(QPoint, pointer);
    QFETCH(bool, pointerOverWindow);
    QFETCH(QPoint, expected);
    // The pointer is handed over only when it is over the window; the empty optional asks for the
    // centre.
    const std::optional<QPoint> over = pointerOverWindow ? std::optional(pointer) : std::nullopt;
    QCOMPARE(renderlayout::keyboardMenuPosition(window, over, QRect(0, 0, 1280, 1024)), expected);
}

QTEST_MAIN(tst_RenderLayout)
#include "tst_renderlayout.moc"
