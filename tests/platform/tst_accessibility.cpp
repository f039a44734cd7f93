/*
 * Drives the accessibility layer as a screen reader would: it builds real buttons and a popup,
 * asks Qt for their QAccessibleInterface and compares the answers. The layer is installed in init
 * before a test queries an interface, and the widgets hang from one window that cleanup deletes.
 * Key lists are checked twice, first by calling keyBindings on a bare object, then through the
 * interfaces of buttons. The popup test follows one menu from closed to open to hidden, because
 * its place in the tree changes with it.
 */
#include "platform/accessibility.h"
#include "platform/popupmenu.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// What assistive technology reads of the program's buttons and popup menus:
// the keys that reach each, their roles and states, and where the popup
// lies in the tree.
class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyBindings_data();
    void keyBindings();
    void buttonsTellTheirKeys_data();
    void buttonsTellTheirKeys();
    void buttonActionsPressAndToggle();
    void openPopupIsAChildOfTheApplication();

private:
    // Parent of the buttons and menus the tests create with plain new, so deleting it frees them
    // too.
    std::unique_ptr<QWidget> m_window;
};

namespace {

// Ends the run instead of returning null, so callers can chain calls on the result without a
// check.
QAccessibleInterface* accessible(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (iface == nullptr)
        qFatal("no accessible interface");
    return iface;
}

} // namespace

void tst_Accessibility::init()
{
    // Qt Test calls init before each data row as well as each plain test, so install runs many
    // times in one process and has to bear repetition.
    accessibility::install();
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 200);
}

void tst_Accessibility::cleanup()
{
    m_window.reset();
}

void tst_Accessibility::keyBindings_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QKeySequence>("ownKey");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("access key of the caption")
        << "&Save As..." << QKeySequence() << QKeySequence() << QStringList { "Alt+S" };
    QTest::newRow("shortcut alone") << "Generate" << QKeySequence(Qt::ALT | Qt::Key_G)
                                    << QKeySequence() << QStringList { "Alt+G" };
    // Order counts: the caption's access key comes first, then the shortcut, here Alt+C before
    // Ctrl+C.
    QTest::newRow("access key and shortcut") << "&Copy" << QKeySequence(QKeySequence::Copy)
                                             << QKeySequence() << QStringList { "Alt+C", "Ctrl+C" };
    // Caption and shortcut both yield Alt+S, and the list must hold it once.
    QTest::newRow("the same key once") << "&Save" << QKeySequence(Qt::ALT | Qt::Key_S)
                                       << QKeySequence() << QStringList { "Alt+S" };
    // A doubled ampersand is a literal one and makes no access key, so the expected list is empty.
    QTest::newRow("an ampersand drawn")
        << "Fish && Chips" << QKeySequence() << QKeySequence() << QStringList();
    QTest::newRow("a key of the window's own")
        << "Back To Catalog" << QKeySequence() << QKeySequence(Qt::Key_Escape)
        << QStringList { "Esc" };
}

void tst_Accessibility::keyBindings()
{
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QKeySequence, ownKey);
    QFETCH(QStringList, keys);
    QObject object;
    // Rows without an own key leave the object unregistered, which tests the answer for an object
    // that setKeyBinding never saw.
    if (!ownKey.isEmpty())
        accessibility::setKeyBinding(&object, ownKey);
    QCOMPARE(accessibility::keyBindings(&object, caption, shortcut), keys);
}

void tst_Accessibility::buttonsTellTheirKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("push button with a shortcut")
        << "push" << QAccessible::Button << QAccessibleActionInterface::pressAction()
        << QStringList { "Alt+G" };
    QTest::newRow("toggle button with a shortcut")
        << "toggle" << QAccessible::CheckBox << QAccessibleActionInterface::toggleAction()
        << QStringList { "Alt+G" };
    QTest::newRow("option with a shortcut")
        << "option" << QAccessible::RadioButton << QAccessibleActionInterface::toggleAction()
        << QStringList { "Alt+G" };
    // Enter comes after the shortcut; the test compares the accelerator text with the first key
    // alone, so the order within this list matters.
    QTest::newRow("default button")
        << "default" << QAccessible::Button << QAccessibleActionInterface::pressAction()
        << QStringList { "Alt+G", "Enter" };
}

