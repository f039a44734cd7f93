#include "portaltesting.h"
#include "rendertesting.h"
#include "support/controls.h"
#include "support/eventloop.h"
#include "support/externaltool.h"
#include "support/modaldialogs.h"
#include "support/ownerwindow.h"
#include "support/xwindows.h"

#include "app/dummymodule.h"
#include "platform/picturebox.h"
#include "platform/wallpaperportal.h"
#include "ui/render/frmlargerender.h"
#include "ui/render/wallpaperfile.h"

#include <QAction>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <optional>

using namespace testsupport;

// "Set as Desktop Background" against the real XDG desktop portal, on the
// private session bus and X server that tests/support/with-portal and
// with-xvfb give it. ctest runs it three times: with GNOME's portal
// (setsTheBackground, cancelledPreviewKeepsTheBackground,
// failureOfTheDesktopIsTold, rememberedDenialIsTold), with no portal
// (unavailablePortalIsTold's first row, and noAnswerEndsTheWait with a
// stand-in that never answers) and with a portal that has no Wallpaper
// backend (its second row). The portal's dialogs
// are answered as a user answers them, with the mouse.
class tst_WallpaperPortal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void setsTheBackground();
    void cancelledPreviewKeepsTheBackground();
    void failureOfTheDesktopIsTold();
    void rememberedDenialIsTold();
    void escapeInThePreviewCancelsAndGivesTheKeyboardBack();
    void unavailablePortalIsTold_data();
    void unavailablePortalIsTold();
    void noAnswerEndsTheWait();

private:
    frmLargeRender* drawn();
    // Chooses the entry from the popup menu, with the keyboard.
    void chooseSetAsBackground(frmLargeRender* render);
    // Waits for the portal's "Set Background" dialog to be drawn; its
    // window, or an empty text.
    QString shownPreview();
    // Clicks the dialog's "Set" or "Cancel" button.
    void answerPreview(const QString& dialog, bool set);
    QString background(const QString& key = QStringLiteral("picture-uri"));

    QWidget* m_catalog = nullptr;
    QImage m_picture;
};

namespace {

// A portal that takes every wallpaper request and never answers it, as one
// whose desktop shell is not running; it notes the requests it is asked to
// close.
class SilentPortal : public QDBusVirtualObject
{
public:
    QStringList requests;
    QStringList closed;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QLatin1String("SetWallpaperFile")
            && message.arguments().size() == 3) {
            const auto options = qdbus_cast<QVariantMap>(message.arguments().at(2));
            QString sender = message.service().mid(1);
            sender.replace(QLatin1Char('.'), QLatin1Char('_'));
            const QString request
                = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                      .arg(sender, options.value(QStringLiteral("handle_token")).toString());
            requests << request;
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
            return true;
        }
        if (message.member() == QLatin1String("Close")) {
            closed << message.path();
            return true;
        }
        return false;
    }
};

using xwindows::windowFrame;

QString tool(const QString& program, const QStringList& arguments)
{
    return xwindows::toolOutput(program, arguments);
}

// The preview's header bar holds "Cancel" at its left end and "Set" at its
// right end, in the dialog's own coordinates.
QPoint setButton(QRect frame)
{
    return { frame.width() - 53, 27 };
}
constexpr QPoint cancelButton(52, 27);

// The pictures the program and the desktop keep, in the scratch home that
// with-portal gives.
QString picturesFile()
{
    return QDir(wallpaperfile::picturesFolder()).filePath(QStringLiteral("217-320x200.png"));
}

// The window that had the keyboard when the first message box showed.
class ActiveWhenAMessageShows : public QObject
{
public:
    ActiveWhenAMessageShows() { qApp->installEventFilter(this); }

    std::optional<QWidget*> active;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched) != nullptr
            && !active)
            active = QApplication::activeWindow();
        return false;
    }
};

} // namespace

void tst_WallpaperPortal::init()
{
    QVERIFY2(qEnvironmentVariableIsSet("PELLUMARA_PORTAL_SCRATCH"),
        "runs under tests/support/with-portal");
    QVERIFY(rendertesting::showOwner(m_catalog, QStringLiteral("217"), { 320, 200 }));
}

void tst_WallpaperPortal::cleanup()
{
    closeRenderWindowAndOwner(m_catalog);
}

