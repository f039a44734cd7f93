#include "support/surfacefixtures.h"

#include "platform/screens.h"

#include <QBuffer>
#include <QColorSpace>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// The typical road through the real program, on the X server in DISPLAY:
// raise the red TO and blue FROM selectors, generate, pick the second
// thumbnail, type a size, render, save through Save As, and compare the file
// with the engine's own picture; then render the same thumbnail again and
// save it as PNG. The places clicked are the windows' twip
// layout at 96 dpi (15 twips per pixel), relative to each window's top-left
// corner, as the build's controlplaces tool reports them.
//
// Every step waits for the state it needs, a window shown at its size, a
// picture on the screen or a file written, and fails naming what did not
// come; the screen is kept then as a picture in the working folder.
class tst_TypicalRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fromRangesToSavedBitmap();

private:
    QByteArray run(const QString& program, const QStringList& arguments);
    QString xdotool(const QStringList& arguments);
    // Polls ready() until it holds or timeoutMs pass. On a timeout, or when
    // the program has ended, leaves the reason in m_failure and keeps a
    // picture of the screen.
    bool waitFor(const QString& what, const std::function<bool()>& ready, int timeoutMs = 20000);
    // The id of the shown window with exactly this title and size.
    QString waitForWindow(const QString& title, QSize size = QSize());
    QStringList windowsNamed(const QString& title);
    bool windowShown(const QString& title);
    QRect windowGeometry(const QString& window);
    QImage grabScreen(QRect area);
    void keepScreenshot(const QString& fileName);
    void pointAt(QPoint position);
    void click(QPoint position, int button = 1);
    void key(const QString& keys);
    void type(const QString& text);
    // Picks "Other:" and types a size into its box.
    void chooseOther(QPoint option, QPoint textBox, int size);
    void saveThumbnail2As(QPoint origin, const QImage& expected, const QString& path);
    // A place that controlplaces reports, and its centre.
    QRect place(const QString& name) const;
    QPoint centre(const QString& name) const;

    QTemporaryDir m_home;
    QHash<QString, QRect> m_places;
    QProcess m_program;
    QString m_failure;
    int m_screenshots = 0;
    QPoint m_lastClick;
    int m_lastButton = 0;
    QElapsedTimer m_sinceLastClick;
};

namespace {

constexpr QSize catalogSize(639, 475);
constexpr QSize sizeDialogSize(428, 219);
constexpr int renderWidth = 320;
constexpr int renderHeight = 200;

// The program's double-click interval and distance: Qt's defaults, which
// hold on a server without a desktop settings manager. Two clicks of one
// button nearer in both make a double click.
constexpr qint64 doubleClickIntervalMs = 400;
constexpr int doubleClickDistance = 5;

QImage combination217(QSize size)
{
    ImageSurface surface(size, ImageSurface::Offer::PointsOnly);
    modPaintPellumara::PaintCombinationPointByPoint(surface, 1, 2, 1, 7);
    return surface.image();
}

} // namespace

void tst_TypicalRoad::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server; ctest runs this test under tests/support/with-xvfb");
    QVERIFY(m_home.isValid());
    const QString places = QString::fromUtf8(run(QStringLiteral(CONTROLPLACES_BINARY), {}));
    for (const QString& line : places.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList words = line.split(QLatin1Char(' '));
        QCOMPARE(words.size(), 5);
        m_places.insert(words[0],
            QRect(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt()));
    }
    QVERIFY2(m_places.contains(QStringLiteral("thumbnail2Picture")), qPrintable(places));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fresh home: the Save As dialog opens there, and nothing of the
    // user's is touched.
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
        m_home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    m_program.setProcessEnvironment(environment);
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(QStringLiteral(PELLUMARA_BINARY), {});
    QVERIFY2(m_program.waitForStarted(), qPrintable(m_program.errorString()));
}

void tst_TypicalRoad::cleanupTestCase()
{
    if (m_program.state() == QProcess::NotRunning)
        return;
    // Asked to stop, the program ends as when its window closes, with exit
    // code 0; in the sanitizer build that exit is also its leak check.
    m_program.terminate();
    const bool ended = m_program.waitForFinished(15000);
    if (!ended) {
        m_program.kill();
        m_program.waitForFinished(3000);
    }
    QVERIFY2(ended, "the program did not end when asked to");
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);
}

