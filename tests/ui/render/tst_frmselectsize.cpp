// Mouse events go through the window system's path, as a user's do, so
// that they reach whatever control lies under the pointer.
#define QTEST_QPA_MOUSE_HANDLING

#include "support/controls.h"
#include "support/modaldialogs.h"
#include "support/ownerwindow.h"
#include "support/resourcelimits.h"

#include "app/dummymodule.h"
#include "platform/picturebox.h"
#include "ui/render/frmlargerender.h"
#include "ui/render/frmselectsize.h"
#include "ui/render/ovaloutline.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

using namespace testsupport;

// Nearly every test starts a dialog in one of two ways. shownDialog() shows it without blocking,
// so the test can inspect and operate it directly. openModal() returns only once the dialog is
// done, so what has to happen inside it is handed to onNextModal() beforehand, and the results are
// checked afterwards. DummyModule's static fields carry the serial and the sizes between the
// dialog, the render window and the tests, which is why init() sets them anew.
class tst_frmSelectSize : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensWithTheScreenSize();
    void controls();
    void controlGeometry_data();
    void controlGeometry();
    void ovalShape();
    void tabOrder_data();
    void tabOrder();
    void typedSize_data();
    void typedSize();
    void screenChoiceRestoresTheScreenSize_data();
    void screenChoiceRestoresTheScreenSize();
    void drag_data();
    void drag();
    void closesWithoutRender_data();
    void closesWithoutRender();
    void okRenders_data();
    void okRenders();
    void openRenderWindowIsReused();
    void refusedSize_data();
    void refusedSize();
    void openModalReloads();

private:
    frmSelectSize* shownDialog();

    // The window that owns both the dialog and the render window. init() creates it for each test,
    // and cleanup() hands it to closeRenderWindowAndOwner(), so no test deletes it.
    QWidget* m_catalog = nullptr;
};

namespace {

// Read afresh on each call, so that the expected values come from the screen the program itself
// runs on and not from numbers repeated in the tests.
QSize screenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// Clicks 6 pixels in from the left edge at half height, which is on the round indicator. A radio
// button reacts only within its indicator and text, so the middle of a wide button with a short
// label could miss.
void chooseOther(QRadioButton* other)
{
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(6, other->height() / 2));
}

// Replaces the whole text as a user would: Ctrl+A selects it and the first key typed overwrites
// the selection. The keys arrive one by one, so the dialog sees each prefix of the text, which
// decides what some rows of typedSize() expect.
void typeInto(QLineEdit* box, const QString& text)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // An empty string would send no key at all and leave the old text selected but in place, so
    // Backspace deletes it instead.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}

// The dialog's controls by their names; "client" is the area inside the
// dialog's frame.
QWidget* namedControl(frmSelectSize* dialog, const QString& name)
{
    // Lets the geometry table name the client area as a parent in the same way as a group box.
    return name == QLatin1String("client") ? dialog->client() : control<QWidget>(dialog, name);
}

// Where, in window coordinates, each part of the dialog is pressed.
QPoint inWindow(const QWidget* widget, QPoint local)
{
    // The frame counts in window coordinates: with its 3 pixels, the client's point (30, 106)
    // becomes (33, 109).
    return widget->mapTo(widget->window(), local);
}

} // namespace

// When this check fails, Qt Test runs none of the test functions, so a wrong screen gives one
// clear message and not a series of odd size mismatches.
void tst_frmSelectSize::initTestCase()
{
    // On a square screen a width stored as the height would pass unseen.
    QVERIFY2(screenSize() == QSize(1280, 1024),
        "the widget tests expect the 1280 x 1024 offscreen screen that ctest gives them");
}

// Runs before each data row too, so no row sees a window or a value that an earlier one left
// behind.
void tst_frmSelectSize::init()
{
    m_catalog = new QWidget;
    m_catalog->resize(400, 300);
    m_catalog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_catalog));
    DummyModule::SelectedSerial = QStringLiteral("236");
    // Zero is a size the screen cannot have, so a later match with the screen's size proves that
    // the dialog stored it.
    DummyModule::RenderWidth = 0;
    DummyModule::RenderHeight = 0;
}

// Runs after failed tests as well, which may have stopped halfway with the dialog still open. The
// dialog is closed before its owner goes, because it is a child of that window.
void tst_frmSelectSize::cleanup()
{
    verifyModalsShown();
    if (frmSelectSize* dialog = frmSelectSize::loaded())
        dialog->close();
    closeRenderWindowAndOwner(m_catalog);
}

