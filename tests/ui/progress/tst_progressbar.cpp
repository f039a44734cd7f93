/*
 * Checks the progress bar from its arithmetic up to the window that shows it. The drawing tests
 * paint into plain images and compare pixels, with barFor supplying the reference picture for a
 * percentage. A partial redraw must match that reference, and the region it returns is measured
 * against a pixel difference that has its own test here. The window tests then drive frmProgress,
 * one with a hand-set clock and a paint counter, so that frame timing is checked without waiting.
 */
#include "engine/modpaintpellumara.h"
#include "platform/picturebox.h"
#include "support/controls.h"
#include "ui/progress/frmprogress.h"
#include "ui/progress/progressbar.h"

#include "changedregion.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <chrono>

using testsupport::control;

class tst_ProgressBar : public QObject
{
    Q_OBJECT

private slots:
    void percentText_data();
    void percentText();
    void invertsLeftOfPercent_data();
    void invertsLeftOfPercent();
    void equalCallsGiveEqualPictures();
    void textIsInvertedWhereTheBarPassed();
    void changedRegion_data();
    void changedRegion();
    void redrawFromThePercentShown_data();
    void redrawFromThePercentShown();
    void repaintsOncePerFrame_data();
    void repaintsOncePerFrame();
    void windowLayout();
    void registersWhileOpen();
};

namespace {

const QColor back(255, 255, 255);
const QColor text(0, 0, 0);

// The default size is the drawing area of the window's bar at 15 twips to the pixel: 465 x 33 less
// a border of two on each side. The image is not filled first, so the drawing has to set every
// pixel itself for two calls to compare equal.
QImage barFor(float percent, QSize size = QSize(461, 29))
{
    QImage image(size, QImage::Format_RGB32);
    progressbar::drawProgressBar(image, percent, back, text,
        QFont(QStringLiteral("DejaVu Sans"), 16));
    return image;
}

// A column is inverted when its pixels, away from the text, show the
// complement of the back colour.
bool columnInverted(const QImage& image, int x)
{
    // The bottom row is taken to be free of text. Black is the complement of a white back colour,
    // so this helper gives the right answer for white bars alone.
    return image.pixel(x, image.height() - 1) == qRgb(0, 0, 0);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False lets the event go on to the widget, which still paints itself while being counted.
        return false;
    }
};

} // namespace

void tst_ProgressBar::percentText_data()
{
    QTest::addColumn<float>("percent");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0.0f << "0%";
    QTest::newRow("an eighth, half to even") << 0.125f << "12%";
    QTest::newRow("0.995 reads 100") << 0.995f << "100%";
    QTest::newRow("1") << 1.0f << "100%";
    QTest::newRow("800-wide render ends") << static_cast<float>(800.0 / 801.0) << "100%";
    // 600 / 609 is about 0.9852, which gives 98.52 and rounds to 99, so this render ends without
    // reading 100%. 800 / 801 gives 99.88 and does reach it.
    QTest::newRow("608-wide render ends") << static_cast<float>(600.0 / 609.0) << "99%";
    QTest::newRow("0.37") << 0.37f << "37%";
    // 0.015f lies just below 0.015; its product with 100 in single precision
    // rounds to exactly 1.5, which goes to the even 2, while the double
    // product stays below 1.5 and would print 1%.
    QTest::newRow("0.015, single-precision product") << 0.015f << "2%";
}

void tst_ProgressBar::percentText()
{
    QFETCH(float, percent);
    QFETCH(QString, expected);
    QCOMPARE(progressbar::percentText(percent), expected);
}

void tst_ProgressBar::invertsLeftOfPercent_data()
{
    QTest::addColumn<float>("percent");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("covered");
    QTest::newRow("nothing") << 0.0f << 461 << 0;
    QTest::newRow("left eighth") << 0.125f << 800 << 100;
    QTest::newRow("0.995 leaves the last half hundredth") << 0.995f << 800 << 796;
    QTest::newRow("all") << 1.0f << 461 << 461;
    QTest::newRow("beyond 1 stays inside") << 1.5f << 461 << 461;
    QTest::newRow("negative covers nothing") << -0.5f << 461 << 0;
}

void tst_ProgressBar::invertsLeftOfPercent()
{
    QFETCH(float, percent);
    QFETCH(int, width);
    QFETCH(int, covered);
    QCOMPARE(progressbar::coveredColumns(percent, width), covered);
    const QImage image = barFor(percent, QSize(width, 29));
    // Checking each column pins the edge exactly: with 100 covered, column 99 must be inverted and
    // column 100 must not.
    for (int x = 0; x < width; ++x)
        QVERIFY2(columnInverted(image, x) == (x < covered), qPrintable(QString::number(x)));
}

