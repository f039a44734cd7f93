/*
 * Tests what painting a combination does to a surface: the colours, the progress reports, the
 * working values left behind, and which requests are refused. Most tests run once with a surface
 * that takes single points and once with one that offers its image, and expect the same result.
 * The surface's counters tell which way was taken: pointsSet grows for single points, imageChanges
 * for the image. Reports come only for the surface registered through PainterRegistration, and
 * state() is shared by all paintings, so it has to be read before the next one.
 */
#include "engine/modpaintpellumara.h"
#include "engine/stylelevel.h"
#include "support/surfacefixtures.h"

#include <QTest>

#include <cmath>
#include <limits>

using modPaintPellumara::PaintCombination;
using modPaintPellumara::PaintResult;
using Offer = ImageSurface::Offer;

Q_DECLARE_METATYPE(Offer)

namespace {

// Every behaviour holds for both ways a surface can be painted: point by
// point when it keeps its image to itself, straight into its image when it
// offers it.
const QList<std::pair<const char*, Offer>> offers {
    { "points", Offer::PointsOnly },
    { "image", Offer::Image },
};

// The default step of 1 is the one that lets an offered image be painted directly; with a larger
// step PaintCombination() sets single points even then.
PaintResult paint(ImageSurface& surface, Combination combination, std::int16_t step = 1)
{
    return PaintCombination(surface, step, combination.red, combination.green, combination.blue);
}

// The working values as the painter leaves them, kept by a progress display
// at each report.
struct StateSnapshot
{
    std::int32_t x;
    std::int32_t y;
    float relX;
    float relY;

    // Compares the floats exactly, so both painters have to leave identical values, not merely
    // close ones.
    bool operator==(const StateSnapshot&) const = default;
};

// Adds the working values to the fractions the base class records. Both lists grow by one entry
// per report, so equal indexes belong to the same report.
class StateRecordingProgress : public RecordingProgress
{
public:
    void DisplayProgress(float Percent) override
    {
        RecordingProgress::DisplayProgress(Percent);
        // The values are copied during the report, because the columns painted after it overwrite
        // them.
        const auto& state = modPaintPellumara::state();
        states.append({ state.x, state.y, state.RelX, state.RelY });
    }

    QList<StateSnapshot> states;
};

} // namespace

// The slots run in the order declared and share the painter's working values. A test that looks at
// those values therefore paints first and does not count on what an earlier slot left.
class tst_ModPaintPellumara : public QObject
{
    Q_OBJECT

private slots:
    void wholeAreaOneColour_data();
    void wholeAreaOneColour();
    void levelAtPoint_data();
    void levelAtPoint();
    void styleSevenSaturates_data();
    void styleSevenSaturates();
    void styleFiveDarkOnDiagonal_data();
    void styleFiveDarkOnDiagonal();
    void otherStylesAreOff_data();
    void otherStylesAreOff();
    void thumbnailReportsNoProgress_data();
    void thumbnailReportsNoProgress();
    void progressFractions_data();
    void progressFractions();
    void workingValuesAfterPainting_data();
    void workingValuesAfterPainting();
    void refusedSurfaces_data();
    void refusedSurfaces();
    void largestSurfaceIsPainted();
    void stepAboveOnePaintsPointByPoint_data();
    void stepAboveOnePaintsPointByPoint();
    void otherImageFormatPaintsPointByPoint();
};

