/*
 * Checks TwipScale's conversions between twips and pixels at fixed resolutions, where each
 * expected number can be worked out by hand. The table tests build their scale with atDpi, so
 * their results do not depend on the screen. Twips are divided by the twips per pixel and rounded
 * to the nearest whole pixel, a half going to the even neighbour; the way back to twips is not
 * rounded. The last test alone asks for the scale of a screen.
 */
#include "platform/twips.h"

#include <QGuiApplication>
#include <QTest>

// Every window places its controls through these conversions, at the
// screen's real dpi: 15 twips a pixel at 96 dpi, 12 at 120, 10 at 144 and
// 7.5 at 192.
class tst_Twips : public QObject
{
    Q_OBJECT

private slots:
    void toPixels_data();
    void toPixels();
    void rectangleMeasuresRoundedOnTheirOwn_data();
    void rectangleMeasuresRoundedOnTheirOwn();
    void designPixels_data();
    void designPixels();
    void widthAndHeightScaleApart();
    void toTwips();
    void scaleOfTheScreen();
};

namespace {

// An inch has 1440 twips, so dividing by the dpi gives the twips per pixel, the same on both axes.
// The division is in double because 192 dpi gives 7.5.
TwipScale atDpi(double dpi)
{
    return { 1440.0 / dpi, 1440.0 / dpi };
}

} // namespace

void tst_Twips::toPixels_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("96 dpi, none") << 96.0 << 0.0 << 0;
    QTest::newRow("96 dpi, one pixel") << 96.0 << 15.0 << 1;
    QTest::newRow("96 dpi, a scroll bar's width") << 96.0 << 255.0 << 17;
    // The halves are exact in double: 7.5 / 15 is 0.5 and goes to 0, where rounding halves away
    // from zero would give 1.
    QTest::newRow("96 dpi, half a pixel goes to the even 0") << 96.0 << 7.5 << 0;
    QTest::newRow("96 dpi, one and a half go to the even 2") << 96.0 << 22.5 << 2;
    QTest::newRow("96 dpi, two and a half go to the even 2") << 96.0 << 37.5 << 2;
    QTest::newRow("96 dpi, below a half rounds down") << 96.0 << 7.4 << 0;
    QTest::newRow("96 dpi, above a half rounds up") << 96.0 << 7.6 << 1;
    // Negative values mirror the positive ones: -0.5 goes to 0 and -1.5 to -2.
    QTest::newRow("96 dpi, negative half to the even 0") << 96.0 << -7.5 << 0;
    QTest::newRow("96 dpi, negative one and a half to -2") << 96.0 << -22.5 << -2;
    QTest::newRow("96 dpi, the catalog's width") << 96.0 << 9585.0 << 639;
    QTest::newRow("120 dpi, a scroll bar's width") << 120.0 << 255.0 << 21;
    QTest::newRow("120 dpi, a half goes to the even 0") << 120.0 << 6.0 << 0;
    QTest::newRow("120 dpi, one and a half go to the even 2") << 120.0 << 18.0 << 2;
    // 4725 / 12 is 393.75, which rounds up to 394.
    QTest::newRow("120 dpi, the page bar's height") << 120.0 << 4725.0 << 394;
    // At 10 twips a pixel 25.5 goes up to the even 26, while 4.5 in the next row goes down to the
    // even 4.
    QTest::newRow("144 dpi, a scroll bar's width, 25.5") << 144.0 << 255.0 << 26;
    QTest::newRow("144 dpi, 4.5 goes to the even 4") << 144.0 << 45.0 << 4;
    QTest::newRow("192 dpi, a scroll bar's width") << 192.0 << 255.0 << 34;
    QTest::newRow("192 dpi, one design pixel") << 192.0 << 15.0 << 2;
    QTest::newRow("192 dpi, a half goes to the even 0") << 192.0 << 3.75 << 0;
    QTest::newRow("192 dpi, one and a half go to the even 2") << 192.0 << 11.25 << 2;
}

void tst_Twips::toPixels()
{
    QFETCH(double, dpi);
    QFETCH(double, twips);
    QFETCH(int, pixels);
    const TwipScale scale = atDpi(dpi);
    QCOMPARE(scale.toPixelsX(twips), pixels);
    QCOMPARE(scale.toPixelsY(twips), pixels);
}

