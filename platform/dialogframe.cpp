#include "platform/dialogframe.h"

#include "platform/screens.h"

#include <QPainter>
#include <QScreen>
#include <qdrawutil.h>

DialogFrameWindow::DialogFrameWindow(QSize clientSize, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_client(new QWidget(this))
{
    m_client->setGeometry(QRect(QPoint(frameWidth, frameWidth), clientSize));
    setFixedSize(clientSize + QSize(2 * frameWidth, 2 * frameWidth));
}

void DialogFrameWindow::centreOnScreen()
{
    if (const QScreen* s = screenOf(this); s != nullptr)
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));
}

void DialogFrameWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Outer light and dark edges, then a face-coloured band, as a raised
    // dialog frame looks.
    qDrawWinPanel(&painter, rect(), palette(), false);
    painter.setPen(palette().color(QPalette::Button));
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
}
