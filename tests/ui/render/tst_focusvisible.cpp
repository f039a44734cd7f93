#include "support/controls.h"
#include "support/x11screen.h"

#include "app/dummymodule.h"
#include "platform/focusframe.h"
#include "platform/picturebox.h"
#include "platform/vbscrollbar.h"
#include "ui/catalog/frmcatalog.h"
#include "ui/render/frmselectsize.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

using testsupport::control;

// Every control that takes the keyboard focus shows it on the screen: when
// the focus arrives, a band at least two pixels wide at 96 dpi (four at 192)
// changes just outside the control on all four sides, each pixel by a
// contrast of at least 3:1, read from screenshots of the X server of the dpi
// ctest names.
class tst_FocusVisible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void catalogControls_data();
    void catalogControls();
    void sizeDialogControls_data();
    void sizeDialogControls();
    void framesLeaveThePicturesAlone();

private:
    void verifyBandAround(QWidget* control, QWidget* away);

    frmCatalog* m_catalog = nullptr;
};

namespace {

constexpr double wantedContrast = 3.0;

// Screenshots until two in a row are the same: what the last change drew
// has reached the screen.
QImage settledScreen()
{
    QCoreApplication::processEvents();
    QImage previous = x11screen::screenshot();
    QImage shot;
    const bool settled = QTest::qWaitFor(
        [&] {
            shot = x11screen::screenshot();
            const bool same = shot == previous;
            previous = shot;
            return same;
        },
        5000);
    if (!settled)
        qWarning("the screen kept changing");
    return shot;
}

// The window has the keyboard: asked again while the server still gives it
// to a window that had it before, as it may for a moment after that window
// asked.
bool activated(QWidget* window)
{
    return QTest::qWaitFor(
        [window] {
            if (!window->isActiveWindow())
                window->activateWindow();
            return window->isActiveWindow();
        },
        5000);
}

QRect onScreen(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// How many pixels in a row, from start outwards by step, changed between
// the two screenshots by the wanted contrast, and the least contrast among
// them.
struct Band
{
    int width = 0;
    double leastContrast = 21.0;
};

Band bandFrom(const QImage& before, const QImage& after, QPoint start, QPoint step)
{
    Band band;
    for (QPoint at = start; before.rect().contains(at); at += step) {
        const double change = focusframe::contrast(before.pixelColor(at), after.pixelColor(at));
        if (change < wantedContrast)
            break;
        ++band.width;
        band.leastContrast = std::min(band.leastContrast, change);
    }
    return band;
}

} // namespace

void tst_FocusVisible::initTestCase()
{
    m_catalog = frmCatalog::instance();
    m_catalog->move(0, 0);
    m_catalog->show();
    m_catalog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_catalog));
    // Two rows of thumbnails, so that a focused one has neighbours.
    control<VbScrollBar>(m_catalog, "scl", 6)->setValue(7);
    control<VbScrollBar>(m_catalog, "scl", 5)->setValue(2);
    control<QPushButton>(m_catalog, "cmdGenerate")->click();
    QCOMPARE(m_catalog->PictureCount, std::int16_t { 14 });
}

void tst_FocusVisible::cleanupTestCase()
{
    delete m_catalog;
    m_catalog = nullptr;
}

