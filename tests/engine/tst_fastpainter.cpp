/*
 * Holds the fast painter to the pictures of the point-by-point painter, and its loops to one
 * another, for many sizes, scales and colour combinations. The table functions cross the variants
 * with sizes, and each test paints the same combination twice, by two routes, and looks for the
 * first pixel that differs. The point-by-point painter is the yardstick where surfaces are used;
 * the later tests compare plain images painted by the fast code alone. Further tests follow the
 * column callback and the painting of a few rows at a time into a separate buffer.
 */
#include "engine/fastpainter_image.h"
#include "engine/modpaintpellumara.h"
#include "platform/picturebox.h"
#include "support/surfacefixtures.h"

#include <QTest>

using modPaintPellumara::fast::Variant;
using Offer = ImageSurface::Offer;

// Table columns and QFETCH carry their values by meta-type, so the enumerations used as columns
// are declared to it.
Q_DECLARE_METATYPE(Variant)
Q_DECLARE_METATYPE(PictureBox::Border)

namespace {

// Without the portable loop, because portableMatchesVectorLoops() compares each entry with that
// loop, and the portable one against itself would show nothing.
const QList<std::pair<const char*, Variant>> vectorVariants {
    { "SSE2", Variant::Sse2 },
    { "AVX2", Variant::Avx2 },
};
// Has to stay below vectorVariants: objects of one source file are initialised in the order of
// their definitions, and this list copies the other's entries.
const QList<std::pair<const char*, Variant>> variants
    = QList<std::pair<const char*, Variant>> { { "portable", Variant::Portable } } + vectorVariants;

void skipUnlessSupported(Variant variant)
{
    if (!modPaintPellumara::fast::variantSupported(variant))
        QSKIP("This processor lacks the instructions of this variant.");
}

} // namespace

// Qt Test runs the private slots as tests and fills a test's table from the slot of the same name
// ending in _data, so the two must be renamed together. missingVariantPaintsTheSame() has no table
// and walks the variants itself.
class tst_FastPainter : public QObject
{
    Q_OBJECT

private slots:
    void matchesPointByPoint_data();
    void matchesPointByPoint();
    void streamedImageMatchesPointByPoint_data();
    void streamedImageMatchesPointByPoint();
    void columnDoneFollowsPainting_data();
    void columnDoneFollowsPainting();
    void pictureBoxMatchesPointByPoint_data();
    void pictureBoxMatchesPointByPoint();
    void portableMatchesVectorLoops_data();
    void portableMatchesVectorLoops();
    void missingVariantPaintsTheSame();
    void rowsMatchTheImage_data();
    void rowsMatchTheImage();
};

void tst_FastPainter::matchesPointByPoint_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<QSizeF>("scale");
    // The image size is the number of pixels there are to paint on, the scale the width and height
    // the colours are worked out from. They are separate so that an image can end before the scale
    // does or go on past it: 30x20 at a scale of 50x10 is too narrow and too low a scale at once.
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
    // Ten cases for each of three variants give 30 rows; the variant's name in the row's title
    // keeps the titles distinct.
    for (const auto& [variantName, variant] : variants) {
        for (const auto& c : cases)
            QTest::addRow("%s %s", c.name, variantName) << variant << c.imageSize << c.scale;
    }
}

// Every combination, pixel for pixel, including the points that fall outside
// the image and the pixels of a larger image that the painter never reaches.
void tst_FastPainter::matchesPointByPoint()
{
    QFETCH(Variant, variant);
    QFETCH(QSize, imageSize);
    QFETCH(QSizeF, scale);
    skipUnlessSupported(variant);
    for (const Combination c : allCombinations()) {
        // Both surfaces are made afresh for each combination, so a pixel that a painter never
        // reaches holds its starting value and not a colour of the combination before.
        ImageSurface reference(imageSize, scale, Offer::PointsOnly);
        QCOMPARE(
            modPaintPellumara::PaintCombinationPointByPoint(reference, 1, c.red, c.green, c.blue),
            modPaintPellumara::PaintResult::Painted);
        // Read after the reference is painted, so that the fast painter, which gets its scale as
        // arguments, works from the width and height the module holds for that picture.
        const auto& state = modPaintPellumara::state();
        ImageSurface surface(imageSize, scale, Offer::Image);
        modPaintPellumara::fast::paintImage(*surface.backingImage(), state.SurfaceWidth,
            state.SurfaceHeight, c.red, c.green, c.blue, variant);
        const QString difference = firstDifference(surface.image(), reference.image());
        QVERIFY2(difference.isEmpty(), qPrintable(c.serial() + QLatin1String(": ") + difference));
    }
}

void tst_FastPainter::streamedImageMatchesPointByPoint_data()
{
    QTest::addColumn<Variant>("variant");
    for (const auto& [variantName, variant] : variants)
        QTest::newRow(variantName) << variant;
}

