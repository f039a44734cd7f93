/*
 * Runs the renderer as a program of its own and checks which files it leaves, what they hold and
 * what it prints. The screens it should find are read from QGuiApplication in the test's own
 * process, so both have to see the same display. The name rule is tested on fixed strings, because
 * the picture test builds its expected names with the same cli::screenFileName(). Pixels are
 * judged against a second run that asks for one picture of the screen's size.
 */
#include "renderertestutils.h"

#include "cli/picturefile.h"
#include "cli/rendering.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace renderertest;

// --screens on a real X server: one picture at the size of each screen,
// named after the screen, the same file as the one-picture form writes.
class tst_RenderScreens : public QObject
{
    Q_OBJECT

private slots:
    void fileNames_data();
    void fileNames();
    void onePictureForEachScreen_data();
    void onePictureForEachScreen();
    void folderThatCannotBeMade();
    void quietWithoutRuntimeFolder();
};

void tst_RenderScreens::fileNames_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("expected");
    // In these rows letters, digits, hyphens and dots of the screen name stay, while a colon, a
    // blank and a slash each turn into one underscore: ":99.0" gives "_99.0".
    QTest::newRow("output name") << "HDMI-1"
                                 << "bg-HDMI-1.bmp";
    QTest::newRow("display name") << ":99.0"
                                  << "bg-_99.0.bmp";
    QTest::newRow("slash and blank") << "DP 2/left"
                                     << "bg-DP_2_left.bmp";
    // One underscore, though É takes two bytes in UTF-8: characters are replaced, not bytes.
    QTest::newRow("beyond ASCII") << QString::fromUtf8("Écran") << "bg-_cran.bmp";
}

void tst_RenderScreens::fileNames()
{
    QFETCH(QString, screen);
    QFETCH(QString, expected);
    QCOMPARE(cli::screenFileName(QStringLiteral("bg"), screen, cli::FileKind::Bmp), expected);
}

void tst_RenderScreens::onePictureForEachScreen_data()
{
    QTest::addColumn<bool>("png");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("BMP") << false << "background";
    QTest::newRow("PNG") << true << "background";
    QTest::newRow("into folders not made yet") << false << "new/folders/background";
}

void tst_RenderScreens::onePictureForEachScreen()
{
    QFETCH(bool, png);
    QFETCH(QString, prefix);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    prefix = dir.filePath(prefix);
    // In the last row this is new/folders inside dir. The test creates neither level, so the
    // renderer has to make both.
    const QDir folder = QFileInfo(prefix).dir();
    QStringList arguments { QStringLiteral("157"), QStringLiteral("--screens"), prefix };
    if (png)
        arguments.prepend(QStringLiteral("--png"));
    const Outcome outcome = runRenderer(arguments, true);
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.errors, QByteArray());
    QCOMPARE(outcome.exitCode, 0);

    const auto kind = png ? cli::FileKind::Png : cli::FileKind::Bmp;
    QStringList expected;
    for (const QScreen* screen : QGuiApplication::screens())
        expected.append(QFileInfo(cli::screenFileName(prefix, screen->name(), kind)).fileName());
    // Without a screen the loop below would check nothing and the test would pass.
    QVERIFY(!expected.isEmpty());
    // Has to come before the loop: for the prefix "background" this folder is dir itself, where
    // the loop writes its single picture.
    QCOMPARE(folder.entryList(QDir::Files, QDir::Name), expected);

    for (const QScreen* screen : QGuiApplication::screens()) {
        const QSize size = screen->geometry().size();
        const QString written = cli::screenFileName(prefix, screen->name(), kind);
        const QString single = dir.filePath(QStringLiteral("single") + cli::extension(kind));
        const Outcome reference = runRenderer({ QStringLiteral("157"),
            QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), single });
        QCOMPARE(reference.exitCode, 0);
        // The pictures of a screen carry its resolution, as the desktop
        // program's do; the pixels are those of any other picture.
        const QImage picture(written);
        QCOMPARE(picture.size(), size);
        const QScreen* primary = QGuiApplication::primaryScreen();
        // An inch is 2.54 cm, so 96 dots per inch give 96 * 100 / 2.54 = 3779.5, rounded to 3780
        // per metre. The primary screen's value is expected in each picture, whichever screen it
        // is for.
        QCOMPARE(picture.dotsPerMeterX(), qRound(primary->logicalDotsPerInchX() * 100 / 2.54));
        // If the display happened to have the fallback resolution, the comparison above would also
        // pass for a renderer that ignores the screen.
        QVERIFY(picture.dotsPerMeterX() != cli::dotsPerMeterWithoutScreen);
        // QImage's comparison covers size, format and pixels but not the dots per metre, so the
        // single picture may carry another resolution.
        QCOMPARE(picture, QImage(single));
        QFile::remove(single);
    }
}

void tst_RenderScreens::folderThatCannotBeMade()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A file where the prefix's folder would be.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    // A regular file in the path stops the creation of folders for root too, which missing write
    // permission would not.
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const Outcome outcome = runRenderer(
        { QStringLiteral("157"), QStringLiteral("--screens"), blocker + QStringLiteral("/sub/bg") },
        true);
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY2(outcome.errors.contains("Cannot make the folder " + QFile::encodeName(blocker)),
        outcome.errors.constData());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("file") });
}

// Started without XDG_RUNTIME_DIR (from su, sudo, ssh, xvfb-run), it says
// nothing but what it did: the toolkit's warning about the variable stays out.
void tst_RenderScreens::quietWithoutRuntimeFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemporary = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const Outcome outcome = runRenderer(
        { QStringLiteral("157"), QStringLiteral("--screens"), dir.filePath(QStringLiteral("bg")) },
        true);
    // The checks wait until after these two lines, since a failing QVERIFY or QCOMPARE returns
    // from the function at once.
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("TMPDIR", savedTemporary);
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.errors, QByteArray());
    QCOMPARE(outcome.exitCode, 0);
    const QStringList runtimeFolders
        = QDir(dir.path())
              .entryList({ QStringLiteral("runtime-*") }, QDir::Dirs | QDir::NoDotAndDotDot);
    // Qt falls back to a runtime-* folder under TMPDIR when the variable is missing. Finding it
    // shows that the fallback was really taken, so the empty error output means something.
    QCOMPARE(runtimeFolders.size(), 1);
}

QTEST_MAIN(tst_RenderScreens)
#include "tst_renderscreens.moc"