// The band on each side of the control, counted outwards from the control's
// edge across the middle of that side.
void tst_FocusVisible::verifyBandAround(QWidget* control, QWidget* away)
{
    const int wanted = x11screen::scaleAt(x11screen::expectedDpi()).designPixelsX(2);
    QVERIFY(control->isVisible());
    QVERIFY(activated(control->window()));
    away->setFocus();
    QVERIFY(!control->hasFocus());
    const QImage before = settledScreen();
    QVERIFY(activated(control->window()));
    control->setFocus(Qt::TabFocusReason);
    QVERIFY2(control->hasFocus(),
        qPrintable(QStringLiteral("the active window is %1")
                       .arg(QApplication::activeWindow() != nullptr
                               ? QApplication::activeWindow()->windowTitle()
                               : QStringLiteral("none"))));
    const QRect box = onScreen(control);
    const QPoint middle = box.center();
    const struct
    {
        const char* name;
        QPoint start;
        QPoint step;
    } sides[] {
        { "left", QPoint(box.left() - 1, middle.y()), QPoint(-1, 0) },
        { "right", QPoint(box.right() + 1, middle.y()), QPoint(1, 0) },
        { "top", QPoint(middle.x(), box.top() - 1), QPoint(0, -1) },
        { "bottom", QPoint(middle.x(), box.bottom() + 1), QPoint(0, 1) },
    };
    QString problem;
    QImage after;
    const bool shown = x11screen::waitForScreen(
        [&](const QImage& shot) {
            problem.clear();
            for (const auto& side : sides) {
                const Band band = bandFrom(before, shot, side.start, side.step);
                if (band.width < wanted)
                    problem += QStringLiteral("%1: %2 pixels change by %3:1, not %4; ")
                                   .arg(QLatin1String(side.name))
                                   .arg(band.width)
                                   .arg(wantedContrast)
                                   .arg(wanted);
            }
            return problem.isEmpty();
        },
        after,
        QStringLiteral("focus-%1-dpi%2.png")
            .arg(QLatin1String(QTest::currentDataTag()))
            .arg(x11screen::expectedDpi()));
    QVERIFY2(shown, qPrintable(problem));
}

void tst_FocusVisible::catalogControls_data()
{
    QTest::addColumn<QString>("control");
    for (const char* name : { "cmdGenerate", "cmdUnload", "Select", "sclPage", "scl(1)", "scl(2)",
             "scl(3)", "scl(4)", "scl(5)", "scl(6)", "picStyle(1)", "picStyle(9)" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_FocusVisible::catalogControls()
{
    QFETCH(QString, control);
    QWidget* widget = testsupport::control<QWidget>(m_catalog, control);
    if (widget == nullptr)
        QFAIL("no such control");
    if (auto* bar = qobject_cast<VbScrollBar*>(widget))
        widget = bar->scrollBar();
    verifyBandAround(widget, testsupport::control<QLabel>(m_catalog, "Label1"));
}

void tst_FocusVisible::sizeDialogControls_data()
{
    QTest::addColumn<QString>("control");
    for (const char* name : { "chkWFixed", "chkWUser", "txtWUser", "chkHFIxed", "chkHUser",
             "txtHUser", "cmdSendSize", "cmdCancel" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_FocusVisible::sizeDialogControls()
{
    QFETCH(QString, control);
    DummyModule::SelectedSerial = QStringLiteral("217");
    auto* dialog = new frmSelectSize(m_catalog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    // The text boxes take the focus once their options are chosen.
    testsupport::control<QRadioButton>(dialog, "chkWUser")->setChecked(true);
    testsupport::control<QRadioButton>(dialog, "chkHUser")->setChecked(true);
    QWidget* widget = testsupport::control<QWidget>(dialog, control);
    if (widget == nullptr)
        QFAIL("no such control");
    verifyBandAround(widget, testsupport::control<QLabel>(dialog, "lblWindowTitle"));
    dialog->close();
}

// A focused thumbnail's band keeps to the gap between the thumbnails: no
// picture, its own or a neighbour's, changes.
void tst_FocusVisible::framesLeaveThePicturesAlone()
{
    QVERIFY(activated(m_catalog));
    const QList<PictureBox*> pictures { control<PictureBox>(m_catalog, "picStyle", 1),
        control<PictureBox>(m_catalog, "picStyle", 2),
        control<PictureBox>(m_catalog, "picStyle", 8),
        control<PictureBox>(m_catalog, "picStyle", 9) };
    control<QLabel>(m_catalog, "Label1")->setFocus();
    const QImage before = settledScreen();
    for (PictureBox* focused : pictures) {
        focused->setFocus(Qt::TabFocusReason);
        const QImage after = settledScreen();
        for (const PictureBox* picture : pictures) {
            const QRect area = picture->drawingArea().translated(picture->mapToGlobal(QPoint()));
            QVERIFY2(after.copy(area) == before.copy(area),
                qPrintable(picture->accessibleName() + QStringLiteral(" changed with the focus on ")
                    + focused->accessibleName()));
        }
    }
}

int main(int argc, char* argv[])
{
    return x11screen::run<tst_FocusVisible>(argc, argv);
}

#include "tst_focusvisible.moc"