frmLargeRender* tst_WallpaperPortal::drawn()
{
    frmLargeRender* render = rendertesting::drawnRender(m_catalog);
    m_picture = rendertesting::shownPicture(render);
    return render;
}

void tst_WallpaperPortal::chooseSetAsBackground(frmLargeRender* render)
{
    QTest::keyClick(render, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QTest::keyClick(menu, Qt::Key_D);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

QString tst_WallpaperPortal::shownPreview()
{
    QString window;
    const bool shown = QTest::qWaitFor(
        [&] {
            window = tool(QStringLiteral("xdotool"),
                { QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--name"), QStringLiteral("^Set Background$") })
                         .section(QLatin1Char('\n'), 0, 0);
            return !window.isEmpty();
        },
        30000);
    if (!shown) {
        qWarning("the portal's Set Background dialog did not show");
        return {};
    }
    const QRect frame = windowFrame(window);
    // The dialog can be answered once its blue "Set" button is drawn.
    const QPoint set = frame.topLeft() + setButton(frame);
    const bool drawn = QTest::qWaitFor(
        [&] {
            const QImage at
                = QGuiApplication::primaryScreen()->grabWindow(0, set.x(), set.y(), 1, 1).toImage();
            const QRgb pixel = at.isNull() ? 0 : at.pixel(0, 0);
            return qBlue(pixel) > qRed(pixel) + 80;
        },
        30000);
    if (!drawn) {
        qWarning("the portal's Set Background dialog was not drawn");
        return {};
    }
    return window;
}

void tst_WallpaperPortal::answerPreview(const QString& dialog, bool set)
{
    const QRect frame = windowFrame(dialog);
    const QPoint button = frame.topLeft() + (set ? setButton(frame) : cancelButton);
    runTool(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(button.x()), QString::number(button.y()),
            QStringLiteral("click"), QStringLiteral("1") });
}

// The file in the scratch home that GNOME's background setting names, or an
// empty text while it names the default. GNOME's backend 43 stores the path
// itself rather than a URI.
QString tst_WallpaperPortal::background(const QString& key)
{
    const QString quoted = tool(QStringLiteral("gsettings"),
        { QStringLiteral("get"), QStringLiteral("org.gnome.desktop.background"), key });
    const QString value = quoted.mid(1, quoted.size() - 2);
    const QString path
        = value.startsWith(QLatin1String("file://")) ? QUrl(value).toLocalFile() : value;
    return path.startsWith(qEnvironmentVariable("PELLUMARA_PORTAL_SCRATCH")) ? path : QString();
}

void tst_WallpaperPortal::setsTheBackground()
{
    frmLargeRender* render = drawn();
    MessageBoxAnswerer messages;
    chooseSetAsBackground(render);
    // The picture is kept in the pictures folder before the desktop sees
    // it, and the window stays usable while the desktop asks.
    QVERIFY(QFileInfo::exists(picturesFile()));
    QVERIFY(!control<QAction>(render, "mnuDesktopBackground")->isEnabled());
    const QString dialog = shownPreview();
    QVERIFY(!dialog.isEmpty());
    // The portal's dialog belongs to the render window, before which it
    // stays.
    const QString transientFor = tool(QStringLiteral("xprop"),
        { QStringLiteral("-id"), dialog, QStringLiteral("WM_TRANSIENT_FOR") });
    QVERIFY2(transientFor.endsWith(QStringLiteral("0x%1").arg(render->winId(), 0, 16)),
        qPrintable(transientFor));
    answerPreview(dialog, true);

    QTRY_COMPARE_WITH_TIMEOUT(messages.seen.size(), 1, 30000);
    QCOMPARE(messages.seen.first().text,
        QStringLiteral("The picture %1 is now the desktop background.").arg(picturesFile()));
    QCOMPARE(messages.seen.first().icon, QMessageBox::Information);
    QVERIFY(control<QAction>(render, "mnuDesktopBackground")->isEnabled());
    QCOMPARE(frmLargeRender::loaded(), render);

    QString file;
    QVERIFY(QTest::qWaitFor([&] { return !(file = background()).isEmpty(); }, 30000));
    QCOMPARE(QImage(file).convertToFormat(QImage::Format_RGB32), m_picture);
    QCOMPARE(background(QStringLiteral("picture-uri-dark")), file);
    QCOMPARE(QImage(picturesFile()).convertToFormat(QImage::Format_RGB32), m_picture);
}

// Cancel in the portal's preview leaves the background as it was, and the
// user is told; the same picture is not kept twice.
void tst_WallpaperPortal::cancelledPreviewKeepsTheBackground()
{
    const QString before = background();
    frmLargeRender* render = drawn();
    MessageBoxAnswerer messages;
    chooseSetAsBackground(render);
    const QString dialog = shownPreview();
    QVERIFY(!dialog.isEmpty());
    answerPreview(dialog, false);
    QTRY_COMPARE_WITH_TIMEOUT(messages.seen.size(), 1, 30000);
    QVERIFY2(messages.seen.first().text.contains(QLatin1String("was not changed")),
        qPrintable(messages.seen.first().text));
    QCOMPARE(background(), before);
    QCOMPARE(QDir(wallpaperfile::picturesFolder()).entryList(QDir::Files),
        QStringList { QStringLiteral("217-320x200.png") });
}

// Esc in the preview is a cancel, told as one at once, and the keyboard
// comes back to the render window, not to the catalog beneath it.
void tst_WallpaperPortal::escapeInThePreviewCancelsAndGivesTheKeyboardBack()
{
    DummyModule::RenderWidth = QGuiApplication::primaryScreen()->geometry().width();
    DummyModule::RenderHeight = QGuiApplication::primaryScreen()->geometry().height();
    frmLargeRender* render = drawn();
    QVERIFY(QTest::qWaitForWindowActive(render));
    ActiveWhenAMessageShows keyboard;
    MessageBoxAnswerer messages;
    chooseSetAsBackground(render);
    const QString dialog = shownPreview();
    QVERIFY(!dialog.isEmpty());
    // Esc goes to the preview once it has the keyboard, as a user's would.
    runTool(QStringLiteral("xdotool"),
        { QStringLiteral("windowactivate"), QStringLiteral("--sync"), dialog });
    QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationInactive);
    runTool(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("Escape") });
    // Well before the portal's own time is up.
    QCOMPARE(render->wallpaperPortal()->answerTimeout(), WallpaperPortal::defaultAnswerTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(messages.seen.size(), 1, 30000);
    QVERIFY2(messages.seen.first().text.contains(QLatin1String("the request was cancelled")),
        qPrintable(messages.seen.first().text));
    QCOMPARE(keyboard.active, std::optional<QWidget*>(render));
    QTRY_COMPARE(QApplication::activeWindow(), render);
}

// GNOME's backend keeps its copy at ~/.config/background; with a folder in
// its place it cannot, and the portal answers with a failure.
void tst_WallpaperPortal::failureOfTheDesktopIsTold()
{
    const QString copy = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/background");
    QFile::remove(copy);
    QVERIFY(QDir().mkpath(copy + QStringLiteral("/in-the-way")));
    frmLargeRender* render = drawn();
    MessageBoxAnswerer messages;
    chooseSetAsBackground(render);
    const QString dialog = shownPreview();
    QVERIFY(!dialog.isEmpty());
    answerPreview(dialog, true);
    QTRY_COMPARE_WITH_TIMEOUT(messages.seen.size(), 1, 30000);
    QCOMPARE(messages.seen.first().text,
        QStringLiteral("The desktop refused to change its background. The picture is saved as "
                       "%1.")
            .arg(picturesFile()));
    QCOMPARE(messages.seen.first().icon, QMessageBox::Warning);
    QVERIFY(control<QAction>(render, "mnuDesktopBackground")->isEnabled());
    QVERIFY(QDir(copy).removeRecursively());
}

// Another program asks without a preview, and the portal asks the user
// first; Deny is remembered for every program that is not sandboxed, this
// one included, whose own request is then refused without a dialog. Runs
// last: the denial stays.
void tst_WallpaperPortal::rememberedDenialIsTold()
{
    const QString another = QStringLiteral("file://") + picturesFile();
    const ToolRun asked = runTool(QStringLiteral("gdbus"),
        { QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("--object-path"),
            QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("--method"),
            QStringLiteral("org.freedesktop.portal.Wallpaper.SetWallpaperURI"), QString(), another,
            QStringLiteral("{'show-preview': <false>}") });
    QVERIFY2(asked.finished && asked.exitCode == 0, asked.errors.constData());

    // "Allow Applications to Set Backgrounds?", with "Deny" at the left of
    // the bottom row and "Allow" at its right; answered once drawn.
    QString dialog;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     dialog = tool(QStringLiteral("xdotool"),
                         { QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--class"), QStringLiteral("xdg-desktop-portal-gtk") })
                                  .section(QLatin1Char('\n'), 0, 0);
                     return !dialog.isEmpty();
                 },
                 30000),
        "the portal's access dialog did not show");
    const QRect frame = windowFrame(dialog);
    const QPoint deny = frame.topLeft() + QPoint(frame.width() / 4, frame.height() - 18);
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const QImage at = QGuiApplication::primaryScreen()
                                           ->grabWindow(0, deny.x(), deny.y(), 1, 1)
                                           .toImage();
                     return !at.isNull() && qGray(at.pixel(0, 0)) > 200;
                 },
                 30000),
        "the portal's access dialog was not drawn");
    runTool(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(deny.x()), QString::number(deny.y()),
            QStringLiteral("click"), QStringLiteral("1") });
    QVERIFY2(QTest::qWaitFor(
                 [] {
                     return tool(QStringLiteral("gdbus"),
                         { QStringLiteral("call"), QStringLiteral("--session"),
                             QStringLiteral("--dest"),
                             QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                             QStringLiteral("--object-path"),
                             QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                             QStringLiteral("--method"),
                             QStringLiteral("org.freedesktop.impl.portal.PermissionStore.Lookup"),
                             QStringLiteral("wallpaper"), QStringLiteral("wallpaper") })
                         .contains(QLatin1String("'no'"));
                 },
                 30000),
        "the denial was not stored");

    frmLargeRender* render = drawn();
    MessageBoxAnswerer messages;
    chooseSetAsBackground(render);
    QTRY_COMPARE_WITH_TIMEOUT(messages.seen.size(), 1, 30000);
    QCOMPARE(messages.seen.first().text,
        QStringLiteral("The desktop refused to change its background. The picture is saved as "
                       "%1.")
            .arg(picturesFile()));
}

