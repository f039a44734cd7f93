/*
 * Works the windows as a screen reader or a keyboard user would, and checks both what they report
 * and what they then do. An owner window is shown before each test; the test opens the window it
 * needs, finds its controls by object name and acts through accessible actions, checked states or
 * key clicks. Much of the outcome comes later from the event loop, so it is waited for, except
 * where a test proves that something has not happened yet. Notices are caught by a listener that
 * replaces Qt's process-wide accessibility handler while it lives. Afterwards the dialog is
 * deleted before its owner.
 */
#include "rendertesting.h"
#include "support/controls.h"
#include "support/eventloop.h"
#include "support/modaldialogs.h"
#include "support/ownerwindow.h"
#include "support/scopedenvironment.h"

#include "app/dummymodule.h"
#include "platform/picturebox.h"
#include "platform/spokennotice.h"
#include "platform/wallpaperportal.h"
#include "ui/progress/frmprogress.h"
#include "ui/render/frmlargerender.h"
#include "ui/render/frmselectsize.h"
#include "ui/render/wallpaperfile.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <functional>
#include <optional>
#include <utility>

using namespace testsupport;

// The size dialog, the render window and its popup, and the progress window
// through their accessible interfaces and the keyboard alone, on an X server,
// where windows are activated as on a desktop.
class tst_RenderAccess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void popupOpensThroughAnAction_data();
    void popupOpensThroughAnAction();
    void menuEntriesReturnAtOnce();
    void everyEntryOffersPress();
    void focusComesBackAfterADialog_data();
    void focusComesBackAfterADialog();
    void renderWindowRolesAndNames();

    void sizeDialogRolesAndNames_data();
    void sizeDialogRolesAndNames();
    void sizeDialogNamesAreUnique();
    void optionsFollowTheirCheckedState();
    void accessKeysChooseOptions_data();
    void accessKeysChooseOptions();
    void disabledBoxTakesNoText();
    void defaultButtonShowsFocus();

    void progressBarReportsItsPercentage();

    void noticeFollowsTheAction_data();
    void noticeFollowsTheAction();
    void unpaintedPictureIsNeverGiven_data();
    void unpaintedPictureIsNeverGiven();

private:
    frmLargeRender* drawn();

    // Set by showOwner in init and handed to closeRenderWindowAndOwner in cleanup; the tests use
    // it as the owner of what they open.
    QWidget* m_catalog = nullptr;
    // Stays null in tests that open no size dialog. A test that makes one stores it here, so that
    // cleanup deletes it even when a check fails halfway.
    frmSelectSize* m_dialog = nullptr;
};

namespace {

// Runs a function when the watched widget takes the focus.
class FocusInWatch : public QObject
{
public:
    // The function is kept and run later, so whatever it captures by reference has to outlive the
    // watch. Qt takes the filter off the widget when the watch is destroyed.
    FocusInWatch(QWidget* widget, std::function<void()> seen)
        : m_seen(std::move(seen))
    {
        widget->installEventFilter(this);
    }

protected:
    // A filter runs before the widget handles the event, so the function sees the state at the
    // moment the focus arrives. Returning false lets the widget handle it as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_seen();
        return false;
    }

private:
    std::function<void()> m_seen;
};

// The interface belongs to Qt's accessibility cache, so callers must not delete it. It is null for
// an object Qt has no interface for.
QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The file is there and as long as its BMP header says.
bool bmpIsWhole(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    // A BMP file starts with the letters BM, followed by its whole length as a little-endian
    // 32-bit number, so six bytes are needed before that number can be read. If the header says
    // 1000 and 600 bytes are written so far, the file is not whole.
    return data.size() >= 6 && data.startsWith("BM")
        && qFromLittleEndian<quint32>(data.constData() + 2) == quint32(data.size());
}

// The notifications that tell assistive technology they are shown, as a
// screen reader hears them: their text, whether their window had the
// keyboard, and whether the file that was expected then was whole.
class NoticeListener
{
public:
    // Filled in while the event is being handled, since the active window and the state of the
    // file may have changed by the time the test looks.
    struct Heard
    {
        QString text;
        QWidget* window;
        bool windowActive;
        bool fileWhole;
    };

