/*
 * Drives the catalog window with mouse, key and wheel events like a user's, then checks its public
 * state, its controls and the pictures it paints. Each test gets a fresh window from init(), sets
 * the six range selectors, generates thumbnails and compares their tags, places or images with
 * values worked out by hand or by the painter. The window is a single instance and the picked
 * serial is a global, so both are reset around each test. Progress windows are deleted late and
 * have to be flushed before they can be counted. Positions are in twips, with rows of ten
 * thumbnails.
 */
#include "app/dummymodule.h"
#include "engine/modpaintpellumara.h"
#include "platform/picturebox.h"
#include "platform/vbscrollbar.h"
#include "support/controls.h"
#include "support/modaldialogs.h"
#include "support/queuedinput.h"
#include "support/scrollbartesting.h"
#include "support/surfacefixtures.h"
#include "ui/catalog/combinations.h"
#include "ui/catalog/frmcatalog.h"
#include "ui/progress/frmprogress.h"
#include "ui/progress/progressbar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace scrollbartesting;
using testsupport::arrayMemberCount;
using testsupport::control;
using testsupport::messageBoxDuring;
using testsupport::MessageBoxSeen;

// One user action on a range selector.
struct SelectorStep
{
    enum Kind { ArrowsTo, UpArrow, DownArrow, TrackAboveThumb, DragTo, KeyUp };
    // Index of the scl control, 1 to 6: 1 to 3 are the FROM selectors for red, green and blue, 4
    // to 6 the TO selectors in the same order.
    int k;
    Kind kind;
    // Target style, read for ArrowsTo and DragTo; the other kinds act once and leave it at 0.
    int value = 0;
};
// Lets a QTest data column carry lists of steps, which QFETCH looks up by their meta type.
Q_DECLARE_METATYPE(SelectorStep)
using SelectorSteps = QList<SelectorStep>;

// QTest runs each private slot as a test, with init() before it and cleanup() after it. A slot
// named like a test plus "_data" is not a test itself: it supplies rows, and the test runs once
// per row, again with a fresh window for each.
class tst_frmCatalog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Start-up.
    void startsWithLettersAndStyleOne();
    void startsWithTheFocusOnGenerate();
    void windowIsFixedWithoutMaximize();
    void tabOrder();
    void showAtStartCentresTheOneWindow();
    void generateAtStartGivesOneBlackThumbnail();

    // Range selectors.
    void fromToRule_data();
    void fromToRule();
    void thumbDragFollowsLive();

    // Layout.
    void thumbnailPlaces_data();
    void thumbnailPlaces();
    void pagingMovesRows();
    void pageThumbDragFollowsLive();
    void wheelOverThePaneScrollsRows_data();
    void wheelOverThePaneScrollsRows();
    void unloadStartsAgainAtTheTop();
    void unloadWithoutThumbnailsResetsThePaging();
    void controlGeometry_data();
    void controlGeometry();

    // Generation.
    void generationOrder_data();
    void generationOrder();
    void fullRanges();
    void generatingTwiceDoubles();
    void thumbnailsShowThePaintersPictures();
    void progressWindowEndsFull();
    void gridLimitRefusesAndSaysWhy();
    void queuedGeneratesRunOneAfterTheOther();
    void generationMeetingTheLimitStopsThere();

    // Select mode and picking.
    void selectToggle();
    void pickingReportsTheThumbnail_data();
    void pickingReportsTheThumbnail();
    void selectModePicksAndOpensTheSizeDialog();
    void selectModeWithoutOpenerOpensNothing();

    void accessibleNames_data();
    void accessibleNames();

private:
    void setSelectors(const QList<int>& values);
    void generate(const QList<int>& values);
    QStringList tags() const;

    // The window under test. It is the same object that frmCatalog::instance() hands out, but the
    // tests delete it, so after any delete or close the pointer must be cleared or fetched again.
    frmCatalog* m_catalog = nullptr;
};

namespace {

// Selector lists hold the three FROM values first, then the three TO values, each in the order
// red, green, blue. Entry k - 1 belongs to control scl(k).
const QList<int> startValues { 1, 1, 1, 1, 1, 1 };
const QList<int> fullRangeSelectors { 1, 1, 1, 7, 7, 7 };

// Finds progress windows through the application's top-level widgets, which include hidden ones. A
// window that has closed but still waits for its deletion is therefore counted until
// deletePendingWindows() runs.
QList<frmProgress*> progressWindows()
{
    QList<frmProgress*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<frmProgress*>(widget))
            windows.append(progress);
    return windows;
}

// Carries out every deleteLater() at once. Such deletions otherwise wait until control returns to
// the event loop, which does not happen between the statements of a test, so counts of windows
// would still include dead ones.
void deletePendingWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Flushes leftovers first, because a failed check in cleanup() returns before its own flush. The
// scale is fixed at 15 twips per pixel, which is 1440 twips per inch at 96 dpi, so the expected
// pixels do not depend on the screen. Waiting for exposure makes sure the window is really on
// screen before events are sent to it.
void tst_frmCatalog::init()
{
    deletePendingWindows();
    DummyModule::SelectedSerial.clear();
    m_catalog = frmCatalog::instance();
    m_catalog->setTwipScale(TwipScale(15.0, 15.0));
    m_catalog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_catalog));
}

// Deleting the window must also clear the single instance; otherwise the next init() would be
// handed a dead or used window. Deleting a null pointer is harmless, so a test that stopped
// between its own delete and a new instance() still ends properly.
void tst_frmCatalog::cleanup()
{
    delete m_catalog;
    m_catalog = nullptr;
    QVERIFY(!frmCatalog::isLoaded());
    deletePendingWindows();
}

// Sets FROM and TO of each channel by arrow clicks; TO first, so that a
// FROM never passes its TO on the way.
void tst_frmCatalog::setSelectors(const QList<int>& values)
{
    // The order works because a fresh window has every selector at 1, so each one only has to
    // rise. For { 6, 7, 1, 7, 7, 3 } the TOs go to 7, 7 and 3, and the FROMs can then climb to 6,
    // 7 and 1 without touching them.
    for (int k : { 4, 5, 6, 1, 2, 3 })
        clickArrowsTo(control<VbScrollBar>(m_catalog, "scl", k), values[k - 1]);
    // Checked after all six are set, since moving one selector can move its partner; a value that
    // was right when set could have changed since.
    for (int k = 1; k <= 6; ++k)
        QCOMPARE(control<VbScrollBar>(m_catalog, "scl", k)->value(), values[k - 1]);
}

