/*
 * Checks on an X server that the size dialog, its controls and its oval region grow with the
 * server's dpi while a render keeps its size in pixels. Each test begins with a magenta window as
 * owner and ends by closing the dialog before that owner. Expected sizes are worked out from twips
 * or from pixels at 96 dpi through a TwipScale, and are compared with the widgets' geometry. Where
 * the visible result counts, waitForScreen() passes pictures of the screen to a check that the
 * test supplies.
 */
#include "support/controls.h"
#include "support/ownerwindow.h"
#include "support/x11screen.h"

#include "app/dummymodule.h"
#include "platform/picturebox.h"
#include "ui/render/frmlargerender.h"
#include "ui/render/frmselectsize.h"
#include "ui/render/ovaloutline.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using testsupport::control;

// The size dialog on an X server of the dpi ctest names, as a desktop sets
// it (Xft.dpi): everything it shows at 96 dpi, only larger, and its oval
// region around all of it.
class tst_frmSelectSizeDpi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void programSeesTheServersDpi();
    void sizesFollowTheTwips();
    void regionIsTheDesignEllipseScaled();
    void regionEnclosesShape1();
    void everyControlLiesInsideTheRegion();
    void screenShowsTheControlsInsideTheOval();
    void rimGrowsWithTheOval();
    void renderKeepsItsPixelSize();

private:
    frmSelectSize* shownDialog();
    // Reads m_dialog, so shownDialog() has to come first.
    QList<std::pair<const char*, QWidget*>> controls() const;

    // Owns the backdrop only until cleanup(), which releases it to the helper that closes the
    // render window and its owner.
    std::unique_ptr<QWidget> m_catalog;
    // Turns null by itself when the dialog is deleted, so cleanup() can test it safely after a
    // test that never opened one.
    QPointer<frmSelectSize> m_dialog;
};

