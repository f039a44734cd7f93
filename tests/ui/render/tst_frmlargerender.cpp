/*
 * Drives the render window with simulated mouse, keyboard and accessibility input and checks what
 * the user gets from it: the painted pixels, the popup menu, the quit question, the saved files,
 * the clipboard and the desktop background. The picture to paint is shared state in DummyModule:
 * init() starts from serial 217 at 640 x 480, and a test that wants another picture writes the
 * serial or the size there before it calls drawn() or DrawBack(). Dialogs are answered from inside
 * the action that opens them, so handlers, choosers and the SaveWatcher have to be in place before
 * the menu entry is chosen. cleanup() closes what a test left open and insists that no render
 * window stays loaded.
 */
#include "rendertesting.h"
#include "support/bmpheader.h"
#include "support/controls.h"
#include "support/eventloop.h"
#include "support/filecontents.h"
#include "support/folderwitholderfile.h"
#include "support/modaldialogs.h"
#include "support/ownerwindow.h"
#include "support/resourcelimits.h"
#include "support/savetable.h"
#include "support/scopedenvironment.h"
#include "support/targetscenes.h"
#include "support/unprivilegeduser.h"

#include "app/dummymodule.h"
#include "core/rendersize.h"
#include "engine/modpaintpellumara.h"
#include "imagefile/imagesave.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "support/queuedinput.h"
#include "ui/progress/frmprogress.h"
#include "ui/render/frmlargerender.h"
#include "ui/render/saveasdialog.h"

#include <QAccessible>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <malloc.h>

using namespace testsupport;

// Qt Test runs the private slots in the order of their declaration, with init() and cleanup()
// around each row of a test, and feeds a test from the slot of the same name that ends in _data.
// Moving a declaration therefore moves the test in the run, which matters for the first one.
class tst_frmLargeRender : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // First, while the heap holds no large free blocks of earlier tests
    // that could stand in for the memory it is refused.
    void saveWithoutMemory();
    void windowHasTheRenderSize();
    void paintsTheCombination();
    void windowShowsThePicture();
    void progressWindowClosesAtTheEnd();
    void keyboardComesBackUntilTheUserActs_data();
    void keyboardComesBackUntilTheUserActs();
    void menuOpensOnRightRelease_data();
    void menuOpensOnRightRelease();
    void keyboardOpensTheMenu_data();
    void keyboardOpensTheMenu();
    void confirmQuit_data();
    void confirmQuit();
    void inputQueuedBeforeThePaintingWaitsForIt();
    void nextPickReusesTheWindow();
    void loadAfterCloseStartsFromTheDesign();
    void closedWindowKeepsNoPicture_data();
    void closedWindowKeepsNoPicture();
    void closesWithTheCatalog();
    void saveAs_data();
    void saveAs();
    void failedSave_data();
    void failedSave();
    void saveToTarget_data();
    void saveToTarget();
    void longSaveShowsProgress_data();
    void longSaveShowsProgress();
    void failedLongSave_data();
    void failedLongSave();
    void copyKeepsThePicture();
    void newEntriesThroughAccessibility();
    void desktopBackgroundWithoutSessionBus();
    void desktopBackgroundWithoutPicturesFolder();
    void unpaintableSize_data();
    void unpaintableSize();
    void pictureWithoutMemory_data();
    void pictureWithoutMemory();

private:
    frmLargeRender* drawn();
    void chooseFromMenu(frmLargeRender* render, QAction* action);

    // The owner of the render window. init() has it set up afresh for each row and cleanup() hands
    // it on to be closed, so a test may close it but does not delete it.
    QWidget* m_catalog = nullptr;
};

namespace {

// Small enough that a save of it shows no progress window, which saveAs() relies on. Several tests
// spell out 640 and 480, or pixels worked out from them, so those change together with this size.
const QSize renderSize(640, 480);

// The colour without its alpha byte. Expected values need the same mask, because qRgb() sets the
// alpha to 255: qRgb(255, 0, 1) is 0xFFFF0001 and becomes 0xFF0001.
QRgb pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFu;
}

// Searches the program's top-level widgets, so a progress window counts whoever opened it. One
// that still exists but is hidden does not count.
bool progressWindowShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<frmProgress*>(widget) != nullptr && widget->isVisible())
            return true;
    return false;
}

// The bar has reached its right end when its last column no longer shows
// the back colour.
bool barIsFull(const frmProgress& progress)
{
    const PictureBox* Progress = control<PictureBox>(progress, "Progress");
    const QImage& bar = Progress->image();
    // Read halfway down at the column before the last: in a bar 100 pixels wide that is x = 98.
    // Any colour other than the back colour counts as filled.
    return bar.pixel(bar.width() - 2, bar.height() / 2) != Progress->backColor().rgb();
}

// Watches the windows that a save shows: notes what a message box says and
// answers it as soon as it shows, and notes the progress window's caption
// as it shows and its bar as it closes.
class SaveWatcher : public QObject
{
public:
    // What a message box said at the moment it showed. The values are copied because the box is
    // answered at once and may be gone when the test compares them.
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        // Whether a progress window was still visible when the box came up; failedLongSave()
        // requires that it was not.
        bool progressShown;
    };

    // A filter on the application object sees the events of the main thread's objects before they
    // do, so the watcher catches windows that the save creates itself and that the test has no
    // pointer to.
    SaveWatcher() { qApp->installEventFilter(this); }
    ~SaveWatcher() override { qApp->removeEventFilter(this); }
    SaveWatcher(const SaveWatcher&) = delete;
    SaveWatcher& operator=(const SaveWatcher&) = delete;

    // Entries are in the order of the show events. The number of entries is checked as well as
    // their content: an empty list proves that no box came up.
    QList<Box> boxes;
    QStringList progressCaptions;
    // One entry for each time a progress window hides: a save that ran to its end leaves { true },
    // one that broke off leaves { false }.
    QList<bool> barsFull;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                boxes.append(
                    { box->windowTitle(), box->text(), box->icon(), progressWindowShown() });
                // Queued, so that the answer arrives after the show event is finished. A box run
                // by exec() starts its event loop only after showing; accepted any earlier, it
                // would be hidden while the loop still waits for an answer.
                QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
            } else if (auto* progress = qobject_cast<frmProgress*>(watched)) {
                // Taken as the window shows, so a caption that is set only afterwards is not seen
                // here.
                progressCaptions << control<QLabel>(progress, "lblCaption")->text();
            }
        } else if (event->type() == QEvent::Hide) {
            // At the hide event the window and its bar still exist, so the last state of the bar
            // can still be read.
            if (auto* progress = qobject_cast<frmProgress*>(watched))
                barsFull << barIsFull(*progress);
        }
        // The watcher only looks on: returning true would keep the event from its receiver, and
        // the windows would not show or hide as they do for the user.
        return false;
    }
};

} // namespace