// Expects selectors still at their start values, as setSelectors() does. The callers read
// thumbnails straight after this returns, so they rely on the click finishing the whole
// generation.
void tst_frmCatalog::generate(const QList<int>& values)
{
    setSelectors(values);
    QTest::mouseClick(control<QPushButton>(m_catalog, "cmdGenerate"), Qt::LeftButton);
}

// Starts at 1, because member 0 of picStyle is the hidden template and not a thumbnail. After a
// generation each tag holds the three-digit serial, so the list shows both which combinations were
// made and in which order.
QStringList tst_frmCatalog::tags() const
{
    QStringList result;
    for (int k = 1; k <= m_catalog->PictureCount; ++k)
        result.append(control<PictureBox>(m_catalog, "picStyle", k)->tag());
    return result;
}

// The selectors have their range reversed, with minimum 7 and maximum 1, so that the top of the
// track means style 7. The Qt scroll bar inside counts downwards on the screen, which is why style
// 1 sits at its maximum. The template lies one column of 920 twips left of the first thumbnail: 65
// - 920 = -855.
void tst_frmCatalog::startsWithLettersAndStyleOne()
{
    const QStringList letters { "R", "G", "B", "R", "G", "B" };
    for (int k = 1; k <= 6; ++k) {
        QCOMPARE(control<QLabel>(m_catalog, "lbl", k)->text(), letters[k - 1]);
        QCOMPARE(control<VbScrollBar>(m_catalog, "scl", k)->value(), 1);
        QCOMPARE(control<VbScrollBar>(m_catalog, "scl", k)->minimum(), 7);
        QCOMPARE(control<VbScrollBar>(m_catalog, "scl", k)->maximum(), 1);
        // Style 1 is at the bottom of the track.
        QCOMPARE(control<VbScrollBar>(m_catalog, "scl", k)->scrollBar()->value(),
            control<VbScrollBar>(m_catalog, "scl", k)->scrollBar()->maximum());
    }
    QCOMPARE(m_catalog->PictureCount, std::int16_t { 0 });
    QCOMPARE(m_catalog->SelectMode, std::int16_t { 0 });
    QCOMPARE(arrayMemberCount(*m_catalog, "picStyle"), 1);
    QCOMPARE(control<PictureBox>(m_catalog, "picStyle", 0)->tag(), QStringLiteral("Anchor"));
    QVERIFY(control<PictureBox>(m_catalog, "picStyle", 0)->isHidden());
    QCOMPARE(m_catalog->thumbnailTwips(0), QRect(-855, 150, 855, 735));
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->minimum(), 0);
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->maximum(), 0);
    QVERIFY(!control<QPushButton>(m_catalog, "Select")->isChecked());
}

void tst_frmCatalog::startsWithTheFocusOnGenerate()
{
    m_catalog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_catalog));
    QCOMPARE(QApplication::focusWidget(), control<QPushButton>(m_catalog, "cmdGenerate"));
}

// Equal minimum and maximum sizes are what keep the user from resizing the window; the missing
// maximize hint takes away the other way to change its size.
void tst_frmCatalog::windowIsFixedWithoutMaximize()
{
    QCOMPARE(m_catalog->windowTitle(), QStringLiteral("Pellumara Generator"));
    QCOMPARE(m_catalog->size(), QSize(639, 475));
    QCOMPARE(m_catalog->minimumSize(), m_catalog->maximumSize());
    const Qt::WindowFlags flags = m_catalog->windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!m_catalog->windowIcon().pixmap(32, 32).isNull());
}

// Focus starts on Generate, the last control in the order, so the first Tab wraps round to Unload
// Pictures and the tenth comes back to Generate. For the VbScrollBar controls the widget that
// takes the focus is the QScrollBar inside, so that one is expected.
void tst_frmCatalog::tabOrder()
{
    m_catalog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_catalog));
    QList<QWidget*> expected { control<QPushButton>(m_catalog, "cmdUnload"),
        control<QPushButton>(m_catalog, "Select"),
        control<VbScrollBar>(m_catalog, "sclPage")->scrollBar() };
    for (int k = 1; k <= 6; ++k)
        expected.append(control<VbScrollBar>(m_catalog, "scl", k)->scrollBar());
    expected.append(control<QPushButton>(m_catalog, "cmdGenerate"));
    QList<QWidget*> visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    QCOMPARE(visited, expected);
}

// Removes the window made by init() first, so that showAtStart() has to load one itself. One pixel
// of tolerance is allowed because QRect::center() rounds to whole pixels when a side has an even
// length.
void tst_frmCatalog::showAtStartCentresTheOneWindow()
{
    delete m_catalog;
    m_catalog = nullptr;
    QVERIFY(!frmCatalog::isLoaded());
    frmCatalog::showAtStart();
    QVERIFY(frmCatalog::isLoaded());
    m_catalog = frmCatalog::instance();
    QCOMPARE(frmCatalog::instance(), m_catalog);
    QVERIFY(m_catalog->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(std::abs(m_catalog->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(std::abs(m_catalog->geometry().center().y() - screen.center().y()) <= 1);

    // Closing unloads it; the next reference loads a fresh window.
    m_catalog->close();
    // Carries out any deletion that closing left pending, so that isLoaded() can be tested. The
    // old m_catalog must not be used from here on; the next lines replace it with the new
    // instance, which cleanup() then deletes.
    deletePendingWindows();
    QVERIFY(!frmCatalog::isLoaded());
    m_catalog = frmCatalog::instance();
    m_catalog->setTwipScale(TwipScale(15.0, 15.0));
}

// With every selector at 1 each channel has a range of one style, so 1 x 1 x 1 gives the single
// combination 111, whose picture is black at every point. One thumbnail fits in the first row, so
// paging stays at 0.
void tst_frmCatalog::generateAtStartGivesOneBlackThumbnail()
{
    QTest::mouseClick(control<QPushButton>(m_catalog, "cmdGenerate"), Qt::LeftButton);
    QCOMPARE(m_catalog->PictureCount, std::int16_t { 1 });
    QCOMPARE(tags(), QStringList { "111" });
    const QImage& image = control<PictureBox>(m_catalog, "picStyle", 1)->image();
    QCOMPARE(image.size(), QSize(53, 45));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), qRgb(0, 0, 0));
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->maximum(), 0);
}

