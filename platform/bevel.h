#pragma once

#include <QColor>
#include <QList>
#include <QRect>

class QPainter;
class QPalette;
class TwipScale;

// The classic three-dimensional frames around a box: bands of one-pixel
// rings drawn inwards from its edge, each ring in one colour on its top and
// left sides and another on its bottom and right sides. The design gives the
// bands' widths in pixels at 96 dpi; on other screens they grow with the
// twips. Frames are square: both axes take the horizontal scale.
namespace bevel {

struct Band
{
    int designWidth;
    QColor topLeft;
    QColor bottomRight;
};

// Each band's width in pixels: a band ends where its outer design edge,
// counted from the box's edge, falls at this scale, so the bands always add
// up to the whole frame's design width at this scale.
QList<int> bandWidths(const QList<Band>& bands, const TwipScale& scale);
int frameWidth(const QList<Band>& bands, const TwipScale& scale);

void draw(QPainter& painter, QRect box, const QList<Band>& bands, const TwipScale& scale);

// The raised three-pixel frame of a dialog window: light and shadow, then
// midlight and dark, then a band of the face colour.
QList<Band> raisedDialogFrame(const QPalette& palette);
// The sunken two-pixel border of a picture box.
QList<Band> sunkenBorder(const QPalette& palette);

} // namespace bevel
