/*
 * Paints a frame as nested one-pixel rings, from the box's edge inwards, using lists of bands that
 * the palette functions supply. Widths are not scaled band by band: the running design edge is
 * scaled and each band gets the distance from the previous one, so the rings of draw() add up to
 * frameWidth().
 */
#include "platform/bevel.h"

#include "platform/twips.h"

#include <QPainter>
#include <QPalette>

namespace bevel {

namespace {

// One ring as the classic frames draw it: the top-left colour takes the top
// row and the left column but for their last pixels, which belong to the
// bottom and right sides.
void drawRing(QPainter& painter, QRect ring, const QColor& topLeft, const QColor& bottomRight)
{
    // In a small box the inner rings shrink to nothing or to negative sizes; draw() does not check
    // for that, so they are skipped here.
    if (ring.width() < 2 || ring.height() < 2)
        return;
    painter.fillRect(QRect(ring.left(), ring.top(), ring.width() - 1, 1), topLeft);
    painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height() - 1), topLeft);
    painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), bottomRight);
    painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), bottomRight);
}

} // namespace

QList<int> bandWidths(const QList<Band>& bands, const TwipScale& scale)
{
    QList<int> widths;
    int designEdge = 0;
    int edge = 0;
    for (const Band& band : bands) {
        designEdge += band.designWidth;
        // If three one-pixel bands have their edges at 2, 3 and 5 pixels, the widths are 2, 1 and
        // 2. Scaling each band alone could give 2 three times, one pixel too many.
        const int next = scale.designPixelsX(designEdge);
        widths.append(next - edge);
        edge = next;
    }
    return widths;
}

int frameWidth(const QList<Band>& bands, const TwipScale& scale)
{
    int designWidth = 0;
    for (const Band& band : bands)
        designWidth += band.designWidth;
    return scale.designPixelsX(designWidth);
}

void draw(QPainter& painter, QRect box, const QList<Band>& bands, const TwipScale& scale)
{
    const QList<int> widths = bandWidths(bands, scale);
    // Runs on across the bands, so each starts where the last ended; a band of width 0 draws
    // nothing.
    int inset = 0;
    for (qsizetype b = 0; b < bands.size(); ++b) {
        for (int ring = 0; ring < widths[b]; ++ring, ++inset)
            drawRing(painter, box.adjusted(inset, inset, -inset, -inset), bands[b].topLeft,
                bands[b].bottomRight);
    }
}

QList<Band> raisedDialogFrame(const QPalette& palette)
{
    const QColor face = palette.color(QPalette::Button);
    return {
        { 1, palette.color(QPalette::Light), palette.color(QPalette::Shadow) },
        { 1, palette.color(QPalette::Midlight), palette.color(QPalette::Dark) },
        { 1, face, face },
    };
}

QList<Band> sunkenBorder(const QPalette& palette)
{
    return {
        { 1, palette.color(QPalette::Dark), palette.color(QPalette::Light) },
        { 1, palette.color(QPalette::Shadow), palette.color(QPalette::Midlight) },
    };
}

} // namespace bevel
