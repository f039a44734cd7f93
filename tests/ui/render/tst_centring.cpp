#include "support/controls.h"
#include "support/ownerwindow.h"
#include "support/x11screen.h"

#include "app/dummymodule.h"
#include "platform/picturebox.h"
#include "ui/progress/frmprogress.h"
#include "ui/render/frmlargerender.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

using testsupport::control;

// The windows placed at the centre of the screen, on an X server of the dpi
// and the screen size that ctest names, even and odd: each lies on the true
// centre, or half a pixel from it where the sizes differ by an odd number,
// the half going to the even neighbour.
class tst_Centring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void progressWindow();
    void renderWindow_data();
    void renderWindow();
};

namespace {

// Why the window does not lie on the screen's centre along one axis, or
// nothing.
QString offCentre(const char* axis, int start, int length, int screenStart, int screenLength)
{
    const int offset = start - screenStart;
    // Twice the distance between the window's centre and the screen's.
    const int twiceOff = 2 * offset + length - screenLength;
    if (twiceOff == 0 || (std::abs(twiceOff) == 1 && offset % 2 == 0))
        return {};
    return QStringLiteral("%1: %2 long at %3 on a screen %4 long at %5; ")
        .arg(QLatin1String(axis))
        .arg(length)
        .arg(start)
        .arg(screenLength)
        .arg(screenStart);
}

QString offCentre(QRect window, QRect screen)
{
    return offCentre("x", window.x(), window.width(), screen.x(), screen.width())
        + offCentre("y", window.y(), window.height(), screen.y(), screen.height());
}

QRect screenRect()
{
    return QGuiApplication::primaryScreen()->geometry();
}

} // namespace

void tst_Centring::initTestCase()
{
    x11screen::verifyTheServersDpi();
}

void tst_Centring::cleanup()
{
    testsupport::closeRenderWindow();
}

void tst_Centring::progressWindow()
{
    auto* progress = new frmProgress;
    progress->showWithCaption(QStringLiteral("Drawing..."));
    const QRect placed = progress->geometry();
    progress->close();
    QVERIFY2(offCentre(placed, screenRect()).isEmpty(),
        qPrintable(offCentre(placed, screenRect())));
}

void tst_Centring::renderWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("even") << QSize(640, 480);
    QTest::newRow("odd") << QSize(641, 481);
    QTest::newRow("screen size") << screenRect().size();
    QTest::newRow("larger, even") << screenRect().size() + QSize(200, 100);
    QTest::newRow("larger, odd") << screenRect().size() + QSize(201, 101);
}

void tst_Centring::renderWindow()
{
    QFETCH(QSize, size);
    QWidget catalog;
    catalog.resize(400, 300);
    catalog.show();
    DummyModule::SelectedSerial = QStringLiteral("217");
    DummyModule::RenderWidth = size.width();
    DummyModule::RenderHeight = size.height();
    frmLargeRender* render = frmLargeRender::showOwnedBy(&catalog);
    render->DrawBack();
    // A picture larger than the screen fills it, its centre at the screen's.
    const QRect picture(control<PictureBox>(render, "Picture1")->mapToGlobal(QPoint(0, 0)),
        control<PictureBox>(render, "Picture1")->size());
    QCOMPARE(picture.size(), size);
    QCOMPARE(render->geometry(), picture.intersected(screenRect()));
    QVERIFY2(offCentre(picture, screenRect()).isEmpty(),
        qPrintable(offCentre(picture, screenRect())));
}

int main(int argc, char* argv[])
{
    return x11screen::run<tst_Centring>(argc, argv);
}

#include "tst_centring.moc"