// Runs before each row. If the check fails, Qt Test does not run the test function for that row,
// so the tests can count on the owner being there.
void tst_frmLargeRender::init()
{
    QVERIFY(rendertesting::showOwner(m_catalog, QStringLiteral("217"), renderSize));
}

void tst_frmLargeRender::cleanup()
{
    // Comes first, so that a dialog that a test expected is accounted for before the windows are
    // closed.
    verifyModalsShown();
    closeRenderWindowAndOwner(m_catalog);
    // A render window that stayed loaded would be reused by the next test, as
    // nextPickReusesTheWindow() shows, and would bring its chooser and settings along.
    QCOMPARE(frmLargeRender::loaded(), nullptr);
}

// Shows the render window on the catalog and paints what DummyModule holds at the time of the
// call. While a window is loaded, another call paints into that same window. Where the size is
// refused the window has closed by the time this returns, so unpaintableSize() ignores the result.
frmLargeRender* tst_frmLargeRender::drawn()
{
    return rendertesting::drawnRender(m_catalog);
}

// Goes through the mouse instead of triggering the action, so that opening the menu and hitting
// the entry are part of each test that uses it. The second click can run all that the entry does,
// dialogs included, before it returns; whatever answers those dialogs must be set up before the
// call.
void tst_frmLargeRender::chooseFromMenu(frmLargeRender* render, QAction* action)
{
    QTest::mouseClick(control<PictureBox>(render, "Picture1"), Qt::RightButton, {},
        QPoint(100, 100));
    // The popup can be looked up here because the right click returns while the menu is open. A
    // menu that ran its own blocking loop would hold the test inside mouseClick().
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    // The place of the entry is asked from the menu itself, so the helper keeps working when
    // entries are added or the font changes.
    const QPoint entry = menu->actionGeometry(action).center();
    QTest::mouseClick(menu, Qt::LeftButton, {}, entry);
}

void tst_frmLargeRender::windowHasTheRenderSize()
{
    frmLargeRender* render = drawn();
    const QRect screen = render->screen()->geometry();
    QCOMPARE(render->size(), renderSize);
    // Centred on the screen: with 1280 x 1024 pixels the corner lies at (320, 272).
    QCOMPARE(render->pos(), QPoint((screen.width() - 640) / 2, (screen.height() - 480) / 2));
    QCOMPARE(control<PictureBox>(render, "Picture1")->geometry(), QRect(QPoint(0, 0), renderSize));
    QCOMPARE(control<PictureBox>(render, "Picture1")->border(), PictureBox::Border::None);
    QCOMPARE(control<PictureBox>(render, "Picture1")->image().size(), renderSize);
    QCOMPARE(render->parentWidget(), m_catalog);
    // A widget with a parent is normally embedded in it. Here the parent only owns the window,
    // which is why both the parent and isWindow() are checked.
    QVERIFY(render->isWindow());
    QVERIFY(render->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Tool windows stay out of the taskbar and in front of their owner.
    QCOMPARE(render->windowType(), Qt::Tool);
    QVERIFY(render->isVisible());
}

// 2-1-7: full red, no green, blue rising from the top-left corner and full
// beyond the other diagonal.
void tst_frmLargeRender::paintsTheCombination()
{
    const QImage image = control<PictureBox>(drawn(), "Picture1")->image();
    QCOMPARE(image.size(), renderSize);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            QCOMPARE(qRed(rgb), 255);
            QCOMPARE(qGreen(rgb), 0);
            // Comparing each pixel with its left and its upper neighbour is enough to show that
            // blue never falls towards the right or the bottom anywhere in the picture.
            if (x > 0)
                QVERIFY(qBlue(rgb) >= qBlue(image.pixel(x - 1, y)));
            if (y > 0)
                QVERIFY(qBlue(rgb) >= qBlue(image.pixel(x, y - 1)));
            // Pixels are counted from 1 here, so (319, 239) gives 320 / 640 + 240 / 480 = 1.0 and
            // lies on the diagonal, where blue is already full.
            if ((x + 1) / 640.0 + (y + 1) / 480.0 >= 1.0)
                QCOMPARE(qBlue(rgb), 255);
        }
    }
    // The first step of the gradient is 1, not 0.
    QCOMPARE(qBlue(image.pixel(0, 0)), 1);
    // A quarter of the way along both sides: 160 / 640 + 120 / 480 = 0.5, halfway to the diagonal
    // where blue is full, hence 128.
    QCOMPARE(qBlue(image.pixel(159, 119)), 128);
}

void tst_frmLargeRender::windowShowsThePicture()
{
    frmLargeRender* render = drawn();
    // grab() has the window paint itself into a pixmap, so other windows on the screen cannot
    // disturb the result. The conversion is needed because images of different formats do not
    // compare as equal.
    const QImage shown = render->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, control<PictureBox>(render, "Picture1")->image());
}

void tst_frmLargeRender::progressWindowClosesAtTheEnd()
{
    drawn();
    QVERIFY(!progressWindowShown());
    // That the window is hidden is not enough: the painting code must have let go of its progress
    // display as well, or the pointer would outlast the render it served.
    QCOMPARE(modPaintPellumara::progressDisplay(), nullptr);
}

void tst_frmLargeRender::menuOpensOnRightRelease_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("opens");
    QTest::newRow("left") << Qt::LeftButton << false;
    QTest::newRow("middle") << Qt::MiddleButton << false;
    QTest::newRow("right") << Qt::RightButton << true;
}

