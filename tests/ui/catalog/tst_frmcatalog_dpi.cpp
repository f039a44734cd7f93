#include "support/controls.h"
#include "support/x11screen.h"

#include "platform/picturebox.h"
#include "platform/vbscrollbar.h"
#include "support/scrollbartesting.h"
#include "ui/catalog/frmcatalog.h"
#include "ui/progress/frmprogress.h"
#include "ui/progress/progressbar.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

using testsupport::control;

using namespace scrollbartesting;

// The catalog and the progress window on an X server of the dpi ctest
// names: the twip layout at that dpi in the proportions of 96 dpi, scroll
// bars drawn and pressed over their whole width, and the wheel over the
// thumbnails.
class tst_frmCatalogDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void programSeesTheServersDpi();
    void catalogControls_data();
    void catalogControls();
    void thumbnailsKeepTheirShare();
    void progressWindow();
    void scrollBarsOnTheScreen_data();
    void scrollBarsOnTheScreen();
    void pressInTheRightmostColumn_data();
    void pressInTheRightmostColumn();
    void wheelOverAThumbnail();

private:
    frmCatalog* m_catalog = nullptr;
};

namespace {

TwipScale screenScale()
{
    return x11screen::scaleAt(x11screen::expectedDpi());
}

// How many times larger than at 96 dpi the windows are.
double growth()
{
    return x11screen::expectedDpi() / 96.0;
}

// A measure at this dpi lies where the same measure at 96 dpi, grown by the
// dpi's factor, falls, within the rounding to whole pixels.
bool inProportion(int pixels, int pixelsAt96)
{
    return std::abs(pixels - pixelsAt96 * growth()) <= 0.5;
}

QString proportionProblem(QRect pixels, QRect at96)
{
    if (inProportion(pixels.left(), at96.left()) && inProportion(pixels.top(), at96.top())
        && inProportion(pixels.width(), at96.width())
        && inProportion(pixels.height(), at96.height()))
        return {};
    return QStringLiteral("(%1, %2) %3 x %4 is not (%5, %6) %7 x %8 grown by %9")
        .arg(pixels.left())
        .arg(pixels.top())
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(at96.left())
        .arg(at96.top())
        .arg(at96.width())
        .arg(at96.height())
        .arg(growth());
}

const QList<std::pair<QString, QRect>> catalogTwips {
    { QStringLiteral("Frame1"), QRect(0, -75, 9555, 4950) },
    { QStringLiteral("sclPage"), QRect(9240, 120, 255, 4725) },
    { QStringLiteral("scl(1)"), QRect(360, 5640, 255, 1095) },
    { QStringLiteral("scl(2)"), QRect(840, 5640, 255, 1095) },
    { QStringLiteral("scl(3)"), QRect(1320, 5640, 255, 1095) },
    { QStringLiteral("scl(4)"), QRect(3960, 5640, 255, 1095) },
    { QStringLiteral("scl(5)"), QRect(4440, 5640, 255, 1095) },
    { QStringLiteral("scl(6)"), QRect(4920, 5640, 255, 1095) },
    { QStringLiteral("lbl(1)"), QRect(360, 5280, 255, 375) },
    { QStringLiteral("lbl(6)"), QRect(4920, 5280, 255, 375) },
    { QStringLiteral("Label1"), QRect(1800, 6120, 1935, 375) },
    { QStringLiteral("Label2"), QRect(1800, 5520, 495, 255) },
    { QStringLiteral("Label3"), QRect(3480, 5520, 255, 255) },
    { QStringLiteral("Select"), QRect(5640, 5040, 3735, 855) },
    { QStringLiteral("cmdGenerate"), QRect(5640, 6000, 1815, 975) },
    { QStringLiteral("cmdUnload"), QRect(7560, 6000, 1815, 975) },
};

const QStringList scrollBarNames { QStringLiteral("sclPage"), QStringLiteral("scl(1)"),
    QStringLiteral("scl(2)"), QStringLiteral("scl(3)"), QStringLiteral("scl(4)"),
    QStringLiteral("scl(5)"), QStringLiteral("scl(6)") };

} // namespace

void tst_frmCatalogDpi::initTestCase()
{
    m_catalog = frmCatalog::instance();
    m_catalog->move(0, 0);
    m_catalog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_catalog));
    // Green and blue 1 to 5: 25 thumbnails in three rows, so that the page
    // bar has somewhere to go.
    control<VbScrollBar>(m_catalog, "scl", 5)->setValue(5);
    control<VbScrollBar>(m_catalog, "scl", 6)->setValue(5);
    control<QPushButton>(m_catalog, "cmdGenerate")->click();
    QCOMPARE(m_catalog->PictureCount, std::int16_t { 25 });
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->maximum(), 2);
}

void tst_frmCatalogDpi::cleanupTestCase()
{
    delete m_catalog;
    m_catalog = nullptr;
}

