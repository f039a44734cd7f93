#include "ui/progress/progressbar.h"

#include "core/rounding.h"

#include <QPainter>

#include <algorithm>

namespace progressbar {

QString percentText(float Percent)
{
    const float hundredths = Percent * 100.0f;
    const auto whole = core::roundToInt32(hundredths);
    return QString::number(whole.value_or(0)) + QLatin1Char('%');
}

int coveredColumns(float Percent, int width)
{
    const double columns = core::roundHalfEven(static_cast<double>(Percent) * width);
    if (!(columns > 0.0))
        return 0;
    return static_cast<int>(std::min(columns, static_cast<double>(width)));
}

void drawProgressBar(QImage& image, float Percent, const QColor& backColor, const QColor& textColor,
    const QFont& font)
{
    if (image.isNull())
        return;
    image.fill(backColor.rgb());
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(textColor);
        const int left = static_cast<int>(core::roundHalfEven(0.45 * image.width()));
        const int top = static_cast<int>(core::roundHalfEven(0.1 * image.height()));
        painter.drawText(QPoint(left, top + painter.fontMetrics().ascent()), percentText(Percent));
    }
    // Invert mode: the pen colour plays no part, every covered pixel turns
    // into its complement.
    const int covered = coveredColumns(Percent, image.width());
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < covered; ++x)
            row[x] ^= 0x00FFFFFFu;
    }
}

} // namespace progressbar