void tst_frmLargeRender::menuOpensOnRightRelease()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, opens);
    frmLargeRender* render = drawn();
    const QImage before = control<PictureBox>(render, "Picture1")->image();
    const QPoint where(320, 200);
    // Press and release are sent separately so that the check between them can show that pressing
    // a button, the right one included, opens nothing yet.
    QTest::mousePress(control<PictureBox>(render, "Picture1"), button, {}, where);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QTest::mouseRelease(control<PictureBox>(render, "Picture1"), button, {}, where);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QCOMPARE(menu != nullptr, opens);
    if (menu != nullptr) {
        QCOMPARE(menu, control<PopupMenu>(render, "mnuActions"));
        QStringList entries;
        for (const QAction* action : menu->actions())
            entries << action->text();
        // A separator is an action without text, which accounts for the empty third entry.
        QCOMPARE(entries,
            (QStringList { QStringLiteral("&Save As..."), QStringLiteral("Back To Catalog"),
                QString(), QStringLiteral("&Copy"),
                QStringLiteral("Set as &Desktop Background") }));
        QVERIFY(menu->actions().at(2)->isSeparator());
        // An open popup takes the mouse and the keyboard, so it goes before the window itself is
        // checked.
        menu->close();
    }
    rendertesting::verifyStillShows(render, before);
}

void tst_frmLargeRender::keyboardOpensTheMenu_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("pointerOverWindow");
    QTest::addColumn<bool>("opens");
    // The two keys that open the menu are tried with the pointer in both places, because the place
    // decides where the popup appears.
    for (const bool over : { true, false }) {
        const char* where = over ? "pointer over the window" : "pointer elsewhere";
        QTest::addRow("Menu key, %s", where)
            << int(Qt::Key_Menu) << Qt::KeyboardModifiers() << over << true;
        QTest::addRow("Shift+F10, %s", where)
            << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier) << over << true;
    }
    // F10 counts only together with Shift: alone, or with Ctrl instead, it must leave the menu
    // closed.
    QTest::newRow("F10 alone") << int(Qt::Key_F10) << Qt::KeyboardModifiers() << true << false;
    QTest::newRow("Ctrl+F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ControlModifier)
                              << true << false;
}

// The popup opens at the pointer over the window, else at its centre.
void tst_frmLargeRender::keyboardOpensTheMenu()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, pointerOverWindow);
    QFETCH(bool, opens);
    frmLargeRender* render = drawn();
    // For the other case the pointer goes 20 pixels up and to the left of the window's corner. The
    // window is centred, so on a screen of 1280 x 1024 that is (300, 252), outside the window but
    // still on the screen.
    const QPoint pointer = pointerOverWindow ? render->mapToGlobal(QPoint(100, 120))
                                             : render->geometry().topLeft() - QPoint(20, 20);
    QCursor::setPos(pointer);
    // The X server moves the pointer in its own time. A key sent before the pointer has arrived
    // would be judged by its old position.
    QTRY_COMPARE(QCursor::pos(), pointer);
    QTest::keyClick(render, static_cast<Qt::Key>(key), modifiers);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QCOMPARE(menu != nullptr, opens);
    if (menu == nullptr)
        return;
    QCOMPARE(menu, control<PopupMenu>(render, "mnuActions"));
    // QRect::center() rounds down: a window that covers the columns 320 to 959 has its centre at
    // 639.
    QCOMPARE(menu->pos(), pointerOverWindow ? pointer : render->geometry().center());
    // With the menu open the keys are the menu's: S saves, Esc closes it.
    QTest::keyClick(menu, Qt::Key_Escape);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // Esc in the render window asks whether to quit, as confirmQuit() shows, so the key that
    // closes the menu must not reach the window behind it.
    QCOMPARE(frmLargeRender::loaded(), render);
}

void tst_frmLargeRender::confirmQuit_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    // Esc and the menu entry have to lead to the same question, so each gets the same three
    // answers, which makes six rows.
    for (const bool escape : { false, true }) {
        const char* asked = escape ? "Esc" : "Back To Catalog";
        QTest::addRow("%s, No keeps the picture", asked) << escape << "No" << false;
        QTest::addRow("%s, Yes tosses it", asked) << escape << "Yes" << true;
        QTest::addRow("%s, Enter answers Yes", asked) << escape << "Enter" << true;
    }
}

void tst_frmLargeRender::confirmQuit()
{
    QFETCH(bool, escape);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    frmLargeRender* render = drawn();
    const QImage before = control<PictureBox>(render, "Picture1")->image();

    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Text, icon and buttons are copied out while the box exists and compared after it is gone.
    // The handler must answer the box in every case, or the action that opened it would not
    // return.
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        defaultButton = box->standardButton(box->defaultButton());
        // Return goes to the box and not to a button, so this row passes only if the default
        // button picks it up.
        if (answer == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else
            box->button(answer == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No)
                ->click();
    });
    if (escape)
        QTest::keyClick(render, Qt::Key_Escape);
    else
        chooseFromMenu(render, control<QAction>(render, "mnuBack"));
    settle();

    QCOMPARE(text, QStringLiteral("You didn't save your current picture. Do you want to toss it?"));
    QCOMPARE(title, QStringLiteral("Confirm Quit"));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(defaultButton, QMessageBox::Yes);
    if (closes) {
        QCOMPARE(frmLargeRender::loaded(), nullptr);
        // The window system hands over the activation in its own time, hence the retry.
        QTRY_VERIFY(m_catalog->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), m_catalog);
    } else {
        rendertesting::verifyStillShows(render, before);
    }
}

void tst_frmLargeRender::keyboardComesBackUntilTheUserActs_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("renderTakesIt");
    QTest::newRow("none: the render window takes it back") << QString() << true;
    QTest::newRow("a click in the catalog keeps the catalog") << "click in the catalog" << false;
    QTest::newRow("after a key in the render window") << "key in the render window" << false;
}

