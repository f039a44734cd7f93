#pragma once

#include "engine/drawingsurface.h"

#include <QColor>
#include <QImage>
#include <QSize>

// A drawing surface that is nothing but an RGB32 image of its own, for
// pictures painted away from any window: icons, documentation pictures,
// benchmarks.
class ImageCanvas : public DrawingSurface
{
public:
    explicit ImageCanvas(QSize size, QColor backColor = Qt::black)
        : m_image(size, QImage::Format_RGB32)
        , m_backColor(backColor.rgb())
    {
        m_image.fill(m_backColor);
    }

    float scaleWidth() const override { return static_cast<float>(m_image.width()); }
    float scaleHeight() const override { return static_cast<float>(m_image.height()); }
    void clear() override { m_image.fill(m_backColor); }

    void setPoint(int x, int y, std::uint32_t colour) override
    {
        if (x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height())
            reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = rgbFromColour(colour);
    }

    QImage* backingImage() override { return &m_image; }
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
    QRgb m_backColor;
};