    // Both initialisers save what the destructor puts back: the active flag is read before
    // setActive changes it, and installUpdateHandler returns the handler it replaces.
    NoticeListener()
        : m_wasActive(QAccessible::isActive())
        , m_previous(QAccessible::installUpdateHandler(&NoticeListener::update))
    {
        // Set before listening is switched on, so that an event sent from then on finds its
        // listener.
        current = this;
        // The toolkit sends events only while assistive technology listens.
        platformAccessibility()->setActive(true);
    }
    ~NoticeListener()
    {
        platformAccessibility()->setActive(m_wasActive);
        QAccessible::installUpdateHandler(m_previous);
        current = nullptr;
    }
    // A copy would restore the handler and the flag a second time, and would clear current while
    // the first listener still lives.
    NoticeListener(const NoticeListener&) = delete;
    NoticeListener& operator=(const NoticeListener&) = delete;

    // Set by the test before it acts. Left empty, it makes fileWhole false in whatever is heard.
    QString expectedFile;
    QList<Heard> heard;

private:
    static QPlatformAccessibility* platformAccessibility()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    // Qt takes a plain function as its handler, so this one is static and finds the listener
    // through current. Events it has no interest in are passed on to the previous handler as well,
    // so that whoever listened before still hears them.
    static void update(QAccessibleEvent* event)
    {
        QAccessibleInterface* iface = event->accessibleInterface();
        if (current == nullptr)
            return;
        if (event->type() == QAccessible::ObjectShow && iface != nullptr
            && iface->role() == QAccessible::Notification) {
            QWidget* window = static_cast<QWidget*>(event->object())->window();
            current->heard.append({ iface->text(QAccessible::Name), window,
                window->isActiveWindow(), bmpIsWhole(current->expectedFile) });
        }
        if (current->m_previous != nullptr)
            current->m_previous(event);
    }

    // Has room for one listener: a second one made while the first lives would take its place, and
    // leave null behind when destroyed.
    static inline NoticeListener* current = nullptr;
    bool m_wasActive;
    QAccessible::UpdateHandler m_previous;
};

// The accessible press of a popup menu entry, as a screen reader calls it.
void pressEntry(QAction* entry)
{
    accessible(entry)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Walks the tree below iface depth first; the name of iface itself is left out. A child without a
// name adds nothing but is still descended into, as its own children may have names.
void collectNames(QAccessibleInterface* iface, QStringList& names)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (child == nullptr)
            continue;
        if (const QString name = child->text(QAccessible::Name); !name.isEmpty())
            names.append(name);
        collectNames(child, names);
    }
}

} // namespace

void tst_RenderAccess::init()
{
    // The serial 217 and the size 64 by 48 come back in the accessible names that
    // renderWindowRolesAndNames expects.
    QVERIFY(rendertesting::showOwner(m_catalog, QStringLiteral("217"), { 64, 48 }));
}

void tst_RenderAccess::cleanup()
{
    verifyModalsShown();
    // The dialog was given m_catalog as its owner, so it is deleted while that window still
    // exists. Deleting null does nothing, and setting the pointer back to null keeps the next
    // cleanup from deleting the same dialog twice.
    delete m_dialog;
    m_dialog = nullptr;
    closeRenderWindowAndOwner(m_catalog);
}

frmLargeRender* tst_RenderAccess::drawn()
{
    return rendertesting::drawnRender(m_catalog);
}

void tst_RenderAccess::popupOpensThroughAnAction_data()
{
    QTest::addColumn<bool>("onPicture");
    QTest::newRow("window") << false;
    QTest::newRow("picture") << true;
}

