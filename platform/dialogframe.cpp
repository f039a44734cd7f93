/*
 * Lays out a client widget inside a frame that the window paints itself; the layout and the
 * painting use the same bands and scale, so the rings fill exactly the margin left around the
 * client.
 */
#include "platform/dialogframe.h"

#include "platform/bevel.h"
#include "platform/screens.h"

#include <QPainter>
#include <QScreen>

DialogFrameWindow::DialogFrameWindow(QSize clientSize, QWidget* parent, const TwipScale& scale)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_scale(scale)
    , m_frameWidth(bevel::frameWidth(bevel::raisedDialogFrame(palette()), scale))
    , m_client(new QWidget(this))
{
    // With a 3-pixel frame, a 200 by 100 client sits at (3, 3) in a 206 by 106 window.
    m_client->setGeometry(QRect(QPoint(m_frameWidth, m_frameWidth), clientSize));
    setFixedSize(clientSize + QSize(2 * m_frameWidth, 2 * m_frameWidth));
}

void DialogFrameWindow::centreOnScreen(const QWidget* screenWindow)
{
    if (const QScreen* s = screenOf(screenWindow != nullptr ? screenWindow : this); s != nullptr)
        move(centredTopLeft(size(), s->geometry()));
}

void DialogFrameWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    bevel::draw(painter, rect(), bevel::raisedDialogFrame(palette()), m_scale);
}