void tst_ModPaintPellumara::wholeAreaOneColour_data()
{
    QTest::addColumn<Offer>("offer");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QRgb>("expected");
    // Style 1 is level 0 and style 2 is level 255 at every point, so each expected colour holds
    // for the whole area at any size.
    const struct
    {
        const char* name;
        int red, green, blue;
        QRgb expected;
    } cases[] = {
        { "1-1-1 black", 1, 1, 1, qRgb(0, 0, 0) },
        { "2-2-2 white", 2, 2, 2, qRgb(255, 255, 255) },
        { "2-1-1 red", 2, 1, 1, qRgb(255, 0, 0) },
        { "1-2-1 green", 1, 2, 1, qRgb(0, 255, 0) },
        { "1-1-2 blue", 1, 1, 2, qRgb(0, 0, 255) },
    };
    for (const auto& [offerName, offer] : offers) {
        for (const auto& c : cases) {
            for (const QSize size : { QSize(1, 1), QSize(53, 45), QSize(331, 17) }) {
                QTest::addRow("%s %dx%d %s", c.name, size.width(), size.height(), offerName)
                    << offer << size << c.red << c.green << c.blue << c.expected;
            }
        }
    }
}

void tst_ModPaintPellumara::wholeAreaOneColour()
{
    QFETCH(Offer, offer);
    QFETCH(QSize, size);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QRgb, expected);
    ImageSurface surface(size, offer);
    QCOMPARE(paint(surface, { std::int16_t(red), std::int16_t(green), std::int16_t(blue) }),
        PaintResult::Painted);
    QImage uniform(size, QImage::Format_RGB32);
    uniform.fill(expected);
    const QString difference = firstDifference(surface.image(), uniform);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_ModPaintPellumara::levelAtPoint_data()
{
    QTest::addColumn<Offer>("offer");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("expected");
    // Pixel column p belongs to x = p + 1, so u = (p + 1) / W, and likewise v = (row + 1) / H.
    // Styles 3 to 7 take u, v, |u - v|, u v, and u + v held to 1; the level is 255 times that,
    // rounded. In the 2x4 image the bottom right pixel has u = v = 1, so 5-6-7 gives 0, 255 and
    // 255, the sum of 2 being cut to 1.
    const struct
    {
        const char* name;
        QSize size;
        int red, green, blue;
        QPoint point;
        QRgb expected;
    } cases[] = {
        // u = 0.5: 127.5 goes to the even neighbour.
        { "2x2 column 0 row 0 is red 128", { 2, 2 }, 3, 1, 1, { 0, 0 }, qRgb(128, 0, 0) },
        { "2x2 column 0 row 1 is red 128", { 2, 2 }, 3, 1, 1, { 0, 1 }, qRgb(128, 0, 0) },
        { "2x2 column 1 row 0 is red 255", { 2, 2 }, 3, 1, 1, { 1, 0 }, qRgb(255, 0, 0) },
        { "2x2 column 1 row 1 is red 255", { 2, 2 }, 3, 1, 1, { 1, 1 }, qRgb(255, 0, 0) },
        // 16/480 in single precision lies just above 1/30, so 255 u is just
        // above 8.5; 15/480 is exact and gives 7.97.
        { "480 wide column 15 is red 9", { 480, 3 }, 3, 1, 1, { 15, 1 }, qRgb(9, 0, 0) },
        { "480 wide column 14 is red 8", { 480, 3 }, 3, 1, 1, { 14, 1 }, qRgb(8, 0, 0) },
        { "480 high row 15 is green 9", { 3, 480 }, 1, 4, 1, { 1, 15 }, qRgb(0, 9, 0) },
        // u = 1/2, v = 1/4: |u - v| = 0.25, u v = 0.125, u + v = 0.75.
        { "5-6-7 inside", { 2, 4 }, 5, 6, 7, { 0, 0 }, qRgb(64, 32, 191) },
        { "5-6-7 bottom right corner", { 2, 4 }, 5, 6, 7, { 1, 3 }, qRgb(0, 255, 255) },
        { "7-6-5 inside", { 2, 4 }, 7, 6, 5, { 0, 0 }, qRgb(191, 32, 64) },
    };
    for (const auto& [offerName, offer] : offers) {
        for (const auto& c : cases) {
            QTest::addRow("%s %s", c.name, offerName)
                << offer << c.size << c.red << c.green << c.blue << c.point << c.expected;
        }
    }
}