void tst_RenderAccess::popupOpensThroughAnAction()
{
    QFETCH(bool, onPicture);
    frmLargeRender* render = drawn();
    // The window and its picture are separate accessible objects and a screen reader may stand on
    // either, so each has to offer the action and open the same menu.
    QWidget* target
        = onPicture ? static_cast<QWidget*>(control<PictureBox>(render, "Picture1")) : render;
    QAccessibleActionInterface* actions = accessible(target)->actionInterface();
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_COMPARE(QApplication::activePopupWidget(), control<PopupMenu>(render, "mnuActions"));

    QAccessibleInterface* menu = accessible(control<PopupMenu>(render, "mnuActions"));
    QCOMPARE(menu->role(), QAccessible::PopupMenu);
    QCOMPARE(menu->text(QAccessible::Name), QStringLiteral("Actions"));
    // The first entry is active, so that a screen reader reads it and Enter
    // chooses it.
    QCOMPARE(control<PopupMenu>(render, "mnuActions")->activeAction(),
        control<QAction>(render, "mnuSaveAs"));
    QAccessibleInterface* first = menu->child(0);
    QCOMPARE(first->role(), QAccessible::MenuItem);
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Save As..."));
    // The active entry is told by its focused state. The second entry must not have it too, or a
    // screen reader could take the wrong one for the current entry.
    QVERIFY(first->state().focused);
    QVERIFY(!menu->child(1)->state().focused);
    QCOMPARE(first->parent()->object(), control<PopupMenu>(render, "mnuActions"));
    control<PopupMenu>(render, "mnuActions")->close();
}

void tst_RenderAccess::menuEntriesReturnAtOnce()
{
    frmLargeRender* render = drawn();
    int asked = 0;
    // Takes the place of the Save dialog: it counts its calls and returns no path, as a cancelled
    // dialog does.
    render->setSaveAsChooser([&asked](QWidget*, const SaveAsDialog&) -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    });
    accessible(render)->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(control<PopupMenu>(render, "mnuActions")->isVisible());
    QAccessibleInterface* saveAs = accessible(control<QAction>(render, "mnuSaveAs"));
    QCOMPARE(saveAs->text(QAccessible::Accelerator),
        QKeySequence(Qt::ALT | Qt::Key_S).toString(QKeySequence::NativeText));
    saveAs->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The dialog comes from the event loop, after the call has returned.
    QCOMPARE(asked, 0);
    // Checked without waiting: the menu has to close within the call itself, while the dialog is
    // still to come.
    QVERIFY(!control<PopupMenu>(render, "mnuActions")->isVisible());
    QTRY_COMPARE(asked, 1);
    QVERIFY(render->isVisible());
}

void tst_RenderAccess::everyEntryOffersPress()
{
    frmLargeRender* render = drawn();
    for (QAction* entry : control<PopupMenu>(render, "mnuActions")->actions()) {
        if (entry->isSeparator())
            continue;
        QAccessibleInterface* item = accessible(entry);
        // Each step allows for null, so an entry without an interface or without actions fails
        // with its text in the message and does not crash the run.
        QAccessibleActionInterface* actions = item != nullptr ? item->actionInterface() : nullptr;
        const QStringList names = actions != nullptr ? actions->actionNames() : QStringList();
        QVERIFY2(names.contains(QAccessibleActionInterface::pressAction()),
            qPrintable(entry->text()));
        // In the entry's text an ampersand marks the access key; in the accessible name it would
        // be read out as a character.
        QVERIFY(!accessible(entry)->text(QAccessible::Name).contains(u'&'));
    }
}

void tst_RenderAccess::focusComesBackAfterADialog_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("No in Confirm Quit") << "No";
    QTest::newRow("a cancelled Save dialog") << "cancel";
}

void tst_RenderAccess::focusComesBackAfterADialog()
{
    QFETCH(QString, way);
    frmLargeRender* render = drawn();
    render->setSaveAsChooser([this](QWidget*, const SaveAsDialog&) -> std::optional<QString> {
        // Where a dialog closes the window manager may activate the owner.
        m_catalog->activateWindow();
        return std::nullopt;
    });
    QTRY_VERIFY(render->isActiveWindow());
    if (way == QLatin1String("No")) {
        // Registered before Esc is pressed, because the message box is modal: nothing after the
        // key click could answer it while it is open.
        onNextModal<QMessageBox>([this](QMessageBox* box) {
            m_catalog->activateWindow();
            box->button(QMessageBox::No)->click();
        });
        QTest::keyClick(render, Qt::Key_Escape);
    } else {
        control<QAction>(render, "mnuSaveAs")->trigger();
    }
    // The owner was activated while the dialog was being answered, so the render window has to
    // become active again without help from the test.
    QTRY_VERIFY(render->isActiveWindow());
    QCOMPARE(frmLargeRender::loaded(), render);
    // Esc reaches the render window again.
    bool asked = false;
    onNextModal<QMessageBox>([&asked](QMessageBox* box) {
        asked = true;
        box->button(QMessageBox::No)->click();
    });
    // A window can be active while no widget in it has the focus, and then the key goes to the
    // window. The check after it does not wait, so the box has to open and be answered within the
    // key click.
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                           : QApplication::activeWindow(),
        Qt::Key_Escape);
    QVERIFY(asked);
}

