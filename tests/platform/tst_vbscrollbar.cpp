/*
 * Checks VbScrollBar, a scroll bar whose minimum may be larger than its maximum, and the vbscroll
 * functions beneath it. The minimum sits at the top, and the inner QScrollBar works with positions
 * counted from there, which are mapped to values and back. For the control tests init() makes a
 * shown bar from 7 down to 1; the tests then click, drag, press keys or set values, and count two
 * signals: scroll while the thumb is dragged, and change when a value has settled. The last tests
 * cover geometry, track colour, focus and accessible name.
 */
#include "platform/vbscrollbar.h"
#include "support/scrollbartesting.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace scrollbartesting;

class tst_VbScrollBar : public QObject
{
    Q_OBJECT

private slots:
    // The mapping between classic values and thumb positions.
    void positionOfValue_data();
    void positionOfValue();
    void valueAtPosition_data();
    void valueAtPosition();
    void mappingRoundTrips();

    // The control.
    void init();
    void cleanup();
    void userActions_data();
    void userActions();
    void codeRaisesChangeOnlyForANewValue();
    void rangeChangeKeepsTheValue_data();
    void rangeChangeKeepsTheValue();
    void thumbDragScrollsLiveAndChangesOnceAtTheEnd();
    void dragBackToTheStartRaisesNoChange();
    void changeByCodeDuringADragIsAChange();
    void keysMoveTheValue();
    void thumbIsSquare();
    void barFillsItsWholeBox_data();
    void barFillsItsWholeBox();
    void contrastRatio_data();
    void contrastRatio();
    void trackSetsTheThumbApart_data();
    void trackSetsTheThumbApart();
    void takesTheFocusAndCarriesItsName();

private:
    // A selector as the catalog has it: style 7 at the top, 1 at the bottom.
    std::unique_ptr<VbScrollBar> m_bar;
};

// A position is the distance of the clamped value from the minimum, whichever way the range runs:
// value 3 in 7 to 1 is at 4.
void tst_VbScrollBar::positionOfValue_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("position");
    QTest::newRow("downwards, top") << 0 << 10 << 0 << 0;
    QTest::newRow("downwards, inside") << 2 << 10 << 5 << 3;
    QTest::newRow("downwards, bottom") << 2 << 10 << 10 << 8;
    QTest::newRow("upwards, top is the minimum") << 7 << 1 << 7 << 0;
    QTest::newRow("upwards, bottom is the maximum") << 7 << 1 << 1 << 6;
    QTest::newRow("upwards, inside") << 7 << 1 << 3 << 4;
    // -4 is clamped to 1, the nearer end of the range, before the distance to 7 is taken, which
    // gives 6.
    QTest::newRow("below the range clamps") << 7 << 1 << -4 << 6;
    QTest::newRow("above the range clamps") << 7 << 1 << 9 << 0;
    QTest::newRow("empty range") << 0 << 0 << 0 << 0;
    QTest::newRow("negative values") << -5 << -15 << -10 << 5;
    // The distance is 65535, more than a 16-bit signed number holds, so the calculation has to be
    // done in int.
    QTest::newRow("full 16-bit span") << -32768 << 32767 << 32767 << 65535;
}

void tst_VbScrollBar::positionOfValue()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, position);
    QCOMPARE(vbscroll::positionOfValue(minimum, maximum, value), position);
}

// The reverse mapping: walk from the minimum towards the maximum by the position, so position 1 in
// 8 to 1 is 7. Positions outside the span stop at its ends.
void tst_VbScrollBar::valueAtPosition_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("value");
    QTest::newRow("downwards, top") << 3 << 9 << 0 << 3;
    QTest::newRow("downwards, bottom") << 3 << 9 << 6 << 9;
    QTest::newRow("upwards, top") << 8 << 1 << 0 << 8;
    QTest::newRow("upwards, one below the top") << 8 << 1 << 1 << 7;
    QTest::newRow("upwards, bottom") << 8 << 1 << 7 << 1;
    QTest::newRow("past the bottom stays at the bottom") << 8 << 1 << 20 << 1;
    QTest::newRow("above the top stays at the top") << 8 << 1 << -3 << 8;
}

void tst_VbScrollBar::valueAtPosition()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, position);
    QFETCH(int, value);
    QCOMPARE(vbscroll::valueAtPosition(minimum, maximum, position), value);
}