// Each row lists the steps, then the six selector values and the six label texts they must lead
// to. A label starts with its channel's letter and shows the style number once its selector has
// changed, including a change made by the partner selector.
void tst_frmCatalog::fromToRule_data()
{
    QTest::addColumn<SelectorSteps>("steps");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QStringList>("labels");
    using S = SelectorStep;
    // Green FROM passes 2 on its way to 5 and takes green TO along, so both end at 5 and both
    // labels change from the letter to the number.
    QTest::newRow("green FROM dragged to 5 while green TO is 2")
        << SelectorSteps { { 5, S::ArrowsTo, 2 }, { 2, S::DragTo, 5 } }
        << QList<int> { 1, 5, 1, 1, 5, 1 } << QStringList { "R", "5", "B", "R", "5", "B" };
    // Red FROM and TO both stand at 3. The arrow asks TO for 2, which is below FROM, so TO is put
    // back to 3.
    QTest::newRow("down arrow on a TO equal to its FROM")
        << SelectorSteps { { 1, S::ArrowsTo, 3 }, { 4, S::DownArrow } }
        << QList<int> { 3, 1, 1, 3, 1, 1 } << QStringList { "3", "G", "B", "3", "G", "B" };
    QTest::newRow("lowering a FROM never moves its TO")
        << SelectorSteps { { 5, S::ArrowsTo, 6 }, { 2, S::ArrowsTo, 5 }, { 2, S::ArrowsTo, 2 } }
        << QList<int> { 1, 2, 1, 1, 6, 1 } << QStringList { "R", "2", "B", "R", "6", "B" };
    // Blue TO stays at 3 until FROM is clicked to 4; from there each click lifts both, up to 6.
    QTest::newRow("raising a FROM past its TO lifts the TO")
        << SelectorSteps { { 6, S::ArrowsTo, 3 }, { 3, S::ArrowsTo, 6 } }
        << QList<int> { 1, 1, 6, 1, 1, 6 } << QStringList { "R", "G", "6", "R", "G", "6" };
    QTest::newRow("a TO dragged below its FROM goes back")
        << SelectorSteps { { 1, S::ArrowsTo, 4 }, { 4, S::DragTo, 1 } }
        << QList<int> { 4, 1, 1, 4, 1, 1 } << QStringList { "4", "G", "B", "4", "G", "B" };
    // A click in the track moves by a single style, like an arrow. Blue TO was still at 1, so it
    // follows blue FROM to 2.
    QTest::newRow("track above the thumb raises by one")
        << SelectorSteps { { 3, S::TrackAboveThumb } } << QList<int> { 1, 1, 2, 1, 1, 2 }
        << QStringList { "R", "G", "2", "R", "G", "2" };
    QTest::newRow("up arrow at style 7 stays")
        << SelectorSteps { { 4, S::ArrowsTo, 7 }, { 4, S::UpArrow } }
        << QList<int> { 1, 1, 1, 7, 1, 1 } << QStringList { "R", "G", "B", "7", "G", "B" };
    // Style 1 is the end of the range, so nothing changes and the label keeps its letter instead
    // of turning into "1".
    QTest::newRow("down arrow at style 1 keeps the letter")
        << SelectorSteps { { 2, S::DownArrow } } << QList<int> { 1, 1, 1, 1, 1, 1 }
        << QStringList { "R", "G", "B", "R", "G", "B" };
    QTest::newRow("up key on a focused selector")
        << SelectorSteps { { 1, S::KeyUp } } << QList<int> { 2, 1, 1, 2, 1, 1 }
        << QStringList { "2", "G", "B", "2", "G", "B" };
}

// Plays the steps in order on one window, then checks all six selectors and labels and not just
// the one touched, so a step that disturbs another channel also fails.
void tst_frmCatalog::fromToRule()
{
    QFETCH(SelectorSteps, steps);
    QFETCH(QList<int>, values);
    QFETCH(QStringList, labels);
    for (const SelectorStep& step : steps) {
        VbScrollBar* bar = control<VbScrollBar>(m_catalog, "scl", step.k);
        switch (step.kind) {
        case SelectorStep::ArrowsTo:
            clickArrowsTo(bar, step.value);
            break;
        case SelectorStep::UpArrow:
            clickUpArrow(bar);
            break;
        case SelectorStep::DownArrow:
            clickDownArrow(bar);
            break;
        case SelectorStep::TrackAboveThumb:
            clickTrackAboveThumb(bar);
            break;
        case SelectorStep::DragTo:
            dragThumbTo(bar, step.value);
            break;
        case SelectorStep::KeyUp:
            bar->scrollBar()->setFocus();
            QTest::keyClick(bar->scrollBar(), Qt::Key_Up);
            break;
        }
    }
    for (int k = 1; k <= 6; ++k) {
        QCOMPARE(control<VbScrollBar>(m_catalog, "scl", k)->value(), values[k - 1]);
        QCOMPARE(control<QLabel>(m_catalog, "lbl", k)->text(), labels[k - 1]);
    }
}

void tst_frmCatalog::thumbDragFollowsLive()
{
    VbScrollBar* redTo = control<VbScrollBar>(m_catalog, "scl", 4);
    QList<int> seenWhileHeld;
    // Runs while the mouse button is still held. At style 1 the label still shows its letter, so
    // the text is compared only once the value has left 1. A failed check returns from the lambda
    // alone, but QTest still counts the test as failed.
    dragThumbTo(redTo, 7, [&] {
        QVERIFY(redTo->scrollBar()->isSliderDown());
        if (redTo->value() != 1)
            QCOMPARE(control<QLabel>(m_catalog, "lbl", 4)->text(), QString::number(redTo->value()));
        if (seenWhileHeld.isEmpty() || seenWhileHeld.last() != redTo->value())
            seenWhileHeld.append(redTo->value());
    });
    // Repeated values were dropped while collecting, so this list proves that the drag passed
    // through each style once, without skipping one or falling back.
    QCOMPARE(seenWhileHeld, (QList<int> { 1, 2, 3, 4, 5, 6, 7 }));
    QCOMPARE(control<QLabel>(m_catalog, "lbl", 4)->text(), QStringLiteral("7"));
}