void tst_RenderAccess::renderWindowRolesAndNames()
{
    frmLargeRender* render = drawn();
    QAccessibleInterface* window = accessible(render);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name),
        QStringLiteral("Rendered picture, Combination 217, 64 by 48 pixels"));
    QAccessibleInterface* picture = accessible(control<PictureBox>(render, "Picture1"));
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Combination 217, 64 by 48 pixels"));
}

void tst_RenderAccess::sizeDialogRolesAndNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    // An empty control name stands for the dialog itself. Roles pass through the table as int and
    // are cast the same way for the comparison.
    QTest::newRow("dialog") << "" << int(QAccessible::Dialog) << "Select Render Size";
    QTest::newRow("chkWFixed") << "chkWFixed" << int(QAccessible::RadioButton) << "Screen width";
    QTest::newRow("chkWUser") << "chkWUser" << int(QAccessible::RadioButton) << "Other width";
    QTest::newRow("txtWUser") << "txtWUser" << int(QAccessible::EditableText) << "Width in pixels";
    QTest::newRow("chkHFIxed") << "chkHFIxed" << int(QAccessible::RadioButton) << "Screen height";
    QTest::newRow("chkHUser") << "chkHUser" << int(QAccessible::RadioButton) << "Other height";
    QTest::newRow("txtHUser") << "txtHUser" << int(QAccessible::EditableText) << "Height in pixels";
    QTest::newRow("cmdSendSize") << "cmdSendSize" << int(QAccessible::Button) << "OK";
    QTest::newRow("cmdCancel") << "cmdCancel" << int(QAccessible::Button) << "Cancel";
}

void tst_RenderAccess::sizeDialogRolesAndNames()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    m_dialog = new frmSelectSize(m_catalog);
    // The fetched variable control hides the function of that name, so the function is called with
    // its namespace.
    QWidget* widget
        = control.isEmpty() ? m_dialog : testsupport::control<QWidget>(m_dialog, control);
    QAccessibleInterface* iface = accessible(widget);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void tst_RenderAccess::sizeDialogNamesAreUnique()
{
    m_dialog = new frmSelectSize(m_catalog);
    QStringList names;
    collectNames(accessible(m_dialog), names);
    // One known name has to be in the list, or an empty list would pass the search for duplicates.
    QVERIFY(names.contains(QStringLiteral("Other width")));
    QStringList seen;
    for (const QString& name : names) {
        QVERIFY2(!seen.contains(name), qPrintable(name + QStringLiteral(" names two controls")));
        seen.append(name);
    }
}

// An assistive technology checks an option button without a click; the
// dialog follows the checked state as it follows a click.
void tst_RenderAccess::optionsFollowTheirCheckedState()
{
    m_dialog = new frmSelectSize(m_catalog);
    QAccessibleActionInterface* other
        = accessible(control<QRadioButton>(m_dialog, "chkWUser"))->actionInterface();
    // Takes the first action the button lists, whatever it is called, so the test depends on its
    // effect and not on its name.
    other->doAction(other->actionNames().constFirst());
    QVERIFY(control<QRadioButton>(m_dialog, "chkWUser")->isChecked());
    QVERIFY(control<QLineEdit>(m_dialog, "txtWUser")->isEnabled());
    // Text takes effect as it is set: the width is 300 although OK has not been pressed.
    control<QLineEdit>(m_dialog, "txtWUser")->setText(QStringLiteral("300"));
    QCOMPARE(DummyModule::RenderWidth, 300);
    control<QRadioButton>(m_dialog, "chkWFixed")->setChecked(true);
    QVERIFY(!control<QLineEdit>(m_dialog, "txtWUser")->isEnabled());
    // Going back to the screen's width locks the box and replaces the 300 in both the variable and
    // the box. The expected 1280 means the test counts on a screen that wide.
    QCOMPARE(DummyModule::RenderWidth, 1280);
    QCOMPARE(control<QLineEdit>(m_dialog, "txtWUser")->text(), QStringLiteral("1280"));
    control<QRadioButton>(m_dialog, "chkHUser")->setChecked(true);
    QVERIFY(control<QLineEdit>(m_dialog, "txtHUser")->isEnabled());
}

