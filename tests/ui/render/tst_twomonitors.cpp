#include "sizedialogtesting.h"
#include "support/controls.h"
#include "support/modaldialogs.h"
#include "support/namedscreen.h"
#include "support/ownerwindow.h"

#include "app/dummymodule.h"
#include "platform/picturebox.h"
#include "platform/screens.h"
#include "ui/progress/frmprogress.h"
#include "ui/render/frmlargerender.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

using namespace testsupport;

// The program's windows on an X screen split into two monitors of different
// sizes, without a window manager: the size dialog offers the size of the
// monitor the catalog window is on, and the render window and the progress
// window are centred on that monitor. ctest runs it on two layouts: LEFT
// 1920 x 1080 at (0, 0), the first, beside RIGHT 2560 x 1440; and BOTTOM
// 1920 x 1080 at (320, 1440), the first, below TOP 2560 x 1440 at (0, 0).
class tst_TwoMonitors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void windowsGoOnTheCatalogsMonitor_data();
    void windowsGoOnTheCatalogsMonitor();

private:
    QWidget* m_catalog = nullptr;
};

namespace {

// The geometry of every progress window the moment it shows.
class ProgressWatcher : public QObject
{
public:
    QList<QRect> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* progress = qobject_cast<frmProgress*>(watched))
                shown.append(progress->geometry());
        return false;
    }
};

} // namespace

void tst_TwoMonitors::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under tests/support/with-xvfb with two monitors)");
    QCOMPARE(QGuiApplication::screens().size(), 2);
    m_catalog = shownCatalogWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_catalog, 20000));
}

void tst_TwoMonitors::cleanupTestCase()
{
    delete m_catalog;
}

void tst_TwoMonitors::cleanup()
{
    verifyModalsShown();
    if (frmLargeRender* render = frmLargeRender::loaded())
        render->close();
}

void tst_TwoMonitors::windowsGoOnTheCatalogsMonitor_data()
{
    QTest::addColumn<QString>("monitor");
    QTest::addColumn<QSize>("typedSize");
    QTest::addColumn<QRect>("renderWindow");
    QTest::addColumn<QPoint>("progressWindow");

    // The rows alternate between the monitors, so that the windows follow
    // the catalog. The progress window is 485 x 79 pixels at 96 dpi; half
    // pixels go to the even neighbour.
    if (screenNamed(QStringLiteral("LEFT")) != nullptr) {
        QTest::newRow("RIGHT, screen size")
            << "RIGHT" << QSize() << QRect(1920, 0, 2560, 1440) << QPoint(2958, 680);
        QTest::newRow("LEFT, screen size")
            << "LEFT" << QSize() << QRect(0, 0, 1920, 1080) << QPoint(718, 500);
        QTest::newRow("RIGHT, 640 x 480")
            << "RIGHT" << QSize(640, 480) << QRect(2880, 480, 640, 480) << QPoint(2958, 680);
        QTest::newRow("LEFT, 641 x 481")
            << "LEFT" << QSize(641, 481) << QRect(640, 300, 641, 481) << QPoint(718, 500);
        QTest::newRow("RIGHT, larger than RIGHT")
            << "RIGHT" << QSize(3000, 1500) << QRect(1920, 0, 2560, 1440) << QPoint(2958, 680);
    } else {
        QTest::newRow("BOTTOM, screen size")
            << "BOTTOM" << QSize() << QRect(320, 1440, 1920, 1080) << QPoint(1038, 1940);
        QTest::newRow("TOP, screen size")
            << "TOP" << QSize() << QRect(0, 0, 2560, 1440) << QPoint(1038, 680);
        QTest::newRow("BOTTOM, 640 x 480")
            << "BOTTOM" << QSize(640, 480) << QRect(960, 1740, 640, 480) << QPoint(1038, 1940);
        QTest::newRow("TOP, 641 x 481")
            << "TOP" << QSize(641, 481) << QRect(960, 480, 641, 481) << QPoint(1038, 680);
    }
}

void tst_TwoMonitors::windowsGoOnTheCatalogsMonitor()
{
    QFETCH(QString, monitor);
    QFETCH(QSize, typedSize);
    QFETCH(QRect, renderWindow);
    QFETCH(QPoint, progressWindow);

    const QScreen* target = screenNamed(monitor);
    QVERIFY(target != nullptr);
    m_catalog->move(target->geometry().topLeft() + QPoint(50, 50));
    QTRY_COMPARE(screenOf(m_catalog), target);

    DummyModule::SelectedSerial = QStringLiteral("217");
    QSize offered;
    onNextModal<frmSelectSize>([typedSize, &offered](frmSelectSize* dialog) {
        offered = QSize(control<QLineEdit>(dialog, "txtWUser")->text().toInt(),
            control<QLineEdit>(dialog, "txtHUser")->text().toInt());
        sendSize(dialog, typedSize);
    });
    ProgressWatcher watcher;
    qApp->installEventFilter(&watcher);
    frmSelectSize::openModal(m_catalog);
    qApp->removeEventFilter(&watcher);

    QCOMPARE(offered, target->geometry().size());
    const frmLargeRender* render = frmLargeRender::loaded();
    QVERIFY(render != nullptr);
    QCOMPARE(render->geometry(), renderWindow);
    // The picture's centre is the window's, also where the picture is larger.
    QCOMPARE(control<PictureBox>(render, "Picture1")->size(),
        typedSize.isValid() ? typedSize : offered);
    QCOMPARE(control<PictureBox>(render, "Picture1")->geometry().center(), render->rect().center());
    QCOMPARE(watcher.shown.size(), 1);
    QCOMPARE(watcher.shown.first(), QRect(progressWindow, QSize(485, 79)));
}

QTEST_MAIN(tst_TwoMonitors)
#include "tst_twomonitors.moc"
