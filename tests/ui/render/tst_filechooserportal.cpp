#include "portaltesting.h"
#include "rendertesting.h"
#include "support/controls.h"
#include "support/eventloop.h"
#include "support/externaltool.h"
#include "support/filecontents.h"
#include "support/modaldialogs.h"
#include "support/ownerwindow.h"
#include "support/xwindows.h"

#include "app/dummymodule.h"
#include "platform/filechooserportal.h"
#include "platform/picturebox.h"
#include "platform/portal.h"
#include "ui/render/frmlargerender.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace testsupport;

// Whether the chooser closed after its answer, and what went wrong when it
// did not.
struct ChooserAnswer
{
    bool answered = false;
    QString failure;
};

// Save As through the desktop's own file chooser, on the private session
// bus and X server that tests/support/with-portal and with-xvfb give it.
// ctest runs it four times: with the GTK backend's chooser, answered with
// key presses as a user answers it (savesWhereTheChooserSays,
// extensionAddedAsksBeforeReplacing, cancelKeepsThePicture); with a portal that has no file chooser
// (noFileChooserBackend); with no portal (noPortal, and noReplyFallsBack
// with a stand-in that never answers); and with no session bus (noBus). Where
// no chooser answers, Qt's dialog opens as before.
class tst_FileChooserPortal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void savesWhereTheChooserSays_data();
    void savesWhereTheChooserSays();
    void extensionAddedAsksBeforeReplacing_data();
    void extensionAddedAsksBeforeReplacing();
    void cancelKeepsThePicture();
    void noFileChooserBackend();
    void noPortal();
    void noReplyFallsBack();
    void noBus();

private:
    frmLargeRender* drawn();
    // Opens Save As from the popup menu, with the keyboard, and runs answer
    // while the program waits for the chooser.
    void saveAs(frmLargeRender* render, const std::function<void()>& answer);
    // Opens Save As and, once the desktop's chooser shows and holds the
    // keyboard, runs keys, which gives the chooser its answer or sets why it
    // could not; the chooser must close after it.
    ChooserAnswer answerChooser(frmLargeRender* render,
        const std::function<void(const QString& chooser, QString& failure)>& keys);
    // Opens Save As and checks that Qt's dialog comes instead of the
    // desktop's, within wait milliseconds; the dialog is cancelled.
    void expectToolkitsDialog(int wait);

    QWidget* m_catalog = nullptr;
    QString m_pictures;
};

namespace {

const QString chooserTitle = QStringLiteral("Save rendered picture as...");

QString tool(const QString& program, const QStringList& arguments)
{
    return xwindows::toolOutput(program, arguments);
}

void xdotool(const QStringList& arguments)
{
    runTool(QStringLiteral("xdotool"), arguments);
}

QStringList visibleChoosers()
{
    return xwindows::visibleWindows(
        { QStringLiteral("--name"), QStringLiteral("^Save rendered picture as\\.\\.\\.$") });
}

// The choosers answered so far. The portal may leave one on the screen for
// a moment after its answer, and the next Save As must not take it for its
// own: keys sent to a window on its way out reach nobody.
QStringList& answeredChoosers()
{
    static QStringList windows;
    return windows;
}

// The chooser's window once it shows, or an empty text after 30 s.
QString shownChooser()
{
    QString window;
    const bool shown = QTest::qWaitFor(
        [&] {
            window.clear();
            for (const QString& candidate : visibleChoosers()) {
                if (!answeredChoosers().contains(candidate))
                    window = candidate;
            }
            return !window.isEmpty();
        },
        30000);
    return shown ? window : QString();
}

// The chooser's name field holds the focus when it opens; the keyboard goes
// to the chooser, as it does under a window manager. True once the X server
// has given the chooser the keyboard and it keeps it.
bool focus(const QString& window)
{
    int held = 0;
    return QTest::qWaitFor(
        [&] {
            if (tool(QStringLiteral("xdotool"), { QStringLiteral("getwindowfocus") }) == window)
                return ++held >= 3;
            held = 0;
            xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
            return false;
        },
        10000);
}

// Closes every request of this program that the portal still holds: its
// chooser goes, whatever has the keyboard, and the program's wait ends.
void closePortalRequests()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString requests = portal::requestPathFor(bus, QString()).chopped(1);
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(portal::service, requests,
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")));
    static const QRegularExpression node(QStringLiteral("<node name=\"([^\"]+)\""));
    auto nodes = node.globalMatch(reply.arguments().value(0).toString());
    while (nodes.hasNext())
        portal::closeRequest(requests + QLatin1Char('/') + nodes.next().captured(1));
}

// A chooser closed from outside gives the program no answer: its wait is
// ended here, and so is Qt's dialog that the program opens instead.
void endTheWait()
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, until = QDeadlineTimer(10000)] {
        if (until.hasExpired()) {
            poll->deleteLater();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        dialog->reject();
        if (qobject_cast<QFileDialog*>(dialog) != nullptr)
            poll->deleteLater();
    });
    poll->start();
}

