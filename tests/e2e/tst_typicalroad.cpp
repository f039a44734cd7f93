#include "engine/surfacefixtures.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// The typical road through the real program, on the X server in DISPLAY:
// raise the red TO and blue FROM selectors, generate, pick the second
// thumbnail, type a size, render, save through Save As, and compare the file
// with the engine's own picture. The positions are the windows' twip layout
// at 96 dpi (15 twips per pixel), relative to each window's top-left corner.
class tst_TypicalRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fromRangesToSavedBitmap();

private:
    QString xdotool(const QStringList& arguments);
    QString waitForWindow(const QString& name);
    QPoint windowPosition(const QString& window);
    void pointAt(QPoint position);
    // Leaves a picture of the screen in the working folder, to show what a
    // failed step saw.
    void keepScreenshot(const QString& fileName);
    void click(QPoint position, int button = 1);
    void key(const QString& keys);
    void type(const QString& text);
    // Picks "Other:" and types a size into its box.
    void chooseOther(QPoint option, QPoint textBox, int size);

    QTemporaryDir m_home;
    QProcess m_program;
};

namespace {

// Centres of the controls the road touches, in window pixels.
constexpr QPoint redToUpArrow(264 + 8, 376 + 7);
constexpr QPoint blueFromUpArrow(88 + 8, 376 + 7);
constexpr QPoint generateButton(376 + 60, 400 + 32);
constexpr QPoint selectButton(376 + 124, 336 + 28);
// Thumbnail 2 lies at (985, 150) twips in Frame1, which sits 75 twips above
// the window's client area.
constexpr QPoint secondThumbnail(66 + 28, 5 + 24);
// In the size dialog: its three-pixel frame, then the frames' controls.
constexpr QPoint widthOther(3 + 168 + 12, 3 + 56 + 12);
constexpr QPoint widthText(3 + 224 + 40, 3 + 56 + 13);
constexpr QPoint heightOther(3 + 168 + 12, 3 + 112 + 12);
constexpr QPoint heightText(3 + 224 + 40, 3 + 112 + 14);

constexpr int renderWidth = 320;
constexpr int renderHeight = 200;

} // namespace

void tst_TypicalRoad::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server; ctest runs this test under tests/support/with-xvfb");
    QVERIFY(m_home.isValid());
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

QString tst_TypicalRoad::xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QString tst_TypicalRoad::waitForWindow(const QString& name)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 15000) {
        const QString found = xdotool(
            { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QStringLiteral("^%1$").arg(QRegularExpression::escape(name)) });
        if (!found.isEmpty())
            return found.section(QLatin1Char('\n'), -1);
        QThread::msleep(100);
    }
    keepScreenshot(QStringLiteral("typicalroad-no-window.png"));
    return {};
}

QPoint tst_TypicalRoad::windowPosition(const QString& window)
{
    const QString geometry
        = xdotool({ QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window });
    QPoint position;
    for (const QString& line : geometry.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("X=")))
            position.setX(line.mid(2).toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            position.setY(line.mid(2).toInt());
    }
    return position;
}

void tst_TypicalRoad::click(QPoint position, int button)
{
    xdotool(
        { QStringLiteral("mousemove"), QString::number(position.x()), QString::number(position.y()),
            QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("click"),
            QString::number(button), QStringLiteral("sleep"), QStringLiteral("0.15") });
}

void tst_TypicalRoad::keepScreenshot(const QString& fileName)
{
    if (QProcess::execute(QStringLiteral("import"),
            { QStringLiteral("-window"), QStringLiteral("root"), fileName })
        == 0)
        qWarning("screen kept in %s", qPrintable(QFileInfo(fileName).absoluteFilePath()));
}

void tst_TypicalRoad::pointAt(QPoint position)
{
    xdotool({ QStringLiteral("mousemove"), QString::number(position.x()),
        QString::number(position.y()), QStringLiteral("sleep"), QStringLiteral("0.1") });
}