QByteArray tst_TypicalRoad::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.readAllStandardOutput();
}

QString tst_TypicalRoad::xdotool(const QStringList& arguments)
{
    return QString::fromLocal8Bit(run(QStringLiteral("xdotool"), arguments)).trimmed();
}

bool tst_TypicalRoad::waitFor(const QString& what, const std::function<bool()>& ready,
    int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (ready())
            return true;
        // Lets the process object see the program's end.
        QTest::qWait(50);
        if (m_program.state() == QProcess::NotRunning) {
            const QString end = m_program.exitStatus() == QProcess::CrashExit
                ? QStringLiteral("crashed")
                : QStringLiteral("ended with exit code %1").arg(m_program.exitCode());
            m_failure = QStringLiteral("the program %1 while waiting: %2").arg(end, what);
            break;
        }
        if (timer.elapsed() >= timeoutMs) {
            m_failure = QStringLiteral("not within %1 s: %2").arg(timeoutMs / 1000).arg(what);
            break;
        }
    }
    const QString picture = QStringLiteral("typicalroad-%1.png").arg(++m_screenshots);
    keepScreenshot(picture);
    m_failure += QStringLiteral(" (screen kept in %1)").arg(QFileInfo(picture).absoluteFilePath());
    return false;
}

QStringList tst_TypicalRoad::windowsNamed(const QString& title)
{
    return xdotool(
        { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^%1$").arg(QRegularExpression::escape(title)) })
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool tst_TypicalRoad::windowShown(const QString& title)
{
    return !windowsNamed(title).isEmpty();
}

QString tst_TypicalRoad::waitForWindow(const QString& title, QSize size)
{
    QString found;
    const QString what = size.isValid() ? QStringLiteral("the window \"%1\" shown at %2 x %3")
                                              .arg(title)
                                              .arg(size.width())
                                              .arg(size.height())
                                        : QStringLiteral("the window \"%1\" shown").arg(title);
    const bool shown = waitFor(what, [&] {
        for (const QString& window : windowsNamed(title)) {
            if (!size.isValid() || windowGeometry(window).size() == size) {
                found = window;
                return true;
            }
        }
        return false;
    });
    return shown ? found : QString();
}

QRect tst_TypicalRoad::windowGeometry(const QString& window)
{
    const QString geometry
        = xdotool({ QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window });
    QRect rect;
    for (const QString& line : geometry.split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QLatin1String("X=")))
            rect.moveLeft(value.toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            rect.moveTop(value.toInt());
        else if (line.startsWith(QLatin1String("WIDTH=")))
            rect.setWidth(value.toInt());
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            rect.setHeight(value.toInt());
    }
    return rect;
}

QImage tst_TypicalRoad::grabScreen(QRect area)
{
    const QByteArray png = run(QStringLiteral("import"),
        { QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
            QStringLiteral("%1x%2+%3+%4")
                .arg(area.width())
                .arg(area.height())
                .arg(area.x())
                .arg(area.y()),
            QStringLiteral("+repage"), QStringLiteral("png:-") });
    QImage image = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    // The pixels only: the picture's file names a colour space, which the
    // program's pictures have none of.
    image.setColorSpace(QColorSpace());
    return image;
}

void tst_TypicalRoad::keepScreenshot(const QString& fileName)
{
    if (QProcess::execute(QStringLiteral("import"),
            { QStringLiteral("-window"), QStringLiteral("root"), fileName })
        != 0)
        qWarning("no picture of the screen: import failed");
}

void tst_TypicalRoad::pointAt(QPoint position)
{
    xdotool({ QStringLiteral("mousemove"), QString::number(position.x()),
        QString::number(position.y()) });
}

void tst_TypicalRoad::click(QPoint position, int button)
{
    // A click near the last one of the same button within the double-click
    // interval would make a double click, whose events differ from a
    // single click's; the road wants single clicks only, so it waits the
    // interval out, with a margin. The time runs from the end of the last
    // call to the start of this one, so the server sees at least as long a
    // gap.
    const QPoint apart = position - m_lastClick;
    if (button == m_lastButton && m_sinceLastClick.isValid()
        && qAbs(apart.x()) <= 2 * doubleClickDistance
        && qAbs(apart.y()) <= 2 * doubleClickDistance) {
        const qint64 left = doubleClickIntervalMs + 100 - m_sinceLastClick.elapsed();
        if (left > 0)
            QTest::qWait(static_cast<int>(left));
    }
    xdotool({ QStringLiteral("mousemove"), QString::number(position.x()),
        QString::number(position.y()), QStringLiteral("click"), QString::number(button) });
    m_lastClick = position;
    m_lastButton = button;
    m_sinceLastClick.start();
}

void tst_TypicalRoad::key(const QString& keys)
{
    xdotool({ QStringLiteral("key"), keys });
}

void tst_TypicalRoad::type(const QString& text)
{
    xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text });
}