void tst_ModPaintPellumara::levelAtPoint()
{
    QFETCH(Offer, offer);
    QFETCH(QSize, size);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(QPoint, point);
    QFETCH(QRgb, expected);
    ImageSurface surface(size, offer);
    paint(surface, { std::int16_t(red), std::int16_t(green), std::int16_t(blue) });
    // For an RGB32 image pixel() returns full alpha, as qRgb() does, so the values can be compared
    // whole.
    QCOMPARE(surface.image().pixel(point), expected);
}

void tst_ModPaintPellumara::styleSevenSaturates_data()
{
    QTest::addColumn<Offer>("offer");
    QTest::addColumn<QSize>("size");
    for (const auto& [offerName, offer] : offers) {
        for (const QSize size : { QSize(30, 20), QSize(53, 45), QSize(7, 608), QSize(333, 5) })
            QTest::addRow("%dx%d %s", size.width(), size.height(), offerName) << offer << size;
    }
}

void tst_ModPaintPellumara::styleSevenSaturates()
{
    QFETCH(Offer, offer);
    QFETCH(QSize, size);
    ImageSurface surface(size, offer);
    paint(surface, { 1, 1, 7 });
    int saturated = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Widened to double, the two single-precision values add up exactly, so rounding of
            // the sum cannot move a point across 1.
            const double u = modPaintPellumara::relativePosition(x + 1, size.width());
            const double v = modPaintPellumara::relativePosition(y + 1, size.height());
            if (u + v < 1.0)
                continue;
            ++saturated;
            QCOMPARE(surface.image().pixel(x, y), qRgb(0, 0, 255));
        }
    }
    // Shows that the loop did not skip nearly everything. A point (x, y) with u + v below 1 has
    // the partner (W - x, H - y), whose sum is 2 - (u + v) and so above 1; at least half of the
    // points must therefore saturate.
    QVERIFY(saturated >= size.width() * size.height() / 2);
}

void tst_ModPaintPellumara::styleFiveDarkOnDiagonal_data()
{
    QTest::addColumn<Offer>("offer");
    QTest::addColumn<int>("side");
    for (const auto& [offerName, offer] : offers) {
        for (const int side : { 2, 3, 37, 100 })
            QTest::addRow("%dx%d %s", side, side, offerName) << offer << side;
    }
}

void tst_ModPaintPellumara::styleFiveDarkOnDiagonal()
{
    QFETCH(Offer, offer);
    QFETCH(int, side);
    ImageSurface surface({ side, side }, offer);
    paint(surface, { 1, 5, 1 });
    // On a square, pixel (i, i) has u and v from the same division, (i + 1) / side, so their
    // difference is exactly 0.
    for (int i = 0; i < side; ++i)
        QCOMPARE(surface.image().pixel(i, i), qRgb(0, 0, 0));
    // Bright towards the top-right and bottom-left corners.
    QVERIFY(qGreen(surface.image().pixel(side - 1, 0)) > 0);
    // Mirroring at the diagonal swaps u and v, which leaves |u - v| as it was. With side 2 both
    // corners have |1 - 0.5| = 0.5 and level 128.
    QCOMPARE(surface.image().pixel(side - 1, 0), surface.image().pixel(0, side - 1));
}

void tst_ModPaintPellumara::otherStylesAreOff_data()
{
    QTest::addColumn<Offer>("offer");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("style");
    const char* channelNames[] = { "red", "green", "blue" };
    for (const auto& [offerName, offer] : offers) {
        for (int channel = 0; channel < 3; ++channel) {
            // 0 and 8 lie next to the valid range; 32767 and -32768 are the limits of the 16-bit
            // parameter.
            for (const int style : { 0, 8, -1, 32767, -32768 }) {
                QTest::addRow("%s %d %s", channelNames[channel], style, offerName)
                    << offer << channel << style;
            }
        }
    }
}

