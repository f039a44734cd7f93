/*
 * Opens three windows of the program with their owner on a 96 dpi screen and then on a 144 dpi
 * one, and compares their geometry in pixels with sizes in twips converted for that dpi. Each test
 * reads its row, moves the owner to the row's screen and then creates the window under test. The
 * owner has to have arrived before that, since the window takes its scale from the owner's screen.
 * A new owner is made before each row and destroyed afterwards, once the windows that may still
 * stand on it have been closed.
 */
#include "support/namedscreen.h"

#include "app/dummymodule.h"
#include "platform/bevel.h"
#include "platform/picturebox.h"
#include "platform/screens.h"
#include "ui/progress/frmprogress.h"
#include "ui/render/frmlargerender.h"
#include "ui/render/frmselectsize.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

// The windows on the offscreen platform's two screens of different dpi
// (offscreen-twoscreens.json): the primary one at 96 dpi, right of a second
// one at 144 dpi. Each window measures its size, its controls and its moves
// with the twips of the screen its owner is on, and is centred there, so a
// window never takes the size of one monitor while it stands on the other.
class tst_MixedDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sizeDialogMeasuresByItsOwnersScreen_data();
    void sizeDialogMeasuresByItsOwnersScreen();
    void progressWindowMeasuresByItsOwnersScreen_data();
    void progressWindowMeasuresByItsOwnersScreen();
    void renderWindowMeasuresByItsOwnersScreen_data();
    void renderWindowMeasuresByItsOwnersScreen();

private:
    // Moves the catalog's stand-in onto the row's screen.
    const QScreen* catalogOnRowsScreen();

    // Has no parent, so this pointer alone owns it, from init to cleanup of the same row.
    std::unique_ptr<QWidget> m_catalog;
};

using testsupport::screenNamed;

namespace {

// The screen column is fetched by catalogOnRowsScreen and the dpi column by the test itself, so
// names and types here have to match both.
void addScreenRows()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("dpi");
    QTest::newRow("primary, 96 dpi") << "primary" << 96;
    QTest::newRow("second, 144 dpi") << "second" << 144;
}

// An inch has 1440 twips, so a pixel is 15 twips at 96 dpi and 10 at 144. The scale comes from the
// row and not from the screen, so a window that measures by the wrong screen fails the comparison.
TwipScale scaleAt(int dpi)
{
    return { 1440.0 / dpi, 1440.0 / dpi };
}

} // namespace

// When a check fails here, Qt Test runs none of the test functions, so no row is judged on a wrong
// screen layout.
void tst_MixedDpi::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::primaryScreen(), screenNamed(QStringLiteral("primary")));
    QCOMPARE(screenNamed(QStringLiteral("second"))->logicalDotsPerInchX(), 144.0);
}

void tst_MixedDpi::init()
{
    m_catalog = std::make_unique<QWidget>();
    m_catalog->resize(400, 300);
    m_catalog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_catalog.get()));
    DummyModule::SelectedSerial = QStringLiteral("217");
}

