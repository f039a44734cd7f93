#pragma once

#include <QString>

namespace core {

// A number as the program shows it in messages: one leading blank before a
// value that is not negative (12 -> " 12", -3 -> "-3"), so that signed and
// unsigned values line up.
QString formatNumber(double value);

} // namespace core
