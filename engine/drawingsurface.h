#pragma once

#include "engine/stylelevel.h"

#include <QImage>

#include <cstdint>

// A picture area whose coordinates are pixels, (0, 0) at the top left, with a
// persistent backing image. Colours are red + 256 * green + 65536 * blue.
class DrawingSurface
{
public:
    virtual ~DrawingSurface() = default;

    // Pixels of the drawing area.
    virtual float scaleWidth() const = 0;
    virtual float scaleHeight() const = 0;

    // Fills the drawing area with the surface's back colour.
    virtual void clear() = 0;

    // Points outside the drawing area are ignored.
    virtual void setPoint(int x, int y, std::uint32_t colour) = 0;

    // The persistent image in QImage::Format_RGB32, when the surface keeps
    // one, so that the painter can write whole runs of pixels into it. After
    // writing there the painter calls imageChanged().
    virtual QImage* backingImage() { return nullptr; }
    // The same for a painter that writes every pixel of it: what clear()
    // left there need not be filled first.
    virtual QImage* backingImageToOverwrite() { return backingImage(); }
    virtual void imageChanged() { }
};

// The painter's colour value of an RGB32 pixel and back.
inline QRgb rgbFromColour(std::uint32_t colour)
{
    return modPaintPellumara::rgb32FromColour(colour);
}

inline std::uint32_t colourFromRgb(QRgb rgb)
{
    return static_cast<std::uint32_t>(qRed(rgb)) | (static_cast<std::uint32_t>(qGreen(rgb)) << 8)
        | (static_cast<std::uint32_t>(qBlue(rgb)) << 16);
}