// Waits, 20 s at most, for the chooser to close after its answer. A chooser
// still open then is cancelled, so that the test fails naming that instead
// of leaving the program waiting for a chooser that nobody answers.
bool closes(const QString& chooser)
{
    answeredChoosers().append(chooser);
    const auto gone = [&] { return !visibleChoosers().contains(chooser); };
    if (QTest::qWaitFor(gone, 20000))
        return true;
    closePortalRequests();
    endTheWait();
    return false;
}

void typeName(const QString& name)
{
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a") });
    xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), name });
}

void press(const QString& keys)
{
    xdotool({ QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50"), keys });
}

// GTK's chooser has its filter list at the right end of the row below the
// files, just above the buttons. False when the list did not open.
bool chooseSecondFilter(const QString& chooser)
{
    // The chooser may still take its final size after it is shown; the
    // list's place is known once the frame holds still.
    QRect frame;
    // A frame that keeps changing is clicked where it was last seen.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            const QRect now = xwindows::windowFrame(chooser);
            const bool still = now == frame && !now.isEmpty();
            frame = now;
            return still;
        },
        10000));
    const QStringList search { QStringLiteral("--class"),
        QStringLiteral("xdg-desktop-portal-gtk") };
    const qsizetype before = xwindows::visibleWindows(search).size();
    const auto opened = [&] { return xwindows::visibleWindows(search).size() > before; };
    // A click that comes while GTK is still busy with the chooser's first
    // frames can go unanswered on a loaded machine: it is made again, once
    // the list has had time to open and has not.
    bool open = false;
    for (int attempt = 0; attempt < 4 && !open; ++attempt) {
        xwindows::click(frame.topLeft() + QPoint(frame.width() - 96, frame.height() - 70));
        // The list opens as a menu window of its own, with the shown filter
        // under the pointer.
        open = QTest::qWaitFor(opened, 5000);
    }
    if (!open)
        return false;
    press(QStringLiteral("Down"));
    press(QStringLiteral("Return"));
    return true;
}

// Chooses the PNG filter, the second, and gives the name field the keyboard
// back through its access key; the filter list has no key of its own.
// Sets failure when the list did not open.
void choosePngFilter(const QString& chooser, QString& failure)
{
    if (!chooseSecondFilter(chooser)) {
        failure = QStringLiteral("the chooser's filter list did not open");
        return;
    }
    press(QStringLiteral("alt+n"));
}

// A portal that takes every file chooser request and never answers the
// call, as one whose backend hangs; it notes the requests closed.
class SilentPortal : public QDBusVirtualObject
{
public:
    int calls = 0;
    QStringList closed;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        if (message.member() == QLatin1String("SaveFile")) {
            ++calls;
            message.setDelayedReply(true);
            return true;
        }
        if (message.member() == QLatin1String("Close")) {
            closed << message.path();
            return true;
        }
        return false;
    }
};

} // namespace

void tst_FileChooserPortal::init()
{
    m_pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QVERIFY(QDir().mkpath(m_pictures));
    for (const QString& file : QDir(m_pictures).entryList(QDir::Files))
        QVERIFY(QFile::remove(QDir(m_pictures).filePath(file)));
    QVERIFY(rendertesting::showOwner(m_catalog, QStringLiteral("217"), { 320, 200 }));
}

void tst_FileChooserPortal::cleanup()
{
    verifyModalsShown();
    closeRenderWindowAndOwner(m_catalog);
}