// Shows the dialog without a modal loop, so control comes back to the test at once. Callers still
// have to wait for the exposure before they use the mouse or rely on the layout. The pointer needs
// no delete: the dialog belongs to m_catalog, and cleanup() finds it through loaded().
frmSelectSize* tst_frmSelectSize::shownDialog()
{
    auto* dialog = new frmSelectSize(m_catalog);
    dialog->show();
    return dialog;
}

// Text boxes, option buttons and stored sizes must agree from the start, since OK may be pressed
// without touching anything.
void tst_frmSelectSize::opensWithTheScreenSize()
{
    frmSelectSize* dialog = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QSize screen = screenSize();
    QCOMPARE(control<QLineEdit>(dialog, "txtWUser")->text(), QString::number(screen.width()));
    QCOMPARE(control<QLineEdit>(dialog, "txtHUser")->text(), QString::number(screen.height()));
    QVERIFY(!control<QLineEdit>(dialog, "txtWUser")->isEnabled());
    QVERIFY(!control<QLineEdit>(dialog, "txtHUser")->isEnabled());
    QVERIFY(control<QRadioButton>(dialog, "chkWFixed")->isChecked());
    QVERIFY(control<QRadioButton>(dialog, "chkHFIxed")->isChecked());
    QCOMPARE(DummyModule::RenderWidth, screen.width());
    QCOMPARE(DummyModule::RenderHeight, screen.height());
    // The dialog's own focusWidget() is set even while the window is inactive, so this check needs
    // no activation, unlike the ones in tabOrder() that ask QApplication.
    QCOMPARE(dialog->focusWidget(), control<QRadioButton>(dialog, "chkWFixed"));
    QCOMPARE(frmSelectSize::loaded(), dialog);
}

void tst_frmSelectSize::controls()
{
    frmSelectSize* dialog = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The two sizes belong together: 422 + 2 x 3 = 428 and 213 + 2 x 3 = 219, a frame of 3 pixels
    // on each side.
    QCOMPARE(dialog->client()->size(), QSize(422, 213));
    QCOMPARE(dialog->size(), QSize(428, 219));
    QCOMPARE(dialog->parentWidget(), m_catalog);
    // A dialog of the catalog to the window manager, which places it over it.
    QCOMPARE(dialog->windowType(), Qt::Dialog);
    QCOMPARE(dialog->palette().color(QPalette::Window), QColor(192, 192, 192));

    QCOMPARE(control<OvalOutline>(dialog, "Shape1")->geometry(), QRect(1, 1, 417, 209));
    QCOMPARE(control<OvalOutline>(dialog, "Shape1")->borderColor(), QColor(0, 0, 192));
    QCOMPARE(control<OvalOutline>(dialog, "Shape1")->borderWidth(), 2);
    // The outline covers nearly the whole client area. Letting the mouse through is what allows a
    // press on its rim to drag the dialog, as the "oval outline" row of drag() expects.
    QVERIFY(
        control<OvalOutline>(dialog, "Shape1")->testAttribute(Qt::WA_TransparentForMouseEvents));

    QCOMPARE(control<QLabel>(dialog, "lblWindowTitle")->text(),
        QStringLiteral("Select Render Size"));
    QCOMPARE(control<QLabel>(dialog, "lblWindowTitle")->palette().color(QPalette::Window),
        QColor(224, 224, 224));
    QCOMPARE(control<QLabel>(dialog, "lblWindowTitle")->palette().color(QPalette::WindowText),
        QColor(128, 128, 128));
    QCOMPARE(control<QGroupBox>(dialog, "fraWidth")->title(), QStringLiteral("Width"));
    QCOMPARE(control<QGroupBox>(dialog, "fraHeight")->title(), QStringLiteral("Height"));
    QCOMPARE(control<QRadioButton>(dialog, "chkWFixed")->text(), QStringLiteral("Screen width"));
    QCOMPARE(control<QRadioButton>(dialog, "chkHFIxed")->text(), QStringLiteral("Screen height"));
    QCOMPARE(control<QRadioButton>(dialog, "chkWUser")->text(), QStringLiteral("Other:"));
    QCOMPARE(control<QRadioButton>(dialog, "chkHUser")->text(), QStringLiteral("Other:"));

    // Both button captions are single symbols, so the tooltips checked beside them are the only
    // words that tell the buttons apart.
    QCOMPARE(control<QPushButton>(dialog, "cmdSendSize")->text(), QString(QChar(0x2714)));
    QCOMPARE(control<QPushButton>(dialog, "cmdSendSize")->toolTip(), QStringLiteral("OK"));
    QVERIFY(control<QPushButton>(dialog, "cmdSendSize")->isDefault());
    QCOMPARE(control<QPushButton>(dialog, "cmdCancel")->text(), QString(QChar(0x2612)));
    QCOMPARE(control<QPushButton>(dialog, "cmdCancel")->toolTip(), QStringLiteral("Cancel"));
    for (const QPushButton* button : { control<QPushButton>(dialog, "cmdSendSize"),
             control<QPushButton>(dialog, "cmdCancel") }) {
        // QFontInfo reports the font that was really matched, while QFont::family() would only
        // repeat the name asked for. A machine without the font fails here.
        QCOMPARE(QFontInfo(button->font()).family(), QStringLiteral("DejaVu Sans"));
        // The symbol must come from this font itself and not from a fallback. Looking at one QChar
        // is enough, as both code points lie below 0x10000.
        QVERIFY(QFontMetrics(button->font()).inFont(button->text().at(0)));
        QCOMPARE(button->palette().color(QPalette::Button), QColor(224, 224, 224));
    }
}