void tst_RenderAccess::accessKeysChooseOptions_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("checked");
    QTest::newRow("Alt+O") << int(Qt::Key_O) << "chkWUser";
    QTest::newRow("Alt+T") << int(Qt::Key_T) << "chkHUser";
    // Where a row names two keys, the table holds the second one; the test checks the first key's
    // option directly instead of pressing for it.
    QTest::newRow("Alt+O, Alt+W") << int(Qt::Key_W) << "chkWFixed";
    QTest::newRow("Alt+T, Alt+H") << int(Qt::Key_H) << "chkHFIxed";
}

void tst_RenderAccess::accessKeysChooseOptions()
{
    QFETCH(int, key);
    QFETCH(QString, checked);
    m_dialog = new frmSelectSize(m_catalog);
    m_dialog->show();
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    // Checking the other option of the pair first unchecks the one the key is for, so the key
    // press has something to change.
    if (key == Qt::Key_W)
        control<QRadioButton>(m_dialog, "chkWUser")->setChecked(true);
    if (key == Qt::Key_H)
        control<QRadioButton>(m_dialog, "chkHUser")->setChecked(true);
    const QList<std::pair<QString, QRadioButton*>> options {
        { "chkWFixed", control<QRadioButton>(m_dialog, "chkWFixed") },
        { "chkWUser", control<QRadioButton>(m_dialog, "chkWUser") },
        { "chkHFIxed", control<QRadioButton>(m_dialog, "chkHFIxed") },
        { "chkHUser", control<QRadioButton>(m_dialog, "chkHUser") }
    };
    QRadioButton* chosen = nullptr;
    for (const auto& [name, option] : options)
        if (name == checked)
            chosen = option;
    QVERIFY(chosen != nullptr);
    // A screen reader announces the option when the focus comes: it is
    // chosen by then.
    control<QPushButton>(m_dialog, "cmdCancel")->setFocus();
    // Tells three outcomes apart: empty if the focus never came, false if it came before the
    // option was checked, true if the option was checked by then.
    std::optional<bool> checkedWhenFocused;
    FocusInWatch watch(chosen, [&] { checkedWhenFocused = chosen->isChecked(); });
    // The key is sent to the Cancel button, which was given the focus, so the option has to be
    // reached through its access key from elsewhere in the dialog.
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), chosen);
    QCOMPARE(checkedWhenFocused, std::optional<bool>(true));
    QVERIFY(chosen->isChecked());
    // Width and height are separate pairs: a box takes text exactly when its own option is
    // checked, whichever key the row pressed.
    QCOMPARE(control<QLineEdit>(m_dialog, "txtWUser")->isEnabled(),
        control<QRadioButton>(m_dialog, "chkWUser")->isChecked());
    QCOMPARE(control<QLineEdit>(m_dialog, "txtHUser")->isEnabled(),
        control<QRadioButton>(m_dialog, "chkHUser")->isChecked());
}

void tst_RenderAccess::disabledBoxTakesNoText()
{
    m_dialog = new frmSelectSize(m_catalog);
    QAccessibleEditableTextInterface* text
        = accessible(control<QLineEdit>(m_dialog, "txtWUser"))->editableTextInterface();
    QVERIFY(text != nullptr);
    // The box is locked until its option is checked, so this 9 must change neither the text nor
    // the width. After chkWUser is checked the same call puts 9 in front of 1280, which gives
    // 91280 in both.
    text->insertText(0, QStringLiteral("9"));
    QCOMPARE(control<QLineEdit>(m_dialog, "txtWUser")->text(), QStringLiteral("1280"));
    QCOMPARE(DummyModule::RenderWidth, 1280);
    control<QRadioButton>(m_dialog, "chkWUser")->setChecked(true);
    text->insertText(0, QStringLiteral("9"));
    QCOMPARE(control<QLineEdit>(m_dialog, "txtWUser")->text(), QStringLiteral("91280"));
    QCOMPARE(DummyModule::RenderWidth, 91280);
}