// Ten thumbnails make a row; columns are 920 twips apart and rows 800. Thumbnail 343 has index 342
// from zero, which is column 2 and row 34: 65 + 2 * 920 = 1905 and 150 + 34 * 800 = 27350.
void tst_frmCatalog::thumbnailPlaces_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QPoint>("twips");
    QTest::newRow("thumbnail 1") << 1 << QPoint(65, 150);
    QTest::newRow("thumbnail 2") << 2 << QPoint(985, 150);
    QTest::newRow("thumbnail 10") << 10 << QPoint(8345, 150);
    QTest::newRow("thumbnail 11") << 11 << QPoint(65, 950);
    QTest::newRow("thumbnail 343") << 343 << QPoint(1905, 27350);
}

// Loads thumbnails directly, without generating, so the tag is still "Anchor" like the template's;
// the serial comes with generation. The 855 by 735 twips are 57 by 49 pixels, and a border of two
// pixels on each side leaves 53 by 45 to draw on.
void tst_frmCatalog::thumbnailPlaces()
{
    QFETCH(int, index);
    QFETCH(QPoint, twips);
    for (int i = 0; i < index; ++i)
        QVERIFY(m_catalog->Load_Next_PictureBox());
    QCOMPARE(m_catalog->PictureCount, static_cast<std::int16_t>(index));
    const QRect place = m_catalog->thumbnailTwips(index);
    QCOMPARE(place, QRect(twips, QSize(855, 735)));
    PictureBox* thumbnail = control<PictureBox>(m_catalog, "picStyle", index);
    QCOMPARE(thumbnail->parentWidget(), control<ThumbnailPane>(m_catalog, "Frame1"));
    QCOMPARE(thumbnail->geometry(), TwipScale(15.0, 15.0).toPixels(place));
    QCOMPARE(thumbnail->size(), QSize(57, 49));
    QCOMPARE(thumbnail->drawingArea().size(), QSize(53, 45));
    QVERIFY(thumbnail->isVisible());
    QCOMPARE(thumbnail->tag(), QStringLiteral("Anchor"));
}

void tst_frmCatalog::pagingMovesRows()
{
    // Red 1, green 1 to 5, blue 1 to 5: 25 thumbnails in three rows.
    generate({ 1, 1, 1, 1, 5, 5 });
    QCOMPARE(m_catalog->PictureCount, std::int16_t { 25 });
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->maximum(), 2);
    // One page step scrolls by one row, not by a screenful: the tops move up by 800 twips, so row
    // one goes from 150 to -650 and row two takes its place at 150.
    clickDownArrow(control<VbScrollBar>(m_catalog, "sclPage"));
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->value(), 1);
    for (int k = 1; k <= 10; ++k)
        QCOMPARE(m_catalog->thumbnailTwips(k).top(), -650);
    for (int k = 11; k <= 20; ++k)
        QCOMPARE(m_catalog->thumbnailTwips(k).top(), 150);
    QCOMPARE(m_catalog->thumbnailTwips(21).top(), 950);
    QCOMPARE(m_catalog->thumbnailTwips(11).left(), 65);
    QCOMPARE(control<PictureBox>(m_catalog, "picStyle", 11)->geometry().topLeft(), QPoint(4, 10));
    // -650 twips divided by 15 is -43.3, rounded to -43; the first row is partly above the frame
    // but still exists.
    QCOMPARE(control<PictureBox>(m_catalog, "picStyle", 1)->geometry().top(), -43);

    // A thumbnail added while scrolled lines up with the scrolled rows.
    QVERIFY(m_catalog->Load_Next_PictureBox());
    // Thumbnail 26 is the sixth of the third row: left 65 + 5 * 920 = 4665, top 150 + 2 * 800 -
    // 800 = 950. Without taking the scroll position into account it would land one row too low, at
    // 1750.
    QCOMPARE(m_catalog->thumbnailTwips(26).topLeft(), QPoint(4665, 950));
}

// Checks the thumbnails inside the drag, with the thumb still down. Checking only after the
// release would also pass if the rows moved just once at the end.
void tst_frmCatalog::pageThumbDragFollowsLive()
{
    generate({ 1, 1, 1, 1, 5, 5 });
    bool movedWhileHeld = false;
    dragThumbTo(control<VbScrollBar>(m_catalog, "sclPage"), 1, [&] {
        if (control<VbScrollBar>(m_catalog, "sclPage")->value() == 1
            && control<VbScrollBar>(m_catalog, "sclPage")->scrollBar()->isSliderDown())
            movedWhileHeld = m_catalog->thumbnailTwips(11).top() == 150;
    });
    QVERIFY(movedWhileHeld);
    QCOMPARE(m_catalog->thumbnailTwips(1).top(), -650);
}

// A notch is 120 units and moves one row, and smaller steps are added up: four of -40 make -160,
// which is one row with 40 left over. Touchpad rows count pixels instead, so -30 and -23 reach the
// 53 of a row, while -30 and -22 stop one short. With 25 thumbnails the last page is 2, where
// further turning has no effect.
void tst_frmCatalog::wheelOverThePaneScrollsRows_data()
{
    QTest::addColumn<bool>("touchpad");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("page");
    QTest::newRow("a notch towards the user") << false << QList { -120 } << 1;
    QTest::newRow("two notches, then one back") << false << QList { -120, -120, 120 } << 1;
    QTest::newRow("past the last row stays at the last")
        << false << QList { -120, -120, -120, -120 } << 2;
    QTest::newRow("away from the user at the top stays at the top") << false << QList { 120 } << 0;
    QTest::newRow("fine steps add up to a row") << false << QList { -40, -40, -40, -40 } << 1;
    QTest::newRow("touchpad pixels of one row") << true << QList { -30, -23 } << 1;
    QTest::newRow("touchpad pixels short of a row") << true << QList { -30, -22 } << 0;
}