void tst_frmCatalogDpi::programSeesTheServersDpi()
{
    x11screen::verifyTheServersDpi();
}

void tst_frmCatalogDpi::catalogControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("client area") << QString() << QRect(0, 0, 9585, 7125);
    for (const auto& [name, twips] : catalogTwips)
        QTest::newRow(qPrintable(name)) << name << twips;
}

void tst_frmCatalogDpi::catalogControls()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    const QRect pixels = screenScale().toPixels(twips);
    const QRect at96 = TwipScale(15.0, 15.0).toPixels(twips);
    const QWidget* widget = name.isEmpty() ? m_catalog : control<QWidget>(m_catalog, name);
    QVERIFY(widget != nullptr);
    const QRect actual = name.isEmpty() ? m_catalog->rect() : widget->geometry();
    QCOMPARE(actual, pixels);
    const QString problem = proportionProblem(actual, at96);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    if (const auto* bar = qobject_cast<const VbScrollBar*>(widget))
        QCOMPARE(bar->scrollBar()->geometry(), QRect(QPoint(0, 0), pixels.size()));
}

// 57 x 49 pixels with a border of two at 96 dpi, grown as a whole.
void tst_frmCatalogDpi::thumbnailsKeepTheirShare()
{
    const PictureBox* thumbnail = control<PictureBox>(m_catalog, "picStyle", 1);
    const TwipScale scale = screenScale();
    QCOMPARE(thumbnail->size(), scale.toPixels(QSize(855, 735)));
    const int border = scale.designPixelsX(2);
    QCOMPARE(thumbnail->borderWidth(), border);
    QCOMPARE(thumbnail->drawingArea().size(), thumbnail->size() - QSize(2 * border, 2 * border));
    QVERIFY(inProportion(border, 2));
    QVERIFY(std::abs(thumbnail->drawingArea().width() - 53 * growth()) <= 1.0);
    QVERIFY(std::abs(thumbnail->drawingArea().height() - 45 * growth()) <= 1.0);
    // The painter paints the whole drawing area, whatever its size.
    QCOMPARE(thumbnail->image().size(), thumbnail->drawingArea().size());
}

// The progress window's layout, and on the screen its bar inside the border
// and the inverted box over the whole height of the drawing area.
void tst_frmCatalogDpi::progressWindow()
{
    const TwipScale scale = screenScale();
    auto* progress = new frmProgress;
    progress->showWithCaption(QStringLiteral("Drawing..."));
    QVERIFY(QTest::qWaitForWindowExposed(progress));
    PictureBox* Progress = control<PictureBox>(progress, "Progress");
    const int frame = scale.designPixelsX(DialogFrameWindow::designFrameWidth);
    QCOMPARE(progress->frameWidth(), frame);
    QCOMPARE(progress->client()->size(), scale.toPixels(QSize(7185, 1095)));
    const QList<std::pair<QWidget*, QRect>> placed {
        { control<QLabel>(progress, "lblCaption"), QRect(1920, 0, 3375, 375) },
        { Progress, QRect(120, 480, 6975, 495) },
    };
    for (const auto& [widget, twips] : placed) {
        QCOMPARE(widget->geometry(), scale.toPixels(twips));
        const QString problem
            = proportionProblem(widget->geometry(), TwipScale(15.0, 15.0).toPixels(twips));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    const int border = scale.designPixelsX(2);
    const QRect area = Progress->drawingArea();
    QCOMPARE(area, Progress->rect().adjusted(border, border, -border, -border));

    progress->DisplayProgress(0.5f);
    const QImage bar = Progress->image();
    QCOMPARE(bar.size(), area.size());
    const int covered = progressbar::coveredColumns(0.5f, bar.width());
    const QRgb inverted = Progress->backColor().rgb() ^ 0x00FFFFFFu;
    for (const int y : { 0, bar.height() - 1 }) {
        QCOMPARE(bar.pixel(0, y), inverted);
        QCOMPARE(bar.pixel(covered - 1, y), inverted);
        QCOMPARE(bar.pixel(covered, y), Progress->backColor().rgb());
    }
    const QRect onScreen(Progress->mapToGlobal(area.topLeft()), area.size());
    QImage shot;
    const bool shown = x11screen::waitForScreen(
        [&](const QImage& screen) { return screen.copy(onScreen) == bar; }, shot,
        QStringLiteral("progress-dpi%1.png").arg(x11screen::expectedDpi()));
    progress->close();
    QVERIFY2(shown, "the screen does not show the bar inside its border");
}

void tst_frmCatalogDpi::scrollBarsOnTheScreen_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : scrollBarNames)
        QTest::newRow(qPrintable(name)) << name;
}