// The catalog getting the keyboard before the user did anything is the
// window manager's doing, as when a window of the program goes: the render
// window takes it back. Once the user clicks or types, the keyboard goes
// where the user sends it.
void tst_frmLargeRender::keyboardComesBackUntilTheUserActs()
{
    QFETCH(QString, input);
    QFETCH(bool, renderTakesIt);
    frmLargeRender* render = drawn();
    QTRY_VERIFY(render->isActiveWindow());
    // The input goes to the native window handles and so enters Qt where real input does, not
    // directly at a widget. Shift types nothing and starts no shortcut, yet it counts as the user
    // having acted. The remaining row sends nothing at all.
    if (input == QLatin1String("click in the catalog"))
        QTest::mouseClick(m_catalog->windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
    else if (input == QLatin1String("key in the render window"))
        QTest::keyClick(render->windowHandle(), Qt::Key_Shift);
    // Stands for the window manager giving the catalog the keyboard. The same call is made in all
    // rows; only what the user did before it differs.
    m_catalog->activateWindow();
    // The catalog's activation is handled first.
    settle();
    if (renderTakesIt) {
        QTRY_VERIFY(render->isActiveWindow());
        return;
    }
    QTRY_VERIFY(m_catalog->isActiveWindow());
    // The render window's request, and its answer, would have come by now.
    settle();
    settle();
    QVERIFY(m_catalog->isActiveWindow());
}

// A right click and S that arrive while the render starts are handled once
// it is painted: Save As saves the painted picture, not the cleared one.
void tst_frmLargeRender::inputQueuedBeforeThePaintingWaitsForIt()
{
    FolderWithOlderFile folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("217.bmp"));
    // Showing and painting are done apart here, unlike in drawn(), because the input has to arrive
    // between the two.
    frmLargeRender* render = frmLargeRender::showOwnedBy(m_catalog);
    QVERIFY(QTest::qWaitForWindowExposed(render));
    bool paintedWhenChosen = false;
    // The chooser takes the place of the file dialog and runs at the moment Save As does. Looking
    // for the progress window there tells whether the painting was over by then.
    render->setSaveAsChooser([&](QWidget*, const SaveAsDialog&) -> std::optional<QString> {
        paintedWhenChosen = !progressWindowShown();
        return path;
    });
    queuedinput::click(render, QPoint(100, 100), Qt::RightButton);
    // S is the mnemonic of "&Save As...", so it works only once the right click before it has
    // opened the menu. The two have to be queued in this order.
    queuedinput::key(render, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    render->DrawBack();
    // The queued input must still be waiting when DrawBack() returns. Had it been handled during
    // the painting, the save would have closed the window already.
    QCOMPARE(frmLargeRender::loaded(), render);
    // A save that succeeds closes the window, so the loaded window going away is the sign that the
    // queued entry went through.
    QTRY_VERIFY2(frmLargeRender::loaded() == nullptr, "the queued Save As did not save");
    QVERIFY(paintedWhenChosen);

    const QImage saved = QImage(path, "BMP").convertToFormat(QImage::Format_RGB32);
    settle();
    // The window whose picture was saved is gone. The same combination is painted again in a new
    // one to have something to compare the file with.
    QCOMPARE(saved, control<PictureBox>(drawn(), "Picture1")->image());
}

void tst_frmLargeRender::nextPickReusesTheWindow()
{
    frmLargeRender* first = drawn();
    DummyModule::SelectedSerial = QStringLiteral("347");
    DummyModule::RenderWidth = 320;
    DummyModule::RenderHeight = 200;
    frmLargeRender* second = drawn();
    QCOMPARE(second, first);
    const QRect screen = second->screen()->geometry();
    // A reused window must take the new size and be centred again for it, not keep the place it
    // had at 640 x 480.
    QCOMPARE(second->geometry(),
        QRect((screen.width() - 320) / 2, (screen.height() - 200) / 2, 320, 200));
    const QImage image = control<PictureBox>(second, "Picture1")->image();
    QCOMPARE(image.size(), QSize(320, 200));
    // 3-4-7: red rises to the right, green downwards, blue saturates.
    QCOMPARE(pixel(image, 319, 0), qRgb(255, 1, 255) & 0xFFFFFFu);
    // As with the corner in paintsTheCombination(), the first column and the first row hold 1, not
    // 0.
    QCOMPARE(pixel(image, 0, 199), qRgb(1, 255, 255) & 0xFFFFFFu);
    // Column 159 is the 160th of 320, half the way across, so red stands at 128.
    QCOMPARE(qRed(image.pixel(159, 100)), 128);
}

// A window loaded after a close is a fresh load: its size, its picture and
// the Save As settings are the design's, whatever the last one did.
void tst_frmLargeRender::loadAfterCloseStartsFromTheDesign()
{
    frmLargeRender* first = drawn();
    // The back colour is read before the close; the blank picture of the next load is expected in
    // the same colour.
    const QColor back = control<PictureBox>(first, "Picture1")->backColor();
    bool oldChooserCalled = false;
    first->setSaveAsChooser([&](QWidget*, const SaveAsDialog&) -> std::optional<QString> {
        oldChooserCalled = true;
        return std::nullopt;
    });
    // A name that differs from the design's, so that a setting carried over to the next load would
    // show.
    first->saveAsSettings().fileName = QStringLiteral("other.bmp");
    first->close();
    settle();
    QCOMPARE(frmLargeRender::loaded(), nullptr);

    // Shown without DrawBack(), so that the design's size, blank picture and settings can be seen
    // before a render replaces them.
    frmLargeRender* render = frmLargeRender::showOwnedBy(m_catalog);
    QCOMPARE(frmLargeRender::loaded(), render);
    QCOMPARE(render->parentWidget(), m_catalog);
    QVERIFY(render->isVisible());
    // The design size is in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, which makes
    // 3255 x 1965 twips 217 x 131 pixels.
    const QSize design = TwipScale::forWidget(render).toPixels(QSize(3255, 1965));
    QCOMPARE(render->size(), design);
    QCOMPARE(control<PictureBox>(render, "Picture1")->geometry(), QRect(QPoint(0, 0), design));
    QImage blank(design, QImage::Format_RGB32);
    blank.fill(back);
    QCOMPARE(control<PictureBox>(render, "Picture1")->image(), blank);
    QCOMPARE(render->saveAsSettings().fileName, QStringLiteral("Pic.bmp"));
    QCOMPARE(render->saveAsSettings().initDir, defaultPictureFolder());

    render->DrawBack();
    settle();
    QCOMPARE(control<PictureBox>(render, "Picture1")->image().size(), renderSize);
    QCOMPARE(pixel(control<PictureBox>(render, "Picture1")->image(), 0, 0),
        qRgb(255, 0, 1) & 0xFFFFFFu);
    QVERIFY(!progressWindowShown());
    // The design's Save As dialog, not the chooser of the last load.
    bool dialogShown = false;
    // Rejecting the dialog cancels the save, so the window has to be loaded still at the end.
    onNextModal<QFileDialog>([&](QFileDialog* dialog) {
        dialogShown = true;
        dialog->reject();
    });
    chooseFromMenu(render, control<QAction>(render, "mnuSaveAs"));
    settle();
    QVERIFY(dialogShown);
    QVERIFY(!oldChooserCalled);
    QCOMPARE(frmLargeRender::loaded(), render);
}

void tst_frmLargeRender::closedWindowKeepsNoPicture_data()
{
    QTest::addColumn<bool>("largerThanTheScreen");
    QTest::newRow("640 x 480") << false;
    QTest::newRow("twice the screen") << true;
}

// No render window shows, so what is held must stay small: a closed window
// gives its picture back at once and keeps only its backing store, which is
// never larger than the screen, even for a picture larger than the screen.
void tst_frmLargeRender::closedWindowKeepsNoPicture()
{
    QFETCH(bool, largerThanTheScreen);
    const QSize screen = m_catalog->screen()->geometry().size();
    // Only the width is doubled, which is enough for a picture that cannot fit on the screen. The
    // picture keeps this size; the window is held to the screen's, as the checks below require.
    const QSize size
        = largerThanTheScreen ? QSize(screen.width() * 2, screen.height()) : renderSize;
    DummyModule::RenderWidth = size.width();
    DummyModule::RenderHeight = size.height();
    frmLargeRender* render = drawn();
    QCOMPARE(control<PictureBox>(render, "Picture1")->image().size(), size);
    QVERIFY(render->width() <= screen.width() && render->height() <= screen.height());
    // Turns null if the window is deleted, which makes it possible to ask after the close whether
    // the object still exists.
    const QPointer<frmLargeRender> closed = render;
    render->close();
    // Checked before any event is handled, so the large picture has to be given back within
    // close() itself. What remains is a picture of the design size, 217 x 131 pixels at 96 dpi.
    QCOMPARE(control<PictureBox>(render, "Picture1")->imageSize(),
        TwipScale::forWidget(render).toPixels(QSize(3255, 1965)));
    settle();
    // Closing must not delete the window, even after the pending events have run.
    QVERIFY(closed != nullptr);

    frmLargeRender* next = drawn();
    // Having given the picture back must not keep the next render from getting one of the full
    // size.
    QCOMPARE(control<PictureBox>(next, "Picture1")->image().size(), size);
}

void tst_frmLargeRender::closesWithTheCatalog()
{
    frmLargeRender* render = drawn();
    QPointer<frmLargeRender> watched = render;
    m_catalog->close();
    // Asked without letting events run first: by the time the catalog's close() returns, the
    // render window must no longer count as loaded.
    QCOMPARE(frmLargeRender::loaded(), nullptr);
    // Whether the window has been deleted or only hidden by now makes no difference to the user,
    // so both are accepted.
    QVERIFY(watched == nullptr || !watched->isVisible());
}

// The two names differ only where an extension is added. A name that ends in .png, in either case,
// gets PNG data; another extension is kept as typed but holds BMP data. In the cancelled row the
// chooser returns no path.
void tst_frmLargeRender::saveAs_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("png");
    QTest::newRow("proposed name") << "217.bmp"
                                   << "217.bmp" << false;
    QTest::newRow("name without extension") << "sunset"
                                            << "sunset.bmp" << false;
    QTest::newRow("png name holds PNG data") << "sunset.png"
                                             << "sunset.png" << true;
    QTest::newRow("png name in upper case") << "SUNSET.PNG"
                                            << "SUNSET.PNG" << true;
    QTest::newRow("other extension holds BMP data") << "sunset.jpg"
                                                    << "sunset.jpg" << false;
    QTest::newRow("replaces an existing file") << "existing.bmp"
                                               << "existing.bmp" << false;
    QTest::newRow("cancelled") << ""
                               << "" << false;
}