void tst_RenderAccess::defaultButtonShowsFocus()
{
    m_dialog = new frmSelectSize(m_catalog);
    m_dialog->show();
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    for (QPushButton* button : { control<QPushButton>(m_dialog, "cmdSendSize"),
             control<QPushButton>(m_dialog, "cmdCancel") }) {
        // The focus is moved away before the first picture is taken, so that the two pictures of a
        // button differ by its focus. If they are equal, a keyboard user could not see where the
        // focus is.
        control<QRadioButton>(m_dialog, "chkWFixed")->setFocus();
        const QImage unfocused = button->grab().toImage();
        button->setFocus();
        QVERIFY2(unfocused != button->grab().toImage(), qPrintable(button->accessibleName()));
    }
}

void tst_RenderAccess::progressBarReportsItsPercentage()
{
    auto* progress = new frmProgress;
    progress->showWithCaption(QStringLiteral("Drawing..."));
    QAccessibleInterface* bar = accessible(control<PictureBox>(progress, "Progress"));
    QCOMPARE(bar->role(), QAccessible::ProgressBar);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Drawing..."));
    // The bar's name is the caption's text, and the Label relation leads assistive technology to
    // the very label that shows it.
    const auto labels = bar->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.constFirst().first->object(), control<QLabel>(progress, "lblCaption"));
    QAccessibleValueInterface* value = bar->valueInterface();
    QVERIFY(value != nullptr);
    QCOMPARE(value->minimumValue().toDouble(), 0.0);
    QCOMPARE(value->maximumValue().toDouble(), 100.0);
    QCOMPARE(value->currentValue().toDouble(), 0.0);
    // An eighth is 12.5 percent and is reported as 12, so this half is not rounded up. The 99.5
    // percent below is reported as 100, so the fraction is not simply cut off either.
    progress->DisplayProgress(0.125f);
    QCOMPARE(value->currentValue().toDouble(), 12.0);
    progress->DisplayProgress(0.995f);
    QCOMPARE(value->currentValue().toDouble(), 100.0);
    QCOMPARE(accessible(progress)->role(), QAccessible::Dialog);
    // The window is held in no member that cleanup knows of, so the test closes it and lets the
    // pending events run itself.
    progress->close();
    settle();
}

void tst_RenderAccess::noticeFollowsTheAction_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("saves");
    QTest::newRow("Ctrl+C") << "key" << false;
    QTest::newRow("the Copy entry") << "mnuCopy" << false;
    QTest::newRow("Save As") << "mnuSaveAs" << true;
}

// A copy or a save is told to a screen reader once it is done, in the
// window that has the keyboard then: the render window after a copy, the
// catalog after a save, once the file is whole.
void tst_RenderAccess::noticeFollowsTheAction()
{
    QFETCH(QString, way);
    QFETCH(bool, saves);
    frmLargeRender* render = drawn();
    QVERIFY(QTest::qWaitForWindowActive(render));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("217.bmp"));
    render->setSaveAsChooser(
        [&path](QWidget*, const SaveAsDialog&) -> std::optional<QString> { return path; });
    // An image left on the clipboard from before would let the check for a copied image pass
    // without a copy.
    QGuiApplication::clipboard()->clear();
    // Made once the render window is up and active, so that what is sent while it opens does not
    // count among the notices heard.
    NoticeListener notices;
    // A copy expects no file, so fileWhole has to be false for it. After a save it has to be true
    // at the moment of the notice, which shows that the file was finished first.
    notices.expectedFile = saves ? path : QString();
    if (way == QLatin1String("key"))
        QTest::keyClick(render, Qt::Key_C, Qt::ControlModifier);
    else
        pressEntry(render->findChild<QAction*>(way));

    QTRY_COMPARE(notices.heard.size(), 1);
    const NoticeListener::Heard heard = notices.heard.constFirst();
    QCOMPARE(heard.text,
        saves ? QStringLiteral("Picture saved as 217.bmp") : QStringLiteral("Picture copied"));
    QCOMPARE(heard.window, saves ? m_catalog : static_cast<QWidget*>(render));
    QVERIFY(heard.windowActive);
    QCOMPARE(heard.fileWhole, saves);
    if (!saves)
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());
    // Nothing shows for it, now or when the window shows again.
    QWidget* notification = spokennotice::notificationOf(heard.window);
    QVERIFY(notification != nullptr);
    QVERIFY(!notification->isVisible());
    QCOMPARE(notification->focusPolicy(), Qt::NoFocus);
    // Showing a window again also shows its children, except those hidden explicitly, so the
    // notification has to stay hidden through this as well.
    heard.window->hide();
    heard.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(heard.window));
    QVERIFY(!notification->isVisible());
}