// A style outside 1 to 7 paints its channel as style 1 does, whatever the
// other channels do.
void tst_ModPaintPellumara::otherStylesAreOff()
{
    QFETCH(Offer, offer);
    QFETCH(int, channel);
    QFETCH(int, style);
    std::int16_t styles[] = { 5, 6, 7 };
    std::int16_t offStyles[] = { 5, 6, 7 };
    // Both arrays start as 5-6-7 and differ in one channel: with channel 1 and style 8, 5-8-7 has
    // to look like 5-1-7.
    styles[channel] = static_cast<std::int16_t>(style);
    offStyles[channel] = 1;
    const QSize size(41, 23);
    ImageSurface surface(size, offer);
    // The reference takes points in both runs, so the run with an offered image also compares the
    // two painters.
    ImageSurface reference(size, Offer::PointsOnly);
    paint(surface, { styles[0], styles[1], styles[2] });
    paint(reference, { offStyles[0], offStyles[1], offStyles[2] });
    const QString difference = firstDifference(surface.image(), reference.image());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_ModPaintPellumara::thumbnailReportsNoProgress_data()
{
    QTest::addColumn<Offer>("offer");
    QTest::addColumn<bool>("otherIsRenderSurface");
    QTest::addColumn<bool>("progressRegistered");
    for (const auto& [offerName, offer] : offers) {
        QTest::addRow("nothing registered %s", offerName) << offer << false << false;
        QTest::addRow("progress without a render surface %s", offerName) << offer << false << true;
        QTest::addRow("another surface renders %s", offerName) << offer << true << true;
    }
}

void tst_ModPaintPellumara::thumbnailReportsNoProgress()
{
    QFETCH(Offer, offer);
    QFETCH(bool, otherIsRenderSurface);
    QFETCH(bool, progressRegistered);
    ImageSurface renderSurface({ 800, 2 }, Offer::Image);
    RecordingProgress progress;
    // The registration is a named object so that it lives until the end of the test; a temporary
    // would be destroyed before the painting starts.
    const PainterRegistration registration(otherIsRenderSurface ? &renderSurface : nullptr,
        progressRegistered ? &progress : nullptr);
    ImageSurface thumbnail({ 53, 45 }, offer);
    QCOMPARE(paint(thumbnail, { 3, 4, 7 }), PaintResult::Painted);
    // A 53x45 scale means 54 columns and 46 rows of points, of which the last column and row fall
    // outside the image but are still counted. The direct way sets no points and announces the
    // changed image once for the whole painting.
    if (offer == Offer::PointsOnly) {
        QCOMPARE(thumbnail.pointsSet, 54 * 46);
        QCOMPARE(thumbnail.imageChanges, 0);
    } else {
        QCOMPARE(thumbnail.pointsSet, 0);
        QCOMPARE(thumbnail.imageChanges, 1);
    }
    // With 54 columns this painting would make five reports if it were the registered surface, so
    // the empty list is not due to its size.
    QVERIFY(progress.fractions.isEmpty());
}

void tst_ModPaintPellumara::progressFractions_data()
{
    QTest::addColumn<QSize>("size");
    // The last multiple of ten among the W + 1 columns decides the final fraction: 608 wide has
    // 609 columns and ends at 600 / 609, while 9 wide has ten and ends at 1. A width of 8 has nine
    // columns and never reaches a report, which -1 marks.
    QTest::addColumn<float>("last");
    QTest::newRow("800 wide ends at 800/801") << QSize(800, 3) << float(800.0 / 801.0);
    QTest::newRow("608 wide ends at 600/609") << QSize(608, 5) << float(600.0 / 609.0);
    QTest::newRow("9 wide ends at 1") << QSize(9, 4) << 1.0f;
    QTest::newRow("8 wide reports nothing") << QSize(8, 4) << -1.0f;
    QTest::newRow("1 wide reports nothing") << QSize(1, 1) << -1.0f;
}

// Both painters report after every tenth column the share of points set so
// far, in the same order, and leave the same working values at each report.
void tst_ModPaintPellumara::progressFractions()
{
    QFETCH(QSize, size);
    QFETCH(float, last);
    QList<QList<float>> fractions;
    QList<QList<StateSnapshot>> states;
    for (const auto& [offerName, offer] : offers) {
        ImageSurface surface(size, offer);
        StateRecordingProgress progress;
        const PainterRegistration registration(&surface, &progress);
        QCOMPARE(paint(surface, { 5, 6, 7 }), PaintResult::Painted);
        fractions.append(progress.fractions);
        states.append(progress.states);
    }
    const int columns = size.width() + 1;
    QCOMPARE(fractions.first().size(), columns / 10);
    for (int report = 0; report < fractions.first().size(); ++report) {
        const int x = 10 * (report + 1);
        // The bits are compared because QCOMPARE on floats accepts nearly equal values. The
        // expected fraction is divided in double and rounded to single precision once.
        QCOMPARE(floatBits(fractions.first()[report]),
            floatBits(float(double(x) / double(columns))));
        // A report comes after a whole column, so y stands at its last value, H + 1. For 608x5
        // that is y = 6 with RelY = 6 / 5, beyond 1. The direct painter has to leave the same
        // values, whatever order it paints in.
        const StateSnapshot expected { x, size.height() + 1,
            modPaintPellumara::relativePosition(x, size.width()),
            modPaintPellumara::relativePosition(size.height() + 1, size.height()) };
        QCOMPARE(states.first()[report], expected);
    }
    // The list is empty when last is -1, and last() must not be called on an empty list.
    if (last >= 0.0f)
        QCOMPARE(floatBits(fractions.first().last()), floatBits(last));
    // The loop above checked only the first run, the one with single points; these two comparisons
    // carry its results over to the run with the offered image.
    QCOMPARE(floatBits(fractions.last()), floatBits(fractions.first()));
    QCOMPARE(states.last(), states.first());
}

void tst_ModPaintPellumara::workingValuesAfterPainting_data()
{
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<int>("step");
    QTest::newRow("thumbnail") << QSize(53, 45) << QSizeF(53, 45) << 1;
    QTest::newRow("render") << QSize(800, 3) << QSizeF(800, 3) << 1;
    QTest::newRow("scale rounds to even") << QSize(20, 20) << QSizeF(12.5, 13.5) << 1;
    QTest::newRow("image smaller than the scale") << QSize(5, 5) << QSizeF(50, 30) << 1;
    QTest::newRow("step 3") << QSize(10, 7) << QSizeF(10, 7) << 3;
}

void tst_ModPaintPellumara::workingValuesAfterPainting()
{
    QFETCH(QSize, imageSize);
    QFETCH(QSizeF, scale);
    QFETCH(int, step);
    QList<modPaintPellumara::PainterState> states;
    for (const auto& [offerName, offer] : offers) {
        // Another painting first, so that no value is merely left over.
        ImageSurface other({ 3, 2 }, Offer::PointsOnly);
        paint(other, { 1, 1, 1 });
        ImageSurface surface(imageSize, scale, offer);
        paint(surface, { 5, 6, 7 }, static_cast<std::int16_t>(step));
        // The list keeps a copy, since the next painting overwrites the shared state.
        states.append(modPaintPellumara::state());
    }
    for (const auto& state : states) {
        const std::int32_t w = state.SurfaceWidth;
        const std::int32_t h = state.SurfaceHeight;
        // With the default rounding mode nearbyint() takes halves to the even neighbour: 12.5
        // becomes 12 and 13.5 becomes 14.
        QCOMPARE(w, std::int32_t(std::nearbyint(scale.width())));
        QCOMPARE(h, std::int32_t(std::nearbyint(scale.height())));
        // The last counters the loops ran with: 1 + k * step, not above W + 1.
        QCOMPARE(state.x, w + 1 - w % step);
        // With step 3 on 10x7, y runs through 1, 4, 7 and ends at 8 - 7 % 3 = 7, and x ends at 11
        // - 10 % 3 = 10. With step 1 the remainder is 0 and the counters end at H + 1 and W + 1,
        // even where the image is smaller than the scale.
        QCOMPARE(state.y, h + 1 - h % step);
        QCOMPARE(floatBits(state.RelX), floatBits(modPaintPellumara::relativePosition(state.x, w)));
        QCOMPARE(floatBits(state.RelY), floatBits(modPaintPellumara::relativePosition(state.y, h)));
    }
}

void tst_ModPaintPellumara::refusedSurfaces_data()
{
    QTest::addColumn<Offer>("offer");
    QTest::addColumn<QSizeF>("scale");
    QTest::addColumn<int>("step");
    const double infinity = std::numeric_limits<double>::infinity();
    // The number of points is (W + 1)(H + 1) and has to fit a signed 32-bit integer, at most
    // 2,147,483,647. A side of 46340 gives 46341 squared = 2,147,488,281, just too many. A side of
    // 65535 gives 65536 squared, which is 0 in 32 bits, so a check made after the multiplication
    // would miss it. 3e9 and infinity do not fit an integer at all and have to be caught before
    // the conversion. 0.5 rounds to the even neighbour 0.
    const struct
    {
        const char* name;
        QSizeF scale;
        int step;
    } cases[] = {
        { "width 0.4 rounds to 0", { 0.4, 10 }, 1 },
        { "height 0.5 rounds to 0", { 10, 0.5 }, 1 },
        { "negative width", { -5, 10 }, 1 },
        { "negative height", { 10, -5 }, 1 },
        { "point count passes 32 bits", { 100000, 100000 }, 1 },
        { "46340 square passes 32 bits by one column", { 46340, 46340 }, 1 },
        { "65535 square wraps to a small count", { 65535, 65535 }, 1 },
        { "width beyond 32 bits", { 3e9, 1 }, 1 },
        { "infinite width", { infinity, 10 }, 1 },
        { "step 0", { 10, 10 }, 0 },
        { "step -1", { 10, 10 }, -1 },
    };
    for (const auto& [offerName, offer] : offers) {
        for (const auto& c : cases)
            QTest::addRow("%s %s", c.name, offerName) << offer << c.scale << c.step;
    }
}

// A surface reporting the scale without an image of that size: refused
// surfaces must not be touched, so none is needed.
void tst_ModPaintPellumara::refusedSurfaces()
{
    QFETCH(Offer, offer);
    QFETCH(QSizeF, scale);
    QFETCH(int, step);
    ImageSurface surface({ 4, 4 }, scale, offer);
    RecordingProgress progress;
    // Registering the surface makes it the one that would report, so an empty list of fractions
    // shows that the refusal comes before any report.
    const PainterRegistration registration(&surface, &progress);
    QCOMPARE(paint(surface, { 5, 6, 7 }, static_cast<std::int16_t>(step)), PaintResult::Refused);
    // The point-by-point painter can be called directly and has to refuse the same input without
    // relying on PaintCombination().
    QCOMPARE(modPaintPellumara::PaintCombinationPointByPoint(surface,
                 static_cast<std::int16_t>(step), 5, 6, 7),
        PaintResult::Refused);
    QCOMPARE(surface.pointsSet, 0);
    QCOMPARE(surface.imageChanges, 0);
    QVERIFY(progress.fractions.isEmpty());
    QImage unchanged(surface.image().size(), QImage::Format_RGB32);
    unchanged.fill(untouched);
    QCOMPARE(surface.image(), unchanged);
}

// The largest square whose point count fits 32 bits is painted, as far as
// the image goes, with a report for every tenth of its 46,340 columns.
void tst_ModPaintPellumara::largestSurfaceIsPainted()
{
    // 46340 squared is 2,147,395,600 and still fits; one more on each side does not. The image
    // stays at 4x3, so only twelve pixels exist to be written.
    ImageSurface surface({ 4, 3 }, QSizeF(46339, 46339), Offer::Image);
    RecordingProgress progress;
    const PainterRegistration registration(&surface, &progress);
    QCOMPARE(paint(surface, { 3, 4, 2 }), PaintResult::Painted);
    QCOMPARE(surface.imageChanges, 1);
    // The last report comes at x = 46340, which is also the number of columns, hence the final
    // fraction of exactly 1.
    QCOMPARE(progress.fractions.size(), 4634);
    QCOMPARE(floatBits(progress.fractions.last()), floatBits(1.0f));
    for (int y = 0; y < surface.image().height(); ++y) {
        for (int x = 0; x < surface.image().width(); ++x) {
            const float u = modPaintPellumara::relativePosition(x + 1, 46339);
            const float v = modPaintPellumara::relativePosition(y + 1, 46339);
            // The expected colour is put together from styleLevelAt() and then turned into a QRgb,
            // as packColour() has a format of its own. This close to the corner u and v stay below
            // 0.0001, so red and green round to 0 and blue has style 2's 255.
            const auto colour = modPaintPellumara::packColour(
                modPaintPellumara::styleLevelAt(3, u, v), modPaintPellumara::styleLevelAt(4, u, v),
                modPaintPellumara::styleLevelAt(2, u, v));
            QCOMPARE(surface.image().pixel(x, y), rgbFromColour(colour));
        }
    }
}

void tst_ModPaintPellumara::stepAboveOnePaintsPointByPoint_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("points");
    // Counters start at 1 and stop at W + 1 and H + 1. On 10x7, step 2 visits x = 1, 3, 5, 7, 9,
    // 11 and y = 1, 3, 5, 7, which is 6 x 4 points.
    QTest::newRow("step 2") << QSize(10, 7) << 2 << 6 * 4;
    QTest::newRow("step 3") << QSize(10, 7) << 3 << 4 * 3;
    QTest::newRow("step beyond the size") << QSize(10, 7) << 100 << 1;
    // After the first point the counter would become 1 + 32767 = 32768, which no longer fits 16
    // bits, so it needs a wider type than the step.
    QTest::newRow("largest step") << QSize(29, 3) << 32767 << 1;
}