// Rows of 800 twips are 53 pixels at 96 dpi. The events go to the frame
// between two thumbnails; over a thumbnail the window system's events reach
// the frame too (the test on a real X server turns the wheel there).
void tst_frmCatalog::wheelOverThePaneScrollsRows()
{
    QFETCH(bool, touchpad);
    QFETCH(QList<int>, deltas);
    QFETCH(int, page);
    generate({ 1, 1, 1, 1, 5, 5 });
    QWidget* frame = control<ThumbnailPane>(m_catalog, "Frame1");
    // Thumbnail 1 covers x from 4 to 60 and thumbnail 2 starts further right, so x = 61 hits the
    // frame itself. The check below makes sure of it, since an event sent over a child would not
    // match what this test means to exercise.
    const QPoint between(61, 30);
    QVERIFY(frame->childAt(between) == nullptr);
    QSignalSpy changes(control<VbScrollBar>(m_catalog, "sclPage"), &VbScrollBar::change);
    for (const int delta : deltas) {
        const QPoint step(0, delta);
        // QWheelEvent takes the pixel delta before the angle delta. A touchpad row fills the first
        // and a mouse row the second; the unused one stays null, so the window has to choose by
        // what the event carries.
        QWheelEvent wheel(between, frame->mapToGlobal(between), touchpad ? step : QPoint(),
            touchpad ? QPoint() : step, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(frame, &wheel);
    }
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->value(), page);
    QCOMPARE(m_catalog->thumbnailTwips(11).top(), 950 - 800 * page);
    // The change signal must come when the page moved and stay away when it did not, as with a
    // turn at the top or a movement short of a row.
    QCOMPARE(changes.isEmpty(), page == 0);
}

// Unloads while scrolled down by a row, the case where a leftover offset would show. The count of
// children proves that the thumbnail widgets are gone at once and not just dropped from the
// control array. The next thumbnail must start at 65, 150 again.
void tst_frmCatalog::unloadStartsAgainAtTheTop()
{
    generate({ 1, 1, 1, 1, 5, 5 });
    clickDownArrow(control<VbScrollBar>(m_catalog, "sclPage"));
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->value(), 1);
    QTest::mouseClick(control<QPushButton>(m_catalog, "cmdUnload"), Qt::LeftButton);
    QCOMPARE(m_catalog->PictureCount, std::int16_t { 0 });
    QCOMPARE(arrayMemberCount(*m_catalog, "picStyle"), 1);
    QCOMPARE(control<ThumbnailPane>(m_catalog, "Frame1")->findChildren<PictureBox*>().size(), 1);
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->value(), 0);
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->maximum(), 0);
    QCOMPARE(m_catalog->thumbnailTwips(0), QRect(-855, 150, 855, 735));
    QVERIFY(m_catalog->Load_Next_PictureBox());
    QCOMPARE(m_catalog->thumbnailTwips(1).topLeft(), QPoint(65, 150));
}

// With nothing loaded there is nothing to remove, and the template, the one remaining member, must
// survive because new thumbnails need it.
void tst_frmCatalog::unloadWithoutThumbnailsResetsThePaging()
{
    QTest::mouseClick(control<QPushButton>(m_catalog, "cmdUnload"), Qt::LeftButton);
    QCOMPARE(m_catalog->PictureCount, std::int16_t { 0 });
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->value(), 0);
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->maximum(), 0);
    QCOMPARE(arrayMemberCount(*m_catalog, "picStyle"), 1);
}

// Rows give 15 twips per pixel for 96 dpi and 12 for 120 dpi. Generate's left edge is 376 * 15 =
// 5640 twips, which is 470 pixels at 12. Results are rounded to whole pixels: the template's width
// of 855 / 12 = 71.25 becomes 71, and its top of 150 / 12 = 12.5 becomes 12.
void tst_frmCatalog::controlGeometry_data()
{
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    QTest::newRow("96 dpi: Frame1") << 15.0 << "Frame1" << QRect(0, -5, 637, 330);
    QTest::newRow("96 dpi: sclPage") << 15.0 << "sclPage" << QRect(616, 8, 17, 315);
    QTest::newRow("96 dpi: template") << 15.0 << "picStyle(0)" << QRect(-57, 10, 57, 49);
    QTest::newRow("96 dpi: red FROM") << 15.0 << "scl(1)" << QRect(24, 376, 17, 73);
    QTest::newRow("96 dpi: blue TO") << 15.0 << "scl(6)" << QRect(328, 376, 17, 73);
    QTest::newRow("96 dpi: red TO label") << 15.0 << "lbl(4)" << QRect(264, 352, 17, 25);
    QTest::newRow("96 dpi: FROM") << 15.0 << "Label2" << QRect(120, 368, 33, 17);
    QTest::newRow("96 dpi: TO") << 15.0 << "Label3" << QRect(232, 368, 17, 17);
    QTest::newRow("96 dpi: RANGE") << 15.0 << "Label1" << QRect(120, 408, 129, 25);
    QTest::newRow("96 dpi: Select") << 15.0 << "Select" << QRect(376, 336, 249, 57);
    QTest::newRow("96 dpi: Generate") << 15.0 << "cmdGenerate" << QRect(376, 400, 121, 65);
    QTest::newRow("96 dpi: Unload Pictures") << 15.0 << "cmdUnload" << QRect(504, 400, 121, 65);
    QTest::newRow("120 dpi: Generate") << 12.0 << "cmdGenerate" << QRect(470, 500, 151, 81);
    QTest::newRow("120 dpi: red FROM") << 12.0 << "scl(1)" << QRect(30, 470, 21, 91);
    QTest::newRow("120 dpi: Frame1") << 12.0 << "Frame1" << QRect(0, -6, 796, 412);
    QTest::newRow("120 dpi: template") << 12.0 << "picStyle(0)" << QRect(-71, 12, 71, 61);
}

// Changes the scale on a window already shown, so the controls and the window itself have to be
// laid out again. Names such as "scl(1)" address one member of a control array.
void tst_frmCatalog::controlGeometry()
{
    QFETCH(double, twipsPerPixel);
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    m_catalog->setTwipScale(TwipScale(twipsPerPixel, twipsPerPixel));
    QWidget* widget = control<QWidget>(m_catalog, name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->geometry(), pixels);
    // A scroll bar draws and takes the mouse over its whole place.
    if (const auto* bar = qobject_cast<VbScrollBar*>(widget))
        QCOMPARE(bar->scrollBar()->geometry(), QRect(QPoint(0, 0), pixels.size()));
    const QSize client = twipsPerPixel == 15.0 ? QSize(639, 475) : QSize(799, 594);
    QCOMPARE(m_catalog->size(), client);
}

// Red is the slowest digit and blue the fastest, as in nested loops. Red 1 to 2, green 3 and blue
// 5 to 6 run through both blues for red 1 before red 2 starts: 135, 136, 235, 236.
void tst_frmCatalog::generationOrder_data()
{
    QTest::addColumn<QList<int>>("selectors");
    QTest::addColumn<QStringList>("serials");
    QTest::newRow("start values") << startValues << QStringList { "111" };
    QTest::newRow("red 1-2, green 3-3, blue 5-6")
        << QList<int> { 1, 3, 5, 2, 3, 6 } << QStringList { "135", "136", "235", "236" };
    QTest::newRow("blue is the fastest digit") << QList<int> { 6, 7, 1, 7, 7,
        3 } << QStringList { "671", "672", "673", "771", "772", "773" };
    QTest::newRow("red TO 3, blue FROM 7")
        << QList<int> { 1, 1, 7, 3, 1, 7 } << QStringList { "117", "217", "317" };
}