frmLargeRender* tst_FileChooserPortal::drawn()
{
    return rendertesting::drawnRender(m_catalog);
}

void tst_FileChooserPortal::saveAs(frmLargeRender* render, const std::function<void()>& answer)
{
    QTest::keyClick(render, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QTimer start;
    start.setSingleShot(true);
    connect(&start, &QTimer::timeout, this, answer);
    start.start(0);
    // Returns once Save As is done.
    QTest::keyClick(menu, Qt::Key_S);
}

ChooserAnswer tst_FileChooserPortal::answerChooser(frmLargeRender* render,
    const std::function<void(const QString& chooser, QString& failure)>& keys)
{
    ChooserAnswer answer { false, QStringLiteral("the desktop's file chooser did not show") };
    saveAs(render, [&] {
        const QString chooser = shownChooser();
        if (chooser.isEmpty())
            return;
        if (!focus(chooser)) {
            closes(chooser);
            answer.failure = QStringLiteral("the chooser did not take the keyboard");
            return;
        }
        QString failure;
        keys(chooser, failure);
        if (!failure.isEmpty()) {
            // Cancelled, so that the test fails with the reason instead of
            // waiting for a chooser that nobody answers.
            press(QStringLiteral("Escape"));
            closes(chooser);
            answer.failure = failure;
            return;
        }
        answer.answered = closes(chooser);
        answer.failure = QStringLiteral("the chooser did not close after its answer");
    });
    return answer;
}

void tst_FileChooserPortal::savesWhereTheChooserSays_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pngFilter");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QByteArray>("signature");

    const QByteArray bmp("BM");
    const QByteArray png("\x89PNG", 4);
    QTest::newRow("proposed name") << QString() << false << "217.bmp" << bmp;
    QTest::newRow("name with .bmp") << "typed.bmp" << false << "typed.bmp" << bmp;
    QTest::newRow("name without an extension") << "typed" << false << "typed.bmp" << bmp;
    QTest::newRow("PNG filter, name without an extension") << "typed" << true << "typed.png" << png;
    QTest::newRow("PNG filter, name with .png") << "typed.png" << true << "typed.png" << png;
    // Any extension is kept, and the file's type follows the name.
    QTest::newRow("PNG filter, name with .bmp") << "typed.bmp" << true << "typed.bmp" << bmp;
}

void tst_FileChooserPortal::savesWhereTheChooserSays()
{
    QFETCH(QString, typed);
    QFETCH(bool, pngFilter);
    QFETCH(QString, saved);
    QFETCH(QByteArray, signature);

    frmLargeRender* render = drawn();
    const QImage picture = rendertesting::shownPicture(render);
    QString transientFor;
    const ChooserAnswer answer
        = answerChooser(render, [&](const QString& chooser, QString& failure) {
              // The chooser belongs to the render window, before which it stays,
              // and the program takes no input meanwhile.
              transientFor = tool(QStringLiteral("xprop"),
                  { QStringLiteral("-id"), chooser, QStringLiteral("WM_TRANSIENT_FOR") });
              QVERIFY(QApplication::activeModalWidget() != nullptr);
              if (pngFilter) {
                  choosePngFilter(chooser, failure);
                  if (!failure.isEmpty())
                      return;
              }
              if (!typed.isEmpty())
                  typeName(typed);
              press(QStringLiteral("Return"));
          });
    QVERIFY2(answer.answered, qPrintable(answer.failure));
    QVERIFY2(transientFor.endsWith(QStringLiteral("0x%1").arg(render->winId(), 0, 16)),
        qPrintable(transientFor));
    const QString path = QDir(m_pictures).filePath(saved);
    QVERIFY2(QFileInfo::exists(path),
        qPrintable(QDir(m_pictures).entryList(QDir::Files).join(QLatin1Char(' '))));
    QCOMPARE(fileContents(path).left(signature.size()), signature);
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32),
        picture.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(QDir(m_pictures).entryList(QDir::Files), QStringList { saved });
    // A successful save goes back to the catalog.
    QCOMPARE(frmLargeRender::loaded(), nullptr);
}

// The chooser asks before it replaces the name typed; the name that gets
// the filter's extension afterwards is asked about by the program.
void tst_FileChooserPortal::extensionAddedAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("replaced") << true;
    QTest::newRow("kept") << false;
}

