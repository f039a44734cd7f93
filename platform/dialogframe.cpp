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
    m_client->setGeometry(QRect(QPoint(m_frameWidth, m_frameWidth), clientSize));
    setFixedSize(clientSize + QSize(2 * m_frameWidth, 2 * m_frameWidth));
}

void DialogFrameWindow::centreOnScreen()
{
    if (const QScreen* s = screenOf(this); s != nullptr)
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));
}

void DialogFrameWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    bevel::draw(painter, rect(), bevel::raisedDialogFrame(palette()), m_scale);
}
