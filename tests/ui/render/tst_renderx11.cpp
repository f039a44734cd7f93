#include "support/controls.h"
#include "support/modaldialogs.h"
#include "support/ownerwindow.h"
#include "support/x11screen.h"

#include "app/dummymodule.h"
#include "platform/closerequest.h"
#include "platform/dialogkeyboard.h"
#include "platform/picturebox.h"
#include "ui/render/frmlargerender.h"

#include <QAbstractNativeEventFilter>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

using namespace testsupport;

namespace {

// Counts the close requests that reach the program.
class CloseRequestCounter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (closerequest::isCloseRequest(eventType, message))
            ++count;
        return false;
    }

    int count = 0;
};

} // namespace

// The render window on the X server in DISPLAY: close requests from outside
// the program, sent as a window manager, a taskbar or a desktop sends them,
// and real key presses. ctest runs it twice under tests/support/with-xvfb:
// without a window manager, and with openbox (--wm).
class tst_RenderX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void asksLikeBackToCatalog_data();
    void asksLikeBackToCatalog();
    void requestWhileAskingAsksNoMore();
    void quittingClosesWithoutAsking();
    void keysReachTheWindow_data();
    void keysReachTheWindow();
    void dialogsTakeTheKeyboard_data();
    void dialogsTakeTheKeyboard();
    void backToCatalogKeepsTheNativeWindow();
    void lateWindowManagerLeavesTheKeyboardHere();

private:
    frmLargeRender* drawnRender();
    void sendDeleteWindow(xcb_window_t window) const;
    xcb_atom_t atom(const char* name) const;
    bool windowManagerRuns() const;
    xcb_window_t rootWindowProperty(const char* name) const;
    void sendClientMessage(xcb_window_t destination, std::uint32_t eventMask, xcb_window_t window,
        const char* type, std::uint32_t first) const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    QWidget* m_catalog = nullptr;
};

void tst_RenderX11::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server; ctest runs this test under tests/support/with-xvfb");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // A connection of its own, as the window manager's or a taskbar's.
    m_connection = xcb_connect(nullptr, nullptr);
    QCOMPARE(xcb_connection_has_error(m_connection), 0);
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // As the program does at its start.
    giveDialogsTheKeyboard();
}

void tst_RenderX11::cleanupTestCase()
{
    if (m_connection != nullptr)
        xcb_disconnect(m_connection);
}

void tst_RenderX11::init()
{
    m_catalog = shownCatalogWindow();
    // A window manager that has only just started may take its time.
    QVERIFY(QTest::qWaitForWindowExposed(m_catalog, 20000));
    // As in the program, the catalog window has the keyboard when the render
    // window opens, so that nothing moves it afterwards but the render
    // window's own activation.
    m_catalog->activateWindow();
    QTRY_VERIFY(m_catalog->isActiveWindow());
    DummyModule::SelectedSerial = QStringLiteral("217");
    DummyModule::RenderWidth = 320;
    DummyModule::RenderHeight = 200;
}

void tst_RenderX11::cleanup()
{
    closeRenderWindowAndOwner(m_catalog);
}

xcb_atom_t tst_RenderX11::atom(const char* name) const
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
    const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    std::free(reply);
    return value;
}