void tst_TypicalRoad::key(const QString& keys)
{
    xdotool({ QStringLiteral("key"), keys, QStringLiteral("sleep"), QStringLiteral("0.15") });
}

void tst_TypicalRoad::type(const QString& text)
{
    // "type" takes every further argument as text, so the pause is a call
    // of its own.
    xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text });
    xdotool({ QStringLiteral("sleep"), QStringLiteral("0.15") });
}

void tst_TypicalRoad::chooseOther(QPoint option, QPoint textBox, int size)
{
    click(option);
    click(textBox);
    key(QStringLiteral("ctrl+a"));
    type(QString::number(size));
}

void tst_TypicalRoad::fromRangesToSavedBitmap()
{
    const QString catalog = waitForWindow(QStringLiteral("Pellumara Generator"));
    QVERIFY2(!catalog.isEmpty(), "the catalog window did not appear");
    QThread::msleep(300);
    const QPoint origin = windowPosition(catalog);

    click(origin + redToUpArrow);
    click(origin + redToUpArrow);
    for (int i = 0; i < 6; ++i)
        click(origin + blueFromUpArrow);
    click(origin + generateButton);
    QThread::msleep(500);
    click(origin + selectButton);
    click(origin + secondThumbnail);

    const QString dialog = waitForWindow(QStringLiteral("Select Render Size"));
    QVERIFY2(!dialog.isEmpty(), "the size dialog did not open: serial 217 was not picked");
    QThread::msleep(200);
    const QPoint dialogOrigin = windowPosition(dialog);
    chooseOther(dialogOrigin + widthOther, dialogOrigin + widthText, renderWidth);
    chooseOther(dialogOrigin + heightOther, dialogOrigin + heightText, renderHeight);
    key(QStringLiteral("Return"));

    const QString render = waitForWindow(QStringLiteral("Render"));
    QVERIFY2(!render.isEmpty(), "the render window did not open");
    QThread::msleep(300);
    const QPoint renderOrigin = windowPosition(render);
    QCOMPARE(renderOrigin, QPoint((1280 - renderWidth) / 2, (1024 - renderHeight) / 2));
    click(renderOrigin + QPoint(renderWidth / 2, renderHeight / 2), 3);
    key(QStringLiteral("s"));

    const QString saveDialog = waitForWindow(QStringLiteral("Save rendered picture as..."));
    QVERIFY2(!saveDialog.isEmpty(), "the Save As dialog did not open");
    QThread::msleep(300);
    // Without a window manager the keyboard goes to the window under the
    // pointer.
    pointAt(windowPosition(saveDialog) + QPoint(20, 20));
    const QString path = m_home.filePath(QStringLiteral("road"));
    key(QStringLiteral("ctrl+a"));
    type(path);
    key(QStringLiteral("Return"));

    const QString saved = path + QStringLiteral(".bmp");
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(saved) && timer.elapsed() < 10000)
        QThread::msleep(100);
    if (!QFileInfo::exists(saved))
        keepScreenshot(QStringLiteral("typicalroad-save.png"));
    QVERIFY2(QFileInfo::exists(saved), qPrintable(saved + QStringLiteral(" was not written")));
    QThread::msleep(200);

    QImage written(saved, "BMP");
    QVERIFY(!written.isNull());
    QCOMPARE(written.size(), QSize(renderWidth, renderHeight));
    ImageSurface expected(QSize(renderWidth, renderHeight), ImageSurface::Offer::PointsOnly);
    QCOMPARE(modPaintPellumara::PaintCombinationPointByPoint(expected, 1, 2, 1, 7),
        modPaintPellumara::PaintResult::Painted);
    QCOMPARE(written.convertToFormat(QImage::Format_RGB32), expected.image());

    // A successful save closes the render window and leaves the catalog.
    QTRY_COMPARE_WITH_TIMEOUT(xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--name"), QStringLiteral("^Render$") }),
        QString(), 5000);
    QCOMPARE(m_program.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(tst_TypicalRoad)
#include "tst_typicalroad.moc"
