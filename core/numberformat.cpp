#include "core/numberformat.h"

#include <cmath>

namespace core {

QString formatNumber(double value)
{
    // Fifteen significant digits print every whole number up to 10^15 exactly
    // and keep fractions free of binary noise.
    QString digits = QString::number(value, 'g', 15);
    if (std::signbit(value) && value != 0.0)
        return digits;
    if (value == 0.0)
        digits = QStringLiteral("0");
    return QLatin1Char(' ') + digits;
}

} // namespace core