// A window that the root window's property names, or none.
xcb_window_t tst_RenderX11::rootWindowProperty(const char* name) const
{
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(m_connection, 0, m_root, atom(name), XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
    xcb_window_t window = XCB_WINDOW_NONE;
    if (reply != nullptr && xcb_get_property_value_length(reply) >= 4)
        window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return window;
}

bool tst_RenderX11::windowManagerRuns() const
{
    return rootWindowProperty("_NET_SUPPORTING_WM_CHECK") != XCB_WINDOW_NONE;
}

// A client message about `window`, as a window manager or a taskbar sends it.
void tst_RenderX11::sendClientMessage(xcb_window_t destination, std::uint32_t eventMask,
    xcb_window_t window, const char* type, std::uint32_t first) const
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    event.data.data32[0] = first;
    // The time of the request, and for a taskbar's request its source: a pager.
    event.data.data32[1] = destination == window ? XCB_CURRENT_TIME : 2;
    xcb_send_event(m_connection, 0, destination, eventMask, reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

// What a window manager sends a client whose window it closes.
void tst_RenderX11::sendDeleteWindow(xcb_window_t window) const
{
    sendClientMessage(window, XCB_EVENT_MASK_NO_EVENT, window, "WM_PROTOCOLS",
        atom("WM_DELETE_WINDOW"));
}

frmLargeRender* tst_RenderX11::drawnRender()
{
    frmLargeRender* render = frmLargeRender::showOwnedBy(m_catalog);
    render->DrawBack();
    return QTest::qWaitForWindowExposed(render) ? render : nullptr;
}

void tst_RenderX11::asksLikeBackToCatalog_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("yes");
    QStringList requests { QStringLiteral("WM_DELETE_WINDOW") };
    // A taskbar's close request goes through the window manager.
    if (windowManagerRuns())
        requests << QStringLiteral("_NET_CLOSE_WINDOW");
    for (const QString& request : requests) {
        QTest::addRow("%s, No keeps the window", qPrintable(request)) << request << false;
        QTest::addRow("%s, Yes closes it", qPrintable(request)) << request << true;
    }
}

void tst_RenderX11::asksLikeBackToCatalog()
{
    QFETCH(QString, request);
    QFETCH(bool, yes);
    frmLargeRender* render = drawnRender();
    QVERIFY(render != nullptr);
    const QImage before = control<PictureBox>(render, "Picture1")->image();

    bool asked = false;
    QString title;
    QString text;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        asked = true;
        title = box->windowTitle();
        text = box->text();
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    const auto window = static_cast<xcb_window_t>(render->winId());
    if (request == QLatin1String("WM_DELETE_WINDOW")) {
        sendDeleteWindow(window);
    } else {
        // What a taskbar sends the window manager to close a window.
        sendClientMessage(m_root,
            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, window,
            "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME);
    }
    QTRY_VERIFY2(asked, "no question came for the close request");
    QCOMPARE(title, QStringLiteral("Confirm Quit"));
    QCOMPARE(text, QStringLiteral("You didn't save your current picture. Do you want to toss it?"));
    if (yes) {
        QTRY_COMPARE(frmLargeRender::loaded(), nullptr);
        QVERIFY(m_catalog->isVisible());
        return;
    }
    // The close was refused: the window stays, even once the window
    // manager has had its say, with its picture.
    QCoreApplication::processEvents();
    QCOMPARE(frmLargeRender::loaded(), render);
    QVERIFY(render->isVisible());
    QCOMPARE(control<PictureBox>(render, "Picture1")->image(), before);
}

// A second request while the question is open goes, as any close of a
// window behind a dialog does: one question, not one inside the other.
void tst_RenderX11::requestWhileAskingAsksNoMore()
{
    frmLargeRender* render = drawnRender();
    QVERIFY(render != nullptr);
    const auto window = static_cast<xcb_window_t>(render->winId());
    CloseRequestCounter counter;
    QCoreApplication::instance()->installNativeEventFilter(&counter);
    QMessageBox* question = nullptr;
    int questions = 0;
    bool bothArrived = false;
    // Answers the first question once the second request has arrived.
    QTimer first;
    connect(&first, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || question != nullptr)
            return;
        ++questions;
        question = box;
        sendDeleteWindow(window);
        bothArrived = QTest::qWaitFor([&] { return counter.count == 2; });
        // What the second request would do has been done by now.
        QCoreApplication::processEvents();
        box->button(QMessageBox::No)->click();
    });
    // Closes any other question, so that a nested one cannot keep the test
    // waiting; a timer runs its slot one at a time, so this one is apart.
    QTimer others;
    connect(&others, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && question != nullptr && box != question) {
            ++questions;
            box->reject();
        }
    });
    first.start(10);
    others.start(10);
    sendDeleteWindow(window);
    QTRY_VERIFY2(question != nullptr, "no question came for the close request");
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCoreApplication::instance()->removeNativeEventFilter(&counter);
    QVERIFY2(bothArrived, "the second close request did not arrive");
    QCOMPARE(questions, 1);
    QCOMPARE(frmLargeRender::loaded(), render);
    QVERIFY(render->isVisible());
}

