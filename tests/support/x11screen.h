#pragma once

#include "app/startup.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QApplication>
#include <QColor>
#include <QDeadlineTimer>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>

// Widget tests on a real X server, the one tests/support/with-xvfb starts:
// what the screen shows is read back from the server, and the pointer is
// moved and pressed through it, as a user's would be.
namespace x11screen {

// The dpi the server was started with, as ctest tells the test; 96 when not
// given.
inline int expectedDpi()
{
    bool ok = false;
    const int dpi = qEnvironmentVariableIntValue("PELLUMARA_EXPECTED_DPI", &ok);
    return ok ? dpi : 96;
}

inline TwipScale scaleAt(int dpi)
{
    return { 1440.0 / dpi, 1440.0 / dpi };
}

// Checks that the program's windows see the server's dpi: what a desktop
// sets reaches the toolkit, which does not scale on its own, so the twips
// carry it.
inline void verifyTheServersDpi()
{
    const int dpi = expectedDpi();
    const QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(screen->logicalDotsPerInchX(), static_cast<qreal>(dpi));
    QCOMPARE(screen->logicalDotsPerInchY(), static_cast<qreal>(dpi));
    QCOMPARE(screen->devicePixelRatio(), 1.0);
    QCOMPARE(TwipScale::forScreen(screen).twipsPerPixelX(), 1440.0 / dpi);
    QCOMPARE(TwipScale::forScreen(screen).twipsPerPixelY(), 1440.0 / dpi);
}

// The whole screen as the server holds it.
inline QImage screenshot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// Takes screenshots, processing events between them, until `ready` accepts
// one; gives up after five seconds, leaving the last one in `fileName` in the
// working folder to show what the test saw.
template<typename Ready>
bool waitForScreen(Ready ready, QImage& shot, const QString& fileName)
{
    const QDeadlineTimer deadline(5000);
    for (;;) {
        QCoreApplication::processEvents();
        shot = screenshot();
        if (ready(shot))
            return true;
        if (deadline.hasExpired()) {
            shot.save(fileName);
            return false;
        }
        QTest::qWait(20);
    }
}

// Moves the pointer to a place on the screen and presses and releases a
// button there (1 the left button, 4 and 5 a wheel notch away from and
// towards the user), through the X server, which handles the two requests
// in their order.
inline bool pointerClick(QPoint global, int button = 1)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
            QStringLiteral("click"), QString::number(button) });
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit
        && xdotool.exitCode() == 0;
}

// The same at a place in a widget, found by the X server from where its
// window really is: just after a window manager placed a window, the
// toolkit's idea of where it stands may lag behind.
inline bool pointerClickOn(const QWidget* widget, QPoint local, int button = 1)
{
    const QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, local);
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window->winId()),
            QString::number(inWindow.x()), QString::number(inWindow.y()), QStringLiteral("click"),
            QString::number(button) });
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit
        && xdotool.exitCode() == 0;
}

// A frameless window of one colour over the whole screen: whatever a window
// region cuts away shows this colour.
inline std::unique_ptr<QWidget> backdrop(const QColor& colour)
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, colour);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setGeometry(QGuiApplication::primaryScreen()->geometry());
    window->show();
    return window;
}

// Starts like the program: the toolkit's own scaling off, so that the
// windows see the screen's real dpi, and the font stand-ins in place.
template<typename TestObject>
int run(int argc, char* argv[])
{
    startup::disableToolkitScaling();
    QApplication application(argc, argv);
    fonts::installSubstitutions();
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace x11screen
