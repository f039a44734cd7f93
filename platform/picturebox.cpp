#include "platform/picturebox.h"

#include "platform/accessibility.h"
#include "platform/bevel.h"
#include "platform/focusframe.h"
#include "platform/largeimage.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent, Border border)
    : QWidget(parent)
    , m_border(border)
    , m_scale(TwipScale::forWidget(parent))
    , m_backColor(palette().color(QPalette::Button))
{
    accessibility::install();
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitImageToDrawingArea();
}

int PictureBox::borderWidth() const
{
    return m_border == Border::FixedSingle
        ? bevel::frameWidth(bevel::sunkenBorder(palette()), m_scale)
        : 0;
}

void PictureBox::setTwipScale(const TwipScale& scale)
{
    m_scale = scale;
    update();
}

QRect PictureBox::drawingArea() const
{
    const int b = borderWidth();
    return rect().adjusted(b, b, -b, -b);
}

void PictureBox::setBackColor(const QColor& color)
{
    m_backColor = color;
}

float PictureBox::scaleWidth() const
{
    return static_cast<float>(imageSize().width());
}

float PictureBox::scaleHeight() const
{
    return static_cast<float>(imageSize().height());
}

QImage* PictureBox::backingImage()
{
    fitImageToDrawingArea();
    fillIfPending();
    return &m_image;
}

QImage* PictureBox::backingImageToOverwrite()
{
    if (m_image.size() != drawingAreaSize())
        return backingImage();
    m_fillPending = false;
    return &m_image;
}

QSize PictureBox::imageSize() const
{
    fitImageToDrawingArea();
    return m_image.size();
}

const QImage& PictureBox::image() const
{
    fitImageToDrawingArea();
    fillIfPending();
    return m_image;
}

void PictureBox::clear()
{
    const QSize size = drawingAreaSize();
    if (m_image.size() != size) {
        // Clearing discards the picture, so the old image goes before the
        // new one is made: nothing is copied, and a large picture never
        // needs the memory of two.
        m_image = QImage();
        m_image = newRgb32Image(size);
    }
    m_fillPending = !m_image.isNull();
    update();
}

void PictureBox::setPoint(int x, int y, std::uint32_t colour)
{
    fitImageToDrawingArea();
    fillIfPending();
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return;
    reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = rgbFromColour(colour);
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_border == Border::FixedSingle)
        bevel::draw(painter, rect(), bevel::sunkenBorder(palette()), m_scale);
    // The focus frame takes the border's place and never covers the picture.
    if (hasFocus())
        focusframe::draw(painter, rect(), palette(), borderWidth());
    if (!image().isNull())
        painter.drawImage(drawingArea().topLeft(), m_image);
}

// The image follows the drawing area's size; what was drawn stays where it
// fits and new parts show the back colour.
void PictureBox::fitImageToDrawingArea() const
{
    const QSize size = drawingAreaSize();
    if (m_image.size() == size)
        return;
    fillIfPending();
    QImage resized(size, QImage::Format_RGB32);
    if (resized.isNull()) {
        // An empty drawing area, or out of memory: an empty surface, which
        // the painter refuses.
        m_image = QImage();
        return;
    }
    resized.fill(m_backColor.rgb());
    if (!m_image.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, m_image);
    }
    m_image = std::move(resized);
}

void PictureBox::fillIfPending() const
{
    if (!m_fillPending)
        return;
    m_image.fill(m_backColor.rgb());
    m_fillPending = false;
}

QSize PictureBox::drawingAreaSize() const
{
    return drawingArea().size().expandedTo(QSize(0, 0));
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event->button(), event->buttons(), event->position().toPoint());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(event->button(), event->buttons(), event->position().toPoint());
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