void tst_VbScrollBar::mappingRoundTrips()
{
    for (const auto& [minimum, maximum] :
        { std::pair { 7, 1 }, std::pair { 0, 34 }, std::pair { -3, 3 } }) {
        QCOMPARE(vbscroll::span(minimum, maximum), std::abs(maximum - minimum));
        // Includes the span itself: a range from 7 to 1 has a span of 6 but seven positions, 0 to
        // 6.
        for (int position = 0; position <= vbscroll::span(minimum, maximum); ++position) {
            const int value = vbscroll::valueAtPosition(minimum, maximum, position);
            QCOMPARE(vbscroll::clampValue(minimum, maximum, value), value);
            QCOMPARE(vbscroll::positionOfValue(minimum, maximum, value), position);
        }
    }
}

// Qt Test runs this before each test function and each data row, so a test starts with a fresh bar
// at 1, its thumb at the bottom. The range is set before the value because setValue() clamps to
// the range in force. The bar must be on screen for the tests that send mouse events to its parts.
void tst_VbScrollBar::init()
{
    m_bar = std::make_unique<VbScrollBar>();
    m_bar->setMinimum(7);
    m_bar->setMaximum(1);
    m_bar->setValue(1);
    m_bar->resize(17, 73);
    m_bar->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_bar.get()));
}

void tst_VbScrollBar::cleanup()
{
    m_bar.reset();
}

void tst_VbScrollBar::userActions_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QStyle::SubControl>("part");
    QTest::addColumn<int>("expected");
    // The range runs from 7 down to 1, so moving the thumb up by one position raises the value by
    // one. A click on the track moves it just as far as an arrow does.
    QTest::newRow("up arrow raises the style") << 1 << QStyle::SC_ScrollBarSubLine << 2;
    QTest::newRow("down arrow lowers the style") << 4 << QStyle::SC_ScrollBarAddLine << 3;
    QTest::newRow("up arrow at the top") << 7 << QStyle::SC_ScrollBarSubLine << 7;
    QTest::newRow("down arrow at the bottom") << 1 << QStyle::SC_ScrollBarAddLine << 1;
    QTest::newRow("track above the thumb is one step up") << 1 << QStyle::SC_ScrollBarSubPage << 2;
    QTest::newRow("track below the thumb is one step down")
        << 7 << QStyle::SC_ScrollBarAddPage << 6;
}

void tst_VbScrollBar::userActions()
{
    QFETCH(int, start);
    QFETCH(QStyle::SubControl, part);
    QFETCH(int, expected);
    m_bar->setValue(start);
    // Made after the start value is set, so that setting it is not counted.
    QSignalSpy changes(m_bar.get(), &VbScrollBar::change);
    QSignalSpy scrolls(m_bar.get(), &VbScrollBar::scroll);
    clickPart(m_bar.get(), part);
    QCOMPARE(m_bar->value(), expected);
    QCOMPARE(changes.count(), expected == start ? 0 : 1);
    // At an end of the range a click changes nothing, and there would be no first signal to read.
    if (expected != start)
        QCOMPARE(changes.first().first().toInt(), expected);
    QCOMPARE(scrolls.count(), 0);
}

void tst_VbScrollBar::codeRaisesChangeOnlyForANewValue()
{
    QSignalSpy changes(m_bar.get(), &VbScrollBar::change);
    m_bar->setValue(5);
    // The same value again raises no second signal.
    m_bar->setValue(5);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toInt(), 5);
    // Clamped to 7, which still differs from 5, so this counts as the second change.
    m_bar->setValue(12);
    QCOMPARE(m_bar->value(), 7);
    QCOMPARE(changes.count(), 2);
}

void tst_VbScrollBar::rangeChangeKeepsTheValue_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("changed");
    QTest::newRow("value still inside") << 8 << 1 << 3 << false;
    // The bar stands at 3. Lowering the minimum to 2 pulls the value to 2 and raises one change;
    // the maximum stays at 1 and adds none.
    QTest::newRow("minimum passes the value") << 2 << 1 << 2 << true;
    QTest::newRow("narrower, value still inside") << 5 << 1 << 3 << false;
    // A minimum of 8 leaves 3 alone; the maximum of 4 then pushes the value up to 4.
    QTest::newRow("maximum passes the value") << 8 << 4 << 4 << true;
}

void tst_VbScrollBar::rangeChangeKeepsTheValue()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(bool, changed);
    m_bar->setValue(3);
    QSignalSpy changes(m_bar.get(), &VbScrollBar::change);
    m_bar->setMinimum(minimum);
    m_bar->setMaximum(maximum);
    QCOMPARE(m_bar->value(), value);
    QCOMPARE(changes.count(), changed ? 1 : 0);
    // The thumb must follow even when the value stays: with the minimum moved from 7 to 8, value 3
    // goes from position 4 to 5 without a change being raised.
    QCOMPARE(m_bar->scrollBar()->value(), vbscroll::positionOfValue(minimum, maximum, value));
}