// An image beyond the caches goes out through streaming stores, row by row
// from a buffer; rows of 8,400 bytes start at every alignment to a cache line.
void tst_FastPainter::streamedImageMatchesPointByPoint()
{
    QFETCH(Variant, variant);
    skipUnlessSupported(variant);
    // A row of 8,400 bytes is 131 cache lines of 64 bytes and 16 bytes more, so each row starts 16
    // bytes further into a line than the one above, and the positions repeat every four rows.
    const QSize size(2100, 2100);
    // Four combinations instead of all: each one has the reference painter set 4.41 million points
    // one at a time.
    for (const Combination c : { Combination { 5, 6, 7 }, Combination { 3, 4, 7 },
             Combination { 7, 7, 7 }, Combination { 2, 1, 3 } }) {
        ImageSurface reference(size, Offer::PointsOnly);
        modPaintPellumara::PaintCombinationPointByPoint(reference, 1, c.red, c.green, c.blue);
        ImageSurface surface(size, Offer::Image);
        // Guards the premise of the test. The image takes 17,640,000 bytes; should the threshold
        // rise to that or beyond, this fails instead of letting the ordinary path pass for the
        // streaming one. The 2100x2100 rows of the other tests have no such check, so their size
        // should change along with this one.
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
    // The callback compares a column at the moment it is reported, while later ones may still be
    // unpainted, so a report that comes too early shows as a difference. It appends to the list
    // without a lock and so relies on the calls not overlapping.
    modPaintPellumara::fast::paintImage(*surface.backingImage(), size.width(), size.height(), 5, 6,
        7, variant, [&](std::int32_t x) {
            // Recorded before the comparison, since a failing QCOMPARE returns from the lambda and
            // would leave the number out.
            columns.append(x);
            // Reported columns count from 1, the image's from 0, and one report comes after the
            // last pixel column. At a width of 608 the reports run from 1 to 609: 608 checks pixel
            // column 607, and 609 has no pixels to check.
            if (x - 1 < size.width()) {
                const QRect column(x - 1, 0, 1, size.height());
                QCOMPARE(surface.image().copy(column), reference.image().copy(column));
            }
        });
    // The whole list is compared at the end, so a column left out, told twice or told out of order
    // fails, as does a missing last report. For the 1x1 image the list is 1, 2.
    QList<std::int32_t> expected;
    for (std::int32_t x = 1; x <= size.width() + 1; ++x)
        expected.append(x);
    QCOMPARE(columns, expected);
}

void tst_FastPainter::pictureBoxMatchesPointByPoint_data()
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

// The program's own surface takes the fast path and gets the point-by-point
// painter's picture.
void tst_FastPainter::pictureBoxMatchesPointByPoint()
{
    QFETCH(PictureBox::Border, border);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    // Both boxes get the same border and size, so that their drawing areas agree and any
    // difference comes from the painting.
    PictureBox fast(nullptr, border);
    PictureBox pointByPoint(nullptr, border);
    fast.resize(203, 117);
    pointByPoint.resize(203, 117);
    // The table holds int, the combination 16-bit numbers; inside braces that narrowing has to be
    // spelled out.
    const Combination c { std::int16_t(red), std::int16_t(green), std::int16_t(blue) };
    QCOMPARE(modPaintPellumara::PaintCombination(fast, 1, c.red, c.green, c.blue),
        modPaintPellumara::PaintResult::Painted);
    QCOMPARE(
        modPaintPellumara::PaintCombinationPointByPoint(pointByPoint, 1, c.red, c.green, c.blue),
        modPaintPellumara::PaintResult::Painted);
    // The picture has to cover exactly the drawing area, which the comparison of the two images
    // alone would not show.
    QCOMPARE(fast.image().size(), fast.drawingArea().size());
    const QString difference = firstDifference(fast.image(), pointByPoint.image());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_FastPainter::portableMatchesVectorLoops_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("everyCombination");
    // The two smaller sizes go through all combinations; the large one, at 4.41 million pixels a
    // picture, goes through only the four listed in the test.
    for (const auto& [variantName, variant] : vectorVariants) {
        // Two bands and a few columns beyond the last whole vector step.
        QTest::addRow("1291x23 %s", variantName) << variant << QSize(1291, 23) << true;
        // Every row's border where u + v reaches 1 at another column.
        QTest::addRow("643x643 %s", variantName) << variant << QSize(643, 643) << true;
        // Streamed and painted by several threads.
        QTest::addRow("2100x2100 %s", variantName) << variant << QSize(2100, 2100) << false;
    }
}

// Processors without the vector loops paint with the portable one: on x86-64
// it is held to the vector loops' pictures.
void tst_FastPainter::portableMatchesVectorLoops()
{
    QFETCH(Variant, variant);
    QFETCH(QSize, size);
    QFETCH(bool, everyCombination);
    skipUnlessSupported(variant);
    const QList<Combination> combinations = everyCombination
        ? allCombinations()
        : QList<Combination> { { 5, 6, 7 }, { 3, 4, 7 }, { 7, 7, 7 }, { 2, 1, 3 } };
    QImage vector(size, QImage::Format_RGB32);
    QImage portable(size, QImage::Format_RGB32);
    for (const Combination c : combinations) {
        // The two images are reused for all combinations. Without the refill, a pixel that one
        // loop missed would keep the previous combination's colour, which could happen to be the
        // right one.
        vector.fill(untouched);
        portable.fill(untouched);
        modPaintPellumara::fast::paintImage(vector, size.width(), size.height(), c.red, c.green,
            c.blue, variant);
        modPaintPellumara::fast::paintImage(portable, size.width(), size.height(), c.red, c.green,
            c.blue, Variant::Portable);
        const QString difference = firstDifference(portable, vector);
        QVERIFY2(difference.isEmpty(), qPrintable(c.serial() + QLatin1String(": ") + difference));
    }
}

// A variant this processor cannot run is never attempted, and the loop that
// stands in for it paints the same picture.
void tst_FastPainter::missingVariantPaintsTheSame()
{
    const QSize size(97, 61);
    // Neither this image nor those in the loop are filled beforehand, so the comparison relies on
    // paintImage() writing every pixel when the scale equals the image size.
    QImage expected(size, QImage::Format_RGB32);
    modPaintPellumara::fast::paintImage(expected, size.width(), size.height(), 5, 6, 7,
        Variant::Portable);
    // Support is deliberately not asked about here: a variant the processor lacks is the very case
    // under test. Where the processor has them all, the loop simply compares the variants with the
    // portable picture.
    for (const auto& [variantName, variant] : variants) {
        QImage image(size, QImage::Format_RGB32);
        modPaintPellumara::fast::paintImage(image, size.width(), size.height(), 5, 6, 7, variant);
        QVERIFY2(image == expected, variantName);
    }
}

void tst_FastPainter::rowsMatchTheImage_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("rowsAtOnce");
    // The heights cover bands that come out even and one that does not: 643 rows in sevens make 91
    // full bands and a last one of 6.
    for (const auto& [variantName, variant] : variants) {
        QTest::addRow("1291x23 one row at a time %s", variantName)
            << variant << QSize(1291, 23) << 1;
        QTest::addRow("643x643 seven rows at a time %s", variantName)
            << variant << QSize(643, 643) << 7;
        QTest::addRow("1x1 %s", variantName) << variant << QSize(1, 1) << 1;
        QTest::addRow("3x500 all at once %s", variantName) << variant << QSize(3, 500) << 500;
    }
}

