/*
 * Joins three channel styles into a serial and reads one back in two ways, one that accepts any
 * text and one that refuses malformed text.
 */
#include "engine/combination.h"

#include "core/numerictext.h"
#include "core/rounding.h"

#include <algorithm>

namespace combination {

QString serial(int red, int green, int blue)
{
    return QString::number(red) + QString::number(green) + QString::number(blue);
}

Styles stylesOf(const QString& serial)
{
    Styles styles {};
    for (qsizetype i = 0; i < 3; ++i) {
        // Past the end mid() gives an empty view, so a short serial needs no length check.
        const double value = core::numericValue(QStringView(serial).mid(i, 1));
        styles[static_cast<std::size_t>(i)] = core::roundToInt16(value).value_or(0);
    }
    return styles;
}

std::optional<Styles> exactStyles(const QString& serial)
{
    // '7' gives 55 - 48 = 7; letters and non-ASCII digits land outside 1 to 7, so the range test
    // rejects them too.
    const auto styleOf = [](QChar digit) { return int { digit.unicode() } - int { u'0' }; };
    const bool valid
        = serial.size() == 3 && std::all_of(serial.begin(), serial.end(), [&](QChar digit) {
              return styleOf(digit) >= firstStyle && styleOf(digit) <= lastStyle;
          });
    if (!valid)
        return std::nullopt;
    Styles styles {};
    for (std::size_t i = 0; i < styles.size(); ++i)
        styles[i] = static_cast<std::int16_t>(styleOf(serial[static_cast<qsizetype>(i)]));
    return styles;
}

QStringList allSerials()
{
    QStringList serials;
    // Runs 111 to 117, then 121, up to 777; 217 has index 49 + 0 + 6 = 55.
    for (int red = firstStyle; red <= lastStyle; ++red)
        for (int green = firstStyle; green <= lastStyle; ++green)
            for (int blue = firstStyle; blue <= lastStyle; ++blue)
                serials.append(serial(red, green, blue));
    return serials;
}

} // namespace combination
