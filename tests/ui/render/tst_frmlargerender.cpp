#include "rendertestutils.h"

#include "app/dummymodule.h"
#include "engine/modpaintpellumara.h"
#include "platform/picturebox.h"
#include "platform/twips.h"
#include "ui/progress/frmprogress.h"
#include "ui/render/frmlargerender.h"
#include "ui/render/saveasdialog.h"

#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

using namespace rendertest;

class tst_frmLargeRender : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowHasTheRenderSize();
    void paintsTheCombination();
    void windowShowsThePicture();
    void progressWindowClosesAtTheEnd();
    void menuOpensOnRightRelease_data();
    void menuOpensOnRightRelease();
    void confirmQuit_data();
    void confirmQuit();
    void nextPickReusesTheWindow();
    void loadAfterCloseStartsFromTheDesign();
    void closedWindowKeepsNoPicture_data();
    void closedWindowKeepsNoPicture();
    void closesWithTheCatalog();
    void saveAs_data();
    void saveAs();
    void diskFullDuringSaveKeepsTheWindow();
    void unpaintableSize_data();
    void unpaintableSize();
    void pictureWithoutMemory();

private:
    frmLargeRender* drawn();
    void settle();
    void chooseFromMenu(frmLargeRender* render, QAction* action);

    QWidget* m_catalog = nullptr;
};

namespace {

const QSize renderSize(640, 480);

QRgb pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFu;
}

bool progressWindowShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<frmProgress*>(widget) != nullptr && widget->isVisible())
            return true;
    return false;
}

} // namespace

void tst_frmLargeRender::init()
{
    m_catalog = new QWidget;
    m_catalog->setWindowTitle(QStringLiteral("catalog"));
    m_catalog->resize(400, 300);
    m_catalog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_catalog));
    DummyModule::SelectedSerial = QStringLiteral("217");
    DummyModule::RenderWidth = renderSize.width();
    DummyModule::RenderHeight = renderSize.height();
}

void tst_frmLargeRender::cleanup()
{
    if (frmLargeRender* render = frmLargeRender::loaded())
        render->close();
    delete m_catalog;
    m_catalog = nullptr;
    settle();
    QCOMPARE(frmLargeRender::loaded(), nullptr);
}

// Lets the windows paint and the closed ones go.
void tst_frmLargeRender::settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frmLargeRender* tst_frmLargeRender::drawn()
{
    frmLargeRender* render = frmLargeRender::showOwnedBy(m_catalog);
    render->DrawBack();
    settle();
    return render;
}

void tst_frmLargeRender::chooseFromMenu(frmLargeRender* render, QAction* action)
{
    QTest::mouseClick(render->Picture1, Qt::RightButton, {}, QPoint(100, 100));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    const QPoint entry = menu->actionGeometry(action).center();
    QTest::mouseClick(menu, Qt::LeftButton, {}, entry);
}

void tst_frmLargeRender::windowHasTheRenderSize()
{
    frmLargeRender* render = drawn();
    const QRect screen = render->screen()->geometry();
    QCOMPARE(render->size(), renderSize);
    QCOMPARE(render->pos(), QPoint((screen.width() - 640) / 2, (screen.height() - 480) / 2));
    QCOMPARE(render->Picture1->geometry(), QRect(QPoint(0, 0), renderSize));
    QCOMPARE(render->Picture1->border(), PictureBox::Border::None);
    QCOMPARE(render->Picture1->image().size(), renderSize);
    QCOMPARE(render->parentWidget(), m_catalog);
    QVERIFY(render->isWindow());
    QVERIFY(render->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Tool windows stay out of the taskbar and in front of their owner.
    QCOMPARE(render->windowType(), Qt::Tool);
    QVERIFY(render->isVisible());
}

// 2-1-7: full red, no green, blue rising from the top-left corner and full
// beyond the other diagonal.
void tst_frmLargeRender::paintsTheCombination()
{
    const QImage image = drawn()->Picture1->image();
    QCOMPARE(image.size(), renderSize);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            QCOMPARE(qRed(rgb), 255);
            QCOMPARE(qGreen(rgb), 0);
            if (x > 0)
                QVERIFY(qBlue(rgb) >= qBlue(image.pixel(x - 1, y)));
            if (y > 0)
                QVERIFY(qBlue(rgb) >= qBlue(image.pixel(x, y - 1)));
            if ((x + 1) / 640.0 + (y + 1) / 480.0 >= 1.0)
                QCOMPARE(qBlue(rgb), 255);
        }
    }
    QCOMPARE(qBlue(image.pixel(0, 0)), 1);
    QCOMPARE(qBlue(image.pixel(159, 119)), 128);
}

