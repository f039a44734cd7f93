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

int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The whole number whose hexadecimal (4 bits a digit) or octal (3 bits)
// digits start at pos, as a C hexadecimal token. Octal digits are regrouped
// into hexadecimal ones, so that strtod rounds a number of more than 53 bits
// once, correctly, instead of at every digit.
std::string wholeNumberToken(const std::u16string& s, std::size_t pos, int bitsPerDigit)
{
    std::string bits;
    for (; pos < s.size(); ++pos) {
        const int digit = digitValue(s[pos]);
        if (digit < 0 || digit >= (1 << bitsPerDigit))
            break;
        for (int bit = bitsPerDigit - 1; bit >= 0; --bit)
            bits.push_back(((digit >> bit) & 1) != 0 ? '1' : '0');
    }
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    std::string token = "0x0";
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        const int nibble = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 + (bits[i + 2] - '0') * 2
            + (bits[i + 3] - '0');
        token.push_back("0123456789abcdef"[nibble]);
    }
    return token;
}

// strtod follows LC_NUMERIC, which QApplication sets from the user's
// environment; the program's numbers always use the period.
double parseCNumber(const std::string& token)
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
            return parseCNumber(wholeNumberToken(s, 2, 4));
        if (s[1] == u'O' || s[1] == u'o')
            return parseCNumber(wholeNumberToken(s, 2, 3));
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
    return parseCNumber(token);
}

} // namespace core