// The last page is the number of thumbnails divided by ten, rounded down. Every row here makes
// fewer than ten, so it expects 0; fullRanges() and pagingMovesRows() cover larger numbers.
void tst_frmCatalog::generationOrder()
{
    QFETCH(QList<int>, selectors);
    QFETCH(QStringList, serials);
    generate(selectors);
    QCOMPARE(tags(), serials);
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->maximum(),
        static_cast<int>(serials.size() / 10));
}

// Seven styles in three channels give 7 * 7 * 7 = 343 combinations, and their order must match
// allCombinations(). Page 34 brings the last row to the top, since pages count from 0.
void tst_frmCatalog::fullRanges()
{
    generate(fullRangeSelectors);
    QCOMPARE(m_catalog->PictureCount, std::int16_t { 343 });
    QStringList expected;
    for (const Combination& combination : allCombinations())
        expected.append(combination.serial());
    QCOMPARE(tags(), expected);
    QCOMPARE(tags().first(), QStringLiteral("111"));
    QCOMPARE(tags().last(), QStringLiteral("777"));
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->maximum(), 34);
    // 35 rows, the last with three.
    QCOMPARE(m_catalog->thumbnailTwips(341).topLeft(), QPoint(65, 150 + 34 * 800));
    QCOMPARE(m_catalog->thumbnailTwips(343).topLeft(), QPoint(1905, 150 + 34 * 800));
}

// A second click appends to what is there instead of replacing it. Thumbnail 5 therefore continues
// the first row at 65 + 4 * 920 = 3745 and shows the same picture as thumbnail 1.
void tst_frmCatalog::generatingTwiceDoubles()
{
    const QList<int> selectors { 1, 3, 5, 2, 3, 6 };
    generate(selectors);
    QTest::mouseClick(control<QPushButton>(m_catalog, "cmdGenerate"), Qt::LeftButton);
    QCOMPARE(tags(), (QStringList { "135", "136", "235", "236", "135", "136", "235", "236" }));
    QCOMPARE(m_catalog->thumbnailTwips(5).topLeft(), QPoint(3745, 150));
    QCOMPARE(control<PictureBox>(m_catalog, "picStyle", 5)->image(),
        control<PictureBox>(m_catalog, "picStyle", 1)->image());
}

// Paints each combination again on a surface of its own and compares it with the thumbnail point
// for point. Thumbnail k pairs with combination k - 1 because both lists have the same order,
// which fullRanges() checks. The first mismatch ends the test and names its serial.
void tst_frmCatalog::thumbnailsShowThePaintersPictures()
{
    generate(fullRangeSelectors);
    const QList<Combination> combinations = allCombinations();
    for (int k = 1; k <= m_catalog->PictureCount; ++k) {
        const Combination& combination = combinations[k - 1];
        ImageSurface expected(QSize(53, 45), ImageSurface::Offer::PointsOnly);
        modPaintPellumara::PaintCombinationPointByPoint(expected, 1, combination.red,
            combination.green, combination.blue);
        const QString difference = firstDifference(
            control<PictureBox>(m_catalog, "picStyle", k)->image(), expected.image());
        QVERIFY2(difference.isEmpty(),
            qPrintable(combination.serial() + QStringLiteral(": ") + difference));
    }
}

void tst_frmCatalog::progressWindowEndsFull()
{
    QVERIFY(progressWindows().isEmpty());
    generate({ 1, 3, 5, 2, 3, 6 });
    // The window has already closed, but its deletion is still pending, so it can be found and
    // examined here. Running deletePendingWindows() before these checks would leave nothing to
    // look at.
    const QList<frmProgress*> windows = progressWindows();
    QCOMPARE(windows.size(), 1);
    frmProgress* progress = windows.first();
    QVERIFY(!progress->isVisible());
    QCOMPARE(control<QLabel>(progress, "lblCaption")->text(), QStringLiteral("Generating..."));
    QVERIFY(progress->parentWidget() == nullptr);
    // The last report was 4 of 4: the whole bar inverted under "100%".
    QImage expected(control<PictureBox>(progress, "Progress")->image().size(),
        QImage::Format_RGB32);
    // The expected bar is drawn with the window's own size, colours and font, so the comparison
    // holds under any widget style or system font.
    progressbar::drawProgressBar(expected, 1.0f,
        control<PictureBox>(progress, "Progress")->backColor(),
        progress->palette().color(QPalette::ButtonText),
        control<PictureBox>(progress, "Progress")->font());
    QCOMPARE(control<PictureBox>(progress, "Progress")->image(), expected);
    deletePendingWindows();
    QVERIFY(progressWindows().isEmpty());
}

// The count of thumbnails is a 16-bit number, so 32767 is the most it can hold. With 32425 loaded,
// 343 more would make 32768, one too many, and the whole run must be refused before it adds
// anything. With 32424 the sum is exactly 32767 and must be accepted.
void tst_frmCatalog::gridLimitRefusesAndSaysWhy()
{
    // Filling the grid takes tens of thousands of thumbnails; a hidden
    // window spares their drawing.
    m_catalog->hide();
    setSelectors(fullRangeSelectors);
    while (m_catalog->PictureCount < 32767 - 342)
        QVERIFY(m_catalog->Load_Next_PictureBox());

    const MessageBoxSeen refused
        = messageBoxDuring([&] { control<QPushButton>(m_catalog, "cmdGenerate")->click(); });
    QVERIFY(refused.shown);
    QCOMPARE(refused.title, QStringLiteral("Pellumara Generator"));
    QVERIFY2(refused.text.contains(QStringLiteral("32767")), qPrintable(refused.text));
    QVERIFY2(refused.text.contains(QStringLiteral("343")), qPrintable(refused.text));
    QVERIFY2(refused.text.contains(QStringLiteral("\"Unload Pictures\"")),
        qPrintable(refused.text));
    QCOMPARE(m_catalog->PictureCount, std::int16_t { 32767 - 342 });
    // A refused run leaves no progress window, not even a closed one waiting for its deletion.
    QVERIFY(progressWindows().isEmpty());

    // One fewer, and the same ranges fill the grid exactly.
    m_catalog->Unload_Current_PictureBox();
    const MessageBoxSeen accepted
        = messageBoxDuring([&] { control<QPushButton>(m_catalog, "cmdGenerate")->click(); });
    QVERIFY(!accepted.shown);
    QCOMPARE(m_catalog->PictureCount, std::int16_t { 32767 });
    QCOMPARE(control<PictureBox>(m_catalog, "picStyle", m_catalog->PictureCount)->tag(),
        QStringLiteral("777"));
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->maximum(), 3276);
    // At the limit a further load reports failure and leaves the count alone, instead of
    // overflowing it.
    QVERIFY(!m_catalog->Load_Next_PictureBox());
    QCOMPARE(m_catalog->PictureCount, std::int16_t { 32767 });
}

