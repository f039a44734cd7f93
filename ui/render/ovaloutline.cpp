#include "ui/render/ovaloutline.h"

#include <QPainter>

OvalOutline::OvalOutline(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OvalOutline::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

void OvalOutline::setBorderWidth(int width)
{
    m_borderWidth = width;
    update();
}

void OvalOutline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen pen(m_borderColor, m_borderWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path; inset by half its width, the whole rim
    // lies inside the box.
    const qreal inset = m_borderWidth / 2.0;
    painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}