void tst_TypicalRoad::chooseOther(QPoint option, QPoint textBox, int size)
{
    click(option);
    click(textBox);
    key(QStringLiteral("ctrl+a"));
    type(QString::number(size));
}

QRect tst_TypicalRoad::place(const QString& name) const
{
    if (!m_places.contains(name))
        qFatal("controlplaces reports no place named %s", qPrintable(name));
    return m_places.value(name);
}

QPoint tst_TypicalRoad::centre(const QString& name) const
{
    const QRect area = place(name);
    return area.topLeft() + QPoint(area.width() / 2, area.height() / 2);
}

// With select mode on: picks thumbnail 2, renders it at the road's size,
// and types path into the Save As dialog.
void tst_TypicalRoad::saveThumbnail2As(QPoint origin, const QImage& expected, const QString& path)
{
    click(origin + centre(QStringLiteral("thumbnail2")));
    const QString dialog = waitForWindow(QStringLiteral("Select Render Size"), sizeDialogSize);
    QVERIFY2(!dialog.isEmpty(), qPrintable(m_failure));
    const QPoint dialogOrigin = windowGeometry(dialog).topLeft();
    chooseOther(dialogOrigin + centre(QStringLiteral("widthOther")),
        dialogOrigin + centre(QStringLiteral("widthText")), renderWidth);
    chooseOther(dialogOrigin + centre(QStringLiteral("heightOther")),
        dialogOrigin + centre(QStringLiteral("heightText")), renderHeight);
    key(QStringLiteral("Return"));

    const QString render
        = waitForWindow(QStringLiteral("Render"), QSize(renderWidth, renderHeight));
    QVERIFY2(!render.isEmpty(), qPrintable(m_failure));
    const QRect renderArea = windowGeometry(render);
    // The screen's size as the X server has it: "WIDTH HEIGHT".
    const QStringList screen = xdotool({ QStringLiteral("getdisplaygeometry") }).split(u' ');
    QCOMPARE(screen.size(), 2);
    QCOMPARE(renderArea.topLeft(),
        centredTopLeft(QSize(renderWidth, renderHeight),
            QRect(0, 0, screen[0].toInt(), screen[1].toInt())));
    // The picture shows once the render has ended and the progress window,
    // which lies over the render window's middle, has closed.
    QVERIFY2(waitFor(QStringLiteral("the render window showing combination 217"),
                 [&] { return grabScreen(renderArea) == expected; }),
        qPrintable(m_failure));

    const QPoint menuAt = renderArea.topLeft() + QPoint(renderWidth / 2, renderHeight / 2);
    click(menuAt, 3);
    // The menu opens with its top-left corner at the pointer, over the
    // picture.
    const QRect underMenu(menuAt + QPoint(8, 8), QSize(20, 10));
    const QImage pictureUnderMenu
        = expected.copy(QRect(underMenu.topLeft() - renderArea.topLeft(), underMenu.size()));
    QVERIFY2(waitFor(QStringLiteral("the render window's popup menu open"),
                 [&] { return grabScreen(underMenu) != pictureUnderMenu; }),
        qPrintable(m_failure));
    key(QStringLiteral("s"));

    const QString saveDialog = waitForWindow(QStringLiteral("Save rendered picture as..."));
    QVERIFY2(!saveDialog.isEmpty(), qPrintable(m_failure));
    // Without a window manager the keyboard goes to the window under the
    // pointer.
    pointAt(windowGeometry(saveDialog).topLeft() + QPoint(20, 20));
    key(QStringLiteral("ctrl+a"));
    type(path);
    key(QStringLiteral("Return"));
}