void tst_frmLargeRender::windowShowsThePicture()
{
    frmLargeRender* render = drawn();
    const QImage shown = render->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, render->Picture1->image());
}

void tst_frmLargeRender::progressWindowClosesAtTheEnd()
{
    drawn();
    QVERIFY(!progressWindowShown());
    QCOMPARE(modPaintPellumara::progressDisplay(), nullptr);
}

void tst_frmLargeRender::menuOpensOnRightRelease_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("opens");
    QTest::newRow("left") << Qt::LeftButton << false;
    QTest::newRow("middle") << Qt::MiddleButton << false;
    QTest::newRow("right") << Qt::RightButton << true;
}

void tst_frmLargeRender::menuOpensOnRightRelease()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, opens);
    frmLargeRender* render = drawn();
    const QImage before = render->Picture1->image();
    const QPoint where(320, 200);
    QTest::mousePress(render->Picture1, button, {}, where);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QTest::mouseRelease(render->Picture1, button, {}, where);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QCOMPARE(menu != nullptr, opens);
    if (menu != nullptr) {
        QCOMPARE(menu, render->mnuActions);
        QStringList entries;
        for (const QAction* action : menu->actions())
            entries << action->text();
        QCOMPARE(entries,
            (QStringList { QStringLiteral("&Save As..."), QStringLiteral("Back To Catalog") }));
        menu->close();
    }
    QCOMPARE(frmLargeRender::loaded(), render);
    QVERIFY(render->isVisible());
    QCOMPARE(render->Picture1->image(), before);
}

void tst_frmLargeRender::confirmQuit_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("No keeps the picture") << "No" << false;
    QTest::newRow("Yes tosses it") << "Yes" << true;
    QTest::newRow("Enter answers Yes") << "Enter" << true;
}

void tst_frmLargeRender::confirmQuit()
{
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    frmLargeRender* render = drawn();
    const QImage before = render->Picture1->image();

    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        defaultButton = box->standardButton(box->defaultButton());
        if (answer == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else
            box->button(answer == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No)
                ->click();
    });
    chooseFromMenu(render, render->mnuBack);
    settle();

    QCOMPARE(text, QStringLiteral("You didn't save your current picture. Do you want to toss it?"));
    QCOMPARE(title, QStringLiteral("Confirm Quit"));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(defaultButton, QMessageBox::Yes);
    if (closes) {
        QCOMPARE(frmLargeRender::loaded(), nullptr);
        QTRY_VERIFY(m_catalog->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), m_catalog);
    } else {
        QCOMPARE(frmLargeRender::loaded(), render);
        QVERIFY(render->isVisible());
        QCOMPARE(render->Picture1->image(), before);
    }
}

void tst_frmLargeRender::nextPickReusesTheWindow()
{
    frmLargeRender* first = drawn();
    DummyModule::SelectedSerial = QStringLiteral("347");
    DummyModule::RenderWidth = 320;
    DummyModule::RenderHeight = 200;
    frmLargeRender* second = drawn();
    QCOMPARE(second, first);
    const QRect screen = second->screen()->geometry();
    QCOMPARE(second->geometry(),
        QRect((screen.width() - 320) / 2, (screen.height() - 200) / 2, 320, 200));
    const QImage image = second->Picture1->image();
    QCOMPARE(image.size(), QSize(320, 200));
    // 3-4-7: red rises to the right, green downwards, blue saturates.
    QCOMPARE(pixel(image, 319, 0), qRgb(255, 1, 255) & 0xFFFFFFu);
    QCOMPARE(pixel(image, 0, 199), qRgb(1, 255, 255) & 0xFFFFFFu);
    QCOMPARE(qRed(image.pixel(159, 100)), 128);
}

