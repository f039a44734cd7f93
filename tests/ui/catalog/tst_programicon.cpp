/*
 * Checks the program's icon twice over: as a plain image drawn at eight sizes from 16 to 512, and
 * as the QIcon built for windows. The image is sampled at a few pixels instead of being compared
 * with a stored picture, and the icon is then held against that same image at 32 pixels.
 */
#include "ui/catalog/programicon.h"

#include <QIcon>
#include <QImage>
#include <QSet>
#include <QTest>

class tst_ProgramIcon : public QObject
{
    Q_OBJECT

private slots:
    void drawnAtEverySize_data();
    void drawnAtEverySize();
    void noSizeGivesNoPicture();
    void windowIconHasThirtyTwo();
};

void tst_ProgramIcon::drawnAtEverySize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : { 16, 24, 32, 48, 64, 128, 256, 512 })
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void tst_ProgramIcon::drawnAtEverySize()
{
    QFETCH(int, size);
    const QImage icon = programIconImage(size);
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    // Rounded corners: the very corners are all but see-through, the middle
    // is opaque.
    for (const QPoint corner :
        { QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1) })
        QVERIFY(qAlpha(icon.pixel(corner)) < 32);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    // Four tiles, four different pictures.
    QSet<QRgb> tileColours;
    // The samples lie at a quarter and three quarters of the size, 4 and 12 for size 16. The set
    // drops repeats, so two tiles of equal colour there leave fewer than four entries.
    for (const QPoint centre : { QPoint(size / 4, size / 4), QPoint(3 * size / 4, size / 4),
             QPoint(size / 4, 3 * size / 4), QPoint(3 * size / 4, 3 * size / 4) })
        tileColours.insert(icon.pixel(centre));
    QCOMPARE(tileColours.size(), 4);
}

void tst_ProgramIcon::noSizeGivesNoPicture()
{
    QVERIFY(programIconImage(0).isNull());
}

void tst_ProgramIcon::windowIconHasThirtyTwo()
{
    const QIcon icon = programIcon();
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    // QCOMPARE fails on images of different formats even when their pixels agree, so the pixmap's
    // image is brought to the format programIconImage has to return.
    QCOMPARE(icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
        programIconImage(32));
}

QTEST_MAIN(tst_ProgramIcon)
#include "tst_programicon.moc"