void tst_VbScrollBar::thumbDragScrollsLiveAndChangesOnceAtTheEnd()
{
    QSignalSpy changes(m_bar.get(), &VbScrollBar::change);
    QSignalSpy scrolls(m_bar.get(), &VbScrollBar::scroll);
    QList<int> seen;
    dragThumbTo(m_bar.get(), 7, [&] {
        if (seen.isEmpty() || seen.last() != m_bar->value())
            seen.append(m_bar->value());
        // Runs during the drag, when change must not have been raised yet. A failure here returns
        // from the lambda, not from the test.
        QCOMPARE(changes.count(), 0);
    });
    QCOMPARE(m_bar->value(), 7);
    QCOMPARE(seen.last(), 7);
    QList<int> scrolled;
    for (const QList<QVariant>& arguments : scrolls)
        scrolled.append(arguments.first().toInt());
    // Each value passed is reported once, and the starting 1 is not among them. The parentheses
    // keep the commas in the list from splitting the macro's arguments.
    QCOMPARE(scrolled, (QList<int> { 2, 3, 4, 5, 6, 7 }));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toInt(), 7);
}

void tst_VbScrollBar::dragBackToTheStartRaisesNoChange()
{
    m_bar->setValue(4);
    QSignalSpy changes(m_bar.get(), &VbScrollBar::change);
    QScrollBar* inner = m_bar->scrollBar();
    const QPoint start = partRect(inner, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(inner, Qt::LeftButton, Qt::NoModifier, start);
    // Moves one pixel at a time, 12 in all. The thumb is 17 high on a track of 73 - 2 * 17 = 39,
    // so 22 pixels of travel cover six steps, and 12 pixels are about three of them.
    for (int y = start.y(); y > start.y() - 12; --y)
        QTest::mouseMove(inner, QPoint(start.x(), y - 1));
    // Shows that the value did move; otherwise the missing change at the end would prove nothing.
    QVERIFY(m_bar->value() > 4);
    for (int y = start.y() - 12; y < start.y(); ++y)
        QTest::mouseMove(inner, QPoint(start.x(), y + 1));
    QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, start);
    QCOMPARE(m_bar->value(), 4);
    QCOMPARE(changes.count(), 0);
}

// Without moving the mouse the test holds the thumb and sets the value from code. That must raise
// change at once and not scroll, although the slider is down.
void tst_VbScrollBar::changeByCodeDuringADragIsAChange()
{
    QSignalSpy changes(m_bar.get(), &VbScrollBar::change);
    QSignalSpy scrolls(m_bar.get(), &VbScrollBar::scroll);
    QScrollBar* inner = m_bar->scrollBar();
    QTest::mousePress(inner, Qt::LeftButton, Qt::NoModifier,
        partRect(inner, QStyle::SC_ScrollBarSlider).center());
    // Makes sure the press hit the thumb, since elsewhere on the bar it would not start a drag.
    QVERIFY(inner->isSliderDown());
    m_bar->setValue(5);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(scrolls.count(), 0);
    QTest::mouseRelease(inner, Qt::LeftButton);
}

// The keys go by the thumb's direction too: Up takes 3 to 4, and Page Down moves a single step
// back to 3.
void tst_VbScrollBar::keysMoveTheValue()
{
    m_bar->setValue(3);
    QSignalSpy changes(m_bar.get(), &VbScrollBar::change);
    QTest::keyClick(m_bar->scrollBar(), Qt::Key_Up);
    QCOMPARE(m_bar->value(), 4);
    QTest::keyClick(m_bar->scrollBar(), Qt::Key_PageDown);
    QCOMPARE(m_bar->value(), 3);
    QCOMPARE(changes.count(), 2);
}

void tst_VbScrollBar::thumbIsSquare()
{
    const QRect thumb = partRect(m_bar->scrollBar(), QStyle::SC_ScrollBarSlider);
    QCOMPARE(thumb.height(), m_bar->scrollBar()->width());
}

void tst_VbScrollBar::barFillsItsWholeBox_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("selector at 96 dpi") << QSize(17, 73);
    QTest::newRow("selector at 120 dpi") << QSize(21, 91);
    QTest::newRow("selector at 192 dpi") << QSize(34, 146);
    QTest::newRow("page bar at 96 dpi") << QSize(17, 315);
}