// Generate, a raised blue TO selector and Generate again, all clicked
// before the first generation has begun: each runs when the one before it
// has ended, as if it had been instant, and no generation runs inside
// another.
void tst_frmCatalog::queuedGeneratesRunOneAfterTheOther()
{
    QScrollBar* blueTo = control<VbScrollBar>(m_catalog, "scl", 6)->scrollBar();
    queuedinput::click(control<QPushButton>(m_catalog, "cmdGenerate"));
    // The button at the top of the bar raises the style, because the range is reversed; blue TO
    // goes from 1 to 2.
    queuedinput::click(blueTo, partRect(blueTo, QStyle::SC_ScrollBarSubLine).center());
    queuedinput::click(control<QPushButton>(m_catalog, "cmdGenerate"));
    int mostProgressWindows = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        mostProgressWindows = std::max(mostProgressWindows, int(progressWindows().size()));
    });
    // An interval of 0 fires whenever the event loop is idle, so the number of progress windows is
    // sampled again and again while the queued clicks are handled.
    watch.start(0);
    // Waits in the event loop, which is what delivers the queued clicks. The first run makes 111,
    // the second 111 and 112, three thumbnails in all. Had the first run seen the raised selector,
    // there would be four.
    QTRY_COMPARE(m_catalog->PictureCount, std::int16_t { 3 });
    QCOMPARE(tags(), (QStringList { "111", "111", "112" }));
    QCOMPARE(control<VbScrollBar>(m_catalog, "scl", 6)->value(), 2);
    // Both progress windows closed; neither was open while the other was.
    deletePendingWindows();
    QVERIFY(progressWindows().isEmpty());
    QVERIFY(mostProgressWindows <= 1);
}

// Whatever fills the grid while the progress window is drawn, after the
// check for room, the generation stops at the first thumbnail that does not
// fit and says why; the thumbnails before it stay as they were.
void tst_frmCatalog::generationMeetingTheLimitStopsThere()
{
    m_catalog->hide();
    setSelectors({ 1, 1, 1, 1, 1, 3 });
    // Leaves room for exactly the three combinations 111, 112 and 113, so the check made before
    // generating passes.
    while (m_catalog->PictureCount < 32767 - 3)
        QVERIFY(m_catalog->Load_Next_PictureBox());
    // Runs with the window events that draw the progress window.
    QTimer::singleShot(0, m_catalog, [this] {
        for (int added = 0; added < 2; ++added) {
            QVERIFY(m_catalog->Load_Next_PictureBox());
            control<PictureBox>(m_catalog, "picStyle", m_catalog->PictureCount)
                ->setTag(QStringLiteral("earlier"));
        }
    });
    MessageBoxSeen seen;
    // Has to be set up before the click, because the message box blocks it until someone presses
    // OK. The handler copies what the box shows and then closes it.
    testsupport::onNextModal<QMessageBox>([&seen](QMessageBox* box) {
        seen = { true, box->windowTitle(), box->text(), box->icon(), box->standardButtons() };
        box->button(QMessageBox::Ok)->click();
    });
    control<QPushButton>(m_catalog, "cmdGenerate")->click();

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Pellumara Generator"));
    QCOMPARE(seen.text, combinations::limitMessage(32767, 3, 1));
    QCOMPARE(m_catalog->PictureCount, std::int16_t { 32767 });
    // Places 32765 and 32766 went to the timer, so the generation's first thumbnail is 32767. A
    // generation that worked out its places in advance would have written to 32765 and changed an
    // "earlier" tag.
    const QStringList lastTags { control<PictureBox>(m_catalog, "picStyle", 32765)->tag(),
        control<PictureBox>(m_catalog, "picStyle", 32766)->tag(),
        control<PictureBox>(m_catalog, "picStyle", 32767)->tag() };
    QCOMPARE(lastTags, (QStringList { "earlier", "earlier", "111" }));
    // The last one painted with its own combination, the earlier ones never.
    ImageSurface expected(QSize(53, 45), ImageSurface::Offer::PointsOnly);
    modPaintPellumara::PaintCombinationPointByPoint(expected, 1, 1, 1, 1);
    QCOMPARE(firstDifference(control<PictureBox>(m_catalog, "picStyle", 32767)->image(),
                 expected.image()),
        QString());
    // Thumbnail 1 was loaded but not painted, so an equal image means that the generation did not
    // draw on thumbnail 32766 either.
    QCOMPARE(control<PictureBox>(m_catalog, "picStyle", 32766)->image(),
        control<PictureBox>(m_catalog, "picStyle", 1)->image());
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->maximum(), 3276);
    deletePendingWindows();
    QVERIFY(progressWindows().isEmpty());
}

// SelectMode holds -1 for on and 0 for off, as Visual Basic does for its Booleans; a comparison
// with 1 would miss the on state. The button's checked state has to change along with it.
void tst_frmCatalog::selectToggle()
{
    QTest::mouseClick(control<QPushButton>(m_catalog, "Select"), Qt::LeftButton);
    QCOMPARE(m_catalog->SelectMode, std::int16_t { -1 });
    QVERIFY(control<QPushButton>(m_catalog, "Select")->isChecked());
    QTest::mouseClick(control<QPushButton>(m_catalog, "Select"), Qt::LeftButton);
    QCOMPARE(m_catalog->SelectMode, std::int16_t { 0 });
    QVERIFY(!control<QPushButton>(m_catalog, "Select")->isChecked());
}

