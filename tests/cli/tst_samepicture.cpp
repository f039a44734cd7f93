/*
 * Makes the same pictures in two ways and compares them: in this process through the render
 * window, and by running pellumara-render as a separate program. The in-process side takes serial
 * and size from variables of DummyModule, paints, saves a BMP and reads its bytes back as the
 * reference. BMP output must equal that reference exactly, while PNG output is decoded and
 * compared by pixels. The helpers need the owner window that init shows before each data row, and
 * one temporary folder serves all rows.
 */
#include "renderertestutils.h"
#include "support/controls.h"
#include "support/filecontents.h"
#include "support/ownerwindow.h"

#include "app/dummymodule.h"
#include "cli/rendering.h"
#include "engine/combination.h"
#include "imagefile/imagesave.h"
#include "platform/picturebox.h"
#include "ui/render/frmlargerender.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace renderertest;
using testsupport::control;
using testsupport::fileContents;

// pellumara-render writes, byte for byte, the file that the desktop
// program's Save As writes for the same picture: the render window paints
// it, and the render window's BMP writer saves it.
class tst_SamePicture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void onePicture_data();
    void onePicture();
    void allPictures_data();
    void allPictures();

private:
    // The picture that the render window paints, and the file its save writes.
    QImage desktopPicture(const QString& serial, QSize size);
    QByteArray desktopFile(const QString& serial, QSize size);

    // Owner of the render window, made anew by init for each data row and closed by cleanup.
    QWidget* m_catalog = nullptr;
    // Lives as long as the test object, so files of earlier rows are still there when a later row
    // writes the same names.
    QTemporaryDir m_dir;
};

void tst_SamePicture::init()
{
    QVERIFY(m_dir.isValid());
    m_catalog = new QWidget;
    m_catalog->resize(400, 300);
    m_catalog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_catalog));
}

void tst_SamePicture::cleanup()
{
    testsupport::closeRenderWindowAndOwner(m_catalog);
}

// Serial and size reach the window through DummyModule, not as arguments, so they are set before
// it is shown and painted.
QImage tst_SamePicture::desktopPicture(const QString& serial, QSize size)
{
    DummyModule::SelectedSerial = serial;
    DummyModule::RenderWidth = size.width();
    DummyModule::RenderHeight = size.height();
    frmLargeRender* render = frmLargeRender::showOwnedBy(m_catalog);
    render->DrawBack();
    return control<PictureBox>(render, "Picture1")->image();
}

QByteArray tst_SamePicture::desktopFile(const QString& serial, QSize size)
{
    const QString path = m_dir.filePath(QStringLiteral("desktop.bmp"));
    // A returned value means that the save failed; the caller then gets an empty array.
    if (const auto problem = imagefile::saveBmpFile(desktopPicture(serial, size), path)) {
        qWarning().noquote() << core::saveFailure(path, *problem);
        return {};
    }
    return fileContents(path);
}

void tst_SamePicture::onePicture_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1 x 1") << "217" << QSize(1, 1);
    // BMP rows are padded to a multiple of 4 bytes: at 3 bytes a pixel, 53 pixels take 159 bytes
    // and one of padding, whereas 200 pixels take 600 and none.
    QTest::newRow("53 x 45, odd rows") << "567" << QSize(53, 45);
    QTest::newRow("333 x 77") << "347" << QSize(333, 77);
    QTest::newRow("one column") << "765" << QSize(1, 200);
    QTest::newRow("one row") << "456" << QSize(200, 1);
    QTest::newRow("640 x 480, every style") << "123" << QSize(640, 480);
    QTest::newRow("larger than the screen") << "157" << QSize(1500, 1100);
}

void tst_SamePicture::onePicture()
{
    QFETCH(QString, serial);
    QFETCH(QSize, size);
    const QString sizeText = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const QImage picture = desktopPicture(serial, size);
    QCOMPARE(picture.size(), size);
    const QByteArray saved = desktopFile(serial, size);
    // Empty is how desktopFile reports failure, so it must not become the reference below.
    QVERIFY(!saved.isEmpty());

    const QString bmp = m_dir.filePath(QStringLiteral("picture.bmp"));
    Outcome outcome = runRenderer({ serial, sizeText, bmp });
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.errors, QByteArray());
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY(fileContents(bmp) == saved);

    const QString piped = m_dir.filePath(QStringLiteral("piped.bmp"));
    // Here "-" sends the picture to standard output, which the last argument directs into a file.
    outcome = runRenderer({ serial, sizeText, QStringLiteral("-") }, false, piped);
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY(fileContents(piped) == saved);

    // The upper-case extension must still select PNG, which the signature check below confirms.
    const QString png = m_dir.filePath(QStringLiteral("picture.PNG"));
    outcome = runRenderer({ serial, sizeText, png });
    QCOMPARE(outcome.exitCode, 0);
    const QByteArray pngData = fileContents(png);
    QVERIFY(pngData.startsWith("\x89PNG"));
    QCOMPARE(QImage::fromData(pngData, "PNG").convertToFormat(QImage::Format_RGB32), picture);
}

void tst_SamePicture::allPictures_data()
{
    QTest::addColumn<bool>("png");
    QTest::newRow("BMP") << false;
    QTest::newRow("PNG") << true;
}

// Every combination, painted on several threads at once.
void tst_SamePicture::allPictures()
{
    QFETCH(bool, png);
    const QSize size(53, 45);
    // The parent folders do not exist at the first row, so the program has to make the whole path.
    // The row's tag keeps BMP and PNG files apart for the listing below.
    const QString folder = m_dir.filePath(QStringLiteral("made/by/all/") + QTest::currentDataTag());
    QStringList arguments { QStringLiteral("--all"), folder, QStringLiteral("53x45") };
    if (png)
        arguments.append(QStringLiteral("--png"));
    const Outcome outcome = runRenderer(arguments);
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.errors, QByteArray());
    QCOMPARE(outcome.exitCode, 0);

    const QStringList serials = combination::allSerials();
    // Three digits from 1 to 7 give 7 x 7 x 7 = 343 serials.
    QCOMPARE(serials.size(), 343);
    const QString extension = png ? QStringLiteral(".png") : QStringLiteral(".bmp");
    QStringList expectedNames;
    for (const QString& serial : serials)
        expectedNames.append(serial + extension);
    // The listing is sorted by name, so allSerials must be in ascending order too; a surplus or
    // absent file also fails here.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), expectedNames);
    for (const QString& serial : serials) {
        const QByteArray written = fileContents(QDir(folder).filePath(serial + extension));
        if (png) {
            const QImage decoded = QImage::fromData(written, "PNG");
            QVERIFY2(decoded.convertToFormat(QImage::Format_RGB32) == desktopPicture(serial, size),
                qPrintable(serial));
        } else {
            QVERIFY2(written == desktopFile(serial, size), qPrintable(serial));
        }
    }
}

QTEST_MAIN(tst_SamePicture)
#include "tst_samepicture.moc"
