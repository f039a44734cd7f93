#pragma once

#include "engine/fastpainter.h"

#include <QImage>

namespace modPaintPellumara::fast {

// paintPixels() into an image, which must be in Format_RGB32.
void paintImage(QImage& image, std::int32_t width, std::int32_t height, std::int16_t redStyle,
    std::int16_t greenStyle, std::int16_t blueStyle, Variant variant,
    const std::function<void(std::int32_t x)>& columnDone = {});

} // namespace modPaintPellumara::fast
