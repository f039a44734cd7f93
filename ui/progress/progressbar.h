#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>

#include <optional>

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

// Brings an image that drawProgressBar drew for shownPercent (nothing drawn
// yet when empty) to what it draws for Percent, and returns the part that
// changed. While the text stays the same only the columns between the two
// covered widths change, and inverting them again gives the same pixels as
// drawing the whole bar.
QRegion redrawProgressBar(QImage& image, std::optional<float> shownPercent, float Percent,
    const QColor& backColor, const QColor& textColor, const QFont& font);

} // namespace progressbar