void tst_frmLargeRender::saveAs()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, png);
    FolderWithOlderFile folder;
    QVERIFY(folder.isValid());

    frmLargeRender* render = drawn();
    const QImage picture = control<PictureBox>(render, "Picture1")->image();
    SaveAsDialog offered;
    // Takes the place of the file dialog. It keeps a copy of the settings that the dialog would
    // have opened with, and returning no value means that the user cancelled.
    render->setSaveAsChooser([&](QWidget*, const SaveAsDialog& settings) -> std::optional<QString> {
        offered = settings;
        if (chosen.isEmpty())
            return std::nullopt;
        return folder.filePath(chosen);
    });
    SaveWatcher watcher;
    chooseFromMenu(render, control<QAction>(render, "mnuSaveAs"));
    settle();

    QCOMPARE(offered.fileName, QStringLiteral("217.bmp"));
    QCOMPARE(offered.dialogTitle, QStringLiteral("Save rendered picture as..."));
    QCOMPARE(offered.filters,
        (QStringList { QStringLiteral("Bitmap files (*.bmp)"),
            QStringLiteral("PNG image (*.png)") }));
    QCOMPARE(offered.defaultExt, QStringLiteral("bmp"));
    QCOMPARE(offered.initDir, defaultPictureFolder());
    // A small save shows no progress, and neither a save nor a cancel
    // has anything to say.
    QCOMPARE(watcher.progressCaptions, QStringList());
    QCOMPARE(watcher.boxes.size(), 0);

    if (!written.isEmpty()) {
        const QByteArray data = fileContents(folder.filePath(written));
        if (png) {
            // The header is read directly, because the decoded picture would not tell how it was
            // stored: a file with an alpha channel could decode to the same colours.
            QCOMPARE(pngBitDepth(data), 8);
            QCOMPARE(pngColourType(data), pngRgb);
        } else {
            QCOMPARE(bmpBitCount(data), 24);
        }
        // The format is named so that the content is tested and not the extension: sunset.jpg must
        // decode as a BMP.
        QCOMPARE(QImage::fromData(data, png ? "PNG" : "BMP").convertToFormat(QImage::Format_RGB32),
            picture);
        QCOMPARE(frmLargeRender::loaded(), nullptr);
        QTRY_VERIFY(m_catalog->isActiveWindow());
        return;
    }
    // Only the cancelled row gets this far. Nothing may have been written, and the picture must
    // still be there to be saved.
    QVERIFY(folder.untouched());
    rendertesting::verifyStillShows(render, picture);
}

