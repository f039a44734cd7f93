/*
 * Checks the arithmetic that lays out, pages and scrolls the thumbnails, with plain numbers and
 * rectangles and no window. Places are in twips and thumbnails count from 1. Each place is derived
 * from the one before, starting at a template left of the frame, and the chain is then compared
 * with a direct formula by row and column. Paging moves a row by its whole pitch of 800, and wheel
 * deltas are folded step by step, with the remainder handed on.
 */
#include "ui/catalog/thumbnaillayout.h"

#include <QTest>

using namespace thumbnaillayout;

class tst_ThumbnailLayout : public QObject
{
    Q_OBJECT

private slots:
    void nextPlace_data();
    void nextPlace();
    void rowsOfTen();
    void pagedTop_data();
    void pagedTop();
    void pagingMaximum_data();
    void pagingMaximum();
    void wheelRows_data();
    void wheelRows();
};

namespace {

// The same width in twips as Frame1 has in the dpi test. The tenth thumbnail ends at 8345 + 855 =
// 9200 and an eleventh would end at 10120, so this width gives rows of ten.
constexpr int frameWidth = 9555;

QRect thumbnailAt(int left, int top)
{
    return { QPoint(left, top), thumbnailSize };
}

// The place of thumbnail `count`, each placed after the one before, the
// first after the template.
QRect placeOf(int count)
{
    QRect place = templatePlace();
    for (int i = 0; i < count; ++i)
        place = thumbnaillayout::nextPlace(place, frameWidth);
    return place;
}

} // namespace

void tst_ThumbnailLayout::nextPlace_data()
{
    QTest::addColumn<QRect>("previous");
    QTest::addColumn<QRect>("expected");
    // The template's right edge is at 0, so the usual gap of 65 puts the first thumbnail at 65
    // without a special case.
    QTest::newRow("first after the template") << templatePlace() << thumbnailAt(65, 150);
    QTest::newRow("second") << thumbnailAt(65, 150) << thumbnailAt(985, 150);
    QTest::newRow("tenth, the last to fit") << thumbnailAt(7425, 150) << thumbnailAt(8345, 150);
    QTest::newRow("eleventh wraps") << thumbnailAt(8345, 150) << thumbnailAt(65, 950);
    // A new row is placed from the previous top, not from a fixed origin: -650 + 800 = 150.
    QTest::newRow("wrap follows a scrolled top") << thumbnailAt(8345, -650) << thumbnailAt(65, 150);
    // From 7780 the next left is 7780 + 855 + 65 = 8700, and its right edge is exactly 9555. Only
    // a thumbnail reaching beyond the frame wraps.
    QTest::newRow("right edge exactly at the frame stays")
        << thumbnailAt(frameWidth - 2 * 855 - 65, 150) << thumbnailAt(frameWidth - 855, 150);
}

void tst_ThumbnailLayout::nextPlace()
{
    QFETCH(QRect, previous);
    QFETCH(QRect, expected);
    // The namespace must be spelled out, because inside the class the slot of the same name hides
    // the function.
    QCOMPARE(thumbnaillayout::nextPlace(previous, frameWidth), expected);
}

void tst_ThumbnailLayout::rowsOfTen()
{
    QCOMPARE(templatePlace(), QRect(-855, 150, 855, 735));
    // Thumbnail 11, for example, has column 10 % 10 = 0 and row 1, which gives left 65 and top
    // 950.
    for (int index = 1; index <= 343; ++index) {
        const QRect place = placeOf(index);
        QCOMPARE(place.left(), firstLeft + ((index - 1) % perRow) * 920);
        QCOMPARE(place.top(), firstTop + rowOf(index) * 800);
        QCOMPARE(place.size(), thumbnailSize);
    }
}

void tst_ThumbnailLayout::pagedTop_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("top");
    QTest::newRow("first row, unscrolled") << 1 << 0 << 150;
    QTest::newRow("tenth is still the first row") << 10 << 0 << 150;
    QTest::newRow("eleventh starts the second row") << 11 << 0 << 950;
    QTest::newRow("first row scrolled past") << 1 << 1 << -650;
    QTest::newRow("second row at the top") << 11 << 1 << 150;
    QTest::newRow("third row one page down") << 25 << 1 << 950;
    // Thumbnail 343 is in row 34 counted from 0, so page 34 takes away just the 34 pitches above
    // it.
    QTest::newRow("last row of a full catalog at its page") << 343 << 34 << 150;
}

