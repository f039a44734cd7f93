#include "platform/backingstore.h"

#include <QBackingStore>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

// A window's backing store made ready ahead of the window's paint: it takes
// the window's new size at once, and the paint that follows covers all of it.
class tst_BackingStore : public QObject
{
    Q_OBJECT

private slots:
    void preparedStoreIsPaintedWhole();
};

void tst_BackingStore::preparedStoreIsPaintedWhole()
{
    const QColor colour(200, 40, 90);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, colour);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(120, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QSize larger(640, 400);
    window.setUpdatesEnabled(false);
    window.resize(larger);
    prepareBackingStore(&window).wait();
    QCOMPARE(window.backingStore()->size(), larger);

    window.setUpdatesEnabled(true);
    window.repaint();
    auto* image = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    QVERIFY2(image != nullptr, "the store is no image");
    QCOMPARE(image->size(), larger);
    for (const QPoint corner : { QPoint(0, 0), QPoint(639, 0), QPoint(0, 399), QPoint(639, 399) })
        QCOMPARE(image->pixelColor(corner).rgb(), colour.rgb());
}

QTEST_MAIN(tst_BackingStore)
#include "tst_backingstore.moc"
