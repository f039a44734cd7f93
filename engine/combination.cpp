/*
 * Converts between three channel styles and their serial and lists the combinations in a fixed
 * order. stylesOf() accepts any text and puts 0 where it finds no digit, while exactStyles()
 * refuses whatever all() could not have produced; allSerials() follows the order of all(), so
 * equal indexes mean the same combination.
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

QString serial(const Styles& styles)
{
    return serial(styles[0], styles[1], styles[2]);
}

Styles stylesOf(const QString& serial)
{
    Styles styles {};
    for (qsizetype i = 0; i < 3; ++i) {
        // Past the end mid() gives an empty view, which reads as 0: "2x" becomes 2, 0, 0. The
        // digits 0, 8 and 9 pass unchanged.
        const double value = core::numericValue(QStringView(serial).mid(i, 1));
        styles[static_cast<std::size_t>(i)] = core::roundToInt16(value).value_or(0);
    }
    return styles;
}

std::optional<Styles> exactStyles(const QString& serial)
{
    const auto styleOf = [](QChar digit) { return int { digit.unicode() } - int { u'0' }; };
    // The length is tested first, so the indexing below stays within the text.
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

std::vector<Styles> all()
{
    std::vector<Styles> combinations;
    combinations.reserve(count);
    // The order runs 111, 112, up to 117, then 121, and ends at 777.
    for (int red = firstStyle; red <= lastStyle; ++red)
        for (int green = firstStyle; green <= lastStyle; ++green)
            for (int blue = firstStyle; blue <= lastStyle; ++blue)
                combinations.push_back({ static_cast<std::int16_t>(red),
                    static_cast<std::int16_t>(green), static_cast<std::int16_t>(blue) });
    return combinations;
}

QStringList allSerials()
{
    QStringList serials;
    for (const Styles& styles : all())
        serials.append(serial(styles));
    return serials;
}

} // namespace combination
