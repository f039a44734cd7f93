/*
 * Checks that elliptic regions have the expected shape and that applying one to a widget sets the
 * matching mask. The shape tests work on regions alone, with no window. The mask tests apply a
 * region to a top-level widget and read the result back through QWidget::mask(), allowing for any
 * window frame.
 */
#include "platform/windowregion.h"

#include <QTest>
#include <QWidget>

class tst_WindowRegion : public QObject
{
    Q_OBJECT

private slots:
    void ellipseFillsItsBox_data();
    void ellipseFillsItsBox();
    void sizeDialogOval();
    void masksAFramelessWindow();
    void measuresFromTheOuterCorner();
    void emptyRegionGivesTheWholeWindowBack();
};

void tst_WindowRegion::ellipseFillsItsBox_data()
{
    QTest::addColumn<QRect>("coordinates");
    // A QRect made from two points returns the second one unchanged from right() and bottom(), so
    // each row carries four raw coordinates.
    QTest::newRow("size dialog") << QRect(QPoint(3, 3), QPoint(422, 214));
    QTest::newRow("circle at the origin") << QRect(QPoint(0, 0), QPoint(100, 100));
    QTest::newRow("tall") << QRect(QPoint(10, 5), QPoint(30, 205));
    QTest::newRow("one pixel") << QRect(QPoint(7, 7), QPoint(8, 8));
}

// The right and bottom coordinates lie just outside the ellipse's box.
void tst_WindowRegion::ellipseFillsItsBox()
{
    QFETCH(QRect, coordinates);
    const int right = coordinates.right();
    const int bottom = coordinates.bottom();
    const QRegion region
        = windowregion::createEllipticRegion(coordinates.left(), coordinates.top(), right, bottom);
    // width() would count one pixel too many here: 3 to 422 gives 420, while the ellipse's box is
    // 422 - 3 = 419 wide.
    const QRect box(coordinates.topLeft(),
        QSize(right - coordinates.left(), bottom - coordinates.top()));
    QCOMPARE(region, QRegion(box, QRegion::Ellipse));
    QVERIFY(box.contains(region.boundingRect()));
    QVERIFY(region.contains(box.center()));
}

void tst_WindowRegion::sizeDialogOval()
{
    const QRegion oval = windowregion::createEllipticRegion(3, 3, 422, 214);
    // The box covers x 3 to 421 and y 3 to 213, so its centre is (212, 108).
    QVERIFY(oval.contains(QPoint(212, 108)));
    QVERIFY(oval.contains(QPoint(4, 108)));
    QVERIFY(oval.contains(QPoint(420, 108)));
    QVERIFY(oval.contains(QPoint(212, 4)));
    QVERIFY(!oval.contains(QPoint(2, 108)));
    QVERIFY(!oval.contains(QPoint(422, 108)));
    // These pixels lie inside the box, so only the curve can leave them out; a plain rectangle
    // would fail here.
    for (const QPoint corner : { QPoint(3, 3), QPoint(421, 3), QPoint(3, 213), QPoint(421, 213) })
        QVERIFY2(!oval.contains(corner),
            qPrintable(QStringLiteral("corner %1,%2").arg(corner.x()).arg(corner.y())));
}

void tst_WindowRegion::masksAFramelessWindow()
{
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.resize(428, 219);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRegion oval = windowregion::createEllipticRegion(3, 3, 422, 214);
    windowregion::setWindowRegion(&window, oval, true);
    // Without a frame the two origins coincide, so the mask equals the region unshifted.
    QCOMPARE(window.mask(), oval);
    QVERIFY(window.mask().contains(QPoint(214, 109)));
    QVERIFY(!window.mask().contains(QPoint(0, 0)));
}

// Where the window system draws a frame, the region still counts from the
// frame's outer corner; Qt's mask counts from the client area inside it.
void tst_WindowRegion::measuresFromTheOuterCorner()
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read after the window is exposed, since the frame's size may be unknown before. It is (0, 0)
    // where no frame is drawn.
    const QPoint frame = window.geometry().topLeft() - window.frameGeometry().topLeft();
    const QRegion region = windowregion::createEllipticRegion(0, 0, 150, 80);
    windowregion::setWindowRegion(&window, region, false);
    // With a frame offset of (4, 24), the region's point (75, 40) becomes (71, 16) in the mask.
    QCOMPARE(window.mask(), region.translated(-frame));
}

void tst_WindowRegion::emptyRegionGivesTheWholeWindowBack()
{
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.resize(100, 50);
    windowregion::setWindowRegion(&window, windowregion::createEllipticRegion(0, 0, 100, 50),
        false);
    // Shows that a mask was set, so the last check proves its removal.
    QVERIFY(!window.mask().isEmpty());
    windowregion::setWindowRegion(&window, QRegion(), true);
    QVERIFY(window.mask().isEmpty());
}

QTEST_MAIN(tst_WindowRegion)
#include "tst_windowregion.moc"
