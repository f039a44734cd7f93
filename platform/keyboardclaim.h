#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;
class QWindow;

// Gives a newly shown window the keyboard, however late the window manager
// takes it in. A request for the keyboard goes to the modal dialog while one
// blocks the window, and a window manager may refuse or drop one for a
// window that it does not manage yet; when that dialog or a progress window
// of the program goes, it hands the keyboard to the owner window. Until the
// user clicks or types, the window asks again whenever the owner gets the
// keyboard. The claim ends at the user's first click or key in the window or
// its owner (a click in the owner keeps the owner), and when the window
// hides.
class KeyboardClaim : public QObject
{
public:
    explicit KeyboardClaim(QWidget* window);

    // The window has just been shown, and is to take the keyboard.
    void start(QWidget* ownerWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
    void end();
    void ask();

    QWidget* m_window;
    QList<QPointer<QObject>> m_watched;
    QPointer<QWidget> m_owner;
    bool m_active = false;
    // Asks once; activations that come before it are one request.
    QTimer* m_ask;
};
