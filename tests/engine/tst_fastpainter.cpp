#include "engine/fastpainter.h"
#include "engine/modpaintpellumara.h"
#include "platform/picturebox.h"
#include "support/surfacefixtures.h"

#include <QTest>

using modPaintPellumara::fast::Variant;
using Offer = ImageSurface::Offer;

Q_DECLARE_METATYPE(Variant)
Q_DECLARE_METATYPE(PictureBox::Border)

namespace {

const QList<std::pair<const char*, Variant>> variants {
    { "SSE2", Variant::Sse2 },
    { "AVX2", Variant::Avx2 },
};

void skipUnlessSupported(Variant variant)
{
    if (!modPaintPellumara::fast::variantSupported(variant))
        QSKIP("This processor lacks the instructions of this variant.");
}

} // namespace

class tst_FastPainter : public QObject
{
    Q_OBJECT

private slots:
    void matchesDefinition_data();
    void matchesDefinition();
    void streamedImageMatchesDefinition_data();
    void streamedImageMatchesDefinition();
    void columnDoneFollowsPainting_data();
    void columnDoneFollowsPainting();
    void pictureBoxMatchesDefinition_data();
    void pictureBoxMatchesDefinition();
};

void tst_FastPainter::matchesDefinition_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<QSizeF>("scale");
    const struct
    {
        const char* name;
        QSize imageSize;
        QSizeF scale;
    } cases[] = {
        { "1x1", { 1, 1 }, { 1, 1 } },
        { "2x3", { 2, 3 }, { 2, 3 } },
        { "thumbnail 53x45", { 53, 45 }, { 53, 45 } },
        { "608x7, several bands", { 608, 7 }, { 608, 7 } },
        { "7x608", { 7, 608 }, { 7, 608 } },
        { "image narrower and lower than the scale", { 30, 20 }, { 50, 10 } },
        { "image wider and higher than the scale", { 60, 40 }, { 50, 30 } },
        { "image one column and row beyond the scale", { 54, 46 }, { 53, 45 } },
        { "extra column inside a whole vector step", { 64, 9 }, { 47, 8 } },
        { "fractional scale", { 13, 11 }, { 12.5, 10.6 } },
    };
    for (const auto& [variantName, variant] : variants) {
        for (const auto& c : cases)
            QTest::addRow("%s %s", c.name, variantName) << variant << c.imageSize << c.scale;
    }
}

// Every combination, pixel for pixel, including the points that fall outside
// the image and the pixels of a larger image that the painter never reaches.
void tst_FastPainter::matchesDefinition()
{
    QFETCH(Variant, variant);
    QFETCH(QSize, imageSize);
    QFETCH(QSizeF, scale);
    skipUnlessSupported(variant);
    for (const Combination c : allCombinations()) {
        ImageSurface reference(imageSize, scale, Offer::PointsOnly);
        QCOMPARE(
            modPaintPellumara::PaintCombinationPointByPoint(reference, 1, c.red, c.green, c.blue),
            modPaintPellumara::PaintResult::Painted);
        const auto& state = modPaintPellumara::state();
        ImageSurface surface(imageSize, scale, Offer::Image);
        modPaintPellumara::fast::paintImage(*surface.backingImage(), state.SurfaceWidth,
            state.SurfaceHeight, c.red, c.green, c.blue, variant);
        const QString difference = firstDifference(surface.image(), reference.image());
        QVERIFY2(difference.isEmpty(), qPrintable(c.serial() + QLatin1String(": ") + difference));
    }
}

void tst_FastPainter::streamedImageMatchesDefinition_data()
{
    QTest::addColumn<Variant>("variant");
    for (const auto& [variantName, variant] : variants)
        QTest::newRow(variantName) << variant;
}

