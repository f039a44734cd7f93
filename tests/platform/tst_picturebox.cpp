/*
 * Checks that a cleared PictureBox shows its back colour by several routes, and that
 * newRgb32Image() and provideImageMemory() give usable images. The clear test paints something,
 * clears, and then looks at the box in one way per data row, each with a fresh box, so that one
 * way of looking cannot prepare the picture for the next.
 */
#include "engine/modpaintpellumara.h"
#include "platform/largeimage.h"
#include "platform/picturebox.h"

#include <QTest>

// The picture box's image after clearing: the back colour everywhere, however
// the clear reaches it; and the images it is made of, their memory provided
// ahead.
class tst_PictureBox : public QObject
{
    Q_OBJECT

private slots:
    void clearShowsTheBackColour_data();
    void clearShowsTheBackColour();
    void newImages_data();
    void newImages();
};

namespace {

const QColor back(10, 20, 30);

// Compares the colour without the alpha byte. An image without pixels passes, so a test that might
// hold a null image must check for that first.
bool allBack(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) != (back.rgb() & 0xFFFFFFu))
                return false;
    return true;
}

// A box whose picture holds something other than the back colour.
void paintSomething(PictureBox& box)
{
    box.clear();
    modPaintPellumara::PaintCombination(box, 1, 2, 3, 4);
    // A failure here returns from this helper, not from the test that called it. The box must
    // already have the back colour set.
    QVERIFY(!allBack(box.image()));
}

} // namespace

void tst_PictureBox::clearShowsTheBackColour_data()
{
    QTest::addColumn<QString>("after");
    QTest::newRow("image") << "image";
    QTest::newRow("backing image") << "backingImage";
    QTest::newRow("one point set") << "setPoint";
    QTest::newRow("resized") << "resize";
    QTest::newRow("painted on screen") << "grab";
}

void tst_PictureBox::clearShowsTheBackColour()
{
    QFETCH(QString, after);
    PictureBox box(nullptr, PictureBox::Border::None);
    box.setBackColor(back);
    box.resize(64, 48);
    paintSomething(box);
    box.clear();
    QImage seen;
    if (after == QLatin1String("image")) {
        seen = box.image();
    } else if (after == QLatin1String("backingImage")) {
        seen = *box.backingImage();
    } else if (after == QLatin1String("setPoint")) {
        box.setPoint(0, 0, 0x0000FFu);
        // Leaves out column 0, which holds the point just set.
        seen = box.image().copy(1, 0, 63, 48);
    } else if (after == QLatin1String("resize")) {
        // Larger than before both ways, so the added area must show the back colour too.
        box.resize(80, 60);
        seen = box.image();
    } else {
        seen = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QVERIFY(!seen.isNull());
    QVERIFY(allBack(seen));
}

void tst_PictureBox::newImages_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1 x 1") << QSize(1, 1);
    QTest::newRow("below a huge page") << QSize(640, 480);
    QTest::newRow("odd size in huge pages") << QSize(2001, 1001);
}

void tst_PictureBox::newImages()
{
    QFETCH(QSize, size);
    QImage image = newRgb32Image(size);
    // constBits() does not detach the image as bits() may, so the address stays comparable.
    const uchar* const memory = image.constBits();
    // Its memory provided on another thread, the image is the same one.
    provideImageMemory(image).wait();
    QCOMPARE(image.constBits(), memory);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(image.bytesPerLine(), size.width() * 4);
    image.fill(back);
    QVERIFY(allBack(image));
    QVERIFY(newRgb32Image(QSize(0, 5)).isNull());
}

QTEST_MAIN(tst_PictureBox)
#include "tst_picturebox.moc"