void tst_frmLargeRender::failedSave_data()
{
    saveTableColumns();
    failingSaveRows();
}

// A failed save says why in a warning and leaves the window open with its
// picture, so that the user can choose another place.
void tst_frmLargeRender::failedSave()
{
    SaveTarget target;
    if (!target.skipReason().isEmpty())
        QSKIP(qPrintable(target.skipReason()));
    QVERIFY(target.isValid());

    frmLargeRender* render = drawn();
    const QImage picture = control<PictureBox>(render, "Picture1")->image();
    render->setSaveAsChooser(
        [&](QWidget*, const SaveAsDialog&) -> std::optional<QString> { return target.path(); });
    SaveWatcher watcher;
    // Only the choice from the menu runs as the user that the row asks for. If the program cannot
    // become that user the row is skipped, since the save would then meet other rights than the
    // row is about.
    if (!target.runAsUser([&] { chooseFromMenu(render, control<QAction>(render, "mnuSaveAs")); }))
        QSKIP(SaveTarget::noUserReason());
    settle();

    QCOMPARE(watcher.boxes.size(), 1);
    const SaveWatcher::Box& box = watcher.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Save As"));
    QCOMPARE(box.text, target.expectedProblem());
    QCOMPARE(box.icon, QMessageBox::Warning);
    // The failed save may leave neither a partial file nor a change to the file that was there
    // before.
    QVERIFY(target.folder().untouched());
    rendertesting::verifyStillShows(render, picture);
}

void tst_frmLargeRender::saveToTarget_data()
{
    targetTableColumns();
    targetRows();
}

// Save As writes each kind of target as the save layer's table says: a
// save that fails tells why and keeps the window, one that succeeds closes
// it.
void tst_frmLargeRender::saveToTarget()
{
    QFETCH(Scene, scene);
    QFETCH(Saver, saver);
    QFETCH(qint64, fileSizeLimit);
    QFETCH(QString, reason);
    QFETCH(Left, left);
    QFETCH(bool, keepsMetadata);
    const TargetScene prepared(scene);
    if (!prepared.skipReason().isEmpty())
        QSKIP(qPrintable(prepared.skipReason()));
    frmLargeRender* render = drawn();
    render->setSaveAsChooser(
        [&](QWidget*, const SaveAsDialog&) -> std::optional<QString> { return prepared.path(); });
    SaveWatcher watcher;
    {
        // The size limit and the change of user last to the end of this block, so the save runs
        // under them and the checks after it do not. A limit of 0 or less in the table means that
        // none is set.
        std::optional<FileSizeLimit> limit;
        if (fileSizeLimit > 0)
            limit.emplace(static_cast<rlim_t>(fileSizeLimit));
        std::optional<UnprivilegedUser> user;
        if (saver == Saver::Nobody) {
            user.emplace();
            if (!user->isUnprivileged())
                QSKIP(SaveTarget::noUserReason());
        }
        chooseFromMenu(render, control<QAction>(render, "mnuSaveAs"));
    }
    settle();
    // An empty message means that the row expects the save to succeed, so the window closes
    // without a box. Otherwise exactly one box must show this text and the window must stay.
    const QString message = prepared.expectedMessage(reason);
    if (message.isEmpty()) {
        QCOMPARE(watcher.boxes.size(), 0);
        QCOMPARE(frmLargeRender::loaded(), nullptr);
    } else {
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes.first().text, message);
        QCOMPARE(frmLargeRender::loaded(), render);
    }
    // Returns a description of what differs from the expected state of the target, so an empty
    // text is the success and any other becomes the failure message.
    const QString differs = prepared.verify(left, keepsMetadata);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// Memory that runs out while the picture is encoded is a failed save like
// any other: the warning tells it, the window and its picture stay, and no
// file is left.
void tst_frmLargeRender::saveWithoutMemory()
{
    if (!AddressSpaceLimit::usable())
        QSKIP("AddressSanitizer reserves more address space than the limit leaves");
    // At 4 bytes a pixel, 4096 x 4096 comes to 64 MiB of picture.
    DummyModule::RenderWidth = 4096;
    DummyModule::RenderHeight = 4096;
    FolderWithOlderFile folder;
    QVERIFY(folder.isValid());
    // Painted before the limit is set, so that the save alone runs short of memory and not the
    // render.
    frmLargeRender* render = drawn();
    const QString path = folder.filePath(QStringLiteral("217.png"));
    render->setSaveAsChooser(
        [&](QWidget*, const SaveAsDialog&) -> std::optional<QString> { return path; });
    SaveWatcher watcher;
    {
        // Every block of 64 KiB or more is mapped anew, as on a machine
        // whose memory is all taken, so that no free block of the heap
        // stands in for the band buffers that the save asks for.
        mallopt(M_MMAP_THRESHOLD, 64 << 10);
        // The argument is the headroom that is left to the program, as in pictureWithoutMemory();
        // 0 leaves none for new mappings.
        AddressSpaceLimit limit(0);
        // Without a limit in force the save would have its memory, and the test would be about
        // something else.
        QVERIFY(limit.active());
        chooseFromMenu(render, control<QAction>(render, "mnuSaveAs"));
    }
    settle();
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes.first().text,
        QStringLiteral("Cannot save %1: %2").arg(path, rendersize::allocationProblem(4096, 4096)));
    QVERIFY(folder.untouched());
    QCOMPARE(frmLargeRender::loaded(), render);
}