// The parent is a column of its own because a child's geometry is measured from its parent:
// chkWFixed at (8, 16) in fraWidth lies at (72, 56) in the client area.
void tst_frmSelectSize::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("pixels");
    // The twip layout at 15 twips per pixel, relative to each control's
    // container.
    QTest::newRow("lblWindowTitle") << "lblWindowTitle"
                                    << "client" << QRect(56, 152, 305, 17);
    QTest::newRow("fraWidth") << "fraWidth"
                              << "client" << QRect(64, 40, 249, 49);
    QTest::newRow("chkWFixed") << "chkWFixed"
                               << "fraWidth" << QRect(8, 16, 89, 25);
    QTest::newRow("chkWUser") << "chkWUser"
                              << "fraWidth" << QRect(104, 16, 57, 25);
    QTest::newRow("txtWUser") << "txtWUser"
                              << "fraWidth" << QRect(160, 16, 81, 27);
    QTest::newRow("fraHeight") << "fraHeight"
                               << "client" << QRect(64, 96, 249, 49);
    // Shorter than its counterpart chkWFixed but centred on the same height: 20 + 17 / 2 and 16 +
    // 25 / 2 are both 28.5.
    QTest::newRow("chkHFIxed") << "chkHFIxed"
                               << "fraHeight" << QRect(8, 20, 89, 17);
    QTest::newRow("chkHUser") << "chkHUser"
                              << "fraHeight" << QRect(104, 16, 57, 25);
    // One pixel taller than txtWUser, so the two rows cannot be merged: 420 twips / 15 = 28.
    QTest::newRow("txtHUser") << "txtHUser"
                              << "fraHeight" << QRect(160, 16, 81, 28);
    QTest::newRow("cmdSendSize") << "cmdSendSize"
                                 << "client" << QRect(320, 40, 33, 49);
    QTest::newRow("cmdCancel") << "cmdCancel"
                               << "client" << QRect(320, 96, 33, 49);
}

void tst_frmSelectSize::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, pixels);
    frmSelectSize* dialog = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QWidget* control = namedControl(dialog, name);
    QVERIFY(control != nullptr);
    // Checked before the geometry, which would mean another place under another parent.
    QCOMPARE(control->parentWidget(), namedControl(dialog, parent));
    QCOMPARE(control->geometry(), pixels);
    // Also false when a parent is hidden, so this covers the group box around a control as well.
    QVERIFY(control->isVisible());
}