void tst_MixedDpi::cleanup()
{
    if (frmSelectSize* dialog = frmSelectSize::loaded())
        dialog->close();
    if (frmLargeRender* render = frmLargeRender::loaded())
        render->close();
    // The owner goes after the two windows above, so that they end through their own close() and
    // are not torn down with it.
    m_catalog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns null when no screen has the row's name or the window does not get there before the wait
// times out. The callers check for it, as QVERIFY cannot be used in a function that returns a
// value.
const QScreen* tst_MixedDpi::catalogOnRowsScreen()
{
    QFETCH(QString, screen);
    const QScreen* target = screenNamed(screen);
    if (target == nullptr)
        return nullptr;
    m_catalog->move(target->geometry().topLeft() + QPoint(50, 50));
    return QTest::qWaitFor([&] { return screenOf(m_catalog.get()) == target; }) ? target : nullptr;
}

void tst_MixedDpi::sizeDialogMeasuresByItsOwnersScreen_data()
{
    addScreenRows();
}

// Laid out with one scale and dragged with another, the dialog would show
// the primary screen's sizes on the second one.
void tst_MixedDpi::sizeDialogMeasuresByItsOwnersScreen()
{
    QFETCH(int, dpi);
    const QScreen* screen = catalogOnRowsScreen();
    QVERIFY(screen != nullptr);
    const TwipScale scale = scaleAt(dpi);

    auto* dialog = new frmSelectSize(m_catalog.get());
    const QPoint place = screen->geometry().topLeft() + QPoint(100, 100);
    dialog->move(place);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const int frame = scale.designPixelsX(DialogFrameWindow::designFrameWidth);
    QCOMPARE(dialog->frameWidth(), frame);
    // A width of 6330 twips is 422 pixels at 96 dpi and 633 at 144. The client area starts one
    // frame width in from the dialog's corner.
    QCOMPARE(dialog->client()->geometry(),
        QRect(QPoint(frame, frame), scale.toPixels(QSize(6330, 3195))));
    QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("cmdSendSize"))->geometry(),
        scale.toPixels(QRect(4800, 600, 495, 735)));
    QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("txtHUser"))->geometry(),
        scale.toPixels(QRect(2400, 240, 1215, 420)));
    const QPoint topLeft(scale.designPixelsX(3), scale.designPixelsY(3));
    const QPoint bottomRight(scale.designPixelsX(422), scale.designPixelsY(214));
    // A QRect made from two points includes the second one, hence the pixel taken off to keep
    // bottomRight itself outside.
    QCOMPARE(dialog->mask(), QRegion(QRect(topLeft, bottomRight - QPoint(1, 1)), QRegion::Ellipse));
    // The size offered is that of the screen the dialog measures by.
    QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("txtWUser"))->text(),
        QString::number(screen->geometry().width()));

    // Dragged by its bare surface, it follows the mouse to the pixel.
    QTRY_COMPARE(dialog->pos(), place);
    // Mask and mouse events count from the dialog's corner, frame included, so the point is mapped
    // out of the client area.
    const QPoint start = dialog->client()->mapTo(dialog,
        QPoint(scale.designPixelsX(30), scale.designPixelsY(106)));
    QVERIFY(dialog->mask().contains(start));
    QTest::mousePress(dialog, Qt::LeftButton, {}, start);
    QTest::mouseMove(dialog, start + QPoint(25, 15));
    QTRY_COMPARE(dialog->pos(), place + QPoint(25, 15));
    QTest::mouseRelease(dialog, Qt::LeftButton, {}, start + QPoint(25, 15));
}

void tst_MixedDpi::progressWindowMeasuresByItsOwnersScreen_data()
{
    addScreenRows();
}

void tst_MixedDpi::progressWindowMeasuresByItsOwnersScreen()
{
    QFETCH(int, dpi);
    const QScreen* screen = catalogOnRowsScreen();
    QVERIFY(screen != nullptr);
    const TwipScale scale = scaleAt(dpi);

    auto* progress = new frmProgress(m_catalog.get());
    progress->showWithCaption(QStringLiteral("Drawing..."));
    const int frame = scale.designPixelsX(DialogFrameWindow::designFrameWidth);
    const QSize size = scale.toPixels(QSize(7185, 1095)) + QSize(2 * frame, 2 * frame);
    // The values are read and the window closed before anything is compared: a failed QCOMPARE
    // leaves the function at once, and cleanup does not close this window.
    const QRect placed = progress->geometry();
    const auto* bar = progress->findChild<PictureBox*>(QStringLiteral("Progress"));
    const QRect barPlace = bar->geometry();
    const int barBorder = bar->borderWidth();
    const int expectedBorder = bevel::frameWidth(bevel::sunkenBorder(bar->palette()), scale);
    progress->close();
    QCOMPARE(placed, QRect(centredTopLeft(size, screen->geometry()), size));
    QCOMPARE(barPlace, scale.toPixels(QRect(120, 480, 6975, 495)));
    QCOMPARE(barBorder, expectedBorder);
}

void tst_MixedDpi::renderWindowMeasuresByItsOwnersScreen_data()
{
    addScreenRows();
}

void tst_MixedDpi::renderWindowMeasuresByItsOwnersScreen()
{
    QFETCH(int, dpi);
    const QScreen* screen = catalogOnRowsScreen();
    QVERIFY(screen != nullptr);

    frmLargeRender* render = frmLargeRender::showOwnedBy(m_catalog.get());
    QCOMPARE(render->size(), scaleAt(dpi).toPixels(QSize(3255, 1965)));
    // The picture's size is in pixels already, so after DrawBack the window has to be 641 by 481
    // on both screens, whatever their twips.
    DummyModule::RenderWidth = 641;
    DummyModule::RenderHeight = 481;
    render->DrawBack();
    QCOMPARE(render->geometry(),
        QRect(centredTopLeft(QSize(641, 481), screen->geometry()), QSize(641, 481)));
}

QTEST_MAIN(tst_MixedDpi)
#include "tst_mixeddpi.moc"
