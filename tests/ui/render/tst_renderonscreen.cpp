#include "app/dummymodule.h"
#include "platform/picturebox.h"
#include "support/controls.h"
#include "support/eventloop.h"
#include "ui/progress/frmprogress.h"
#include "ui/render/frmlargerender.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// What a real X server shows of a render: the render window in its back
// colour while the progress window is up, then the picture, whether the
// window is loaded for the first time, loaded again after a close, or reused
// open at another size.
class tst_RenderOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsBackColourThenPicture_data();
    void showsBackColourThenPicture();
    void cleanupTestCase();

private:
    QWidget* m_catalog = nullptr;
};

namespace {

using testsupport::control;
using testsupport::settle;

// The pixels of the screen in the rectangle, as the X server holds them.
QImage onScreen(const QRect& rect)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool oneColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) != (colour & 0xFFFFFFu))
                return false;
    return true;
}

// Takes a picture of the render window's top-left corner, away from the
// centred progress window, when the progress window shows: the work has
// begun, the picture is not painted yet.
class ProgressShowWatcher : public QObject
{
public:
    QRect corner;
    QImage seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<frmProgress*>(watched) != nullptr)
            seen = onScreen(corner);
        return false;
    }
};

} // namespace

void tst_RenderOnScreen::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under tests/support/with-xvfb)");
    m_catalog = new QWidget;
    m_catalog->resize(400, 300);
    m_catalog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_catalog));
}

void tst_RenderOnScreen::cleanupTestCase()
{
    delete m_catalog;
}

void tst_RenderOnScreen::showsBackColourThenPicture_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QSize>("size");
    QTest::newRow("first load") << "load" << QSize(640, 480);
    QTest::newRow("open window, other size") << "open" << QSize(800, 600);
    QTest::newRow("open window, same size") << "open" << QSize(800, 600);
    QTest::newRow("loaded again after a close") << "reload" << QSize(800, 600);
    QTest::newRow("loaded again, other size") << "reload" << QSize(320, 200);
}

void tst_RenderOnScreen::showsBackColourThenPicture()
{
    QFETCH(QString, how);
    QFETCH(QSize, size);
    if (how == QLatin1String("reload") && frmLargeRender::loaded() != nullptr) {
        frmLargeRender::loaded()->close();
        settle();
    }
    QCOMPARE(frmLargeRender::loaded() != nullptr, how == QLatin1String("open"));
    DummyModule::SelectedSerial = QStringLiteral("217");
    DummyModule::RenderWidth = size.width();
    DummyModule::RenderHeight = size.height();
    frmLargeRender* render = frmLargeRender::showOwnedBy(m_catalog);
    QVERIFY(QTest::qWaitForWindowExposed(render));

    ProgressShowWatcher watcher;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint topLeft((screen->geometry().width() - size.width()) / 2,
        (screen->geometry().height() - size.height()) / 2);
    watcher.corner = QRect(topLeft, QSize(40, 30));
    qApp->installEventFilter(&watcher);
    render->DrawBack();
    qApp->removeEventFilter(&watcher);
    QVERIFY2(oneColour(watcher.seen, control<PictureBox>(render, "Picture1")->backColor().rgb()),
        "the render window did not show its back colour under the progress window");

    const QRect shown(render->mapToGlobal(QPoint(0, 0)), size);
    QCOMPARE(shown.topLeft(), topLeft);
    const QImage picture = control<PictureBox>(render, "Picture1")->image();
    QTRY_COMPARE(onScreen(shown), picture);
}

QTEST_MAIN(tst_RenderOnScreen)
#include "tst_renderonscreen.moc"
