#include "sizedialogtesting.h"
#include "support/controls.h"
#include "support/eventloop.h"
#include "support/modaldialogs.h"
#include "support/ownerwindow.h"
#include "support/x11screen.h"

#include "app/dummymodule.h"
#include "platform/picturebox.h"
#include "ui/progress/frmprogress.h"
#include "ui/render/frmlargerender.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

using namespace testsupport;

// Where the program's windows land on a real desktop, as its window manager
// and X server have them: ctest runs it on GNOME's mutter with one and two
// monitors, under openbox with a compositing manager, and on a plain X
// server. The size dialog is a modal dialog of the catalog, placed over it;
// a render larger than its monitor shows its centre at the monitor's centre
// and keeps its keys and its menu; a long render shows the progress window,
// painted, before it paints the picture; the render window stays in front
// of the catalog.
class tst_DesktopWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void sizeDialogIsAModalDialogOfTheCatalog_data();
    void sizeDialogIsAModalDialogOfTheCatalog();
    void largeRenderShowsItsCentre_data();
    void largeRenderShowsItsCentre();
    void progressShowsBeforeThePicture();
    void renderStaysInFrontOfTheCatalog();

private:
    // Puts the catalog on a monitor, centred as the program puts it at start.
    void moveCatalogTo(const QScreen* monitor);

    QWidget* m_catalog = nullptr;
};

namespace {

xcb_connection_t* connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_window_t windowOf(const QWidget* widget)
{
    return static_cast<xcb_window_t>(widget->winId());
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c,
            xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
}

// The 32-bit values of a window's property.
QList<std::uint32_t> windowProperty(xcb_connection_t* c, xcb_window_t window, const char* name)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c,
            xcb_get_property(c, 0, window, atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr),
        &std::free);
    QList<std::uint32_t> values;
    if (reply == nullptr || reply->format != 32)
        return values;
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
        values.append(data[i]);
    return values;
}

// Where the X server has the window, in root coordinates.
QRect serverGeometry(xcb_connection_t* c, xcb_window_t window)
{
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
        xcb_translate_coordinates_reply(c,
            xcb_translate_coordinates(c, window, rootWindow(c), 0, 0), nullptr),
        &std::free);
    if (geometry == nullptr || origin == nullptr)
        return {};
    return { origin->dst_x, origin->dst_y, geometry->width, geometry->height };
}

bool viewable(xcb_connection_t* c, xcb_window_t window)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
        &std::free);
    return attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The window's own pixels, as the X server holds them for it; on XWayland
// what it hands the desktop to show.
QImage windowPixels(xcb_connection_t* c, xcb_window_t window, QRect area)
{
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(area.x()),
                static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                static_cast<std::uint16_t>(area.height()), ~0u),
            nullptr),
        &std::free);
    if (reply == nullptr || reply->depth != 24)
        return {};
    const QImage shared(xcb_get_image_data(reply.get()), area.width(), area.height(),
        QImage::Format_RGB32);
    return shared.copy();
}

// The window's ancestor that is a child of the root: the frame a
// reparenting window manager put it in, or the window itself.
xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t window)
{
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
        if (tree == nullptr || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            return window;
        window = tree->parent;
    }
}

// Whether the X server stacks the first window above the second.
bool stackedAbove(xcb_connection_t* c, xcb_window_t upper, xcb_window_t lower)
{
    const xcb_window_t upperTop = topLevelOf(c, upper);
    const xcb_window_t lowerTop = topLevelOf(c, lower);
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, rootWindow(c)), nullptr), &std::free);
    if (tree == nullptr)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    int upperAt = -1;
    int lowerAt = -1;
    // Bottom to top.
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (children[i] == upperTop)
            upperAt = i;
        if (children[i] == lowerTop)
            lowerAt = i;
    }
    return upperAt > lowerAt && lowerAt >= 0;
}

// Whether the window manager, if there is one, has taken the window in.
bool managed(xcb_connection_t* c, xcb_window_t window)
{
    if (windowProperty(c, rootWindow(c), "_NET_SUPPORTING_WM_CHECK").isEmpty())
        return viewable(c, window);
    return viewable(c, window) && !windowProperty(c, window, "WM_STATE").isEmpty()
        && windowProperty(c, window, "WM_STATE").first() == 1;
}