void tst_ProgressBar::equalCallsGiveEqualPictures()
{
    QImage image(461, 29, QImage::Format_RGB32);
    const QFont font(QStringLiteral("DejaVu Sans"), 16);
    progressbar::drawProgressBar(image, 0.4f, back, text, font);
    const QImage once = image.copy();
    progressbar::drawProgressBar(image, 0.4f, back, text, font);
    QCOMPARE(image, once);
    // Going from 0.9 back to 0.4 shows that a draw leaves nothing of the earlier one: the wider
    // bar and the other text must both disappear.
    progressbar::drawProgressBar(image, 0.9f, back, text, font);
    progressbar::drawProgressBar(image, 0.4f, back, text, font);
    QCOMPARE(image, once);
}

void tst_ProgressBar::textIsInvertedWhereTheBarPassed()
{
    const QImage empty = barFor(0.0f);
    const QImage full = barFor(1.0f);
    const QImage half = barFor(0.5f);
    // 0% prints text somewhere right of 0.45; at 100% the same pixels show inverted.
    int textPixels = 0;
    for (int y = 0; y < empty.height(); ++y) {
        for (int x = 0; x < empty.width(); ++x) {
            if (empty.pixel(x, y) != back.rgb()) {
                ++textPixels;
                // 0.45 of 461 columns is 207.45, so no text pixel may lie left of column 207.
                QVERIFY(x >= 207);
            }
        }
    }
    QVERIFY(textPixels > 0);
    QCOMPARE(full.pixel(0, 0), qRgb(0, 0, 0));
    // Half of the bar: the text "50%" starts at 0.45, so part of it is inverted.
    bool invertedText = false;
    for (int y = 0; y < half.height(); ++y) {
        // Half of 461 is 230.5, so columns 207 to 229 all lie under the bar. Its background is
        // black there, and a pixel of another colour must belong to the text.
        for (int x = 207; x < 230; ++x)
            invertedText |= half.pixel(x, y) != qRgb(0, 0, 0);
    }
    QVERIFY(invertedText);
}

void tst_ProgressBar::changedRegion_data()
{
    QTest::addColumn<QList<QRect>>("changes");
    QTest::newRow("nothing") << QList<QRect>();
    QTest::newRow("one pixel") << QList<QRect> { QRect(5, 7, 1, 1) };
    QTest::newRow("a bar's new columns") << QList<QRect> { QRect(57, 0, 2, 29) };
    // The unchanged columns 13 to 206 lie between the two changes, so they must come back as two
    // rectangles and not as one that spans both.
    QTest::newRow("bar and text apart")
        << QList<QRect> { QRect(10, 0, 3, 29), QRect(207, 3, 30, 20) };
    QTest::newRow("right edge") << QList<QRect> { QRect(459, 0, 2, 29) };
}

void tst_ProgressBar::changedRegion()
{
    QFETCH(QList<QRect>, changes);
    QImage before(461, 29, QImage::Format_RGB32);
    before.fill(back);
    QImage after = before.copy();
    QRegion expected;
    for (const QRect& change : changes) {
        for (int y = change.top(); y <= change.bottom(); ++y) {
            for (int x = change.left(); x <= change.right(); ++x)
                after.setPixel(x, y, qRgb(1, 2, 3));
        }
        expected += change;
    }
    QCOMPARE(progresstest::changedRegion(before, after), expected);
    // The sizes differ, so the answer is the second picture's whole rectangle. The unfilled pixels
    // of that picture are never read.
    QCOMPARE(progresstest::changedRegion(before, QImage(10, 10, QImage::Format_RGB32)),
        QRegion(0, 0, 10, 10));
}

void tst_ProgressBar::redrawFromThePercentShown_data()
{
    QTest::addColumn<float>("shown");
    QTest::addColumn<float>("percent");
    QTest::addColumn<bool>("wholeBar");
    QTest::newRow("same text, bar grows") << 0.401f << 0.404f << false;
    QTest::newRow("same text, bar shrinks") << 0.404f << 0.401f << false;
    QTest::newRow("same value") << 0.4f << 0.4f << false;
    // 40.4 rounds to 40 and 40.6 to 41, so the text changes and the whole bar is expected back.
    // 0.401 and 0.404 both print 40%, and there a smaller region is enough.
    QTest::newRow("text changes") << 0.404f << 0.406f << true;
    QTest::newRow("from empty to full") << 0.0f << 1.0f << true;
    // Both values print 100%, yet the bar still grows: 0.995 of 461 is 458.7, so the last columns
    // remain to be inverted.
    QTest::newRow("0.995 to 1, both 100%") << 0.995f << 1.0f << false;
}

// Redrawing from the percentage shown gives the pixels of a whole new bar,
// and the region it returns holds every pixel that changed.
void tst_ProgressBar::redrawFromThePercentShown()
{
    QFETCH(float, shown);
    QFETCH(float, percent);
    QFETCH(bool, wholeBar);
    // Must be the font barFor uses, or the pictures would differ in their text.
    const QFont font(QStringLiteral("DejaVu Sans"), 16);
    QImage image = barFor(shown);
    const QImage before = image.copy();
    const QRegion changed = progressbar::redrawProgressBar(image, shown, percent, back, text, font);
    QCOMPARE(image, barFor(percent));
    // The returned region may be larger than the real difference but must not miss any of it:
    // intersecting the two has to give the whole difference back.
    QCOMPARE(changed.intersected(progresstest::changedRegion(before, image)),
        progresstest::changedRegion(before, image));
    QCOMPARE(changed == QRegion(image.rect()), wholeBar);

    QImage fresh(image.size(), QImage::Format_RGB32);
    fresh.fill(back);
    // With no percentage shown yet there is nothing to build on, so the whole bar is drawn and
    // reported.
    QCOMPARE(progressbar::redrawProgressBar(fresh, std::nullopt, percent, back, text, font),
        QRegion(fresh.rect()));
    QCOMPARE(fresh, barFor(percent));
}