void tst_ModPaintPellumara::stepAboveOnePaintsPointByPoint()
{
    QFETCH(QSize, size);
    QFETCH(int, step);
    QFETCH(int, points);
    ImageSurface surface(size, Offer::Image);
    ImageSurface reference(size, Offer::PointsOnly);
    QCOMPARE(paint(surface, { 5, 6, 7 }, static_cast<std::int16_t>(step)), PaintResult::Painted);
    modPaintPellumara::PaintCombinationPointByPoint(reference, static_cast<std::int16_t>(step), 5,
        6, 7);
    QCOMPARE(surface.pointsSet, points);
    // The surface did offer its image; no announced change means that the painter left the offer
    // alone.
    QCOMPARE(surface.imageChanges, 0);
    const QString difference = firstDifference(surface.image(), reference.image());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Only RGB32 scanlines hold the painter's pixels as it writes them.
void tst_ModPaintPellumara::otherImageFormatPaintsPointByPoint()
{
    ImageSurface surface({ 53, 45 }, QSizeF(53, 45), Offer::Image, QImage::Format_ARGB32);
    QCOMPARE(paint(surface, { 5, 6, 7 }), PaintResult::Painted);
    // The full count of points shows that the offer was declined because of the format, since size
    // and step are those of a painting that goes straight into an RGB32 image.
    QCOMPARE(surface.pointsSet, 54 * 46);
    QCOMPARE(surface.imageChanges, 0);
}

QTEST_APPLESS_MAIN(tst_ModPaintPellumara)
#include "tst_modpaintpellumara.moc"