// A window loaded after a close is a fresh load: its size, its picture and
// the Save As settings are the design's, whatever the last one did.
void tst_frmLargeRender::loadAfterCloseStartsFromTheDesign()
{
    frmLargeRender* first = drawn();
    const QColor back = first->Picture1->backColor();
    bool oldChooserCalled = false;
    first->setSaveAsChooser([&](QWidget*, const SaveAsDialog&) -> std::optional<QString> {
        oldChooserCalled = true;
        return std::nullopt;
    });
    first->cdlSaveAs.fileName = QStringLiteral("other.bmp");
    first->close();
    settle();
    QCOMPARE(frmLargeRender::loaded(), nullptr);

    frmLargeRender* render = frmLargeRender::showOwnedBy(m_catalog);
    QCOMPARE(frmLargeRender::loaded(), render);
    QCOMPARE(render->parentWidget(), m_catalog);
    QVERIFY(render->isVisible());
    const QSize design = TwipScale::forScreen().toPixels(QSize(3255, 1965));
    QCOMPARE(render->size(), design);
    QCOMPARE(render->Picture1->geometry(), QRect(QPoint(0, 0), design));
    QImage blank(design, QImage::Format_RGB32);
    blank.fill(back);
    QCOMPARE(render->Picture1->image(), blank);
    QCOMPARE(render->cdlSaveAs.fileName, QStringLiteral("Pic.bmp"));
    QCOMPARE(render->cdlSaveAs.initDir, defaultPictureFolder());

    render->DrawBack();
    settle();
    QCOMPARE(render->Picture1->image().size(), renderSize);
    QCOMPARE(pixel(render->Picture1->image(), 0, 0), qRgb(255, 0, 1) & 0xFFFFFFu);
    QVERIFY(!progressWindowShown());
    // The design's Save As dialog, not the chooser of the last load.
    bool dialogShown = false;
    onNextModal<QFileDialog>([&](QFileDialog* dialog) {
        dialogShown = true;
        dialog->reject();
    });
    chooseFromMenu(render, render->mnuSaveAs);
    settle();
    QVERIFY(dialogShown);
    QVERIFY(!oldChooserCalled);
    QCOMPARE(frmLargeRender::loaded(), render);
}

void tst_frmLargeRender::closedWindowKeepsNoPicture_data()
{
    QTest::addColumn<bool>("largerThanTheScreen");
    QTest::newRow("640 x 480") << false;
    QTest::newRow("twice the screen") << true;
}

// No render window shows, so what is held must stay small: a closed window
// gives its picture back at once, and one larger than the screen goes
// altogether.
void tst_frmLargeRender::closedWindowKeepsNoPicture()
{
    QFETCH(bool, largerThanTheScreen);
    const QSize screen = m_catalog->screen()->geometry().size();
    const QSize size
        = largerThanTheScreen ? QSize(screen.width() * 2, screen.height()) : renderSize;
    DummyModule::RenderWidth = size.width();
    DummyModule::RenderHeight = size.height();
    frmLargeRender* render = drawn();
    QCOMPARE(render->Picture1->image().size(), size);
    const QPointer<frmLargeRender> closed = render;
    render->close();
    if (!largerThanTheScreen)
        QCOMPARE(render->Picture1->imageSize(), TwipScale::forScreen().toPixels(QSize(3255, 1965)));
    settle();
    QCOMPARE(closed == nullptr, largerThanTheScreen);

    frmLargeRender* next = drawn();
    QCOMPARE(next->Picture1->image().size(), size);
}

void tst_frmLargeRender::closesWithTheCatalog()
{
    frmLargeRender* render = drawn();
    QPointer<frmLargeRender> watched = render;
    m_catalog->close();
    QCOMPARE(frmLargeRender::loaded(), nullptr);
    QVERIFY(watched == nullptr || !watched->isVisible());
}

void tst_frmLargeRender::saveAs_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("proposed name") << "217.bmp"
                                   << "217.bmp";
    QTest::newRow("name without extension") << "sunset"
                                            << "sunset.bmp";
    QTest::newRow("other extension holds BMP data") << "sunset.png"
                                                    << "sunset.png";
    QTest::newRow("replaces an existing file") << "existing.bmp"
                                               << "existing.bmp";
    QTest::newRow("cancelled") << ""
                               << "";
    QTest::newRow("folder that does not exist") << "missing/217.bmp"
                                                << "";
    QTest::newRow("parent is a regular file") << "existing.bmp/217.bmp"
                                              << "";
}

