#include "ui/render/ovaloutline.h"

#include "platform/twips.h"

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
    // The border width is given in pixels at 96 dpi; the rim grows with the
    // oval.
    const int width = TwipScale::forWidget(this).designPixelsX(m_borderWidth);
    QPen pen(m_borderColor, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path; inset by half its width, the whole rim
    // lies inside the box.
    const qreal inset = width / 2.0;
    painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}