void tst_ProgressBar::repaintsOncePerFrame_data()
{
    // Milliseconds since the window was shown, and whether the bar goes to
    // the screen at once. Showing paints the bar.
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<QList<bool>>("repainted");
    QTest::newRow("within a frame of showing waits")
        << QList<int> { 0, 16 } << QList<bool> { false, false };
    // The gap is counted from the last repaint, not from the last update. After the one at 17, the
    // updates at 20 and 33 are at most 16 ms later and wait, while 34 is 17 ms later and is shown.
    QTest::newRow("a frame after showing at once")
        << QList<int> { 17, 20, 33, 34 } << QList<bool> { true, false, false, true };
    QTest::newRow("slow updates all at once")
        << QList<int> { 100, 200, 300 } << QList<bool> { true, true, true };
}

// Every update draws its value into the bar; the screen gets it at once only
// when a display frame has passed since the window was shown or last
// repainted, and the last value always before the window closes.
void tst_ProgressBar::repaintsOncePerFrame()
{
    QFETCH(QList<int>, times);
    QFETCH(QList<bool>, repainted);
    auto* window = new frmProgress;
    std::chrono::steady_clock::time_point now;
    // The lambda holds a reference, so assigning to now moves the window's clock. It stands still
    // from showing until the loop, which makes the listed times count from the showing.
    window->setClock([&now] { return now; });
    window->showWithCaption(QStringLiteral("Drawing..."));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    PictureBox* Progress = control<PictureBox>(window, "Progress");
    PaintCounter paints(Progress);
    const QImage empty = Progress->image();
    const auto start = now;
    for (qsizetype i = 0; i < times.size(); ++i) {
        now = start + std::chrono::milliseconds(times[i]);
        // The values 0.1, 0.2 and so on differ from each other, so each update really has
        // something new to paint.
        const float percent = 0.1f * static_cast<float>(i + 1);
        const int before = paints.count;
        window->DisplayProgress(percent);
        // No events are processed between the two counts, so a repaint counts here only if it
        // happens inside DisplayProgress. One merely scheduled for later does not.
        QVERIFY2((paints.count > before) == repainted[i], qPrintable(QString::number(i)));
        QImage expected(empty.size(), QImage::Format_RGB32);
        progressbar::drawProgressBar(expected, percent, Progress->backColor(),
            window->palette().color(QPalette::ButtonText), Progress->font());
        // The picture must be up to date even when its repaint was held back.
        QCOMPARE(Progress->image(), expected);
    }
    const int beforeClose = paints.count;
    window->close();
    // Closing paints exactly when the last update was still waiting: the row ending at 16 ms
    // expects a paint, the other two expect none. Only the counter is read once the window is
    // closed.
    QCOMPARE(paints.count > beforeClose, !repainted.last());
}

void tst_ProgressBar::windowLayout()
{
    frmProgress window;
    const PictureBox* Progress = control<PictureBox>(window, "Progress");
    QCOMPARE(window.size(), QSize(479 + 6, 73 + 6));
    QCOMPARE(control<QLabel>(window, "lblCaption")->text(), QStringLiteral("Drawing..."));
    // The twip layout at 15 to the pixel: 120, 480, 6975 and 495 become 8, 32, 465 and 33. These
    // fixed numbers therefore hold at 96 dpi.
    QCOMPARE(Progress->geometry(), QRect(8, 32, 465, 33));
    QCOMPARE(Progress->image().size(), QSize(461, 29));
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window.windowFlags().testFlag(Qt::Tool));
    window.DisplayProgress(0.125f);
    // 0.125 of 461 is 57.6, which rounds to 58 covered columns, numbered 0 to 57.
    QCOMPARE(progressbar::coveredColumns(0.125f, 461), 58);
    QVERIFY(columnInverted(Progress->image(), 57));
    QVERIFY(!columnInverted(Progress->image(), 58));
}

void tst_ProgressBar::registersWhileOpen()
{
    auto* window = new frmProgress;
    window->showWithCaption(QStringLiteral("Generating..."));
    QCOMPARE(control<QLabel>(window, "lblCaption")->text(), QStringLiteral("Generating..."));
    QCOMPARE(modPaintPellumara::progressDisplay(), window);
    delete window;
    // Deleting the window must also clear the registration, or the paint code would keep a pointer
    // to a destroyed window.
    QCOMPARE(modPaintPellumara::progressDisplay(), nullptr);
}

QTEST_MAIN(tst_ProgressBar)
#include "tst_progressbar.moc"