void tst_FileChooserPortal::extensionAddedAsksBeforeReplacing()
{
    QFETCH(bool, replace);
    const QString existing = QDir(m_pictures).filePath(QStringLiteral("typed.png"));
    QVERIFY(writeFile(existing, "older"));
    frmLargeRender* render = drawn();
    QString asked;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        answer.stop();
        asked = box->text();
        box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    const ChooserAnswer chosen
        = answerChooser(render, [&](const QString& chooser, QString& failure) {
              choosePngFilter(chooser, failure);
              if (!failure.isEmpty())
                  return;
              typeName(QStringLiteral("typed"));
              answer.start();
              press(QStringLiteral("Return"));
          });
    QVERIFY2(chosen.answered, qPrintable(chosen.failure));
    QCOMPARE(asked, QStringLiteral("typed.png already exists.\nDo you want to replace it?"));
    if (replace) {
        QCOMPARE(fileContents(existing).left(4), QByteArray("\x89PNG", 4));
        QCOMPARE(frmLargeRender::loaded(), nullptr);
    } else {
        QCOMPARE(fileContents(existing), QByteArray("older"));
        QCOMPARE(frmLargeRender::loaded(), render);
        QVERIFY(render->isVisible());
    }
}

void tst_FileChooserPortal::cancelKeepsThePicture()
{
    frmLargeRender* render = drawn();
    const QImage picture = rendertesting::shownPicture(render);
    const ChooserAnswer answer
        = answerChooser(render, [](const QString&, QString&) { press(QStringLiteral("Escape")); });
    QVERIFY2(answer.answered, qPrintable(answer.failure));
    QCOMPARE(QDir(m_pictures).entryList(QDir::Files), QStringList());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    rendertesting::verifyStillShows(render, picture);
}

void tst_FileChooserPortal::expectToolkitsDialog(int wait)
{
    frmLargeRender* render = drawn();
    bool shown = false;
    QString title;
    QStringList selected;
    QStringList filters;
    // Polled rather than waited for: the dialog opens only once the wait
    // for the portal has returned, beneath any loop of the test's.
    QTimer poll;
    QElapsedTimer waited;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (waited.hasExpired(wait)) {
                poll.stop();
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
            }
            return;
        }
        poll.stop();
        shown = true;
        title = dialog->windowTitle();
        selected = dialog->selectedFiles();
        filters = dialog->nameFilters();
        dialog->reject();
    });
    saveAs(render, [&] {
        waited.start();
        poll.start();
    });
    QVERIFY2(shown, "Qt's dialog did not open");
    QCOMPARE(title, chooserTitle);
    QCOMPARE(selected, QStringList { QDir(m_pictures).filePath(QStringLiteral("217.bmp")) });
    QCOMPARE(filters,
        (QStringList { QStringLiteral("Bitmap files (*.bmp)"),
            QStringLiteral("PNG image (*.png)") }));
    QCOMPARE(frmLargeRender::loaded(), render);
    QVERIFY(render->isVisible());
}

void tst_FileChooserPortal::noFileChooserBackend()
{
    expectToolkitsDialog(10000);
}

void tst_FileChooserPortal::noPortal()
{
    expectToolkitsDialog(10000);
}

// A portal that takes the call and never answers it is given up after a
// few seconds, its request closed, and Qt's dialog opens.
void tst_FileChooserPortal::noReplyFallsBack()
{
    SilentPortal silent;
    StandInPortal stand;
    stand.answerWith(&silent);
    if (QTest::currentTestFailed())
        return;
    const int wait = static_cast<int>(FileChooserPortal::replyTimeout.count()) + 10000;
    expectToolkitsDialog(wait);
    QCOMPARE(silent.calls, 1);
    QTRY_COMPARE(silent.closed.size(), 1);
    QVERIFY2(silent.closed.first().startsWith(
                 QStringLiteral("/org/freedesktop/portal/desktop/request/")),
        qPrintable(silent.closed.first()));
}

void tst_FileChooserPortal::noBus()
{
    QVERIFY(!QDBusConnection::sessionBus().isConnected());
    expectToolkitsDialog(10000);
}

QTEST_MAIN(tst_FileChooserPortal)

#include "tst_filechooserportal.moc"