// Only the oval inside the client area shows and takes the mouse.
void tst_frmSelectSize::ovalShape()
{
    frmSelectSize* dialog = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QRegion mask = dialog->mask();
    // The mask counts from the window's outer corner, so it starts at (3, 3), just inside the
    // frame. It reaches from 3 to 421 across and from 3 to 213 down. Shape1, at (1, 1) in the
    // client area and 417 x 209 in size, spans 4 to 420 and 4 to 212, which leaves one pixel of
    // margin all round.
    QCOMPARE(mask, QRegion(QRect(3, 3, 419, 211), QRegion::Ellipse));
    QVERIFY(mask.contains(dialog->rect().center()));
    for (const QPoint corner : { QPoint(0, 0), QPoint(427, 0), QPoint(0, 218), QPoint(427, 218),
             QPoint(3, 3), QPoint(421, 213) })
        QVERIFY2(!mask.contains(corner),
            qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
    // The outline lies inside the visible oval.
    const QRect outline
        = control<OvalOutline>(dialog, "Shape1")->geometry().translated(dialog->client()->pos());
    // With the outline at (4, 4) these two points are (5, 108) and (212, 5), on the second pixel
    // of the rim at its left end and at its top, where an oval cut too small would show first.
    QVERIFY(mask.contains(QPoint(outline.left() + 1, outline.center().y())));
    QVERIFY(mask.contains(QPoint(outline.center().x(), outline.top() + 1)));
}

// The choice matters because a text box is enabled only while the "Other:" button beside it is
// chosen, which adds two stops to the round.
void tst_frmSelectSize::tabOrder_data()
{
    QTest::addColumn<bool>("otherSizes");
    QTest::newRow("screen sizes") << false;
    QTest::newRow("other sizes") << true;
}

// Tab stops at the chosen option button of each frame only, and at an
// enabled text box.
void tst_frmSelectSize::tabOrder()
{
    QFETCH(bool, otherSizes);
    frmSelectSize* dialog = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // QApplication::focusWidget() is null while no window of the program is active, so the keys
    // would have no target.
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // Holds the stops in the order Tab reaches them, beginning after the starting control and
    // ending with that control, so the loop also proves that the round closes.
    QList<QWidget*> expected;
    if (otherSizes) {
        chooseOther(control<QRadioButton>(dialog, "chkWUser"));
        chooseOther(control<QRadioButton>(dialog, "chkHUser"));
        expected = { control<QLineEdit>(dialog, "txtWUser"),
            control<QRadioButton>(dialog, "chkHUser"), control<QLineEdit>(dialog, "txtHUser"),
            control<QPushButton>(dialog, "cmdSendSize"), control<QPushButton>(dialog, "cmdCancel"),
            control<QRadioButton>(dialog, "chkWUser") };
        // Sets the starting point explicitly, because the clicks above are there to choose the
        // sizes and not to place the focus.
        control<QRadioButton>(dialog, "chkWUser")->setFocus();
    } else {
        // Four stops only: the disabled text boxes and the two unchosen "Other:" buttons are
        // passed over.
        expected = { control<QRadioButton>(dialog, "chkHFIxed"),
            control<QPushButton>(dialog, "cmdSendSize"), control<QPushButton>(dialog, "cmdCancel"),
            control<QRadioButton>(dialog, "chkWFixed") };
        QCOMPARE(QApplication::focusWidget(), control<QRadioButton>(dialog, "chkWFixed"));
    }
    for (QWidget* next : expected) {
        // The key goes to whichever control has the focus now, so each step goes on from the one
        // before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void tst_frmSelectSize::typedSize_data()
{
    QTest::addColumn<bool>("height");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // Each text is tried on both sides, so a handler that stores into the wrong dimension fails.
    for (const bool height : { false, true }) {
        const char* side = height ? "height" : "width";
        // The number at the start counts and the rest is ignored; without one, as in "abc", the
        // value is 0.
        QTest::addRow("%s 800x", side) << height << "800x" << 800;
        QTest::addRow("%s abc", side) << height << "abc" << 0;
        // A half goes to the even neighbour: 640.5 down to 640, 641.5 up to 642. Plain rounding up
        // would give 641 for the first.
        QTest::addRow("%s 640.5 to even", side) << height << "640.5" << 640;
        QTest::addRow("%s 641.5 to even", side) << height << "641.5" << 642;
        QTest::addRow("%s emptied", side) << height << "" << 0;
        // The dialog stores a negative size as typed. It is turned down only on OK, as
        // refusedSize() shows.
        QTest::addRow("%s negative", side) << height << "-5" << -5;
        // Beyond 32 bits the last value that fitted stays.
        QTest::addRow("%s beyond 32 bits", side) << height << "99999999999" << 999999999;
        // The prefix "1e3" is 1000. With the next digit "1e30" no longer fits 32 bits, and neither
        // does "1e309", so 1000 stays.
        QTest::addRow("%s 1e309", side) << height << "1e309" << 1000;
    }
}

void tst_frmSelectSize::typedSize()
{
    QFETCH(bool, height);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    frmSelectSize* dialog = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QRadioButton* other = height ? control<QRadioButton>(dialog, "chkHUser")
                                 : control<QRadioButton>(dialog, "chkWUser");
    QLineEdit* box
        = height ? control<QLineEdit>(dialog, "txtHUser") : control<QLineEdit>(dialog, "txtWUser");
    // These are references, so each comparison reads what DummyModule holds at that moment.
    // otherBefore is a copy on purpose, taken once the dialog has stored the screen's size.
    const std::int32_t& value = height ? DummyModule::RenderHeight : DummyModule::RenderWidth;
    const std::int32_t& otherValue = height ? DummyModule::RenderWidth : DummyModule::RenderHeight;
    const std::int32_t otherBefore = otherValue;

    chooseOther(other);
    QVERIFY(other->isChecked());
    QVERIFY(box->isEnabled());
    // The focus stays where it was, and so do the text and the value.
    QVERIFY(QApplication::focusWidget() != box);
    const QSize screen = screenSize();
    QCOMPARE(value, height ? screen.height() : screen.width());

    // Typing key by key explains the row beyond 32 bits: the ninth 9 gives 999999999, which fits,
    // while the tenth gives 9999999999, above 2147483647, so the earlier value is kept although
    // the box shows all the digits.
    typeInto(box, typed);
    QCOMPARE(box->text(), typed);
    QCOMPARE(value, stored);
    // Typing one dimension must leave the other alone.
    QCOMPARE(otherValue, otherBefore);
}

void tst_frmSelectSize::screenChoiceRestoresTheScreenSize_data()
{
    QTest::addColumn<bool>("height");
    QTest::newRow("width") << false;
    QTest::newRow("height") << true;
}

// Goes to "Other:" and back. The screen's value has to return to the text box and to DummyModule
// alike, or the dialog would show one size and render another.
void tst_frmSelectSize::screenChoiceRestoresTheScreenSize()
{
    QFETCH(bool, height);
    frmSelectSize* dialog = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QRadioButton* screenChoice = height ? control<QRadioButton>(dialog, "chkHFIxed")
                                        : control<QRadioButton>(dialog, "chkWFixed");
    QLineEdit* box
        = height ? control<QLineEdit>(dialog, "txtHUser") : control<QLineEdit>(dialog, "txtWUser");
    const std::int32_t& value = height ? DummyModule::RenderHeight : DummyModule::RenderWidth;
    const int screenValue = height ? screenSize().height() : screenSize().width();

    chooseOther(height ? control<QRadioButton>(dialog, "chkHUser")
                       : control<QRadioButton>(dialog, "chkWUser"));
    // 300 differs from both 1280 and 1024, so neither screen dimension can pass for it.
    typeInto(box, QStringLiteral("300"));
    QCOMPARE(value, 300);
    QTest::mouseClick(screenChoice, Qt::LeftButton, {}, QPoint(6, screenChoice->height() / 2));
    QVERIFY(screenChoice->isChecked());
    QCOMPARE(box->text(), QString::number(screenValue));
    QCOMPARE(value, screenValue);
    QVERIFY(!box->isEnabled());
}

// Only the left button alone, on the bare surface or on the outline that lets the mouse through,
// moves the dialog. The other rows press another button, or press on a control that keeps the
// mouse to itself.
void tst_frmSelectSize::drag_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QList<Qt::MouseButton>>("buttons");
    QTest::addColumn<bool>("moves");
    const QList<Qt::MouseButton> left { Qt::LeftButton };
    const QList<Qt::MouseButton> right { Qt::RightButton };
    // The order counts: left goes down first and right joins it before the pointer moves, so a
    // drag already begun has to be given up.
    const QList<Qt::MouseButton> leftAndRight { Qt::LeftButton, Qt::RightButton };
    QTest::newRow("bare surface, left") << "surface" << left << true;
    QTest::newRow("oval outline, left") << "outline" << left << true;
    QTest::newRow("bare surface, right") << "surface" << right << false;
    QTest::newRow("bare surface, left and right") << "surface" << leftAndRight << false;
    QTest::newRow("title label") << "label" << left << false;
    QTest::newRow("width frame") << "frame" << left << false;
    QTest::newRow("disabled text box") << "text box" << left << false;
    QTest::newRow("option button") << "option" << left << false;
    QTest::newRow("cancel button") << "button" << left << false;
}

void tst_frmSelectSize::drag()
{
    QFETCH(QString, part);
    QFETCH(QList<Qt::MouseButton>, buttons);
    QFETCH(bool, moves);
    frmSelectSize* dialog = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // A fixed starting place makes the expected position a plain sum. The move may reach the
    // window only later, hence the retrying comparison after it.
    dialog->move(100, 100);
    QTRY_COMPARE(dialog->pos(), QPoint(100, 100));

    QPoint start;
    if (part == QLatin1String("surface")) {
        // Half way down the client area and left of both group boxes, which begin at x = 64, so no
        // control lies under the point.
        start = inWindow(dialog->client(), QPoint(30, 106));
    } else if (part == QLatin1String("outline")) {
        // The rim is 2 pixels wide, so x = 1 is its inner pixel at the left end of the oval, at
        // (5, 108) in the window.
        start = inWindow(control<OvalOutline>(dialog, "Shape1"),
            QPoint(1, control<OvalOutline>(dialog, "Shape1")->height() / 2));
        // The press lands on the drawn rim.
        const QImage shown = dialog->grab().toImage();
        // The grabbed picture starts at the dialog's outer corner, as start does, so the point can
        // be used as a pixel position unchanged.
        QCOMPARE(QColor(shown.pixel(start)), QColor(0, 0, 192));
    } else if (part == QLatin1String("label")) {
        start = inWindow(control<QLabel>(dialog, "lblWindowTitle"),
            control<QLabel>(dialog, "lblWindowTitle")->rect().center());
    } else if (part == QLatin1String("frame")) {
        // The point (4, 45) lies on the group box itself: its controls begin at x = 8.
        start = inWindow(control<QGroupBox>(dialog, "fraWidth"),
            QPoint(4, control<QGroupBox>(dialog, "fraWidth")->height() - 4));
    } else if (part == QLatin1String("text box")) {
        start = inWindow(control<QLineEdit>(dialog, "txtWUser"),
            control<QLineEdit>(dialog, "txtWUser")->rect().center());
    } else if (part == QLatin1String("option")) {
        start = inWindow(control<QRadioButton>(dialog, "chkHFIxed"),
            QPoint(6, control<QRadioButton>(dialog, "chkHFIxed")->height() / 2));
    } else {
        start = inWindow(control<QPushButton>(dialog, "cmdCancel"),
            control<QPushButton>(dialog, "cmdCancel")->rect().center());
    }
    // Outside the mask there is no dialog to press, and a row that expects no movement would then
    // prove nothing.
    QVERIFY(dialog->mask().contains(start));

    for (const Qt::MouseButton button : buttons)
        QTest::mousePress(dialog, button, {}, start);
    QTest::mouseMove(dialog, start + QPoint(25, 15));
    // A drag moves the dialog by as much as the pointer: 100 + 25 and 100 + 15.
    const QPoint expected = moves ? QPoint(125, 115) : QPoint(100, 100);
    QTRY_COMPARE(dialog->pos(), expected);
    // Released away from where it was pressed, a press on a button is no click.
    const QPointer<frmSelectSize> watched = dialog;
    for (const Qt::MouseButton button : buttons)
        QTest::mouseRelease(dialog, button, {}, start + QPoint(25, 15));
    // The QPointer turns null when the dialog is deleted, so this and the next check show that the
    // same dialog is still loaded. For the cancel button the release falls at x = 16 + 25 = 41,
    // beyond its width of 33.
    QVERIFY(watched != nullptr);
    QVERIFY(frmSelectSize::loaded() == watched);
    QCOMPARE(frmLargeRender::loaded(), nullptr);
}

void tst_frmSelectSize::closesWithoutRender_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("cross button") << false;
}

void tst_frmSelectSize::closesWithoutRender()
{
    QFETCH(bool, escape);
    bool seen = false;
    // Must be registered before openModal(), which does not return until the handler has closed
    // the dialog.
    onNextModal<frmSelectSize>([&](frmSelectSize* dialog) {
        seen = true;
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(control<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
    });
    frmSelectSize::openModal(m_catalog);
    // Without this, an openModal() that showed nothing would pass the checks below, since they all
    // look for something absent.
    QVERIFY(seen);
    QCOMPARE(frmSelectSize::loaded(), nullptr);
    QCOMPARE(frmLargeRender::loaded(), nullptr);
    QCOMPARE(DummyModule::SelectedSerial, QStringLiteral("236"));
}

void tst_frmSelectSize::okRenders_data()
{
    QTest::addColumn<bool>("enter");
    QTest::newRow("Enter") << true;
    QTest::newRow("check-mark button") << false;
}

// OK renders at the screen's size unless another was typed.
void tst_frmSelectSize::okRenders()
{
    QFETCH(bool, enter);
    // Another serial than the one init() sets, so the colours checked below belong to a choice
    // made by this test.
    DummyModule::SelectedSerial = QStringLiteral("217");
    onNextModal<frmSelectSize>([&](frmSelectSize* dialog) {
        if (enter)
            QTest::keyClick(dialog, Qt::Key_Return);
        else
            QTest::mouseClick(control<QPushButton>(dialog, "cmdSendSize"), Qt::LeftButton);
    });
    frmSelectSize::openModal(m_catalog);
    QCOMPARE(frmSelectSize::loaded(), nullptr);
    // The render window belongs to the catalog and not to the dialog, so it is still there after
    // the dialog has gone.
    frmLargeRender* render = frmLargeRender::loaded();
    QVERIFY(render != nullptr);
    QCOMPARE(render->parentWidget(), m_catalog);
    QVERIFY(render->isVisible());
    QCOMPARE(render->size(), screenSize());
    const QImage picture = control<PictureBox>(render, "Picture1")->image();
    QCOMPARE(picture.size(), screenSize());
    // Blue, style 7, at the top-left pixel: 255 x (1/1280 + 1/1024) rounds to 0.
    QCOMPARE(picture.pixel(0, 0) & 0xFFFFFFu, qRgb(255, 0, 0) & 0xFFFFFFu);
    // The mask drops the alpha byte, so only the colours are compared. Looking at both end corners
    // shows that the picture is painted over its full width and height.
    QCOMPARE(picture.pixel(picture.width() - 1, picture.height() - 1) & 0xFFFFFFu,
        qRgb(255, 0, 255) & 0xFFFFFFu);
}

void tst_frmSelectSize::openRenderWindowIsReused()
{
    // Goes through the whole dialog once with the given serial and size and returns the render
    // window loaded afterwards. The first window is left open between the two calls, which is what
    // puts the reuse to the test.
    auto pick = [this](const QString& serial, int width, int height) {
        DummyModule::SelectedSerial = serial;
        onNextModal<frmSelectSize>([=](frmSelectSize* dialog) {
            chooseOther(control<QRadioButton>(dialog, "chkWUser"));
            typeInto(control<QLineEdit>(dialog, "txtWUser"), QString::number(width));
            chooseOther(control<QRadioButton>(dialog, "chkHUser"));
            typeInto(control<QLineEdit>(dialog, "txtHUser"), QString::number(height));
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        frmSelectSize::openModal(m_catalog);
        return frmLargeRender::loaded();
    };
    frmLargeRender* first = pick(QStringLiteral("217"), 640, 480);
    QVERIFY(first != nullptr);
    QCOMPARE(control<PictureBox>(first, "Picture1")->image().size(), QSize(640, 480));
    // Smaller in both directions than the first render, so a window or picture that kept its old
    // size would be noticed.
    frmLargeRender* second = pick(QStringLiteral("347"), 300, 200);
    QCOMPARE(second, first);
    const QSize screen = screenSize();
    // The reused window is centred anew: (1280 - 300) / 2 = 490 and (1024 - 200) / 2 = 412.
    QCOMPARE(second->geometry(),
        QRect((screen.width() - 300) / 2, (screen.height() - 200) / 2, 300, 200));
    const QImage picture = control<PictureBox>(second, "Picture1")->image();
    QCOMPARE(picture.size(), QSize(300, 200));
    // Red is full at the right edge and green at the bottom edge of the new picture, so the
    // colours are spread over 300 x 200 and not over the earlier 640 x 480.
    QCOMPARE(qRed(picture.pixel(299, 0)), 255);
    QCOMPARE(qGreen(picture.pixel(0, 199)), 255);
}

void tst_frmSelectSize::refusedSize_data()
{
    QTest::addColumn<QString>("typed");
    // Left empty, it means that the height is not touched and stays at the screen's, so that the
    // width alone is at fault.
    QTest::addColumn<QString>("typedHeight");
    // Zero sets no limit. For the last row, 16384 x 16384 pixels at 4 bytes each take 1024 MiB:
    // one copy fits into 1536 MiB, two do not. Both sides are below 32767, so only the memory can
    // be the cause.
    QTest::addColumn<int>("headroomMiB");
    QTest::addColumn<QString>("cause");
    QTest::newRow("0") << "0"
                       << "" << 0 << "width of 0 pixels";
    QTest::newRow("-5") << "-5"
                        << "" << 0 << "width of -5 pixels";
    QTest::newRow("100000") << "100000"
                            << "" << 0 << "width of 100000 pixels";
    // The message must quote the digits as typed, although the stored width stops at 999999999, as
    // typedSize() shows.
    QTest::newRow("beyond 32 bits") << "99999999999"
                                    << "" << 0 << "width of 99999999999 pixels";
    QTest::newRow("1e309") << "1e309"
                           << "" << 0 << "width is far too large";
    // The picture alone would fit; with the window's copy of it, it does not.
    QTest::newRow("no memory for the whole render")
        << "16384"
        << "16384" << 1536 << "not enough memory for a picture of 16384 x 16384 pixels";
}

// OK with a size that cannot be painted says why and keeps the dialog with
// the sizes the user typed.
void tst_frmSelectSize::refusedSize()
{
    QFETCH(QString, typed);
    QFETCH(QString, typedHeight);
    QFETCH(int, headroomMiB);
    QFETCH(QString, cause);
    if (headroomMiB > 0 && !AddressSpaceLimit::usable())
        QSKIP("AddressSanitizer reserves more address space than the limit leaves");
    // The handlers only record what they see. A failed QVERIFY returns from the function it stands
    // in, which would be the lambda, and the test would go on.
    QString message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool stillOpen = false;
    QStringList kept;
    onNextModal<frmSelectSize>([&](frmSelectSize* dialog) {
        chooseOther(control<QRadioButton>(dialog, "chkWUser"));
        typeInto(control<QLineEdit>(dialog, "txtWUser"), typed);
        if (!typedHeight.isEmpty()) {
            chooseOther(control<QRadioButton>(dialog, "chkHUser"));
            typeInto(control<QLineEdit>(dialog, "txtHUser"), typedHeight);
        }
        // Registered before the click on OK, because the click does not return until the message
        // box has been answered.
        onNextModal<QMessageBox>([&](QMessageBox* box) {
            message = box->text();
            icon = box->icon();
            QTest::keyClick(box, Qt::Key_Return);
        });
        {
            // The optional creates a limit only for rows that ask for one, and the block ends its
            // life straight after the click, before the checks that follow.
            std::optional<AddressSpaceLimit> limit;
            if (headroomMiB > 0)
                limit.emplace(rlim_t(headroomMiB) * mebibytes);
            QTest::mouseClick(control<QPushButton>(dialog, "cmdSendSize"), Qt::LeftButton);
        }
        // The comparison with loaded() comes first, so a dialog that has closed is not asked
        // whether it is visible.
        stillOpen = frmSelectSize::loaded() == dialog && dialog->isVisible();
        if (stillOpen) {
            kept = QStringList { control<QLineEdit>(dialog, "txtWUser")->text(),
                control<QLineEdit>(dialog, "txtHUser")->text() };
            // With the size refused the dialog stays open, and openModal() would never return
            // unless the handler closed it.
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    frmSelectSize::openModal(m_catalog);
    QVERIFY2(message.contains(cause), qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("1 to 32767 pixels")), qPrintable(message));
    QCOMPARE(icon, QMessageBox::Warning);
    QVERIFY(stillOpen);
    // value() gives an empty string when nothing was recorded, where an index into the empty list
    // would stop the program.
    QCOMPARE(kept.value(0), typed);
    if (!typedHeight.isEmpty())
        QCOMPARE(kept.value(1), typedHeight);
    QCOMPARE(frmLargeRender::loaded(), nullptr);
    QVERIFY(m_catalog->isVisible());
}

// Each opening loads the dialog afresh, whatever was typed before.
void tst_frmSelectSize::openModalReloads()
{
    frmSelectSize* earlier = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(earlier));
    // openModal() may delete the earlier dialog, so from then on it is looked at only through this
    // pointer, which turns null in that case.
    const QPointer<frmSelectSize> watched = earlier;
    chooseOther(control<QRadioButton>(earlier, "chkWUser"));
    typeInto(control<QLineEdit>(earlier, "txtWUser"), QStringLiteral("123"));
    frmSelectSize* reloaded = nullptr;
    QString width;
    // Starts at the opposite of the expected result, so only the handler can make the last check
    // pass.
    bool widthEnabled = true;
    onNextModal<frmSelectSize>([&](frmSelectSize* dialog) {
        reloaded = dialog;
        width = control<QLineEdit>(dialog, "txtWUser")->text();
        widthEnabled = control<QLineEdit>(dialog, "txtWUser")->isEnabled();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    frmSelectSize::openModal(m_catalog);
    // Either outcome will do, deleted or merely hidden, as long as the user does not face two
    // dialogs.
    QVERIFY(watched == nullptr || !watched->isVisible());
    QVERIFY(reloaded != nullptr);
    QVERIFY(reloaded != watched.data());
    QCOMPARE(width, QString::number(screenSize().width()));
    QVERIFY(!widthEnabled);
}

// Supplies main() with a QApplication. The moc output is included below because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_frmSelectSize)
#include "tst_frmselectsize.moc"
