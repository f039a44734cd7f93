#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace progressbar {

// "NN%": Percent * 100 in single precision, rounded halves to even.
QString percentText(float Percent);

// How many columns of a bar this wide the fraction covers.
int coveredColumns(float Percent, int width);

// Draws a whole bar into the image: cleared to the back colour, the
// percentage printed with its top-left corner at (0.45, 0.1) of the image,
// and everything left of Percent inverted, text included.
void drawProgressBar(QImage& image, float Percent, const QColor& backColor, const QColor& textColor,
    const QFont& font);

} // namespace progressbar