bool windowManagerRuns()
{
    return !windowProperty(connection(), rootWindow(connection()), "_NET_SUPPORTING_WM_CHECK")
                .isEmpty();
}

bool compositorRuns()
{
    xcb_connection_t* c = connection();
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom(c, "_NET_WM_CM_S0")),
            nullptr),
        &std::free);
    return owner != nullptr && owner->owner != XCB_WINDOW_NONE;
}

// Whether the server can read the root window back: XWayland cannot.
bool screenReadable()
{
    return !windowPixels(connection(), rootWindow(connection()), QRect(0, 0, 1, 1)).isNull();
}

bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// Watches the progress window from a connection of its own while the
// program's thread paints: when the X server first has it viewable with its
// caption drawn, whether its bar was still empty then, and whether it was
// still viewable when the render window already held the picture.
class ProgressWatch : public QObject
{
public:
    std::atomic<xcb_window_t> window { XCB_WINDOW_NONE };
    std::atomic<bool> stop { false };
    QElapsedTimer sinceCheckMark;
    std::atomic<qint64> paintedAfterMs { -1 };
    std::atomic<bool> barEmptyWhenPainted { false };
    std::optional<bool> shownWithThePicture;
    QRect caption;
    QRect barStart;
    QPoint renderProbe;

    void start()
    {
        qApp->installEventFilter(this);
        m_thread = std::thread([this] { watch(); });
    }
    void finish()
    {
        stop = true;
        if (m_thread.joinable())
            m_thread.join();
        qApp->removeEventFilter(this);
    }
    ~ProgressWatch() override { finish(); }
    ProgressWatch() = default;
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* progress = qobject_cast<frmProgress*>(watched);
        if (progress == nullptr)
            return false;
        if (event->type() == QEvent::Show) {
            const QPoint label
                = control<QLabel>(progress, "lblCaption")->mapTo(progress, QPoint(0, 0));
            caption = QRect(label, control<QLabel>(progress, "lblCaption")->size());
            const QPoint bar
                = control<PictureBox>(progress, "Progress")->mapTo(progress, QPoint(0, 0));
            barStart = QRect(bar + QPoint(2, 2),
                QSize(4, control<PictureBox>(progress, "Progress")->height() - 4));
            window = windowOf(progress);
        }
        // The progress window closes once the render window has been given
        // its picture: the X server has it then, on this connection's order.
        if (event->type() == QEvent::Close && !shownWithThePicture) {
            const frmLargeRender* render = frmLargeRender::loaded();
            if (render == nullptr)
                return false;
            const QImage seen
                = windowPixels(connection(), windowOf(render), QRect(renderProbe, QSize(1, 1)));
            const QRgb want
                = control<PictureBox>(render, "Picture1")
                      ->image()
                      .pixel(control<PictureBox>(render, "Picture1")->mapFrom(render, renderProbe));
            shownWithThePicture = !seen.isNull()
                && (seen.pixel(0, 0) & 0xFFFFFFu) == (want & 0xFFFFFFu)
                && viewable(connection(), windowOf(progress));
        }
        return false;
    }

private:
    void watch()
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        while (!stop && xcb_connection_has_error(c) == 0) {
            const xcb_window_t id = window;
            if (id != XCB_WINDOW_NONE && viewable(c, id)) {
                const QImage label = windowPixels(c, id, caption);
                const QImage bar = windowPixels(c, id, barStart);
                if (!label.isNull() && !bar.isNull() && !oneColour(label)) {
                    paintedAfterMs = sinceCheckMark.elapsed();
                    barEmptyWhenPainted = oneColour(bar);
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        xcb_disconnect(c);
    }
    static bool oneColour(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0))
                    return false;
        return true;
    }

    std::thread m_thread;
};

} // namespace