namespace {

// The smallest render of the current width whose file takes a long save.
int longSaveHeight(int width)
{
    // Goes through powers of two, so the result is above the threshold but less than twice as high
    // as needed: if 600 rows were the first to be too many, this returns 1024.
    int height = 1;
    while (imagefile::bmpFileSize(QSize(width, height)) <= imagefile::longSaveBytes)
        height *= 2;
    return height;
}

} // namespace

void tst_frmLargeRender::longSaveShowsProgress_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("BMP") << "217.bmp";
    QTest::newRow("PNG") << "217.png";
}

void tst_frmLargeRender::longSaveShowsProgress()
{
    QFETCH(QString, name);
    DummyModule::RenderWidth = 4096;
    DummyModule::RenderHeight = longSaveHeight(4096);
    FolderWithOlderFile folder;
    QVERIFY(folder.isValid());
    frmLargeRender* render = drawn();
    const QImage picture = control<PictureBox>(render, "Picture1")->image();
    const QString path = folder.filePath(name);
    render->setSaveAsChooser(
        [&](QWidget*, const SaveAsDialog&) -> std::optional<QString> { return path; });
    SaveWatcher watcher;
    chooseFromMenu(render, control<QAction>(render, "mnuSaveAs"));
    settle();

    // Exactly one progress window with this caption: one for each band or step of the save would
    // show up as further entries.
    QCOMPARE(watcher.progressCaptions, QStringList { QStringLiteral("Saving...") });
    QCOMPARE(watcher.barsFull, QList<bool> { true });
    QVERIFY(!progressWindowShown());
    QCOMPARE(watcher.boxes.size(), 0);
    // Compared with the copy taken before the save, because the window and its picture box are
    // closed by now.
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), picture);
    QCOMPARE(frmLargeRender::loaded(), nullptr);
}

// A long save that fails closes its progress window before it says why, and
// leaves the folder as it was.
void tst_frmLargeRender::failedLongSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("limit");
    // 4 << 20 is 4194304 bytes, or 4 MiB. The file has to outgrow the limit for the write to fail
    // on the way, so a limit must stay below the size of what its row writes.
    QTest::newRow("BMP") << "217.bmp" << (qint64 { 4 } << 20);
    // The gradient's PNG is far smaller than its BMP.
    QTest::newRow("PNG") << "217.png" << qint64 { 4096 };
}

void tst_frmLargeRender::failedLongSave()
{
    QFETCH(QString, name);
    QFETCH(qint64, limit);
    DummyModule::RenderWidth = 4096;
    DummyModule::RenderHeight = longSaveHeight(4096);
    // The older file gets the very name that is saved to, so the save is about to replace an
    // existing file when it fails, and that file has to survive.
    FolderWithOlderFile folder(name);
    QVERIFY(folder.isValid());
    frmLargeRender* render = drawn();
    render->setSaveAsChooser([&](QWidget*, const SaveAsDialog&) -> std::optional<QString> {
        return folder.olderFile();
    });
    SaveWatcher watcher;
    {
        FileSizeLimit fileLimit(static_cast<rlim_t>(limit));
        QVERIFY(fileLimit.active());
        chooseFromMenu(render, control<QAction>(render, "mnuSaveAs"));
    }
    settle();

    QCOMPARE(watcher.progressCaptions, QStringList { QStringLiteral("Saving...") });
    // The bar must not have reached its end: the save broke off before all was written.
    QCOMPARE(watcher.barsFull, QList<bool> { false });
    QCOMPARE(watcher.boxes.size(), 1);
    // The reason is the system's own text for EFBIG, taken from Qt here so that the test does not
    // depend on the wording.
    QCOMPARE(watcher.boxes.first().text,
        QStringLiteral("Cannot save %1: %2").arg(folder.olderFile(), qt_error_string(EFBIG)));
    // Noted as the box came up, so this proves the order of the two windows; the check after it
    // only proves that none is left at the end.
    QVERIFY(!watcher.boxes.first().progressShown);
    QVERIFY(!progressWindowShown());
    QVERIFY(folder.untouched());
    QCOMPARE(frmLargeRender::loaded(), render);
    QVERIFY(render->isVisible());
}

void tst_frmLargeRender::unpaintableSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("zero") << 0 << 480;
    QTest::newRow("negative") << 640 << -5;
    QTest::newRow("100000 wide") << 100000 << 480;
    // The largest int: even adding 1 to it overflows, so such a size has to be refused before
    // anything is computed from it.
    QTest::newRow("largest 32-bit") << 2147483647 << 2147483647;
}

// DrawBack explains a size it cannot paint and closes; the catalog stays.
void tst_frmLargeRender::unpaintableSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    DummyModule::RenderWidth = width;
    DummyModule::RenderHeight = height;
    QString message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box opens and is answered within drawn(), so the handler has to be registered before
    // that call.
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        icon = box->icon();
        box->accept();
    });
    drawn();
    // If no box came up the message is still empty and this check fails, so it also proves that
    // the user was told.
    QVERIFY2(message.contains(QLatin1String("1 to 32767 pixels")), qPrintable(message));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(frmLargeRender::loaded(), nullptr);
    QVERIFY(m_catalog->isVisible());
}

void tst_frmLargeRender::pictureWithoutMemory_data()
{
    QTest::addColumn<int>("headroomMiB");
    // The picture of 16384 x 16384 pixels takes 1 GiB at 4 bytes a pixel, so a headroom of 512 MiB
    // cannot hold it. A new row has to stay below that.
    QTest::newRow("no room for the picture") << 512;
}

// A render of an accepted size whose memory cannot be had is explained in
// the same way instead of crashing or showing a black window.
void tst_frmLargeRender::pictureWithoutMemory()
{
    QFETCH(int, headroomMiB);
    if (!AddressSpaceLimit::usable())
        QSKIP("AddressSanitizer reserves more address space than the limit leaves");
    // Both sides lie within the accepted 1 to 32767 pixels, so the size check lets them pass and
    // the memory is what fails.
    DummyModule::RenderWidth = 16384;
    DummyModule::RenderHeight = 16384;
    QString message;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    {
        AddressSpaceLimit limit(rlim_t(headroomMiB) * mebibytes);
        QVERIFY(limit.active());
        frmLargeRender* render = frmLargeRender::showOwnedBy(m_catalog);
        render->DrawBack();
    }
    settle();
    QVERIFY2(message.contains(QLatin1String("not enough memory")), qPrintable(message));
    QCOMPARE(frmLargeRender::loaded(), nullptr);
}