void tst_Accessibility::buttonsTellTheirKeys()
{
    QFETCH(QString, kind);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, action);
    QFETCH(QStringList, keys);
    QAbstractButton* button = nullptr;
    if (kind == QLatin1String("option")) {
        button = new QRadioButton(QStringLiteral("Screen width"), m_window.get());
    } else {
        auto* push = new QPushButton(QStringLiteral("Screen width"), m_window.get());
        // A checkable push button is expected to report the CheckBox role and the toggle action,
        // where a plain one reports Button and press.
        push->setCheckable(kind == QLatin1String("toggle"));
        push->setDefault(kind == QLatin1String("default"));
        button = push;
    }
    // Set after the caption, since giving a button its text replaces the shortcut with the
    // caption's access key, or clears it when there is none.
    button->setShortcut(QKeySequence(Qt::ALT | Qt::Key_G));
    QAccessibleInterface* iface = accessible(button);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Screen width"));
    QCOMPARE(iface->text(QAccessible::Accelerator), keys.constFirst());
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions != nullptr);
    QCOMPARE(actions->actionNames().constFirst(), action);
    QCOMPARE(actions->keyBindingsForAction(action), keys);
    QCOMPARE(iface->state().checkable,
        kind == QLatin1String("toggle") || kind == QLatin1String("option"));
    QCOMPARE(iface->state().defaultButton, kind == QLatin1String("default"));
}

void tst_Accessibility::buttonActionsPressAndToggle()
{
    auto* push = new QPushButton(QStringLiteral("&Generate"), m_window.get());
    auto* toggle = new QPushButton(QStringLiteral("Select Picture"), m_window.get());
    toggle->setCheckable(true);
    QSignalSpy clicked(push, &QPushButton::clicked);
    accessible(push)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The click may come after doAction has returned, hence the wait; the toggles below are
    // checked at once.
    QTRY_COMPARE(clicked.size(), 1);
    QAccessibleInterface* select = accessible(toggle);
    select->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(toggle->isChecked());
    QVERIFY(select->state().checked);
    select->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(!toggle->isChecked());
    QVERIFY(!select->state().checked);
    toggle->setEnabled(false);
    // The names are asked for again after disabling: a disabled button must no longer offer the
    // toggle action.
    QVERIFY(
        select->actionInterface()->actionNames().indexOf(QAccessibleActionInterface::toggleAction())
        < 0);
}

void tst_Accessibility::openPopupIsAChildOfTheApplication()
{
    auto* menu = new PopupMenu(QStringLiteral("Actions"), m_window.get());
    QAction* entry = menu->addAction(QStringLiteral("&Save As..."));
    menu->addAction(QStringLiteral("Back To Catalog"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QAccessibleInterface* application = accessible(qApp);
    QAccessibleInterface* popup = accessible(menu);
    // Walks the children afresh on each call, because the popup joins and leaves the list during
    // the test. Comparing pointers works because Qt keeps one interface per object.
    const auto listed = [&] {
        for (int i = 0; i < application->childCount(); ++i)
            if (application->child(i) == popup)
                return true;
        return false;
    };
    QVERIFY(!listed());
    menu->popupWithActiveEntry(m_window->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(listed());
    QVERIFY(application->indexOfChild(popup) >= 0);
    // The link must hold in both directions: the application lists the popup, and the popup names
    // the application as parent although the menu's widget parent is the window.
    QCOMPARE(popup->parent(), application);
    QCOMPARE(popup->role(), QAccessible::PopupMenu);
    QCOMPARE(popup->text(QAccessible::Name), QStringLiteral("Actions"));
    QCOMPARE(popup->childCount(), 2);
    QCOMPARE(popup->child(0)->object(), entry);
    QCOMPARE(popup->indexOfChild(popup->child(1)), 1);
    // Opening through popupWithActiveEntry must leave the first entry focused without a key press.
    QVERIFY(popup->child(0)->state().focused);
    // Accessible rectangles are in screen coordinates, as childAt expects, so the centre of the
    // second entry must lead back to that entry.
    const QRect box = popup->child(1)->rect();
    QCOMPARE(popup->childAt(box.center().x(), box.center().y()), popup->child(1));
    menu->hide();
    // No wait here: the popup has to be gone from the list as soon as hide returns.
    QVERIFY(!listed());
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
