#pragma once

#include <cstdint>
#include <string>

namespace odds {

// An exact ratio of whole numbers, kept reduced with a positive denominator.
struct Fraction {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;

    // Reduces; the denominator must not be zero.
    static Fraction Of(std::int64_t numerator, std::int64_t denominator);
    int Sign() const { return numerator > 0 ? 1 : numerator < 0 ? -1 : 0; }
    double ToDouble() const { return double(numerator) / double(denominator); }
    friend bool operator==(const Fraction&, const Fraction&) = default;
};

// "p/q", or "0" for zero.
std::string ToText(const Fraction& value);
// The exact value rounded once, half away from zero, to `digits` decimals:
// "-0.035115" for -0.0351149 and digits 6. Zero is never given a sign.
std::string ToDecimal(const Fraction& value, int digits);

} // namespace odds
