#include "core/numerictext.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace core {
namespace {

bool isSkipped(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The text with every skipped character removed, so that the readers below
// see one contiguous run of characters.
std::u16string withoutBlanks(QStringView text)
{
    std::u16string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        if (!isSkipped(c))
            out.push_back(c.unicode());
    }
    return out;
}

double radixValue(const std::u16string& s, std::size_t pos, int radix)
{
    double value = 0.0;
    for (; pos < s.size(); ++pos) {
        const char16_t c = s[pos];
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
    }
    return value;
}

// strtod follows LC_NUMERIC, which QApplication sets from the user's
// environment; the program's numbers always use the period.
double parseCDecimal(const std::string& token)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // Overflow gives ±HUGE_VAL (an infinity) and underflow a value near 0;
    // both are the wanted results, so errno is not consulted.
    return strtod_l(token.c_str(), nullptr, cLocale);
}

} // namespace

double numericValue(QStringView text)
{
    const std::u16string s = withoutBlanks(text);
    if (s.size() >= 2 && s[0] == u'&') {
        if (s[1] == u'H' || s[1] == u'h')
            return radixValue(s, 2, 16);
        if (s[1] == u'O' || s[1] == u'o')
            return radixValue(s, 2, 8);
        return 0.0;
    }

    // Collect the longest prefix that is a decimal number; strtod then gives
    // the correctly rounded double of exactly that prefix.
    std::string token;
    std::size_t pos = 0;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-'))
        token.push_back(static_cast<char>(s[pos++]));
    bool anyDigit = false;
    bool seenPoint = false;
    for (; pos < s.size(); ++pos) {
        const QChar c(s[pos]);
        if (isDigit(c)) {
            anyDigit = true;
            token.push_back(static_cast<char>(c.unicode()));
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            token.push_back('.');
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;
    if (pos < s.size() && (s[pos] == u'E' || s[pos] == u'e')) {
        std::size_t expPos = pos + 1;
        std::string exponent = "e";
        if (expPos < s.size() && (s[expPos] == u'+' || s[expPos] == u'-'))
            exponent.push_back(static_cast<char>(s[expPos++]));
        bool anyExpDigit = false;
        for (; expPos < s.size() && isDigit(QChar(s[expPos])); ++expPos) {
            anyExpDigit = true;
            exponent.push_back(static_cast<char>(s[expPos]));
        }
        if (anyExpDigit)
            token += exponent;
    }
    return parseCDecimal(token);
}

} // namespace core