// Quitting closes every window through the same close event as the
// window manager's close; that one goes without a question.
void tst_RenderX11::quittingClosesWithoutAsking()
{
    frmLargeRender* render = drawnRender();
    QVERIFY(render != nullptr);
    bool asked = false;
    // A question would come from the event loop; this test's own watch
    // answers it and ends with the test, so no later test meets it.
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = true;
            box->button(QMessageBox::No)->click();
        }
    });
    watch.start(10);
    QVERIFY(render->windowHandle()->close());
    QCOMPARE(frmLargeRender::loaded(), nullptr);
    QCoreApplication::processEvents();
    QVERIFY(!asked);
}

void tst_RenderX11::keysReachTheWindow_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("asks");
    QTest::newRow("Esc asks") << "Escape" << true;
    QTest::newRow("Menu key opens the menu") << "Menu" << false;
    QTest::newRow("Shift+F10 opens the menu") << "shift+F10" << false;
}

// The render window takes the keyboard when it opens, so a keyboard user
// can leave it or open its menu without a click.
void tst_RenderX11::keysReachTheWindow()
{
    QFETCH(QString, key);
    QFETCH(bool, asks);
    frmLargeRender* render = drawnRender();
    QVERIFY(render != nullptr);
    QTRY_VERIFY2(render->isActiveWindow(), "the render window did not become active");
    bool asked = false;
    if (asks) {
        onNextModal<QMessageBox>([&](QMessageBox* box) {
            asked = box->windowTitle() == QLatin1String("Confirm Quit");
            box->button(QMessageBox::No)->click();
        });
    }
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), { QStringLiteral("key"), key }), 0);
    if (asks) {
        QTRY_VERIFY2(asked, "no question came for the key");
        QCOMPARE(frmLargeRender::loaded(), render);
        return;
    }
    QTRY_VERIFY2(QApplication::activePopupWidget() == control<PopupMenu>(render, "mnuActions"),
        "the menu did not open");
    // The pointer starts at the screen's centre, over the centred window.
    QCOMPARE(control<PopupMenu>(render, "mnuActions")->pos(), QCursor::pos());
    control<PopupMenu>(render, "mnuActions")->close();
}

void tst_RenderX11::dialogsTakeTheKeyboard_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Return answers Confirm Quit") << "Confirm Quit";
    QTest::newRow("Return saves in Save As") << "Save As";
}

