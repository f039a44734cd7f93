/*
 * Paints a progress bar into a QImage and touches few pixels when little changes. A full draw lays
 * down background and text, then inverts the covered columns; a redraw repeats that only if the
 * printed percentage differs or nothing was shown yet. No state is kept between calls, so the
 * caller must pass the fraction the image really holds.
 */
#include "ui/progress/progressbar.h"

#include "core/rounding.h"

#include <QPainter>

#include <algorithm>

namespace progressbar {
namespace {

// Invert mode: the pen colour plays no part, every pixel of the columns
// turns into its complement.
void invertColumns(QImage& image, int left, int right)
{
    for (int y = 0; y < image.height(); ++y) {
        // Rows are read as 32-bit pixels, so the image needs such a format; the mask leaves the
        // top byte alone.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = left; x < right; ++x)
            row[x] ^= 0x00FFFFFFu;
    }
}

} // namespace

QString percentText(float Percent)
{
    const float hundredths = Percent * 100.0f;
    const auto whole = core::roundToInt32(hundredths);
    return QString::number(whole.value_or(0)) + QLatin1Char('%');
}

int coveredColumns(float Percent, int width)
{
    const double columns = core::roundHalfEven(static_cast<double>(Percent) * width);
    // Written as a negation so that NaN also gives 0 columns.
    if (!(columns > 0.0))
        return 0;
    // Clamped while still a double, since converting an oversized value to int is undefined.
    return static_cast<int>(std::min(columns, static_cast<double>(width)));
}

void drawProgressBar(QImage& image, float Percent, const QColor& backColor, const QColor& textColor,
    const QFont& font)
{
    if (image.isNull())
        return;
    image.fill(backColor.rgb());
    {
        // The inner scope ends the painter before invertColumns writes to the pixels directly.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(textColor);
        const int left = static_cast<int>(core::roundHalfEven(0.45 * image.width()));
        const int top = static_cast<int>(core::roundHalfEven(0.1 * image.height()));
        // drawText takes the baseline, hence the ascent added to the top.
        painter.drawText(QPoint(left, top + painter.fontMetrics().ascent()), percentText(Percent));
    }
    invertColumns(image, 0, coveredColumns(Percent, image.width()));
}

QRegion redrawProgressBar(QImage& image, std::optional<float> shownPercent, float Percent,
    const QColor& backColor, const QColor& textColor, const QFont& font)
{
    if (image.isNull())
        return {};
    if (!shownPercent || percentText(*shownPercent) != percentText(Percent)) {
        drawProgressBar(image, Percent, backColor, textColor, font);
        return QRegion(image.rect());
    }
    const int shown = coveredColumns(*shownPercent, image.width());
    const int covered = coveredColumns(Percent, image.width());
    // Ordered so that a falling fraction works too. At width 200, going from 0.101 to 0.104 keeps
    // "10%" and flips only column 20.
    const int left = std::min(shown, covered);
    const int right = std::max(shown, covered);
    if (left == right)
        return {};
    invertColumns(image, left, right);
    return QRegion(left, 0, right - left, image.height());
}

} // namespace progressbar