void tst_DesktopWindows::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under tests/support/with-desktop or with-xvfb)");
    if (qEnvironmentVariableIsSet("PELLUMARA_TEST_COMPOSITOR"))
        QTRY_VERIFY_WITH_TIMEOUT(compositorRuns(), 10000);
    m_catalog = new QWidget;
    m_catalog->setWindowTitle(QStringLiteral("catalog"));
    m_catalog->resize(639, 475);
    moveCatalogTo(QGuiApplication::primaryScreen());
    m_catalog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_catalog, 20000));
    QTRY_VERIFY_WITH_TIMEOUT(managed(connection(), windowOf(m_catalog)), 20000);
}

void tst_DesktopWindows::cleanupTestCase()
{
    delete m_catalog;
}

void tst_DesktopWindows::cleanup()
{
    verifyModalsShown();
    closeRenderWindow();
}

void tst_DesktopWindows::moveCatalogTo(const QScreen* monitor)
{
    const QRect area = monitor->availableGeometry();
    m_catalog->move(area.center() - QPoint(m_catalog->width() / 2, m_catalog->height() / 2));
    if (m_catalog->isVisible())
        QTRY_VERIFY_WITH_TIMEOUT(
            monitor->geometry().contains(serverGeometry(connection(), windowOf(m_catalog)))
                && m_catalog->screen() == monitor,
            20000);
}

void tst_DesktopWindows::sizeDialogIsAModalDialogOfTheCatalog_data()
{
    QTest::addColumn<int>("monitor");
    const int monitors = static_cast<int>(QGuiApplication::screens().size());
    QTest::newRow("first monitor") << 0;
    if (monitors > 1)
        QTest::newRow("last monitor") << monitors - 1;
}