void tst_ThumbnailLayout::pagedTop()
{
    QFETCH(int, index);
    QFETCH(int, page);
    QFETCH(int, top);
    QCOMPARE(thumbnaillayout::pagedTop(index, thumbnailSize.height(), page), top);
}

void tst_ThumbnailLayout::pagingMaximum_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("maximum");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("one") << 1 << 0;
    QTest::newRow("nine") << 9 << 0;
    // The maximum is the count divided by ten, rounded down, so a single full row can already be
    // scrolled out of view.
    QTest::newRow("ten") << 10 << 1;
    QTest::newRow("exactly twenty scrolls past every row") << 20 << 2;
    QTest::newRow("full ranges") << 343 << 34;
    QTest::newRow("largest grid") << 32767 << 3276;
}

void tst_ThumbnailLayout::pagingMaximum()
{
    QFETCH(int, count);
    QFETCH(int, maximum);
    QCOMPARE(thumbnaillayout::pagingMaximum(count), maximum);
}

// A sequence of wheel or touchpad deltas, each added to what the ones before
// carried; the rows are the sum of every step's rows.
void tst_ThumbnailLayout::wheelRows_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("perRow");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("carried");
    QTest::newRow("one notch away from the user is one row up") << QList { 120 } << 120 << -1 << 0;
    QTest::newRow("one notch towards the user is one row down") << QList { -120 } << 120 << 1 << 0;
    QTest::newRow("three notches in one event") << QList { -360 } << 120 << 3 << 0;
    QTest::newRow("half a notch waits") << QList { -60 } << 120 << 0 << -60;
    QTest::newRow("fine wheel steps add up to one row")
        << QList { -15, -15, -15, -15, -15, -15, -15, -15 } << 120 << 1 << 0;
    QTest::newRow("the rest of a notch and a half is carried")
        << QList { 90, 90 } << 120 << -1 << 60;
    // The carried part keeps its sign: -60 + 120 = 60, still short of a row.
    QTest::newRow("turning back takes the carried part first")
        << QList { -60, 120 } << 120 << 0 << 60;
    // A row's pitch of 800 twips is 53 pixels at 15 twips a pixel, and 107 at the 7.5 of 192 dpi.
    QTest::newRow("touchpad pixels of one row at 96 dpi")
        << QList { -20, -20, -13 } << 53 << 1 << 0;
    QTest::newRow("touchpad pixels past a row carry the rest")
        << QList { 40, 40 } << 53 << -1 << 27;
    QTest::newRow("touchpad at 192 dpi needs twice the pixels")
        << QList { -53, -53, -53 } << 107 << 1 << -52;
    // With a zero divisor the delta is dropped, not carried.
    QTest::newRow("nothing to divide by scrolls nothing") << QList { 120 } << 0 << 0 << 0;
}

void tst_ThumbnailLayout::wheelRows()
{
    QFETCH(QList<int>, deltas);
    // This local hides the namespace's perRow: here it is the delta that makes one row, not the
    // thumbnails in it.
    QFETCH(int, perRow);
    QFETCH(int, rows);
    QFETCH(int, carried);
    WheelScroll total { 0, 0 };
    for (const int delta : deltas) {
        const WheelScroll step = thumbnaillayout::wheelRows(total.carried, delta, perRow);
        // Rows add up while the remainder is replaced, since the step has already taken in the old
        // one. Deltas 90 and 90 at 120 give 0 rows with 90 carried, then 180, which is -1 row with
        // 60 left.
        total = { total.rows + step.rows, step.carried };
    }
    QCOMPARE(total.rows, rows);
    QCOMPARE(total.carried, carried);
}

// No application object is created, so tests added here cannot use widgets or pixmaps.
QTEST_APPLESS_MAIN(tst_ThumbnailLayout)
#include "tst_thumbnaillayout.moc"