// In the bar's rightmost column the screen shows the bar, not the panel
// behind it: its arrow as the bar draws it, and its track. The thumb stands
// apart from the track by the contrast asked of a control's parts.
void tst_frmCatalogDpi::scrollBarsOnTheScreen()
{
    QFETCH(QString, name);
    auto* bar = qobject_cast<VbScrollBar*>(control<QWidget>(m_catalog, name));
    QVERIFY(bar != nullptr);
    // The parts as the inner bar's style places them, in the control's
    // coordinates; the rightmost column is the control's, as the twips
    // give it.
    const QScrollBar* inner = bar->scrollBar();
    const int right = bar->width() - 1;
    const QRect upArrow = partRect(inner, QStyle::SC_ScrollBarSubLine);
    const QRect groove = partRect(inner, QStyle::SC_ScrollBarGroove);
    const QRect thumb = partRect(inner, QStyle::SC_ScrollBarSlider);
    // The end of the track farther from the thumb.
    const int trackY
        = thumb.center().y() < groove.center().y() ? groove.bottom() - 2 : groove.top() + 2;
    const QImage drawn = bar->grab().toImage();
    const QColor track = vbscroll::trackColour(inner->palette());
    const QPoint arrowEdge(right, upArrow.center().y());
    QCOMPARE(drawn.pixelColor(QPoint(right, trackY)).rgb(), track.rgb());

    QImage shot;
    const auto onScreen = [&](const QImage& screen, QPoint local) {
        return screen.pixelColor(bar->mapToGlobal(local));
    };
    const bool shown = x11screen::waitForScreen(
        [&](const QImage& screen) {
            return onScreen(screen, arrowEdge).rgb() == drawn.pixelColor(arrowEdge).rgb()
                && onScreen(screen, QPoint(right, trackY)).rgb() == track.rgb();
        },
        shot, QStringLiteral("scrollbar-dpi%1.png").arg(x11screen::expectedDpi()));
    QVERIFY2(shown,
        qPrintable(
            QStringLiteral("the rightmost column shows %1 beside the arrow and %2 in the "
                           "track, not %3 and %4")
                .arg(onScreen(shot, arrowEdge).name(), onScreen(shot, QPoint(right, trackY)).name(),
                    drawn.pixelColor(arrowEdge).name(), track.name())));
    const QColor thumbCentre = onScreen(shot, thumb.center());
    const QColor trackCentre = onScreen(shot, QPoint(groove.center().x(), trackY));
    const double ratio = vbscroll::contrastRatio(thumbCentre, trackCentre);
    qInfo("%s: thumb %s, track %s, contrast ratio %.2f", qPrintable(name),
        qPrintable(thumbCentre.name()), qPrintable(trackCentre.name()), ratio);
    QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio)));
}

void tst_frmCatalogDpi::pressInTheRightmostColumn_data()
{
    scrollBarsOnTheScreen_data();
}

// A press of the real pointer in the rightmost column of an arrow: the down
// arrow of the page bar pages one row down, the up arrow of a selector
// raises its style.
void tst_frmCatalogDpi::pressInTheRightmostColumn()
{
    QFETCH(QString, name);
    auto* bar = qobject_cast<VbScrollBar*>(control<QWidget>(m_catalog, name));
    QVERIFY(bar != nullptr);
    const bool pageBar = bar == control<VbScrollBar>(m_catalog, "sclPage");
    const int before = bar->value();
    const QScrollBar* inner = bar->scrollBar();
    const QRect arrow
        = partRect(inner, pageBar ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine);
    const QPoint edge(bar->width() - 1, arrow.center().y());
    QVERIFY(x11screen::pointerClick(bar->mapToGlobal(edge)));
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), before + 1, 5000);
    bar->setValue(before);
}

// Over a thumbnail one notch towards the user pages one row down, and one
// away from the user back up, through the page bar.
void tst_frmCatalogDpi::wheelOverAThumbnail()
{
    QCOMPARE(control<VbScrollBar>(m_catalog, "sclPage")->value(), 0);
    const PictureBox* thumbnail = control<PictureBox>(m_catalog, "picStyle", 2);
    const QPoint centre = thumbnail->mapToGlobal(thumbnail->rect().center());
    QVERIFY(x11screen::pointerClick(centre, 5));
    QTRY_COMPARE_WITH_TIMEOUT(control<VbScrollBar>(m_catalog, "sclPage")->value(), 1, 5000);
    QCOMPARE(m_catalog->thumbnailTwips(11).top(), 150);
    // Thumbnail 12 now lies under the pointer.
    QVERIFY(x11screen::pointerClick(centre, 4));
    QTRY_COMPARE_WITH_TIMEOUT(control<VbScrollBar>(m_catalog, "sclPage")->value(), 0, 5000);
    QCOMPARE(m_catalog->thumbnailTwips(1).top(), 150);
}

int main(int argc, char* argv[])
{
    return x11screen::run<tst_frmCatalogDpi>(argc, argv);
}

#include "tst_frmcatalog_dpi.moc"