// For thumbnail 12, red is 3, green 1 to 4 and blue 5 to 7: four greens of three blues each, so
// the twelfth is the last, 347. The expected text counts thumbnails from 1.
void tst_frmCatalog::pickingReportsTheThumbnail_data()
{
    QTest::addColumn<QList<int>>("selectors");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("text");
    QTest::newRow("thumbnail 12, serial 347")
        << QList<int> { 3, 1, 5, 3, 4, 7 } << 12 << "picture no. 12. combination serial: 347";
    QTest::newRow("thumbnail 3, serial 113")
        << QList<int> { 1, 1, 1, 1, 1, 7 } << 3 << "picture no. 3. combination serial: 113";
    QTest::newRow("thumbnail 1, serial 111")
        << startValues << 1 << "picture no. 1. combination serial: 111";
}

void tst_frmCatalog::pickingReportsTheThumbnail()
{
    QFETCH(QList<int>, selectors);
    QFETCH(int, k);
    QFETCH(QString, text);
    generate(selectors);
    // A marker that differs from every serial in the rows. Outside select mode a click only
    // reports, so the marker must still be there afterwards.
    DummyModule::SelectedSerial = QStringLiteral("555");
    const std::int16_t count = m_catalog->PictureCount;
    const MessageBoxSeen seen = messageBoxDuring(
        [&] { QTest::mouseClick(control<PictureBox>(m_catalog, "picStyle", k), Qt::LeftButton); });
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("picture information"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(DummyModule::SelectedSerial, QStringLiteral("555"));
    QCOMPARE(m_catalog->PictureCount, count);
}

// In select mode a click stores the serial and calls the opener instead of showing the message.
// Thumbnail 4 of 135, 136, 235, 236 gives 236.
void tst_frmCatalog::selectModePicksAndOpensTheSizeDialog()
{
    generate({ 1, 3, 5, 2, 3, 6 });
    QList<QWidget*> owners;
    QString serialWhenOpened;
    // Notes the serial at the moment of the call, because the dialog depends on it being stored
    // before it opens. The lambda refers to local variables and must not be called after the test;
    // cleanup() deletes the window that holds it.
    m_catalog->setSizeDialogOpener([&](QWidget* owner) {
        owners.append(owner);
        serialWhenOpened = DummyModule::SelectedSerial;
    });
    QTest::mouseClick(control<QPushButton>(m_catalog, "Select"), Qt::LeftButton);
    const MessageBoxSeen seen = messageBoxDuring(
        [&] { QTest::mouseClick(control<PictureBox>(m_catalog, "picStyle", 4), Qt::LeftButton); });
    QVERIFY(!seen.shown);
    QCOMPARE(owners, QList<QWidget*> { m_catalog });
    QCOMPARE(serialWhenOpened, QStringLiteral("236"));
    QCOMPARE(DummyModule::SelectedSerial, QStringLiteral("236"));

    // A press that ends outside the thumbnail is no click.
    QTest::mousePress(control<PictureBox>(m_catalog, "picStyle", 1), Qt::LeftButton);
    QTest::mouseRelease(control<PictureBox>(m_catalog, "picStyle", 1), Qt::LeftButton,
        Qt::NoModifier, QPoint(-5, -5));
    QCOMPARE(owners.size(), 1);
    QCOMPARE(DummyModule::SelectedSerial, QStringLiteral("236"));
}

// No opener is set on a fresh window. The pick must still store the serial, 136 for thumbnail 2,
// and neither a message box nor another modal window may appear.
void tst_frmCatalog::selectModeWithoutOpenerOpensNothing()
{
    generate({ 1, 3, 5, 2, 3, 6 });
    QTest::mouseClick(control<QPushButton>(m_catalog, "Select"), Qt::LeftButton);
    const MessageBoxSeen seen = messageBoxDuring(
        [&] { QTest::mouseClick(control<PictureBox>(m_catalog, "picStyle", 2), Qt::LeftButton); });
    QVERIFY(!seen.shown);
    QCOMPARE(DummyModule::SelectedSerial, QStringLiteral("136"));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void tst_frmCatalog::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    const QStringList selectors { "Red from", "Green from", "Blue from", "Red to", "Green to",
        "Blue to" };
    // The styles the test sets; a label's name tells its style.
    const QList<int> styles { 3, 1, 5, 3, 4, 7 };
    for (int k = 1; k <= 6; ++k) {
        // This local name hides the control() function inside the loop, so a control cannot be
        // looked up here.
        const QString control = QStringLiteral("scl(%1)").arg(k);
        QTest::newRow(qPrintable(control)) << control << selectors[k - 1];
        // A label's accessible name gives the style even where its text is still a letter: green
        // FROM stays at 1 and shows "G", but is called "Green from style 1".
        const QString label = QStringLiteral("lbl(%1)").arg(k);
        QTest::newRow(qPrintable(label))
            << label << selectors[k - 1] + QStringLiteral(" style %1").arg(styles[k - 1]);
    }
    QTest::newRow("sclPage") << "sclPage"
                             << "Page";
    QTest::newRow("Frame1") << "Frame1"
                            << "Thumbnails";
    QTest::newRow("Label1") << "Label1"
                            << "Range";
    QTest::newRow("Label2") << "Label2"
                            << "From";
    QTest::newRow("Label3") << "Label3"
                            << "To";
    QTest::newRow("Select") << "Select"
                            << "Select Picture";
    QTest::newRow("cmdGenerate") << "cmdGenerate"
                                 << "Generate";
    QTest::newRow("cmdUnload") << "cmdUnload"
                               << "Unload Pictures";
    QTest::newRow("thumbnail 12") << "picStyle(12)"
                                  << "Thumbnail 12, combination 347";
    QTest::newRow("thumbnail 1") << "picStyle(1)"
                                 << "Thumbnail 1, combination 315";
}

// Generates first, since picStyle(12) does not exist before that and the label names depend on the
// selectors. For a VbScrollBar the name is looked for on the inner QScrollBar, the widget that
// takes the focus.
void tst_frmCatalog::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    generate({ 3, 1, 5, 3, 4, 7 });
    QWidget* widget = control<QWidget>(m_catalog, name);
    QVERIFY(widget != nullptr);
    if (auto* bar = qobject_cast<VbScrollBar*>(widget))
        widget = bar->scrollBar();
    QCOMPARE(widget->accessibleName(), accessibleName);
}

// The test class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after
// the class for the slots to be found and the program to link.
QTEST_MAIN(tst_frmCatalog)
#include "tst_frmcatalog.moc"
