/*
 * Paints the program's icon at a requested pixel size: a rounded dark panel carrying a two by two
 * grid of tiles. The tile pictures come from the same PaintCombination routine that the engine
 * offers for full pictures, so the icon follows any change to that routine. programIcon calls
 * programIconImage once per size and gathers the results in one QIcon.
 */
#include "ui/catalog/programicon.h"

#include "engine/imagecanvas.h"
#include "engine/modpaintpellumara.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Tile
{
    std::int16_t red;
    std::int16_t green;
    std::int16_t blue;
};

// Left to right, top to bottom: warm ramps, a cool diagonal, a bright sum and
// a dark corner, so that the four read as four different pictures.
constexpr std::array<Tile, 4> tiles { { { 3, 4, 7 }, { 7, 6, 2 }, { 5, 3, 6 }, { 2, 7, 4 } } };

const QColor panel(64, 64, 64);

// Converts a measure given for a 32 pixel icon to this size, rounded and at least 1, so that gaps
// survive in tiny icons: 2.0 becomes 1 at 16 and 3 at 48.
int scaled(int size, double atThirtyTwo)
{
    return std::max(1, static_cast<int>(std::lround(size * atThirtyTwo / 32.0)));
}

} // namespace

QImage programIconImage(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    // A QPainter cannot begin on the null image that a size of zero gives.
    if (size <= 0)
        return icon;

    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(panel);
    const double radius = size * 6.0 / 32.0;
    painter.drawRoundedRect(QRectF(0, 0, size, size), radius, radius);

    const int gap = scaled(size, 2.0);
    const int tileSide = std::max(1, (size - 2 * scaled(size, 2.0) - gap) / 2);
    // Centres the grid, since the division for tileSide may drop a pixel. At 16 the gap is 1, the
    // tiles are 6 and the 3 pixels left give an offset of 1.
    const int offset = (size - 2 * tileSide - gap) / 2;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        ImageCanvas surface(QSize(tileSide, tileSide));
        modPaintPellumara::PaintCombination(surface, 1, tiles[i].red, tiles[i].green,
            tiles[i].blue);
        const int column = static_cast<int>(i % 2);
        const int row = static_cast<int>(i / 2);
        painter.drawImage(
            QPoint(offset + column * (tileSide + gap), offset + row * (tileSide + gap)),
            surface.image());
    }
    return icon;
}

QIcon programIcon()
{
    QIcon icon;
    for (const int size : { 16, 24, 32, 48, 64 })
        icon.addPixmap(QPixmap::fromImage(programIconImage(size)));
    return icon;
}