// Every desktop places a modal dialog of a window over that window; without
// a window manager the dialog goes where the X server puts new windows.
void tst_DesktopWindows::sizeDialogIsAModalDialogOfTheCatalog()
{
    QFETCH(int, monitor);
    moveCatalogTo(QGuiApplication::screens().at(monitor));
    xcb_connection_t* c = connection();
    QList<std::uint32_t> types;
    QList<std::uint32_t> transientFor;
    QList<std::uint32_t> states;
    QRect placed;
    onNextModal<frmSelectSize>([&](frmSelectSize* dialog) {
        const xcb_window_t id = windowOf(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(managed(c, id), 20000);
        types = windowProperty(c, id, "_NET_WM_WINDOW_TYPE");
        transientFor = windowProperty(c, id, "WM_TRANSIENT_FOR");
        states = windowProperty(c, id, "_NET_WM_STATE");
        placed = serverGeometry(c, id);
        control<QPushButton>(dialog, "cmdCancel")->click();
    });
    frmSelectSize::openModal(m_catalog);

    QCOMPARE(types.value(0), atom(c, "_NET_WM_WINDOW_TYPE_DIALOG"));
    QCOMPARE(transientFor, QList<std::uint32_t> { windowOf(m_catalog) });
    QVERIFY(states.contains(atom(c, "_NET_WM_STATE_SKIP_TASKBAR")));
    qInfo("size dialog at %d,%d %dx%d", placed.x(), placed.y(), placed.width(), placed.height());
    if (!windowManagerRuns())
        return;
    const QRect catalog = serverGeometry(c, windowOf(m_catalog));
    QVERIFY2(catalog.contains(placed.center()),
        qPrintable(QStringLiteral("the dialog at %1,%2 %3x%4 is not over the catalog at %5,%6")
                       .arg(placed.x())
                       .arg(placed.y())
                       .arg(placed.width())
                       .arg(placed.height())
                       .arg(catalog.x())
                       .arg(catalog.y())));
}

void tst_DesktopWindows::largeRenderShowsItsCentre_data()
{
    QTest::addColumn<int>("monitor");
    QTest::addColumn<QSize>("typedSize");
    QTest::addColumn<bool>("saveAs");
    const int last = static_cast<int>(QGuiApplication::screens().size()) - 1;
    QTest::newRow("640 x 480") << 0 << QSize(640, 480) << false;
    QTest::newRow("2400 x 1350") << 0 << QSize(2400, 1350) << true;
    QTest::newRow("12000 x 9000") << 0 << QSize(12000, 9000) << false;
    if (last > 0) {
        QTest::newRow("last monitor, 2400 x 1350") << last << QSize(2400, 1350) << false;
        QTest::newRow("last monitor, 16384 x 16384") << last << QSize(16384, 16384) << false;
    }
}

// The picture's centre is where the window manager really put the window,
// at the monitor's centre, and the window keeps its keys, its popup menu and
// Save As.
void tst_DesktopWindows::largeRenderShowsItsCentre()
{
    QFETCH(int, monitor);
    QFETCH(QSize, typedSize);
    QFETCH(bool, saveAs);
    const QScreen* target = QGuiApplication::screens().at(monitor);
    moveCatalogTo(target);
    DummyModule::SelectedSerial = QStringLiteral("217");
    onNextModal<frmSelectSize>([typedSize](frmSelectSize* dialog) { sendSize(dialog, typedSize); });
    frmSelectSize::openModal(m_catalog);
    frmLargeRender* render = frmLargeRender::loaded();
    QVERIFY(render != nullptr);
    QCOMPARE(control<PictureBox>(render, "Picture1")->image().size(), typedSize);

    xcb_connection_t* c = connection();
    const xcb_window_t id = windowOf(render);
    QTRY_VERIFY_WITH_TIMEOUT(managed(c, id) && serverGeometry(c, id) == render->geometry(), 20000);
    const QRect placed = serverGeometry(c, id);
    qInfo("render window at %d,%d %dx%d", placed.x(), placed.y(), placed.width(), placed.height());
    const QRect monitorArea = target->geometry();
    QVERIFY(monitorArea.contains(placed));
    const QPoint pictureCentre = placed.topLeft()
        + control<PictureBox>(render, "Picture1")->geometry().topLeft()
        + QPoint(typedSize.width() / 2, typedSize.height() / 2);
    const QPoint offset = pictureCentre - monitorArea.center();
    QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
        qPrintable(QStringLiteral("the picture's centre is %1,%2 from the monitor's")
                       .arg(offset.x())
                       .arg(offset.y())));
    // What the window holds at the monitor's centre is the picture's centre.
    const QPoint inWindow = monitorArea.center() - placed.topLeft();
    QTRY_COMPARE_WITH_TIMEOUT(windowPixels(c, id, QRect(inWindow, QSize(1, 1))).pixel(0, 0)
            & 0xFFFFFFu,
        control<PictureBox>(render, "Picture1")
                ->image()
                .pixel(control<PictureBox>(render, "Picture1")->mapFrom(render, inWindow))
            & 0xFFFFFFu,
        20000);

    // The keyboard reaches it, and opens the popup menu on its monitor.
    const auto keyboardElsewhere = [&] {
        const QWindow* focus = QGuiApplication::focusWindow();
        const QList<std::uint32_t> active = windowProperty(c, rootWindow(c), "_NET_ACTIVE_WINDOW");
        return QStringLiteral("the keyboard is with %1; the desktop's active window is %2, the "
                              "render window %3, the catalog %4")
            .arg(focus != nullptr ? focus->title() : QStringLiteral("no window"))
            .arg(active.value(0), 0, 16)
            .arg(id, 0, 16)
            .arg(windowOf(m_catalog), 0, 16);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(QGuiApplication::focusWindow() == render->windowHandle()
            && (!windowManagerRuns()
                || windowProperty(c, rootWindow(c), "_NET_ACTIVE_WINDOW").value(0) == id),
        qPrintable(keyboardElsewhere()), 20000);
    QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("shift+F10") }));
    QTRY_VERIFY_WITH_TIMEOUT(
        QApplication::activePopupWidget() == control<PopupMenu>(render, "mnuActions"), 20000);
    QVERIFY(monitorArea.contains(control<PopupMenu>(render, "mnuActions")->geometry().topLeft()));
    QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("Escape") }));
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == nullptr, 20000);

    if (!saveAs)
        return;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("whole.png"));
    const QImage picture = control<PictureBox>(render, "Picture1")->image();
    render->setSaveAsChooser([&path](QWidget*, const SaveAsDialog&) { return path; });
    control<QAction>(render, "mnuSaveAs")->trigger();
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), picture);
}