// A dialog takes the keyboard when it opens, so that a key pressed on the X
// server, with or without a window manager, reaches it: Return presses its
// default button.
void tst_RenderX11::dialogsTakeTheKeyboard()
{
    QFETCH(QString, dialog);
    frmLargeRender* render = drawnRender();
    QVERIFY(render != nullptr);
    QTRY_VERIFY2(render->isActiveWindow(), "the render window did not become active");
    const QTemporaryDir folder;
    render->saveAsSettings().initDir = folder.path();

    bool opened = false;
    bool hadTheKeyboard = false;
    const auto pressReturn = [&opened, &hadTheKeyboard](QWidget* shown) {
        opened = true;
        hadTheKeyboard = QTest::qWaitForWindowExposed(shown, 20000)
            && QTest::qWaitFor([shown] { return shown->isActiveWindow(); }, 5000);
        // A dialog without the keyboard, or a key that went elsewhere, would
        // leave it open: it goes, so that the test ends.
        if (!hadTheKeyboard) {
            shown->close();
            return;
        }
        QProcess::execute(QStringLiteral("xdotool"),
            { QStringLiteral("key"), QStringLiteral("Return") });
        // The dialog's own loop runs this, so the dialog outlives the wait.
        if (!QTest::qWaitFor([shown] { return !shown->isVisible(); }, 10000))
            shown->close();
    };
    // As a user opens them: a right click on the picture, a click on the
    // menu's entry.
    QVERIFY(x11screen::pointerClickOn(render, QPoint(20, 20), 3));
    QTRY_VERIFY2(QApplication::activePopupWidget() == control<PopupMenu>(render, "mnuActions"),
        "the menu did not open");
    QAction* entry = dialog == QLatin1String("Confirm Quit")
        ? control<QAction>(render, "mnuBack")
        : control<QAction>(render, "mnuSaveAs");
    QVERIFY(QTest::qWaitForWindowExposed(control<PopupMenu>(render, "mnuActions")));
    if (dialog == QLatin1String("Confirm Quit"))
        onNextModal<QMessageBox>(pressReturn);
    else
        onNextModal<QFileDialog>(pressReturn);
    QVERIFY(x11screen::pointerClickOn(control<PopupMenu>(render, "mnuActions"),
        control<PopupMenu>(render, "mnuActions")->actionGeometry(entry).center(), 1));
    QTRY_VERIFY_WITH_TIMEOUT(opened, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 20000);
    QVERIFY2(hadTheKeyboard, qPrintable(dialog + QStringLiteral(" did not get the keyboard")));
    // Yes and Save both close the render window.
    QTRY_COMPARE(frmLargeRender::loaded(), nullptr);
    if (dialog == QLatin1String("Save As"))
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("217.bmp"))));
}

// "Back To Catalog" hides the window with its X window, and the next render
// shows that same X window again instead of making a new one.
void tst_RenderX11::backToCatalogKeepsTheNativeWindow()
{
    frmLargeRender* render = drawnRender();
    QVERIFY(render != nullptr);
    const WId shown = render->internalWinId();
    QVERIFY(shown != 0);
    onNextModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    control<QAction>(render, "mnuBack")->trigger();
    QCOMPARE(frmLargeRender::loaded(), nullptr);
    QVERIFY(!render->isVisible());
    QCOMPARE(render->internalWinId(), shown);
    QCOMPARE(drawnRender(), render);
    QCOMPARE(render->internalWinId(), shown);
}

// On a loaded machine the window manager may take the render window in only
// after the size dialog and the progress window have gone: the render window
// still takes the keyboard, and the catalog never has it on the way.
void tst_RenderX11::lateWindowManagerLeavesTheKeyboardHere()
{
    const qint64 manager = qEnvironmentVariableIntValue("PELLUMARA_WINDOW_MANAGER_PID");
    if (manager <= 0)
        QSKIP("needs a window manager to hold up");
    QDialog sizeDialog(m_catalog);
    sizeDialog.setWindowModality(Qt::ApplicationModal);
    sizeDialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sizeDialog, 20000));
    sizeDialog.activateWindow();
    QTRY_VERIFY(sizeDialog.isActiveWindow());
    bool catalogActivated = false;
    const QMetaObject::Connection watch = connect(qApp, &QGuiApplication::focusWindowChanged, this,
        [this, &catalogActivated](QWindow* window) {
            catalogActivated = catalogActivated || window == m_catalog->windowHandle();
        });
    const auto disconnectWatch = qScopeGuard([watch] { disconnect(watch); });

    // The window manager handles nothing while the dialog's OK does its work.
    QCOMPARE(::kill(static_cast<pid_t>(manager), SIGSTOP), 0);
    auto resume = qScopeGuard([manager] { ::kill(static_cast<pid_t>(manager), SIGCONT); });
    frmLargeRender* render = frmLargeRender::showOwnedBy(m_catalog, QSize(320, 200));
    sizeDialog.close();
    render->DrawBack();
    resume.dismiss();
    QCOMPARE(::kill(static_cast<pid_t>(manager), SIGCONT), 0);
    QTRY_VERIFY2_WITH_TIMEOUT(render->isActiveWindow(),
        "the render window did not take the keyboard", 20000);
    QVERIFY2(!catalogActivated, "the catalog had the keyboard on the way");
}

QTEST_MAIN(tst_RenderX11)
#include "tst_renderx11.moc"