void tst_frmLargeRender::saveAs()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    FolderWithOlderFile folder;
    QVERIFY(folder.isValid());

    frmLargeRender* render = drawn();
    const QImage picture = render->Picture1->image();
    SaveAsDialog offered;
    render->setSaveAsChooser([&](QWidget*, const SaveAsDialog& settings) -> std::optional<QString> {
        offered = settings;
        if (chosen.isEmpty())
            return std::nullopt;
        return folder.filePath(chosen);
    });
    const bool fails = !chosen.isEmpty() && written.isEmpty();
    if (fails)
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^Save As failed: .+")));
    chooseFromMenu(render, render->mnuSaveAs);
    settle();

    QCOMPARE(offered.fileName, QStringLiteral("217.bmp"));
    QCOMPARE(offered.dialogTitle, QStringLiteral("Save rendered picture as..."));
    QCOMPARE(offered.filter, QStringLiteral("Bitmap files (*.bmp)"));
    QCOMPARE(offered.defaultExt, QStringLiteral("bmp"));
    QCOMPARE(offered.initDir, defaultPictureFolder());

    if (!written.isEmpty()) {
        const QByteArray data = fileContents(folder.filePath(written));
        QCOMPARE(bmpBitCount(data), 24);
        QCOMPARE(QImage::fromData(data, "BMP").convertToFormat(QImage::Format_RGB32), picture);
        QCOMPARE(frmLargeRender::loaded(), nullptr);
        QTRY_VERIFY(m_catalog->isActiveWindow());
        return;
    }
    QVERIFY(folder.untouched());
    QCOMPARE(frmLargeRender::loaded(), render);
    QVERIFY(render->isVisible());
    QCOMPARE(render->Picture1->image(), picture);
}

void tst_frmLargeRender::diskFullDuringSaveKeepsTheWindow()
{
    FolderWithOlderFile folder(QStringLiteral("217.bmp"));
    QVERIFY(folder.isValid());
    frmLargeRender* render = drawn();
    render->setSaveAsChooser([&](QWidget*, const SaveAsDialog&) -> std::optional<QString> {
        return folder.olderFile();
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Save As failed: .+")));
    {
        FileSizeLimit limit(100000);
        QVERIFY(limit.active());
        chooseFromMenu(render, render->mnuSaveAs);
    }
    settle();
    QVERIFY(folder.untouched());
    QCOMPARE(frmLargeRender::loaded(), render);
    QVERIFY(render->isVisible());
}

void tst_frmLargeRender::unpaintableSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("zero") << 0 << 480;
    QTest::newRow("negative") << 640 << -5;
    QTest::newRow("100000 wide") << 100000 << 480;
    QTest::newRow("largest 32-bit") << 2147483647 << 2147483647;
}

// DrawBack explains a size it cannot paint and closes; the catalog stays.
void tst_frmLargeRender::unpaintableSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    DummyModule::RenderWidth = width;
    DummyModule::RenderHeight = height;
    QString message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        icon = box->icon();
        box->accept();
    });
    drawn();
    QVERIFY2(message.contains(QLatin1String("1 to 32767 pixels")), qPrintable(message));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(frmLargeRender::loaded(), nullptr);
    QVERIFY(m_catalog->isVisible());
}

// A picture of an accepted size whose memory cannot be had is explained in
// the same way instead of crashing.
void tst_frmLargeRender::pictureWithoutMemory()
{
    if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
        QSKIP("AddressSanitizer reserves more address space than the limit leaves");
    QFile status(QStringLiteral("/proc/self/status"));
    QVERIFY(status.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("VmSize:\\s+(\\d+) kB"))
                                             .match(QString::fromLatin1(status.readAll()));
    QVERIFY(size.hasMatch());
    const rlim_t inUse = size.captured(1).toULongLong() * 1024;

    DummyModule::RenderWidth = 16384;
    DummyModule::RenderHeight = 16384;
    QString message;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = inUse + rlim_t { 512 } * 1024 * 1024;
    QCOMPARE(setrlimit(RLIMIT_AS, &limited), 0);
    frmLargeRender* render = frmLargeRender::showOwnedBy(m_catalog);
    render->DrawBack();
    setrlimit(RLIMIT_AS, &saved);
    settle();
    QVERIFY2(message.contains(QLatin1String("not enough memory")), qPrintable(message));
    QCOMPARE(frmLargeRender::loaded(), nullptr);
}

QTEST_MAIN(tst_frmLargeRender)
#include "tst_frmlargerender.moc"