// Ctrl+C hands the clipboard the picture; the next render paints a picture
// of its own and leaves the copied one as it was.
void tst_frmLargeRender::copyKeepsThePicture()
{
    // Emptied first, so that a picture left by an earlier test cannot pass for the copy made here.
    QGuiApplication::clipboard()->clear();
    frmLargeRender* render = drawn();
    // A deep copy: it shares no pixels with the picture box, so the expected picture stays the
    // same whatever the next render does.
    const QImage picture = control<PictureBox>(render, "Picture1")->image().copy();
    // The shortcut belongs to the window that has the keyboard.
    render->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(render));
    QTest::keyClick(render, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);
    QCOMPARE(frmLargeRender::loaded(), render);
    QVERIFY(render->isVisible());

    DummyModule::SelectedSerial = QStringLiteral("347");
    // The window is still loaded, so this render goes into the same picture box. It must have
    // become another picture, or the comparison of the clipboard after it would prove nothing.
    QVERIFY(control<PictureBox>(drawn(), "Picture1")->image() != picture);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);
}

namespace {

// Looks at direct children only and returns the first match, or null if there is none. The
// accessible name comes without the mnemonic's ampersand, so the entry "&Copy" is found as "Copy".
QAccessibleInterface* childNamed(QAccessibleInterface* parent, const QString& name)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(QAccessible::Name) == name)
            return parent->child(i);
    return nullptr;
}

} // namespace

// An assistive technology finds the new entries by their names and runs
// them through their press action, as it runs the others.
void tst_frmLargeRender::newEntriesThroughAccessibility()
{
    QGuiApplication::clipboard()->clear();
    // Setting the background stores the picture in the user's home, so the test gets a home of its
    // own. It is declared before the two variables that point into it and therefore outlives them.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const ScopedEnvironment homeHere("HOME", home.path().toLocal8Bit());
    // On Linux, Qt reads the user's choice of a pictures folder from a file in the configuration
    // folder. Pointing that into the empty home keeps the machine's own settings out of the test.
    const ScopedEnvironment configHere("XDG_CONFIG_HOME", home.filePath(".config").toLocal8Bit());
    frmLargeRender* render = drawn();
    const QImage picture = control<PictureBox>(render, "Picture1")->image();
    const auto press = [&](const QString& name) {
        // An entry closes the menu when it is chosen, so each press opens it anew, through the
        // keyboard as a user without a mouse would.
        QTest::keyClick(render, Qt::Key_F10, Qt::ShiftModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QAccessibleInterface* entries = QAccessible::queryAccessibleInterface(menu);
        QVERIFY(entries != nullptr);
        QAccessibleInterface* entry = childNamed(entries, name);
        QVERIFY(entry != nullptr);
        QCOMPARE(entry->role(), QAccessible::MenuItem);
        QVERIFY(entry->actionInterface() != nullptr);
        // An assistive technology picks from the actions that an entry lists, so the press action
        // must be offered there and not merely work when it is called.
        QVERIFY(entry->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        settle();
    };
    press(QStringLiteral("Copy"));
    QTRY_COMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
        picture);

    SaveWatcher watcher;
    press(QStringLiteral("Set as Desktop Background"));
    // The box may come after press() has returned, hence the retry.
    QTRY_COMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes.first().title, QStringLiteral("Set as Desktop Background"));
    QCOMPARE(frmLargeRender::loaded(), render);
}

// This test runs with a session bus address that leads nowhere: the user
// is told, and learns where the picture is kept.
void tst_frmLargeRender::desktopBackgroundWithoutSessionBus()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const ScopedEnvironment homeHere("HOME", home.path().toLocal8Bit());
    const ScopedEnvironment configHere("XDG_CONFIG_HOME", home.filePath(".config").toLocal8Bit());
    frmLargeRender* render = drawn();
    const QImage picture = control<PictureBox>(render, "Picture1")->image();
    SaveWatcher watcher;
    chooseFromMenu(render, control<QAction>(render, "mnuDesktopBackground"));
    QTRY_COMPARE(watcher.boxes.size(), 1);

    // The file is named after the combination and the size, so renders of other sizes do not
    // replace each other.
    const QString kept = home.filePath(QStringLiteral("Pictures/217-640x480.png"));
    const SaveWatcher::Box& box = watcher.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Set as Desktop Background"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.contains(QLatin1String("no desktop portal")), qPrintable(box.text));
    QVERIFY2(box.text.contains(kept), qPrintable(box.text));
    // The picture must be kept in full even though the background could not be set, because the
    // message sends the user to this file.
    QCOMPARE(QImage(kept).convertToFormat(QImage::Format_RGB32), picture);
    QCOMPARE(frmLargeRender::loaded(), render);
    // The entry has to be available again after the failure, so that the user can try once more.
    QVERIFY(control<QAction>(render, "mnuDesktopBackground")->isEnabled());
}

void tst_frmLargeRender::desktopBackgroundWithoutPicturesFolder()
{
    // A home that is a device: no folder can be made in it.
    const ScopedEnvironment homeHere("HOME", "/dev/null");
    const ScopedEnvironment configHere("XDG_CONFIG_HOME", "/dev/null/.config");
    frmLargeRender* render = drawn();
    SaveWatcher watcher;
    chooseFromMenu(render, control<QAction>(render, "mnuDesktopBackground"));
    settle();

    // Compared after one settle() and without a retry: when the folder cannot be made there is no
    // answer from the desktop to wait for.
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes.first().text,
        QStringLiteral("Cannot make the folder /dev/null/Pictures for the picture."));
    QCOMPARE(frmLargeRender::loaded(), render);
    QVERIFY(control<QAction>(render, "mnuDesktopBackground")->isEnabled());
}

// Supplies main() with an application object and runs the slots. The moc file is included after it
// because a class with Q_OBJECT that is defined in a source file needs its generated code in the
// same file.
QTEST_MAIN(tst_frmLargeRender)
#include "tst_frmlargerender.moc"
