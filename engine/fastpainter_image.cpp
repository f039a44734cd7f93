/*
 * Lends an image's own memory to paintPixels() as a PixelArea, with the stride converted from
 * bytes to pixels.
 */
#include "engine/fastpainter_image.h"

namespace modPaintPellumara::fast {

void paintImage(QImage& image, std::int32_t width, std::int32_t height, std::int16_t redStyle,
    std::int16_t greenStyle, std::int16_t blueStyle, Variant variant,
    const std::function<void(std::int32_t x)>& columnDone)
{
    // bits() detaches the image from any copy sharing its data.
    const PixelArea area { reinterpret_cast<std::uint32_t*>(image.bits()),
        image.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t)), image.width(),
        image.height() };
    // width and height set the pattern's scale, while the area holds the image's real size, so
    // points beyond the image are dropped.
    paintPixels(area, width, height, redStyle, greenStyle, blueStyle, variant, columnDone);
}

} // namespace modPaintPellumara::fast
