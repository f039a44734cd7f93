#include "platform/dialogframe.h"

#include "platform/bevel.h"
#include "platform/screens.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

#include <xcb/xcb.h>

#include <cstring>

namespace {

xcb_atom_t internedAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    std::free(reply);
    return atom;
}

// Asks the window manager to leave a window that is about to be mapped out
// of the taskbar. The toolkit keeps the states that a window already has
// when it adds its own on mapping.
void skipTaskbar(QWidget* window)
{
    // The offscreen platform answers for X11 too, without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    const xcb_atom_t state = internedAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = internedAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_APPEND,
        static_cast<xcb_window_t>(window->winId()), state, XCB_ATOM_ATOM, 32, 1, &skip);
}

} // namespace

DialogFrameWindow::DialogFrameWindow(QSize clientSize, QWidget* parent, const TwipScale& scale,
    Qt::WindowType kind)
    : QWidget(parent, kind | Qt::FramelessWindowHint)
    , m_scale(scale)
    , m_frameWidth(bevel::frameWidth(bevel::raisedDialogFrame(palette()), scale))
    , m_client(new QWidget(this))
{
    m_client->setGeometry(QRect(QPoint(m_frameWidth, m_frameWidth), clientSize));
    setFixedSize(clientSize + QSize(2 * m_frameWidth, 2 * m_frameWidth));
}

void DialogFrameWindow::centreOnScreen(const QWidget* screenWindow)
{
    if (const QScreen* s = screenOf(screenWindow != nullptr ? screenWindow : this); s != nullptr)
        move(centredTopLeft(size(), s->geometry()));
}

// A utility window stays out of the taskbar by its kind; a dialog is told
// to, before it is mapped.
void DialogFrameWindow::showEvent(QShowEvent* event)
{
    if (windowType() == Qt::Dialog && !event->spontaneous())
        skipTaskbar(this);
    QWidget::showEvent(event);
}

void DialogFrameWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    bevel::draw(painter, rect(), bevel::raisedDialogFrame(palette()), m_scale);
}
