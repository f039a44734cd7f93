/*
 * Checks that Ctrl+C and the menu entry in the render window put a pixel-exact picture on the
 * clipboard, and that it outlives the window's close. Every test starts from an owner window shown
 * by init() and compares the picture box's image with the PNG that xclip reads back. Both sides
 * need the event loop: this process owns the clipboard, so it has to answer xclip's requests
 * itself.
 */
#include "rendertesting.h"
#include "support/controls.h"
#include "support/eventloop.h"
#include "support/externaltool.h"
#include "support/modaldialogs.h"
#include "support/ownerwindow.h"

#include "app/dummymodule.h"
#include "platform/picturebox.h"
#include "ui/render/frmlargerender.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

// Copy in the render window, on the X server in DISPLAY, read back by a
// real clipboard client as another program pastes it.
class tst_RenderClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyOffersThePicture_data();
    void copyOffersThePicture();
    void copyStaysAfterTheWindowCloses();

private:
    frmLargeRender* drawn();
    // The clipboard's contents as xclip pastes them in the given type.
    QByteArray paste(const QString& type);

    QWidget* m_catalog = nullptr;
};

void tst_RenderClipboard::init()
{
    QVERIFY(rendertesting::showOwner(m_catalog, QStringLiteral("347"), { 320, 200 }));
}

void tst_RenderClipboard::cleanup()
{
    verifyModalsShown();
    closeRenderWindowAndOwner(m_catalog);
}

frmLargeRender* tst_RenderClipboard::drawn()
{
    return rendertesting::drawnRender(m_catalog);
}

// X keeps no copy of the data: the owner converts it when asked, so waiting for xclip with a
// blocked event loop would leave it unanswered. A failed run only warns and returns whatever came
// out, which leaves the failure to the caller's comparison.
QByteArray tst_RenderClipboard::paste(const QString& type)
{
    const ToolRun run = runTool(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), type,
            QStringLiteral("-o") });
    if (!run.finished || run.exitCode != 0)
        qWarning("xclip -t %s: %s", qPrintable(type), run.errors.constData());
    return run.output;
}

void tst_RenderClipboard::copyOffersThePicture_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("Ctrl+C") << false;
    QTest::newRow("menu entry") << true;
}

void tst_RenderClipboard::copyOffersThePicture()
{
    QFETCH(bool, fromMenu);
    // Without this, the image left by the previous row would satisfy the hasImage() check below.
    QGuiApplication::clipboard()->clear();
    frmLargeRender* render = drawn();
    const QImage picture = control<PictureBox>(render, "Picture1")->image();
    if (fromMenu) {
        QTest::keyClick(render, Qt::Key_F10, Qt::ShiftModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QTest::keyClick(menu, Qt::Key_C);
    } else {
        QTest::keyClick(render, Qt::Key_C, Qt::ControlModifier);
    }
    QTRY_VERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());

    // TARGETS is the X request for the list of offered types, which xclip prints one to a line.
    const QList<QByteArray> types = paste(QStringLiteral("TARGETS")).split('\n');
    QVERIFY2(types.contains("image/png"), types.join(' ').constData());
    const QImage pasted = QImage::fromData(paste(QStringLiteral("image/png")), "PNG");
    // QImage's comparison includes the pixel format, and the PNG reader picks its own, so the
    // pasted image is converted first.
    QCOMPARE(pasted.convertToFormat(QImage::Format_RGB32), picture);
    // Copying is not saving: the window stays, with its picture.
    QCOMPARE(frmLargeRender::loaded(), render);
    QVERIFY(render->isVisible());
}

// The clipboard keeps the picture while the program runs, after the window
// that showed it has gone back to the catalog.
void tst_RenderClipboard::copyStaysAfterTheWindowCloses()
{
    frmLargeRender* render = drawn();
    // Taken now, because the picture box shows another render by the time of the comparison.
    const QImage picture = control<PictureBox>(render, "Picture1")->image();
    QTest::keyClick(render, Qt::Key_C, Qt::ControlModifier);
    QString asked;
    // Set up before Escape is sent, so the answer is ready however soon the question opens.
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        asked = box->windowTitle();
        box->button(QMessageBox::Yes)->click();
    });
    QTest::keyClick(render, Qt::Key_Escape);
    settle();
    QCOMPARE(asked, QStringLiteral("Confirm Quit"));
    QCOMPARE(frmLargeRender::loaded(), nullptr);

    // A serial other than init()'s 347 is drawn before pasting, so a clipboard that followed the
    // window's current picture would not match.
    DummyModule::SelectedSerial = QStringLiteral("217");
    drawn();
    const QImage pasted = QImage::fromData(paste(QStringLiteral("image/png")), "PNG");
    QCOMPARE(pasted.convertToFormat(QImage::Format_RGB32), picture);
}

QTEST_MAIN(tst_RenderClipboard)
#include "tst_renderclipboard.moc"
