#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// A combination of three channel styles and its serial, the three styles'
// digits in red, green, blue order: 217 is red in style 2, green in style 1
// and blue in style 7.
namespace combination {

inline constexpr int firstStyle = 1;
inline constexpr int lastStyle = 7;

// The red, green and blue styles.
using Styles = std::array<std::int16_t, 3>;

// How many combinations there are: each channel in each style.
inline constexpr int count
    = (lastStyle - firstStyle + 1) * (lastStyle - firstStyle + 1) * (lastStyle - firstStyle + 1);

// The serial of a combination: the three styles' decimal text joined.
QString serial(int red, int green, int blue);
QString serial(const Styles& styles);

// The styles the render window paints for a stored serial: the numeric
// value of each of its first three characters, 0 for one that is missing.
Styles stylesOf(const QString& serial);

// The styles of a serial written exactly as one, three digits from 1 to 7,
// or nothing for any other text.
std::optional<Styles> exactStyles(const QString& serial);

// The styles of all the combinations, and their serials, in counting
// order: red slowest and blue fastest.
std::vector<Styles> all();
QStringList allSerials();

} // namespace combination
