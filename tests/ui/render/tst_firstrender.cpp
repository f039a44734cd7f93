#include "sizedialogtesting.h"
#include "support/controls.h"
#include "support/modaldialogs.h"

#include "app/dummymodule.h"
#include "platform/picturebox.h"
#include "ui/render/frmlargerender.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <xcb/xcb.h>

#include <array>

using namespace testsupport;

// The first render of a fresh program, the way a user starts it: the size
// dialog's check mark closes the dialog, shows the render window and paints
// it. Once the progress window is gone the screen must show the picture,
// whatever order the window system maps, exposes and composites the window
// in. Each row runs in a fresh process (ctest names the row), on a plain
// server and under a window manager with a compositing manager.
class tst_FirstRender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void screenShowsThePicture_data();
    void screenShowsThePicture();
    void cleanupTestCase();

private:
    QWidget* m_catalog = nullptr;
};

namespace {

// Whether a compositing manager holds the screen's compositing selection.
bool compositorRunning()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return false;
    // The program runs on the server's first screen.
    const QByteArray name = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.constData()),
        nullptr);
    if (atom == nullptr)
        return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(connection,
        xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool owned = owner != nullptr && owner->owner != XCB_NONE;
    free(owner);
    free(atom);
    return owned;
}

QRgb onScreen(QPoint point)
{
    return QGuiApplication::primaryScreen()
               ->grabWindow(0, point.x(), point.y(), 1, 1)
               .toImage()
               .pixel(0, 0)
        & 0xFFFFFFu;
}

// Seven points of a window: its corners, a pixel inside, its centre and the
// middles of its top and bottom edges.
std::array<QPoint, 7> checkPoints(QSize size)
{
    const int right = size.width() - 2;
    const int bottom = size.height() - 2;
    return { QPoint(1, 1), QPoint(right, 1), QPoint(1, bottom), QPoint(right, bottom),
        QPoint(size.width() / 2, size.height() / 2), QPoint(size.width() / 2, 1),
        QPoint(size.width() / 2, bottom) };
}

// The points of the picture that the screen does not show yet, as text.
QString unshownPoints(const frmLargeRender& render)
{
    const QImage& picture = control<PictureBox>(render, "Picture1")->image();
    const QPoint origin = render.mapToGlobal(QPoint(0, 0));
    QString unshown;
    for (const QPoint point : checkPoints(picture.size())) {
        const QRgb want = picture.pixel(point) & 0xFFFFFFu;
        const QRgb seen = onScreen(origin + point);
        if (seen != want)
            unshown += QStringLiteral(" (%1, %2): %3 instead of %4")
                           .arg(point.x())
                           .arg(point.y())
                           .arg(seen, 6, 16, QLatin1Char('0'))
                           .arg(want, 6, 16, QLatin1Char('0'));
    }
    return unshown;
}

} // namespace

void tst_FirstRender::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under tests/support/with-xvfb)");
    if (qEnvironmentVariableIsSet("PELLUMARA_TEST_COMPOSITOR"))
        QTRY_VERIFY_WITH_TIMEOUT(compositorRunning(), 10000);
    // The catalog lies away from the points that are checked: xcompmgr now
    // and then draws an owner over the window it owns, though the server and
    // the window manager stack them right.
    m_catalog = new QWidget;
    m_catalog->setWindowTitle(QStringLiteral("catalog"));
    m_catalog->setGeometry(100, 100, 200, 150);
    m_catalog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_catalog, 20000));
}

void tst_FirstRender::cleanup()
{
    verifyModalsShown();
}

void tst_FirstRender::cleanupTestCase()
{
    delete m_catalog;
}

void tst_FirstRender::screenShowsThePicture_data()
{
    QTest::addColumn<QSize>("typedSize");
    QTest::newRow("screen size") << QSize();
    QTest::newRow("640 x 480") << QSize(640, 480);
}

void tst_FirstRender::screenShowsThePicture()
{
    QFETCH(QSize, typedSize);
    DummyModule::SelectedSerial = QStringLiteral("217");
    onNextModal<frmSelectSize>([typedSize](frmSelectSize* dialog) {
        QVERIFY(QTest::qWaitForWindowExposed(dialog, 20000));
        sendSize(dialog, typedSize);
    });
    frmSelectSize::openModal(m_catalog);

    const frmLargeRender* render = frmLargeRender::loaded();
    QVERIFY(render != nullptr);
    const QSize expected
        = typedSize.isValid() ? typedSize : QGuiApplication::primaryScreen()->geometry().size();
    QCOMPARE(control<PictureBox>(render, "Picture1")->image().size(), expected);
    QTRY_VERIFY2_WITH_TIMEOUT(unshownPoints(*render).isEmpty(),
        qPrintable(
            QStringLiteral("the screen does not show the picture at") + unshownPoints(*render)),
        20000);
}

QTEST_MAIN(tst_FirstRender)
#include "tst_firstrender.moc"