void tst_Twips::rectangleMeasuresRoundedOnTheirOwn_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QRect>("pixels");
    QTest::newRow("96 dpi, the FROM label")
        << 96.0 << QRect(1800, 5520, 495, 255) << QRect(120, 368, 33, 17);
    // Every measure a half: left and height go up to the even 2, top and
    // width down to the even 0.
    QTest::newRow("120 dpi, halves apart") << 120.0 << QRect(18, 6, 6, 18) << QRect(2, 0, 0, 2);
    // The top is a half as well: 552.5 goes down to 552, while the height of 25.5 goes up to 26.
    QTest::newRow("144 dpi, a left of 180.5 and a width of 49.5")
        << 144.0 << QRect(1805, 5525, 495, 255) << QRect(180, 552, 50, 26);
    QTest::newRow("192 dpi, the Generate button")
        << 192.0 << QRect(5640, 6000, 1815, 975) << QRect(752, 800, 242, 130);
}

// The point and size overloads must agree with the rectangle's, so that a control placed by either
// lands on the same pixels.
void tst_Twips::rectangleMeasuresRoundedOnTheirOwn()
{
    QFETCH(double, dpi);
    QFETCH(QRect, twips);
    QFETCH(QRect, pixels);
    QCOMPARE(atDpi(dpi).toPixels(twips), pixels);
    QCOMPARE(atDpi(dpi).toPixels(twips.topLeft()), pixels.topLeft());
    QCOMPARE(atDpi(dpi).toPixels(twips.size()), pixels.size());
}

// A design pixel is 15 twips, so two of them at 120 dpi are 30 / 12 = 2.5 pixels, and three are 45
// / 12 = 3.75.
void tst_Twips::designPixels_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("designPixels");
    QTest::addColumn<int>("pixels");
    QTest::newRow("96 dpi, a two-pixel frame") << 96.0 << 2 << 2;
    QTest::newRow("120 dpi, 2.5 goes to the even 2") << 120.0 << 2 << 2;
    QTest::newRow("120 dpi, a three-pixel frame, 3.75") << 120.0 << 3 << 4;
    QTest::newRow("144 dpi, a two-pixel frame") << 144.0 << 2 << 3;
    QTest::newRow("192 dpi, a two-pixel frame") << 192.0 << 2 << 4;
}

void tst_Twips::designPixels()
{
    QFETCH(double, dpi);
    QFETCH(int, designPixels);
    QFETCH(int, pixels);
    const TwipScale scale = atDpi(dpi);
    QCOMPARE(scale.designPixelsX(designPixels), pixels);
    QCOMPARE(scale.designPixelsY(designPixels), pixels);
}

// Unequal axes show up a mix of the two, which the scales from atDpi would hide. Down the screen
// 150 / 12 is 12.5 and goes to 12, and 255 / 12 is 21.25 and goes to 21.
void tst_Twips::widthAndHeightScaleApart()
{
    // A screen whose pixels are not square: 96 dpi across, 120 down.
    const TwipScale scale(15.0, 12.0);
    QCOMPARE(scale.toPixels(QPoint(150, 150)), QPoint(10, 12));
    QCOMPARE(scale.toPixels(QSize(255, 255)), QSize(17, 21));
    QCOMPARE(scale.toPixels(QRect(150, 150, 255, 255)), QRect(10, 12, 17, 21));
}

// Going back does not restore what rounding took: 255 twips are 21 pixels at 120 dpi, but 21
// pixels are 252 twips. Half a pixel is accepted and gives 6.
void tst_Twips::toTwips()
{
    const TwipScale scale = atDpi(120.0);
    QCOMPARE(scale.toTwipsX(21.0), 252.0);
    QCOMPARE(scale.toTwipsY(0.5), 6.0);
    QCOMPARE(TwipScale().toTwipsX(17.0), 255.0);
}

// A null screen must still give a usable scale, with 1440 / 96 = 15 on each axis.
void tst_Twips::scaleOfTheScreen()
{
    // The tests' offscreen screen has 96 dpi; a scale made without a screen
    // is the design's 15 twips a pixel too.
    const TwipScale scale = TwipScale::forScreen(nullptr);
    QCOMPARE(scale.twipsPerPixelX(), 15.0);
    QCOMPARE(scale.twipsPerPixelY(), 15.0);
    QCOMPARE(TwipScale().twipsPerPixelX(), 15.0);
    QCOMPARE(TwipScale().twipsPerPixelY(), 15.0);
}

// The macro supplies main and creates the application object before the first test; the moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_Twips)
#include "tst_twips.moc"