// Arrows, track and thumb span the whole width the twips give the control,
// the arrows and the thumb as squares, and a press in the rightmost column
// works as anywhere else.
void tst_VbScrollBar::barFillsItsWholeBox()
{
    QFETCH(QSize, size);
    m_bar->resize(size);
    QScrollBar* inner = m_bar->scrollBar();
    QCOMPARE(inner->geometry(), QRect(QPoint(0, 0), size));
    const int width = size.width();
    QCOMPARE(partRect(inner, QStyle::SC_ScrollBarSubLine), QRect(0, 0, width, width));
    QCOMPARE(partRect(inner, QStyle::SC_ScrollBarAddLine),
        QRect(0, size.height() - width, width, width));
    QCOMPARE(partRect(inner, QStyle::SC_ScrollBarGroove),
        QRect(0, width, width, size.height() - 2 * width));
    QCOMPARE(partRect(inner, QStyle::SC_ScrollBarSlider).width(), width);

    QSignalSpy changes(m_bar.get(), &VbScrollBar::change);
    // Halfway down the up arrow, in the bar's last column. From the 1 set by init() this gives 2,
    // and the same column in the down arrow brings it back to 1.
    QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier, QPoint(width - 1, width / 2));
    QCOMPARE(m_bar->value(), 2);
    QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier,
        QPoint(width - 1, size.height() - 1 - width / 2));
    QCOMPARE(m_bar->value(), 1);
    QCOMPARE(changes.count(), 2);
}

// The expected numbers fit (lighter + 0.05) / (darker + 0.05) on relative luminance: white on
// black is 1.05 / 0.05 = 21, and pure red, with 0.2126, gives 0.2626 / 0.05 = 5.25.
void tst_VbScrollBar::contrastRatio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("the same grey") << QColor(128, 128, 128) << QColor(128, 128, 128) << 1.0;
    QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("white on mid grey") << QColor(Qt::white) << QColor(118, 118, 118) << 4.54;
    QTest::newRow("pure red on black") << QColor(Qt::red) << QColor(Qt::black) << 5.25;
}

void tst_VbScrollBar::contrastRatio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The ratios in the table are rounded to two decimals, hence the tolerance.
    QVERIFY2(std::abs(vbscroll::contrastRatio(a, b) - ratio) < 0.01,
        qPrintable(QString::number(vbscroll::contrastRatio(a, b))));
}

void tst_VbScrollBar::trackSetsTheThumbApart_data()
{
    QTest::addColumn<QColor>("button");
    QTest::addColumn<QColor>("expected");
    // A palette made from one button colour derives its shades from it: mid
    // at 2/3 of it, dark at 1/2, shadow black, light at 3/2 (at most white).
    QTest::newRow("light scheme: mid is too close, dark is enough")
        << QColor(239, 239, 239) << QColor(239, 239, 239).darker(200);
    QTest::newRow("white buttons: dark")
        << QColor(255, 255, 255) << QColor(255, 255, 255).darker(200);
    // Dark comes to about 2.95 here, just short of 3, so the choice moves on to shadow.
    QTest::newRow("mid grey buttons: only shadow is enough")
        << QColor(150, 150, 150) << QColor(Qt::black);
    // Even black reaches only about 1.4 against this button.
    QTest::newRow("dark scheme: none is enough, black differs most")
        << QColor(40, 40, 40) << QColor(Qt::black);
}

void tst_VbScrollBar::trackSetsTheThumbApart()
{
    QFETCH(QColor, button);
    QFETCH(QColor, expected);
    const QPalette palette(button);
    const QColor track = vbscroll::trackColour(palette);
    QCOMPARE(track, expected);
    // Asks for a ratio of 3 just where the palette's shadow can give it, which leaves out the dark
    // scheme row.
    if (vbscroll::contrastRatio(button, palette.color(QPalette::Shadow)) >= 3.0)
        QVERIFY(vbscroll::contrastRatio(button, track) >= 3.0);
}

void tst_VbScrollBar::takesTheFocusAndCarriesItsName()
{
    QCOMPARE(m_bar->scrollBar()->focusPolicy(), Qt::StrongFocus);
    // Giving the focus to the box hands it to the inner bar, which is the one that handles the
    // keys.
    QCOMPARE(m_bar->focusProxy(), m_bar->scrollBar());
    m_bar->setAccessibleName(QStringLiteral("Red from"));
    // Heard once: the box around the scroll bar has no name of its own.
    QCOMPARE(m_bar->accessibleName(), QString());
    QCOMPARE(m_bar->scrollBar()->accessibleName(), QStringLiteral("Red from"));
}

QTEST_MAIN(tst_VbScrollBar)
#include "tst_vbscrollbar.moc"