// A picture painted a few rows at a time, into memory that holds only those
// rows, is the picture that paintImage() paints whole, for every combination.
void tst_FastPainter::rowsMatchTheImage()
{
    QFETCH(Variant, variant);
    QFETCH(QSize, size);
    QFETCH(int, rowsAtOnce);
    skipUnlessSupported(variant);
    QImage whole(size, QImage::Format_RGB32);
    QImage banded(size, QImage::Format_RGB32);
    // Counted in pixels, not bytes, and five more than the width: a painter that took the width
    // for the stride would start the second row of a band five pixels too early, and the
    // comparison would show it.
    const auto stride = static_cast<std::ptrdiff_t>(size.width()) + 5;
    // Room for one band only. For 643x643 in sevens that is 648 * 7 = 4,536 pixels, used again for
    // each band.
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(stride * rowsAtOnce));
    for (const Combination c : allCombinations()) {
        whole.fill(untouched);
        banded.fill(untouched);
        modPaintPellumara::fast::paintImage(whole, size.width(), size.height(), c.red, c.green,
            c.blue, variant);
        // One painter serves all bands of a combination. It is given the size of the whole
        // picture, as the colours of a row depend on its place in the picture and not in the band.
        const modPaintPellumara::fast::RowPainter painter(size.width(), size.height(),
            { c.red, c.green, c.blue }, variant);
        for (int top = 0; top < size.height(); top += rowsAtOnce) {
            // The last band may be shorter: at top 637 of 643 rows, 6 are left and not 7. Asking
            // for more would go past the picture's end.
            const int count = std::min(rowsAtOnce, size.height() - top);
            // Clears the band before, so that a row the painter leaves out cannot pass with that
            // band's pixels.
            std::fill(rows.begin(), rows.end(), untouched);
            // The top row is counted in the picture, while the memory starts with that row:
            // picture row top + row lands at row * stride.
            painter.paint(top, count, rows.data(), stride);
            // Copies the width and leaves the five spare pixels behind, since the image's own rows
            // have no place for them.
            for (int row = 0; row < count; ++row)
                std::copy_n(rows.data() + row * stride, size.width(),
                    reinterpret_cast<QRgb*>(banded.scanLine(top + row)));
        }
        const QString difference = firstDifference(whole, banded);
        QVERIFY2(difference.isEmpty(), qPrintable(c.serial() + QLatin1String(": ") + difference));
    }
}

// The class with Q_OBJECT is defined in a source file and not in a header, so its moc output is
// included here, after the definition it needs.
QTEST_MAIN(tst_FastPainter)
#include "tst_fastpainter.moc"