namespace {

const QColor backdropColour(255, 0, 255);

// Where a child lies in its window's coordinates, from the outer corner,
// as the region is measured.
QRect inWindow(const QWidget* widget)
{
    // Mapping through the window adds up the offsets of the frame, the client area and a group
    // box, so nested controls can be compared with the mask directly.
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// Text is smoothed a little differently on the screen than in a widget's
// own picture of itself; the window behind (magenta) is far from both.
bool alike(const QColor& a, const QColor& b)
{
    // Applied to each channel on its own: 192 and 200 are alike, 192 and 201 are not.
    constexpr int tolerance = 8;
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

QString describe(QRect r)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

void tst_frmSelectSizeDpi::init()
{
    // The catalog's stand-in covers the screen in a colour no control has.
    m_catalog = x11screen::backdrop(backdropColour);
    QVERIFY(QTest::qWaitForWindowExposed(m_catalog.get()));
    DummyModule::SelectedSerial = QStringLiteral("217");
}

void tst_frmSelectSizeDpi::cleanup()
{
    if (m_dialog != nullptr)
        m_dialog->close();
    // release() gives up the ownership first; otherwise the unique_ptr would delete the same
    // window a second time.
    QWidget* owner = m_catalog.release();
    testsupport::closeRenderWindowAndOwner(owner);
}

frmSelectSize* tst_frmSelectSizeDpi::shownDialog()
{
    m_dialog = new frmSelectSize(m_catalog.get());
    // Placed before it is shown and away from the screen's corner, so the backdrop can be seen
    // around the dialog from the first picture on.
    m_dialog->move(40, 30);
    m_dialog->show();
    return m_dialog;
}

QList<std::pair<const char*, QWidget*>> tst_frmSelectSizeDpi::controls() const
{
    return {
        { "lblWindowTitle", control<QLabel>(m_dialog, "lblWindowTitle") },
        { "fraWidth", control<QGroupBox>(m_dialog, "fraWidth") },
        { "chkWFixed", control<QRadioButton>(m_dialog, "chkWFixed") },
        { "chkWUser", control<QRadioButton>(m_dialog, "chkWUser") },
        { "txtWUser", control<QLineEdit>(m_dialog, "txtWUser") },
        { "fraHeight", control<QGroupBox>(m_dialog, "fraHeight") },
        { "chkHFIxed", control<QRadioButton>(m_dialog, "chkHFIxed") },
        { "chkHUser", control<QRadioButton>(m_dialog, "chkHUser") },
        { "txtHUser", control<QLineEdit>(m_dialog, "txtHUser") },
        { "cmdSendSize", control<QPushButton>(m_dialog, "cmdSendSize") },
        { "cmdCancel", control<QPushButton>(m_dialog, "cmdCancel") },
    };
}

// Everything below means something only at the dpi the server was given.
void tst_frmSelectSizeDpi::programSeesTheServersDpi()
{
    x11screen::verifyTheServersDpi();
}

void tst_frmSelectSizeDpi::sizesFollowTheTwips()
{
    const TwipScale scale = x11screen::scaleAt(x11screen::expectedDpi());
    frmSelectSize* dialog = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The frame is given in design pixels and the contents in twips, so the two go through
    // different functions of the same scale.
    const int frame = scale.designPixelsX(DialogFrameWindow::designFrameWidth);
    QCOMPARE(dialog->frameWidth(), frame);
    // At 96 dpi 6330 x 3195 twips are 422 x 213 pixels, at 192 dpi twice that.
    QCOMPARE(dialog->client()->geometry(),
        QRect(QPoint(frame, frame), scale.toPixels(QSize(6330, 3195))));
    QCOMPARE(control<OvalOutline>(dialog, "Shape1")->geometry(),
        scale.toPixels(QRect(15, 15, 6255, 3135)));
    // At 15 twips per pixel this is (320, 40) and 33 x 49.
    QCOMPARE(control<QPushButton>(dialog, "cmdSendSize")->geometry(),
        scale.toPixels(QRect(4800, 600, 495, 735)));
    QCOMPARE(control<QPushButton>(dialog, "cmdCancel")->geometry(),
        scale.toPixels(QRect(4800, 1440, 495, 735)));
    QCOMPARE(control<QLineEdit>(dialog, "txtHUser")->geometry(),
        scale.toPixels(QRect(2400, 240, 1215, 420)));
}

void tst_frmSelectSizeDpi::regionIsTheDesignEllipseScaled()
{
    const TwipScale scale = x11screen::scaleAt(x11screen::expectedDpi());
    frmSelectSize* dialog = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The two corners are scaled as points, not as a position and a size, because rounding a size
    // separately could shift the far edge by a pixel.
    const QPoint topLeft(scale.designPixelsX(3), scale.designPixelsY(3));
    // One past the last pixel at 96 dpi: 3 + 419 = 422 and 3 + 211 = 214. QRect takes its second
    // corner as included, hence the (1, 1) taken off below.
    const QPoint bottomRight(scale.designPixelsX(422), scale.designPixelsY(214));
    QCOMPARE(dialog->mask(), QRegion(QRect(topLeft, bottomRight - QPoint(1, 1)), QRegion::Ellipse));
    // A region reaching beyond the window would be cut off straight at its edge.
    QVERIFY(QRect(QPoint(0, 0), dialog->size()).contains(dialog->mask().boundingRect()));
}

// The region is Shape1's ellipse widened: every pixel of the outline's box
// that the oval covers is visible.
void tst_frmSelectSizeDpi::regionEnclosesShape1()
{
    frmSelectSize* dialog = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QRegion outline(inWindow(control<OvalOutline>(dialog, "Shape1")), QRegion::Ellipse);
    // What remains are the outline's pixels that the mask would hide. At 96 dpi there are none,
    // with the outline one pixel inside the mask on each side; rounding at another dpi must not
    // use up that margin.
    const QRegion cutAway = outline - dialog->mask();
    QVERIFY2(cutAway.isEmpty(),
        qPrintable(QStringLiteral("the region cuts away %1 of Shape1 %2")
                       .arg(describe(cutAway.boundingRect()),
                           describe(inWindow(control<OvalOutline>(dialog, "Shape1"))))));
}

void tst_frmSelectSizeDpi::everyControlLiesInsideTheRegion()
{
    frmSelectSize* dialog = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QRegion mask = dialog->mask();
    for (const auto& [name, control] : controls()) {
        // Takes the control's full rectangle, so its corners, which come nearest to the curve,
        // have to lie inside too.
        const QRegion outside = QRegion(inWindow(control)) - mask;
        QVERIFY2(outside.isEmpty(),
            qPrintable(QStringLiteral("%1 at %2 has %3 outside the oval")
                           .arg(QLatin1String(name), describe(inWindow(control)),
                               describe(outside.boundingRect()))));
    }
}

// On the screen the X server shows: at each control's centre the control
// itself, and outside the oval the window behind it.
void tst_frmSelectSizeDpi::screenShowsTheControlsInsideTheOval()
{
    frmSelectSize* dialog = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QList<std::pair<const char*, QWidget*>> shown = controls();
    QList<QColor> drawn;
    // Each control's own picture gives the colour to expect at its centre, so no colours have to
    // be listed here.
    for (const auto& [name, control] : shown)
        drawn.append(control->grab().toImage().pixelColor(control->rect().center()));
    const QRect window = dialog->frameGeometry();
    QString problem;
    QImage shot;
    const bool asExpected = x11screen::waitForScreen(
        [&](const QImage& screen) {
            // The check can run on several pictures in turn; clearing the text leaves only what
            // was wrong with the latest.
            problem.clear();
            for (qsizetype i = 0; i < shown.size(); ++i) {
                const QWidget* control = shown[i].second;
                const QPoint centre = control->mapToGlobal(control->rect().center());
                if (!alike(screen.pixelColor(centre), drawn[i]))
                    problem += QStringLiteral("%1's centre shows %2, not %3; ")
                                   .arg(QLatin1String(shown[i].first),
                                       screen.pixelColor(centre).name(), drawn[i].name());
            }
            // The backdrop is one flat colour without text, so the corners are compared exactly
            // and not through alike().
            for (const QPoint corner :
                { window.topLeft(), window.topRight(), window.bottomLeft(), window.bottomRight() })
                if (screen.pixelColor(corner) != backdropColour)
                    problem += QStringLiteral("the corner at %1, %2 is not cut away; ")
                                   .arg(corner.x())
                                   .arg(corner.y());
            return problem.isEmpty();
        },
        shot, QStringLiteral("frmselectsize-dpi%1.png").arg(x11screen::expectedDpi()));
    QVERIFY2(asExpected, qPrintable(problem));
}

// Shape1's rim, two pixels at 96 dpi, is as much wider as the oval is
// larger: counted on the screen across its left and right ends.
void tst_frmSelectSizeDpi::rimGrowsWithTheOval()
{
    frmSelectSize* dialog = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Two design pixels become 3 at 144 dpi and 4 at 192.
    const int width = x11screen::scaleAt(x11screen::expectedDpi()).designPixelsX(2);
    // In screen coordinates, because the pixels are read from a picture of the whole screen.
    const QRect box(control<OvalOutline>(dialog, "Shape1")->mapToGlobal(QPoint(0, 0)),
        control<OvalOutline>(dialog, "Shape1")->size());
    const QColor rim = control<OvalOutline>(dialog, "Shape1")->borderColor();
    // Walks inwards from one end of the box at half height until it meets the rim's colour, then
    // counts how many pixels have it. The stop at the centre ends the walk when no rim is drawn.
    const auto rimRun = [&](const QImage& screen, int from, int step) {
        int x = from;
        while (x != box.center().x() && screen.pixelColor(x, box.center().y()) != rim)
            x += step;
        int run = 0;
        for (; screen.pixelColor(x, box.center().y()) == rim; x += step)
            ++run;
        return run;
    };
    QImage shot;
    int left = 0;
    int right = 0;
    const bool asExpected = x11screen::waitForScreen(
        [&](const QImage& screen) {
            left = rimRun(screen, box.left(), 1);
            // From the right end the walk goes left, so both ends are measured from outside to
            // inside.
            right = rimRun(screen, box.right(), -1);
            return left == width && right == width;
        },
        shot, QStringLiteral("rim-dpi%1.png").arg(x11screen::expectedDpi()));
    QVERIFY2(asExpected,
        qPrintable(QStringLiteral("the rim is %1 and %2 pixels wide, not %3")
                       .arg(left)
                       .arg(right)
                       .arg(width)));
}

// Whatever the dpi, a render is RenderWidth x RenderHeight pixels of
// picture, on the screen as in the image.
void tst_frmSelectSizeDpi::renderKeepsItsPixelSize()
{
    // Set directly, without the dialog, since only the render window is under test. The sizes must
    // be in place before the window is shown and painted.
    DummyModule::RenderWidth = 320;
    DummyModule::RenderHeight = 200;
    frmLargeRender* render = frmLargeRender::showOwnedBy(m_catalog.get());
    render->DrawBack();
    QVERIFY(QTest::qWaitForWindowExposed(render));
    // Scaled like the dialog, the window would be 640 x 400 at 192 dpi.
    QCOMPARE(render->size(), QSize(320, 200));
    QCOMPARE(control<PictureBox>(render, "Picture1")->geometry(), QRect(0, 0, 320, 200));
    const QImage picture = control<PictureBox>(render, "Picture1")->image();
    QCOMPARE(picture.size(), QSize(320, 200));
    QImage shot;
    QVERIFY2(x11screen::waitForScreen(
                 [&](const QImage& screen) {
                     // An exact comparison, without tolerance: stretching or smoothing the picture
                     // would change pixels and fail.
                     return screen.copy(QRect(render->mapToGlobal(QPoint(0, 0)), picture.size()))
                         == picture;
                 },
                 shot, QStringLiteral("render-dpi%1.png").arg(x11screen::expectedDpi())),
        "the screen does not show the render's picture pixel for pixel");
}

// Stands where the other test program has QTEST_MAIN, as this one is started through the X server
// helper.
int main(int argc, char* argv[])
{
    return x11screen::run<tst_frmSelectSizeDpi>(argc, argv);
}

#include "tst_frmselectsize_dpi.moc"