// At the largest size the work takes seconds: the progress window is on the
// screen, painted, before any of the picture is, and still there once the
// picture is in the render window.
void tst_DesktopWindows::progressShowsBeforeThePicture()
{
    moveCatalogTo(QGuiApplication::primaryScreen());
    const QSize size(16384, 16384);
    DummyModule::SelectedSerial = QStringLiteral("217");
    ProgressWatch watch;
    // A point of the render window away from the centred progress window.
    const QRect monitorArea = QGuiApplication::primaryScreen()->geometry();
    watch.renderProbe = QPoint(monitorArea.width() / 2, monitorArea.height() / 2 - 200);
    onNextModal<frmSelectSize>([&watch, size](frmSelectSize* dialog) {
        watch.start();
        watch.sinceCheckMark.start();
        sendSize(dialog, size);
    });
    frmSelectSize::openModal(m_catalog);
    const qint64 doneAfterMs = watch.sinceCheckMark.elapsed();
    watch.finish();
    const frmLargeRender* render = frmLargeRender::loaded();
    QVERIFY(render != nullptr);
    QCOMPARE(control<PictureBox>(render, "Picture1")->image().size(), size);
    qInfo("progress window painted on the server %lld ms after the check mark; the render "
          "done after %lld ms",
        static_cast<long long>(watch.paintedAfterMs.load()), static_cast<long long>(doneAfterMs));
    QVERIFY2(watch.paintedAfterMs >= 0, "the progress window never showed painted");
    QVERIFY2(watch.barEmptyWhenPainted, "the progress window showed only after the painting");
    QVERIFY2(watch.shownWithThePicture.value_or(false),
        "the progress window closed before the render window held the picture");
}

// The render window is owned by the catalog and stays in front of it, on the
// X server, in the window manager's stacking and on the screen.
void tst_DesktopWindows::renderStaysInFrontOfTheCatalog()
{
    moveCatalogTo(QGuiApplication::primaryScreen());
    DummyModule::SelectedSerial = QStringLiteral("217");
    onNextModal<frmSelectSize>([](frmSelectSize* dialog) { sendSize(dialog, QSize(640, 480)); });
    frmSelectSize::openModal(m_catalog);
    const frmLargeRender* render = frmLargeRender::loaded();
    QVERIFY(render != nullptr);
    xcb_connection_t* c = connection();
    const xcb_window_t id = windowOf(render);
    const xcb_window_t catalog = windowOf(m_catalog);
    QTRY_VERIFY_WITH_TIMEOUT(managed(c, id), 20000);
    // The catalog's centre lies under the render window.
    const QPoint probe = serverGeometry(c, catalog).center();
    QVERIFY(serverGeometry(c, id).contains(probe));
    // The toolkit knows where the window manager put the window.
    QTRY_COMPARE_WITH_TIMEOUT(render->pos(), serverGeometry(c, id).topLeft(), 20000);
    const QRgb want = control<PictureBox>(render, "Picture1")
                          ->image()
                          .pixel(control<PictureBox>(render, "Picture1")->mapFromGlobal(probe))
        & 0xFFFFFFu;
    const auto inFront = [&] {
        if (!stackedAbove(c, id, catalog))
            return QStringLiteral("the X server stacks the catalog over the render window");
        if (windowManagerRuns()) {
            const QList<std::uint32_t> order
                = windowProperty(c, rootWindow(c), "_NET_CLIENT_LIST_STACKING");
            if (order.indexOf(id) < order.indexOf(catalog))
                return QStringLiteral(
                    "the window manager stacks the catalog over the render window");
        }
        if (screenReadable()) {
            const QRgb seen
                = windowPixels(c, rootWindow(c), QRect(probe, QSize(1, 1))).pixel(0, 0) & 0xFFFFFFu;
            if (seen != want)
                return QStringLiteral("the screen shows %1 instead of the picture's %2")
                    .arg(seen, 6, 16, QLatin1Char('0'))
                    .arg(want, 6, 16, QLatin1Char('0'));
        }
        return QString();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(inFront().isEmpty(), qPrintable(inFront()), 20000);
    // And it stays so once everything that followed the render has run.
    settle();
    QVERIFY2(inFront().isEmpty(), qPrintable(inFront()));
}

int main(int argc, char* argv[])
{
    return x11screen::run<tst_DesktopWindows>(argc, argv);
}
#include "tst_desktopwindows.moc"