// An image beyond the caches goes out through streaming stores, row by row
// from a buffer; rows of 8,400 bytes start at every alignment to a cache line.
void tst_FastPainter::streamedImageMatchesDefinition()
{
    QFETCH(Variant, variant);
    skipUnlessSupported(variant);
    const QSize size(2100, 2100);
    for (const Combination c : { Combination { 5, 6, 7 }, Combination { 3, 4, 7 },
             Combination { 7, 7, 7 }, Combination { 2, 1, 3 } }) {
        ImageSurface reference(size, Offer::PointsOnly);
        modPaintPellumara::PaintCombinationPointByPoint(reference, 1, c.red, c.green, c.blue);
        ImageSurface surface(size, Offer::Image);
        QVERIFY(surface.image().sizeInBytes() > modPaintPellumara::fast::streamingBytes);
        modPaintPellumara::fast::paintImage(*surface.backingImage(), size.width(), size.height(),
            c.red, c.green, c.blue, variant);
        const QString difference = firstDifference(surface.image(), reference.image());
        QVERIFY2(difference.isEmpty(), qPrintable(c.serial() + QLatin1String(": ") + difference));
    }
}

void tst_FastPainter::columnDoneFollowsPainting_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QSize>("size");
    for (const auto& [variantName, variant] : variants) {
        QTest::addRow("608x7 %s", variantName) << variant << QSize(608, 7);
        QTest::addRow("1x1 %s", variantName) << variant << QSize(1, 1);
        // Streamed and painted by several threads, each taking some rows.
        QTest::addRow("2100x2100 %s", variantName) << variant << QSize(2100, 2100);
    }
}

// Progress reports rely on being told of each column, in order, only once
// it is painted.
void tst_FastPainter::columnDoneFollowsPainting()
{
    QFETCH(Variant, variant);
    QFETCH(QSize, size);
    skipUnlessSupported(variant);
    ImageSurface reference(size, Offer::PointsOnly);
    modPaintPellumara::PaintCombinationPointByPoint(reference, 1, 5, 6, 7);
    ImageSurface surface(size, Offer::Image);
    QList<std::int32_t> columns;
    modPaintPellumara::fast::paintImage(*surface.backingImage(), size.width(), size.height(), 5, 6,
        7, variant, [&](std::int32_t x) {
            columns.append(x);
            if (x - 1 < size.width()) {
                const QRect column(x - 1, 0, 1, size.height());
                QCOMPARE(surface.image().copy(column), reference.image().copy(column));
            }
        });
    QList<std::int32_t> expected;
    for (std::int32_t x = 1; x <= size.width() + 1; ++x)
        expected.append(x);
    QCOMPARE(columns, expected);
}

void tst_FastPainter::pictureBoxMatchesDefinition_data()
{
    QTest::addColumn<PictureBox::Border>("border");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::newRow("5-6-7 with a border") << PictureBox::Border::FixedSingle << 5 << 6 << 7;
    QTest::newRow("3-4-7 with a border") << PictureBox::Border::FixedSingle << 3 << 4 << 7;
    QTest::newRow("2-1-7 without a border") << PictureBox::Border::None << 2 << 1 << 7;
    QTest::newRow("7-5-3 without a border") << PictureBox::Border::None << 7 << 5 << 3;
}

// The program's own surface takes the fast path and gets the definition's
// picture.
void tst_FastPainter::pictureBoxMatchesDefinition()
{
    QFETCH(PictureBox::Border, border);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    PictureBox fast(nullptr, border);
    PictureBox definition(nullptr, border);
    fast.resize(203, 117);
    definition.resize(203, 117);
    const Combination c { std::int16_t(red), std::int16_t(green), std::int16_t(blue) };
    QCOMPARE(modPaintPellumara::PaintCombination(fast, 1, c.red, c.green, c.blue),
        modPaintPellumara::PaintResult::Painted);
    QCOMPARE(modPaintPellumara::PaintCombinationPointByPoint(definition, 1, c.red, c.green, c.blue),
        modPaintPellumara::PaintResult::Painted);
    QCOMPARE(fast.image().size(), fast.drawingArea().size());
    const QString difference = firstDifference(fast.image(), definition.image());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(tst_FastPainter)
#include "tst_fastpainter.moc"
