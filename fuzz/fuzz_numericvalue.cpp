// core::numericValue on any text, held to a reference written apart from it:
// the characters that form the number are picked out by a scanner of their
// own, a decimal number is converted by the C library, and a hexadecimal or
// octal one exactly in integer arithmetic. The value must be the same double,
// sign of zero included, and never NaN.
#include "core/numerictext.h"
#include "fuzztext.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t digitsFrom(const std::string& s, std::size_t pos)
{
    std::size_t end = pos;
    while (end < s.size() && isAsciiDigit(s[end]))
        ++end;
    return end - pos;
}

int digitValue(char c)
{
    if (isAsciiDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A whole number in base 8 or 16, rounded to the nearest double once: the
// top 128 bits are converted by the compiler's correctly rounded conversion,
// with every lower bit folded into the last of them, which lies far below
// the rounding position and so only breaks ties as the lost bits would.
double wholeNumber(const std::string& s, std::size_t pos, int bitsPerDigit)
{
    std::vector<bool> bits;
    for (; pos < s.size(); ++pos) {
        const int digit = digitValue(s[pos]);
        if (digit < 0 || digit >= (1 << bitsPerDigit))
            break;
        for (int bit = bitsPerDigit - 1; bit >= 0; --bit) {
            const bool set = ((digit >> bit) & 1) != 0;
            if (set || !bits.empty())
                bits.push_back(set);
        }
    }
    unsigned __int128 top = 0;
    const std::size_t kept = std::min<std::size_t>(bits.size(), 128);
    for (std::size_t i = 0; i < kept; ++i)
        top = (top << 1) | static_cast<unsigned __int128>(bits[i]);
    bool sticky = false;
    for (std::size_t i = kept; i < bits.size(); ++i)
        sticky = sticky || bits[i];
    if (sticky)
        top |= 1;
    return std::ldexp(static_cast<double>(top), static_cast<int>(bits.size() - kept));
}

double referenceValue(const QString& text)
{
    // Only ASCII characters can be part of a number; '?' stands for the rest.
    std::string s;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        s.push_back(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
    }
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h')
            return wholeNumber(s, 2, 4);
        if (s[1] == 'O' || s[1] == 'o')
            return wholeNumber(s, 2, 3);
        return 0.0;
    }
    std::size_t end = 0;
    if (end < s.size() && (s[end] == '+' || s[end] == '-'))
        ++end;
    const std::size_t whole = digitsFrom(s, end);
    end += whole;
    std::size_t fraction = 0;
    if (end < s.size() && s[end] == '.') {
        fraction = digitsFrom(s, end + 1);
        end += 1 + fraction;
    }
    if (whole + fraction == 0)
        return 0.0;
    if (end < s.size() && (s[end] == 'E' || s[end] == 'e')) {
        std::size_t exponent = end + 1;
        if (exponent < s.size() && (s[exponent] == '+' || s[exponent] == '-'))
            ++exponent;
        if (const std::size_t digits = digitsFrom(s, exponent); digits > 0)
            end = exponent + digits;
    }
    // The fuzzer never changes the C locale, so strtod reads the period.
    return std::strtod(s.substr(0, end).c_str(), nullptr);
}

[[noreturn]] void disagree(const QString& text, double value, double expected)
{
    std::fprintf(stderr, "numericValue(\"%s\") = %.17g, expected %.17g\n",
        text.toUtf8().constData(), value, expected);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = textFromBytes(data, size);
    const double value = core::numericValue(text);
    const double expected = referenceValue(text);
    // The same bits: equal values, and zeros of the same sign.
    if (std::isnan(value)
        || std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(expected))
        disagree(text, value, expected);
    return 0;
}