void tst_RenderAccess::unpaintedPictureIsNeverGiven_data()
{
    QTest::addColumn<QString>("way");
    // A way is a verb and what it acts on: ShowMenu calls the accessible action of a widget, key
    // presses a key sequence, and press presses a menu entry.
    QTest::newRow("ShowMenu on the window") << "ShowMenu window";
    QTest::newRow("ShowMenu on the picture") << "ShowMenu Picture1";
    QTest::newRow("Menu key") << "key Menu";
    QTest::newRow("Shift+F10") << "key Shift+F10";
    QTest::newRow("Ctrl+C") << "key Ctrl+C";
    QTest::newRow("Save As entry") << "press mnuSaveAs";
    QTest::newRow("Copy entry") << "press mnuCopy";
    QTest::newRow("Set as Desktop Background entry") << "press mnuDesktopBackground";
}

// A render window that shows but has not been painted, as between its
// showing and its painting, offers nothing of its picture: no way of a
// screen reader or the keyboard opens its menu, saves, copies or hands it
// to the desktop, and no file is written.
void tst_RenderAccess::unpaintedPictureIsNeverGiven()
{
    QFETCH(QString, way);
    // DrawBack is not called in this test, so the window is open and active with no picture drawn.
    frmLargeRender* render = frmLargeRender::showOwnedBy(m_catalog);
    QVERIFY(QTest::qWaitForWindowActive(render));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The pictures folder, where the desktop's copy would go, is the
    // scratch folder's.
    const ScopedEnvironment home("HOME", QFile::encodeName(folder.path()));
    // Qt looks up the pictures folder in a settings file under XDG_CONFIG_HOME, so changing HOME
    // alone would not do where that variable is set. The check after it stops the test before an
    // entry is pressed if the folder still lies elsewhere.
    const ScopedEnvironment config("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    QVERIFY(wallpaperfile::picturesFolder().startsWith(folder.path()));
    int asked = 0;
    render->setSaveAsChooser(
        [&asked, &folder](QWidget*, const SaveAsDialog&) -> std::optional<QString> {
            // Returns a usable path and not a cancel, so that a save that went ahead would show in
            // the count and also leave a file in the folder.
            ++asked;
            return folder.filePath(QStringLiteral("217.bmp"));
        });
    // A known text makes a copy show up as a change. It is waited for, so that the comparison at
    // the end starts from a clipboard that really holds it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    NoticeListener notices;

    // The split is at the first space: "key Shift+F10" gives "key" and "Shift+F10", and "ShowMenu
    // window" gives "ShowMenu" and "window".
    const QString how = way.section(u' ', 0, 0);
    const QString what = way.section(u' ', 1);
    if (how == QLatin1String("ShowMenu")) {
        QWidget* target = what == QLatin1String("window") ? static_cast<QWidget*>(render)
                                                          : render->findChild<QWidget*>(what);
        accessible(target)->actionInterface()->doAction(
            QAccessibleActionInterface::showMenuAction());
    } else if (how == QLatin1String("key")) {
        // QKeySequence reads the names of the keys, so "Shift+F10" becomes F10 with the Shift
        // modifier. Each key row holds a single combination, which is the one at index 0.
        const QKeyCombination keys = QKeySequence(what)[0];
        QTest::keyClick(render, keys.key(), keys.keyboardModifiers());
    } else {
        pressEntry(render->findChild<QAction*>(what));
    }
    // Whatever the call or key started from the event loop has run.
    settle();

    // Each row is held to the full list of outcomes, whatever its way could set off: no menu, no
    // Save dialog, no file, an unchanged clipboard, no open portal and no notice. The window
    // itself has to stay open.
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(asked, 0);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());
    QVERIFY(!render->wallpaperPortal()->isOpen());
    QVERIFY(notices.heard.isEmpty());
    QVERIFY(render->isVisible());
}

QTEST_MAIN(tst_RenderAccess)
#include "tst_renderaccess.moc"
