/*
 * Brings ratios to lowest terms and writes them as text, either exactly or as a decimal worked out
 * in integers, so no floating-point error reaches a printed figure.
 */
#include "odds/fraction.h"

#include <cstdlib>
#include <numeric>

namespace odds {

Fraction Fraction::Of(std::int64_t numerator, std::int64_t denominator)
{
    // The sign moves to the numerator, because ToText and ToDecimal read it only there.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // A zero numerator gives the denominator as divisor, so 0/48 becomes 0/1.
    const std::int64_t divisor = std::gcd(numerator, denominator);
    return divisor > 1 ? Fraction{numerator / divisor, denominator / divisor} : Fraction{numerator, denominator};
}

std::string ToText(const Fraction& value)
{
    if (value.numerator == 0) return "0";
    return std::to_string(value.numerator) + "/" + std::to_string(value.denominator);
}

std::string ToDecimal(const Fraction& value, int digits)
{
    // Long division of the magnitude; every remainder is below the
    // denominator, so ten times it stays far inside 64 bits.
    const std::uint64_t denominator = std::uint64_t(value.denominator);
    // Negating as unsigned also holds for the lowest 64-bit value, which has no positive
    // counterpart.
    const std::uint64_t magnitude =
        value.numerator < 0 ? std::uint64_t(0) - std::uint64_t(value.numerator) : std::uint64_t(value.numerator);
    std::uint64_t whole = magnitude / denominator;
    std::uint64_t remainder = magnitude % denominator;
    std::string decimals;
    for (int i = 0; i < digits; ++i) {
        remainder *= 10;
        decimals += char('0' + remainder / denominator);
        remainder %= denominator;
    }
    // Round half away from zero on what the digits left over.
    if (2 * remainder >= denominator) {
        // The carry runs left through nines: 1999/1000 to 2 digits has "99" left over by 900,
        // becomes "00" and lifts the whole part to 2.
        int i = digits - 1;
        for (; i >= 0 && decimals[std::size_t(i)] == '9'; --i)
            decimals[std::size_t(i)] = '0';
        if (i >= 0)
            ++decimals[std::size_t(i)];
        else
            ++whole;
    }
    std::string text = std::to_string(whole);
    if (digits > 0) text += "." + decimals;
    // Tested after rounding, so -1/1000 to 2 digits gives "0.00" without a sign.
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    return value.numerator < 0 && !zero ? "-" + text : text;
}

} // namespace odds
