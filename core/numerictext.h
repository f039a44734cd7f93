#pragma once

#include <QStringView>

namespace core {

// The number a text begins with, as typed into the program's text boxes:
// blanks, tabs and line feeds are skipped anywhere; then an optional sign,
// digits with at most one decimal point (always the period, whatever the
// locale) and an optional exponent "E[sign]digits". "&H" and "&O" start a
// hexadecimal or octal whole number. Reading stops at the first character
// that cannot continue the number; a text that begins with no number is 0.
// A value beyond the double range comes back as an infinity of its sign.
double numericValue(QStringView text);

} // namespace core