void tst_TypicalRoad::fromRangesToSavedBitmap()
{
    const QImage expected = combination217(QSize(renderWidth, renderHeight));

    const QString catalog = waitForWindow(QStringLiteral("Pellumara Generator"), catalogSize);
    QVERIFY2(!catalog.isEmpty(), qPrintable(m_failure));
    const QPoint origin = windowGeometry(catalog).topLeft();

    // Input waits in the window system's queue until the program reads it,
    // in order; only the outcome of a step needs to be seen.
    click(origin + centre(QStringLiteral("redToUp")));
    click(origin + centre(QStringLiteral("redToUp")));
    for (int i = 0; i < 6; ++i)
        click(origin + centre(QStringLiteral("blueFromUp")));
    click(origin + centre(QStringLiteral("generate")));

    // Thumbnail 2 shows 217 only with red reaching 2 and blue starting at
    // 7. The generation has ended once it shows and the progress window
    // is gone; input sent before that might meet the generation.
    const QRect thumbnailArea = place(QStringLiteral("thumbnail2Picture")).translated(origin);
    const QImage thumbnail = combination217(thumbnailArea.size());
    QVERIFY2(waitFor(QStringLiteral("thumbnail 2 painted with combination 217 and the progress "
                                    "window closed"),
                 [&] {
                     return grabScreen(thumbnailArea) == thumbnail
                         && !windowShown(QStringLiteral("Progress"));
                 }),
        qPrintable(m_failure));

    click(origin + centre(QStringLiteral("select")));
    saveThumbnail2As(origin, expected, m_home.filePath(QStringLiteral("road")));
    if (QTest::currentTestFailed())
        return;
    const QString path = m_home.filePath(QStringLiteral("road"));

    // Complete once it holds as many bytes as the picture's BMP data.
    QBuffer bmp;
    bmp.open(QIODevice::WriteOnly);
    QVERIFY(expected.save(&bmp, "BMP"));
    const QString saved = path + QStringLiteral(".bmp");
    QVERIFY2(waitFor(QStringLiteral("%1 written with %2 bytes").arg(saved).arg(bmp.size()),
                 [&] { return QFileInfo(saved).size() == bmp.size(); }),
        qPrintable(m_failure));

    QImage written(saved, "BMP");
    QVERIFY(!written.isNull());
    QCOMPARE(written.size(), QSize(renderWidth, renderHeight));
    QCOMPARE(written.convertToFormat(QImage::Format_RGB32), expected);

    // A successful save closes the render window and leaves the catalog.
    QVERIFY2(waitFor(QStringLiteral("the render window closed after the save"),
                 [&] { return !windowShown(QStringLiteral("Render")); }),
        qPrintable(m_failure));
    QVERIFY(windowShown(QStringLiteral("Pellumara Generator")));
    QCOMPARE(m_program.state(), QProcess::Running);

    // Select mode stays on: the same thumbnail again, saved under a name
    // that ends in .png, is written as PNG although the dialog shows the
    // bitmap type. The save is atomic: the file shows only once complete.
    const QString png = path + QStringLiteral(".png");
    saveThumbnail2As(origin, expected, png);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(waitFor(QStringLiteral("the render window closed after saving %1").arg(png),
                 [&] { return !windowShown(QStringLiteral("Render")) && QFileInfo::exists(png); }),
        qPrintable(m_failure));
    QCOMPARE(QImage(png, "PNG").convertToFormat(QImage::Format_RGB32), expected);
}

QTEST_GUILESS_MAIN(tst_TypicalRoad)
#include "tst_typicalroad.moc"