// Without a portal, or with one that has no Wallpaper backend, the user is
// told the bus's reason and where the picture is kept.
void tst_WallpaperPortal::unavailablePortalIsTold_data()
{
    QTest::addColumn<QString>("reason");
    QTest::newRow("no portal") << QStringLiteral("org.freedesktop.portal.Desktop");
    QTest::newRow("no Wallpaper backend") << QStringLiteral("No such interface");
}

void tst_WallpaperPortal::unavailablePortalIsTold()
{
    QFETCH(QString, reason);
    frmLargeRender* render = drawn();
    MessageBoxAnswerer messages;
    chooseSetAsBackground(render);
    QTRY_COMPARE_WITH_TIMEOUT(messages.seen.size(), 1, 30000);
    const QString text = messages.seen.first().text;
    QVERIFY2(text.contains(QLatin1String("no desktop portal")), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.contains(picturesFile()), qPrintable(text));
    QCOMPARE(messages.seen.first().icon, QMessageBox::Warning);
    QVERIFY(control<QAction>(render, "mnuDesktopBackground")->isEnabled());
}

// A request that the portal takes and never answers ends after the wait,
// with a message, and is closed; meanwhile the window goes on working.
void tst_WallpaperPortal::noAnswerEndsTheWait()
{
    SilentPortal silent;
    StandInPortal stand;
    stand.answerWith(&silent);
    if (QTest::currentTestFailed())
        return;

    frmLargeRender* render = drawn();
    render->wallpaperPortal()->setAnswerTimeout(std::chrono::seconds(2));
    MessageBoxAnswerer messages;
    chooseSetAsBackground(render);
    QTRY_COMPARE_WITH_TIMEOUT(silent.requests.size(), 1, 10000);
    QVERIFY(!control<QAction>(render, "mnuDesktopBackground")->isEnabled());
    QTest::keyClick(render, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
        m_picture);

    QTRY_COMPARE_WITH_TIMEOUT(messages.seen.size(), 1, 10000);
    QCOMPARE(messages.seen.first().text,
        QStringLiteral("The desktop did not answer within 2 seconds, so the background was "
                       "probably not changed. The picture is saved as %1.")
            .arg(picturesFile()));
    QTRY_COMPARE(silent.closed, silent.requests);
    QVERIFY(control<QAction>(render, "mnuDesktopBackground")->isEnabled());
    QCOMPARE(frmLargeRender::loaded(), render);
}

QTEST_MAIN(tst_WallpaperPortal)
#include "tst_wallpaperportal.moc"
